/*
 * Keeps key-value rows in one SQLite file: it checks the file and hands its rows to a sink once at
 * opening, then writes changed rows in transactions. Opening goes from the companion lock to a
 * connection, a read-through of the whole content, and only then to the WAL settings, the prepared
 * statements and the background checkpointer. Content judged damaged is renamed out of the way
 * before a new file is created under the same name. Writing runs as Begin, Put or Clear, and
 * Commit, with Abort after a failure; the gate taken in Begin keeps the checkpointer's restart out
 * until the transaction ends. Failures leave their text in lastError_, and the absence of a
 * checkpointer switches folding to the calling thread.
 */
#include "platform/engine/prefs/PreferencesDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/prefs/WalCheckpointer.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// "FSPr" in the database header, so that a file of another program is never read as ours.
constexpr int kApplicationId = 0x46535072;

// These numbers are stored in the type column and mixed into the row checksum, so renumbering them
// would make existing files fail their check.
enum : int { kTypeInt = 1, kTypeFloat = 2, kTypeText = 3 };

// The empty suffix stands for the database itself, so loops over this list treat it first and its
// companions after it.
constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

// The file layer that takes the database's lock once and holds it for the whole run, and keeps
// the WAL index in this process's memory, where every connection of the process shares it.
constexpr const char* kWritingVfs = "unix-excl";

// FNV-1a over the key, the type and the value's bytes. SQLite checks its own structures but
// not the payload of a row, so a flipped bit inside a value would otherwise be read as data.
std::uint64_t Checksum(std::string_view key, int type, const PreferenceValue& value) {
    // The result is stored in the file. Changing the order, width or byte order of what is mixed
    // below would make sound rows of existing files look damaged.
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    // The length goes in first, so that key bytes cannot trade places with the bytes that follow
    // them. It is widened to 64 bits to keep the hash independent of the width of size_t.
    std::uint64_t keySize = key.size();
    mix(&keySize, sizeof keySize);
    mix(key.data(), key.size());
    mix(&type, sizeof type);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        mix(i, sizeof *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // The bit pattern is hashed, as it is what the row stores; NaN payloads and the sign of
        // -0.0 therefore count too.
        std::uint32_t bits = std::bit_cast<std::uint32_t>(*f);
        mix(&bits, sizeof bits);
    } else {
        const auto& s = std::get<std::string>(value);
        mix(s.data(), s.size());
    }
    return h;
}

int TypeOf(const PreferenceValue& value) {
    return std::holds_alternative<std::int32_t>(value) ? kTypeInt
           : std::holds_alternative<float>(value)      ? kTypeFloat
                                                       : kTypeText;
}

std::string UtcStamp(Clock::TimePoint now) {
    using namespace std::chrono;
    // Whole seconds are enough for a file name, but two calls within one second give the same
    // text; MoveAside adds a counter for that case.
    auto t = floor<seconds>(now);
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss hms{t - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link still counts as present.
    // The error code only keeps a failed lookup from throwing.
    return fs::exists(fs::symlink_status(path, ec));
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A file name as a SQLite URI: every byte that could end the path or start an escape is
// percent-encoded.
std::string FileUri(const fs::path& path, std::string_view query) {
    // Bytes are taken as unsigned so that both halves index the table within 0 to 15. A space
    // (0x20) becomes %20, a question mark (0x3F) becomes %3F, and the UTF-8 bytes C3 A9 become
    // %C3%A9.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + std::string(query);
}

std::string InUseMessage(const fs::path& file) {
    return "the progress store " + Quoted(file) + " is in use by another running copy of the game";
}

}  // namespace

PreferencesDatabase::PreferencesDatabase(Log& log, const Clock& clock, fs::path file,
                                         std::string vfs)
    : log_(log), clock_(clock), file_(std::move(file)), vfs_(std::move(vfs)) {}

PreferencesDatabase::~PreferencesDatabase() {
    Close();
}

bool PreferencesDatabase::Lock() {
    // Open may run again after a failed attempt that kept the lock. Locking through a second
    // descriptor would then conflict with our own first one and report the store as in use.
    if (lockFd_ >= 0) return true;
    const std::string path = file_.string() + ".lock";
    // A flock belongs to the open file description, so a child program inheriting the descriptor
    // would keep the lock alive after this process ends; O_CLOEXEC prevents that.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // An existing lock file in a folder that cannot be written still locks.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        // Only a lock held elsewhere refuses the store. Any other error lets Open go on with
        // lockFd_ still -1, as when no lock file can be opened.
        return error != EWOULDBLOCK;
    }
    lockFd_ = fd;
    return true;
}

// An absent file goes straight to creation, a problem goes through MoveAside first, and a sound
// file returns from inside the switch. Failed attempts close with Close(false), which keeps the
// companion lock for the next try.
PreferencesDatabase::OpenStatus PreferencesDatabase::Open(const RowSink& sink) {
    // A second call hands no rows to the sink.
    if (isOpen()) return OpenStatus::Opened;
    std::error_code ec;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
        if (ec) {
            lastError_ =
                "cannot create the folder " + Quoted(file_.parent_path()) + ": " + ec.message();
            return OpenStatus::Unavailable;
        }
    }

    // Before the file is looked at: a copy that starts beside a running one, even one that is
    // still creating the file, stops here.
    if (!Lock()) {
        lastError_ = InUseMessage(file_);
        return OpenStatus::InUse;
    }

    // Stays empty when nothing was found at all; a text here is what sends the old files to
    // MoveAside below.
    std::string problem;
    if (!Exists(file_)) {
        if (Exists(file_.string() + "-wal") || Exists(file_.string() + "-shm"))
            problem = "its -wal or -shm file was left behind without the database";
    } else if (fs::file_size(file_, ec) == 0 && !ec) {
        // SQLite would accept a zero-length file as a new database, so the loss has to be noticed
        // here. When the size cannot be read, the branch below tries to open the file and reports
        // the reason.
        problem = "the file is empty";
    } else {
        // There is no create flag: should the file vanish after the check above, this attempt
        // fails instead of quietly starting an empty store.
        if (!OpenConnection(SQLITE_OPEN_READWRITE, file_.string())) return OpenStatus::Unavailable;
        // SQLite falls back to reading a file it may not write.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            Close(false);
            return OpenReadOnly(sink);
        }
        // Inspection comes before Configure, because switching to WAL may write to the file. Good
        // and Empty also leave no transaction open, which the switch needs.
        switch (Inspect(sink, problem)) {
            case Inspection::Good:
                if (Configure() && Prepare()) {
                    StartCheckpointer();
                    return OpenStatus::Opened;
                }
                Close(false);
                return OpenStatus::Unavailable;
            case Inspection::Empty:
                // A file without any content of its own is completed in place, so nothing is moved
                // aside.
                if (Configure() && CreateSchema() && Prepare()) {
                    StartCheckpointer();
                    return OpenStatus::Opened;
                }
                Close(false);
                return OpenStatus::Unavailable;
            case Inspection::InUse:
                Close(false);
                // Set after the inspection so that it replaces SQLite's wording of the lock error.
                lastError_ = InUseMessage(file_);
                return OpenStatus::InUse;
            case Inspection::Unavailable:
                Close(false);
                return OpenStatus::Unavailable;
            case Inspection::Damaged:
                Close(false);
                break;
        }
    }
    // The move has to succeed before the create below, which would otherwise open the damaged file
    // again instead of making a new one.
    if (!problem.empty() && !MoveAside(problem)) return OpenStatus::Unavailable;

    if (OpenConnection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, file_.string()) && Configure() &&
        CreateSchema() && Prepare()) {
        StartCheckpointer();
        return OpenStatus::Opened;
    }
    Close(false);
    return OpenStatus::Unavailable;
}

PreferencesDatabase::OpenStatus PreferencesDatabase::OpenReadOnly(const RowSink& sink) {
    // Shared locks and the usual -shm index first; where no companion file can be made (a
    // read-only folder) the file is read as it stands, which is exact only without a WAL
    // holding commits, so that case is left unread.
    std::error_code ec;
    const fs::path wal = file_.string() + "-wal";
    // If the size cannot be read, file_size returns the largest value, so such a WAL counts as
    // holding commits and the immutable attempt is skipped.
    const bool walHoldsCommits = Exists(wal) && fs::file_size(wal, ec) > 0;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        if (std::string_view(query) == "immutable=1" && walHoldsCommits) break;
        if (!OpenConnection(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, FileUri(file_, query)))
            continue;
        std::string problem;
        // A plain BEGIN is used here, as a connection opened for reading cannot take the exclusive
        // lock.
        switch (Inspect(sink, problem, false)) {
            case Inspection::Good:
            // The connection stays open, but without prepared statements or a checkpointer, so it
            // cannot serve a write transaction. For Empty, no row has gone to the sink.
            case Inspection::Empty:
                return OpenStatus::ReadOnly;
            case Inspection::InUse:
                Close(false);
                lastError_ = InUseMessage(file_);
                return OpenStatus::InUse;
            case Inspection::Damaged:
                Close(false);
                lastError_ = "the progress store " + Quoted(file_) + " is damaged (" + problem +
                             ") and cannot be written; it is left untouched";
                return OpenStatus::Unavailable;
            case Inspection::Unavailable:
                Close(false);
                break;
        }
    }
    // The inner lastError_ is the reason left by the last attempt made; it is read before the
    // assignment replaces it.
    lastError_ =
        "cannot read " + Quoted(file_) + ", which cannot be written either (" + lastError_ + ")";
    return OpenStatus::Unavailable;
}

bool PreferencesDatabase::OpenConnection(int flags, const std::string& name) {
    // A file opened for reading only keeps the system's usual shared locks.
    const char* vfs = !vfs_.empty()                          ? vfs_.c_str()
                      : (flags & SQLITE_OPEN_READWRITE) != 0 ? kWritingVfs
                                                             : nullptr;
    // SQLite usually returns a handle even when opening fails. It carries the error text and still
    // has to be closed, after that text is read.
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, vfs);
    if (rc != SQLITE_OK) {
        lastError_ = "cannot open " + Quoted(file_) + ": " +
                     (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // With no waiting, a lock held by another process shows at once as busy, which Inspect turns
    // into InUse.
    sqlite3_busy_timeout(db_, 0);
    // Until the file is known to be sound, closing must not write anything into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return true;
}

// Reads the whole file inside one transaction, so the checks and the rows describe the same state.
// The early returns leave that transaction open; closing the connection rolls it back.
PreferencesDatabase::Inspection PreferencesDatabase::Inspect(const RowSink& sink,
                                                             std::string& problem, bool exclusive) {
    auto classify = [&](int rc, std::string_view what) {
        Fail(what);
        problem = sqlite3_errmsg(db_);
        // Extended codes keep the basic code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
        // & 0xff is 5, SQLITE_BUSY.
        switch (rc & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return Inspection::InUse;
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_FORMAT:
                return Inspection::Damaged;
            default:
                // An I/O error or a lack of memory says nothing about the content, so it must not
                // lead to the file being moved aside.
                return Inspection::Unavailable;
        }
    };

    int rc = sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc, "cannot read " + Quoted(file_));

    // Uses the first row only. A query that gives no row returns SQLITE_DONE, which the callers
    // treat as a failure like any other code but SQLITE_OK.
    auto single = [&](const char* sql, auto&& use) -> int {
        sqlite3_stmt* s = nullptr;
        int r = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (r == SQLITE_OK) {
            r = sqlite3_step(s);
            if (r == SQLITE_ROW) {
                use(s);
                r = SQLITE_OK;
            }
        }
        sqlite3_finalize(s);
        return r;
    };

    std::string verdict;
    rc = single("PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) {
        const auto* text = sqlite3_column_text(s, 0);
        verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    });
    if (rc != SQLITE_OK) return classify(rc, "cannot check " + Quoted(file_));
    if (verdict != "ok") {
        problem = "integrity check: " + verdict;
        return Inspection::Damaged;
    }

    int applicationId = 0, tables = 0;
    rc = single("PRAGMA application_id",
                [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int(s, 0); });
    if (rc == SQLITE_OK)
        rc = single("SELECT count(*) FROM sqlite_schema",
                    [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return classify(rc, "cannot read " + Quoted(file_));
    if (applicationId == 0 && tables == 0) {
        // Created by a run that ended before it wrote its table: nothing was ever stored.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return Inspection::Empty;
    }
    // A file of another program takes the same way as a damaged one: it is renamed, not
    // overwritten.
    if (applicationId != kApplicationId) {
        problem = "it is not a progress store";
        return Inspection::Damaged;
    }

    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value, checksum FROM preferences", -1, &rows,
                           nullptr) != SQLITE_OK) {
        problem = std::string("its table is missing or malformed: ") + sqlite3_errmsg(db_);
        return Inspection::Damaged;
    }
    // Rows are collected first and handed over at the very end, so a bad row late in the file
    // cannot leave the sink with half of the content.
    std::vector<std::pair<std::string, PreferenceValue>> loaded;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        std::string key;
        if (sqlite3_column_type(rows, 0) == SQLITE_TEXT)
            key.assign(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                       static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
        int type = sqlite3_column_int(rows, 1);
        int storage = sqlite3_column_type(rows, 2);
        PreferenceValue value;
        // SQLite does not enforce declared column types, so the storage class of each value is
        // compared with what Put writes for its type.
        bool wellFormed = sqlite3_column_type(rows, 0) == SQLITE_TEXT &&
                          sqlite3_column_type(rows, 3) == SQLITE_INTEGER;
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            value = static_cast<std::int32_t>(sqlite3_column_int64(rows, 2));
        } else if (type == kTypeFloat && storage == SQLITE_INTEGER) {
            value = std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(rows, 2)));
        } else if (type == kTypeText && storage == SQLITE_TEXT) {
            value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)),
                                static_cast<size_t>(sqlite3_column_bytes(rows, 2)));
        } else {
            wellFormed = false;
        }
        // The column holds signed 64-bit integers. The cast reverses the one in Put: a checksum
        // with all bits set is stored as -1 and comes back unchanged.
        auto sum = static_cast<std::uint64_t>(sqlite3_column_int64(rows, 3));
        if (!wellFormed || sum != Checksum(key, type, value)) {
            // One bad row condemns the whole file; the rows already read are dropped with the
            // local list.
            problem = "the stored value of '" + key + "' does not match its checksum";
            sqlite3_finalize(rows);
            return Inspection::Damaged;
        }
        loaded.emplace_back(std::move(key), std::move(value));
    }
    sqlite3_finalize(rows);
    // The loop ends on the last row and on an error alike, and only SQLITE_DONE means that every
    // row was seen.
    if (rc != SQLITE_DONE) return classify(rc, "cannot read " + Quoted(file_));
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return classify(rc, "cannot read " + Quoted(file_));

    for (auto& [key, value] : loaded)
        sink(std::move(key), std::move(value));
    return Inspection::Good;
}

bool PreferencesDatabase::Configure() {
    sqlite3_stmt* s = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (mode != "wal") return Fail("cannot switch " + Quoted(file_) + " to WAL");
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("cannot configure " + Quoted(file_));
    // Automatic checkpoints are themselves built on the connection's single WAL hook. Setting this
    // after the hook below would remove OnWalCommit, and walFrames_ would stop following the
    // commits.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &PreferencesDatabase::OnWalCommit, this);
    return true;
}

bool PreferencesDatabase::CreateSchema() {
    // Floats are kept as their 32-bit pattern in an integer column: a REAL column would widen
    // them to double (fine) but turn a NaN into NULL (not fine).
    static constexpr const char* kSchema =
        "BEGIN EXCLUSIVE;"
        "CREATE TABLE IF NOT EXISTS preferences("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  type INTEGER NOT NULL,"
        "  value NOT NULL,"
        "  checksum INTEGER NOT NULL"
        ") WITHOUT ROWID;"
        "PRAGMA application_id=1179865202;"
        "COMMIT;";
    static_assert(kApplicationId == 1179865202);
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // The message is recorded before Abort, whose ROLLBACK would replace it. The rollback is
    // needed because the script stops at the first error with its transaction open.
    Fail("cannot create the table of " + Quoted(file_));
    Abort();
    return false;
}

// The table must exist by now, as SQLite resolves names while preparing. When one statement fails,
// those already made are left for Close to finalize.
bool PreferencesDatabase::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
               SQLITE_OK;
    };
    if (prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) &&
        prepare("INSERT OR REPLACE INTO preferences(key, type, value, checksum) "
                "VALUES(?1, ?2, ?3, ?4)",
                put_) &&
        prepare("DELETE FROM preferences", clear_))
        return true;
    return Fail("cannot prepare the statements of " + Quoted(file_));
}

// Uses the same choice of file layer as OpenConnection does for writing. Failure is not fatal:
// checkpointer_ stays null, and the methods that fold test for that.
void PreferencesDatabase::StartCheckpointer() {
    auto checkpointer = std::make_unique<WalCheckpointer>(
        file_.string(), vfs_.empty() ? std::string(kWritingVfs) : vfs_);
    if (checkpointer->Start()) {
        checkpointer_ = std::move(checkpointer);
        return;
    }
    log_.Warning(checkpointer->error() + "; its WAL is folded back between frames instead");
}

bool PreferencesDatabase::Begin() {
    if (!isOpen()) return false;
    // The gate is taken before the transaction starts, and given back below if BEGIN fails. BEGIN
    // IMMEDIATE asks for the write lock now, so a conflict shows here and not at the first Put.
    if (checkpointer_) gate_ = checkpointer_->EnterWrite();
    if (Step(begin_)) return true;
    Fail("cannot begin a commit");
    ReleaseGate();
    return false;
}

bool PreferencesDatabase::Put(std::string_view key, const PreferenceValue& value) {
    int type = TypeOf(value);
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so key and value must stay
    // alive until Step returns. Clearing the bindings afterwards drops those pointers.
    sqlite3_bind_text64(put_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(put_, 2, type);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(put_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // Bound as 64 bits because patterns with the sign bit do not fit a signed 32-bit integer:
        // 1.0f is 0x3F800000, stored as 1065353216, while -1.0f is 0xBF800000, stored as
        // 3212836864.
        sqlite3_bind_int64(put_, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text64(put_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    sqlite3_bind_int64(put_, 4, static_cast<sqlite3_int64>(Checksum(key, type, value)));
    bool ok = Step(put_) || Fail("cannot write '" + std::string(key) + "'");
    sqlite3_clear_bindings(put_);
    return ok;
}

// Deletes inside the current transaction, so Abort brings the rows back. It has to come before the
// Puts of the same transaction, or it would delete them as well.
bool PreferencesDatabase::Clear() {
    return Step(clear_) || Fail("cannot delete the stored keys");
}

bool PreferencesDatabase::Commit() {
    const bool ok = Step(commit_) || Fail("cannot commit");
    // The checkpointer hears of the commit while the gate is still held. A failed COMMIT can leave
    // the transaction open, which is why Abort must follow it.
    if (ok && checkpointer_) checkpointer_->GameCommitted();
    ReleaseGate();
    return ok;
}

void PreferencesDatabase::Abort() {
    // Some errors make SQLite roll back by itself, and a ROLLBACK without a transaction is an
    // error, so the state is asked first. This also makes repeated calls harmless.
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    ReleaseGate();
}

void PreferencesDatabase::ReleaseGate() {
    // Unlocking a unique_lock that owns nothing throws, and this is reached on paths where no gate
    // was taken.
    if (gate_.owns_lock()) gate_.unlock();
}

bool PreferencesDatabase::Checkpoint() {
    if (!isOpen()) return false;
    if (!checkpointer_) return CheckpointHere();
    if (!checkpointer_->FoldNow()) {
        lastError_ =
            "cannot fold back the WAL of " + Quoted(file_) + ": " + checkpointer_->TakeFailure();
        return false;
    }
    // The hook fires only for commits on our own connection, so a fold made elsewhere has to reset
    // the count by hand.
    walFrames_ = 0;
    return true;
}

bool PreferencesDatabase::CheckpointHere() {
    // TRUNCATE copies all frames back and cuts the WAL to zero length. With the busy timeout at 0,
    // a lock in the way makes it fail at once instead of waiting.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail("cannot checkpoint " + Quoted(file_));
    walFrames_ = 0;
    return true;
}

// Without a checkpointer the caller waits for the fold, and a failure is seen only in lastError().
void PreferencesDatabase::RequestCheckpoint() {
    if (!isOpen()) return;
    if (checkpointer_)
        checkpointer_->Request();
    else
        CheckpointHere();
}

void PreferencesDatabase::CommitPointPassed() {
    if (checkpointer_) checkpointer_->CommitPointPassed();
}

std::string PreferencesDatabase::TakeCheckpointFailure() {
    return checkpointer_ ? checkpointer_->TakeFailure() : std::string();
}

// Folds made by CheckpointHere are not counted, and closing the file ends the count, as the number
// lives in the checkpointer.
std::uint64_t PreferencesDatabase::walRestarts() const {
    return checkpointer_ ? checkpointer_->restarts() : 0;
}

void PreferencesDatabase::Close(bool clean) {
    // The checkpointer's connections go first: the last one to close is ours, and a clean
    // close of the last one folds the WAL back and removes it.
    if (checkpointer_) {
        checkpointer_->Stop();
        checkpointer_.reset();
    }
    ReleaseGate();
    // sqlite3_close refuses to close a connection that still has statements. Finalizing a null
    // pointer does nothing, so a half-finished Prepare can end here too.
    for (sqlite3_stmt** s : {&begin_, &commit_, &put_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_ != nullptr) {
        // Ends a transaction that an early return of Inspect may have left open.
        Abort();
        // A clean close checkpoints what is left and removes the WAL; any other close leaves
        // the files exactly as they are.
        if (clean) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
        walFrames_ = 0;
    }
    // The lock outlives failed attempts, so that a copy started meanwhile is still kept out;
    // it goes only after the file is closed.
    if (clean && lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

// Expects the connection to be closed. The new names stay in the same folder, so each move is a
// plain rename and copies no data.
bool PreferencesDatabase::MoveAside(const std::string& problem) {
    const std::string stamp = UtcStamp(clock_.Now());
    std::string target;
    // A name is used only when it is free for the database and both companions, since rename would
    // silently replace an existing file. A second case within the same second gets the ending -2.
    for (int n = 1;; ++n) {
        target = file_.string() + ".corrupt-" + stamp + (n == 1 ? "" : "-" + std::to_string(n));
        bool taken = false;
        for (const char* suffix : kCompanions)
            taken = taken || Exists(target + suffix);
        if (!taken) break;
    }
    std::string moved;
    for (const char* suffix : kCompanions) {
        const fs::path from = file_.string() + suffix;
        // Any of the three may be absent, even the database itself when only its companions were
        // left behind.
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            lastError_ = "the progress store " + Quoted(file_) + " is damaged (" + problem +
                         ") and could not be moved to " + Quoted(target + suffix) + ": " +
                         ec.message() + "; it is left untouched";
            return false;
        }
        moved += (moved.empty() ? "" : ", ") + Quoted(target + suffix);
    }
    log_.Error("the progress store " + Quoted(file_) + " is damaged (" + problem +
               "); moved it to " + moved + " and started a fresh store");
    return true;
}

// Reads the error of the connection's latest call, so it must run before another SQLite call
// replaces it. Returning false lets callers write "Step(...) || Fail(...)".
bool PreferencesDatabase::Fail(std::string_view what) {
    lastError_ = std::string(what) + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "no file");
    return false;
}

bool PreferencesDatabase::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // Resetting keeps the connection's error message for Fail to read.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

int PreferencesDatabase::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    // SQLite passes the total number of frames now in the WAL, not those of this commit, so the
    // value is assigned and not added. A result other than SQLITE_OK would make the finished
    // commit look failed.
    static_cast<PreferencesDatabase*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

}  // namespace engine
