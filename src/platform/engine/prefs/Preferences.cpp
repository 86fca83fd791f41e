/*
 * Keeps typed values by key in memory and writes the changes to a database file. Reads are
 * answered from table_ alone; Set marks an entry dirty and queues a pointer to it in dirty_.
 * EndFrame, SceneLoaded and Shutdown call Commit, which writes the queue as one transaction and
 * empties it only if that succeeds. state_ decides whether a commit writes, tries to open the file
 * first, or refuses.
 */
#include "platform/engine/prefs/Preferences.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/engine/World.h"
#include "platform/engine/prefs/PreferencesDatabase.h"

namespace engine {

namespace {

// The type is compared first: integer 1 and float 1.0 differ, and std::get<float> below would
// throw on another type.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    // Bit for bit: -0.0 is not 0.0 and a NaN equals itself, so what is read back is always
    // exactly what was set last.
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

Preferences::Preferences(World& world) : log_(world.log()) {}

// db_ is built from file_ and options_ after the arguments were moved into them, so both must be
// declared before db_ in the class.
Preferences::Preferences(World& world, std::filesystem::path file, PreferencesOptions options)
    : log_(world.log()),
      file_(std::move(file)),
      options_(std::move(options)),
      db_(std::make_unique<PreferencesDatabase>(world.log(), world.clock(), file_, options_.vfs)) {
    TryOpen();
}

Preferences::~Preferences() {
    Shutdown();
}

// Null when the key is missing and also when it holds another type, so GetInt on a key holding a
// float returns the default, without converting.
template <class T>
const T* Preferences::Find(std::string_view key) const {
    auto it = table_.find(key);
    return it == table_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto* v = Find<std::int32_t>(key);
    return v != nullptr ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Find<float>(key);
    return v != nullptr ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Find<std::string>(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, static_cast<std::int32_t>(value));
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // Checked before building the new value, so an unchanged rewrite allocates nothing.
    const auto* current = Find<std::string>(key);
    if (current != nullptr && *current == value) return;
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return table_.find(key) != table_.end();
}

std::vector<std::pair<std::string, PreferenceValue>> Preferences::Entries() const {
    std::vector<std::pair<std::string, PreferenceValue>> entries;
    entries.reserve(table_.size());
    for (const auto& [key, entry] : table_)
        entries.emplace_back(key, entry.value);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// dirty_ points into table_, so the two are emptied together. Values set afterwards survive,
// because Write clears the file before it puts them.
void Preferences::DeleteAll() {
    table_.clear();
    dirty_.clear();
    clearPending_ = true;
}

// An entry is queued once however often it changes before the commit: 1, 2 and 3 set in one frame
// end as one Put of 3. The pointers in dirty_ need a table whose elements stay put as it grows.
void Preferences::Set(std::string_view key, PreferenceValue value) {
    auto it = table_.find(key);
    if (it == table_.end()) {
        auto [added, inserted] = table_.emplace(std::string(key), Entry{std::move(value), true});
        dirty_.push_back(&*added);
        return;
    }
    Entry& entry = it->second;
    if (SameValue(entry.value, value)) return;
    entry.value = std::move(value);
    if (!entry.dirty) {
        entry.dirty = true;
        dirty_.push_back(&*it);
    }
}

int Preferences::pendingCount() const {
    return static_cast<int>(dirty_.size()) + (clearPending_ ? 1 : 0);
}

// Runs at construction and again from CommitPending while the file is unavailable. If a, b and c
// were set meanwhile and the file holds only a, then a takes the file's value and turns clean,
// while b and c stay queued.
bool Preferences::TryOpen() {
    int overruled = 0;
    auto status = db_->Open([this, &overruled](std::string key, PreferenceValue value) {
        // A pending delete-all removes everything the file holds.
        if (clearPending_) return;
        auto it = table_.find(key);
        if (it == table_.end()) {
            table_.emplace(std::move(key), Entry{std::move(value), false});
            return;
        }
        // Set before the file could be read: the file's value is the player's progress.
        if (it->second.dirty) ++overruled;
        it->second.value = std::move(value);
        it->second.dirty = false;
    });
    if (overruled > 0) {
        // Overruled entries are clean now and must leave the queue, or the next Set would queue
        // them a second time.
        std::erase_if(dirty_, [](const Table::value_type* entry) { return !entry->second.dirty; });
        log_.Warning("the progress store '" + file_.string() +
                     "' could be read at last; its stored progress is kept over " +
                     std::to_string(overruled) +
                     " values set before it could be read, which are dropped");
    }
    switch (status) {
        case PreferencesDatabase::OpenStatus::Opened:
            state_ = State::Saved;
            return true;
        case PreferencesDatabase::OpenStatus::ReadOnly:
            state_ = State::ReadOnly;
            log_.Error("the progress store '" + file_.string() +
                       "' is read-only: its progress was read, but nothing played in this run "
                       "can be saved");
            return false;
        case PreferencesDatabase::OpenStatus::InUse:
            state_ = State::InUse;
            log_.Error(db_->lastError() + "; nothing is read from it or written to it");
            return false;
        case PreferencesDatabase::OpenStatus::Unavailable:
            state_ = State::Unavailable;
            framesUntilReopen_ = options_.reopenIntervalFrames;
            ReportFailure(db_->lastError());
            return false;
    }
    return false;
}

bool Preferences::Commit() {
    const bool done = CommitPending();
    // state_ is read after CommitPending, which may have opened the file or failed to write it.
    if (state_ == State::Saved || state_ == State::Failing) db_->CommitPointPassed();
    return done;
}

bool Preferences::CommitPending() {
    // With nothing pending this succeeds in every state, and an unavailable file is not tried
    // again.
    if (dirty_.empty() && !clearPending_) return true;
    switch (state_) {
        case State::MemoryOnly:
            break;
        case State::InUse:
        case State::ReadOnly:
            return false;
        case State::Unavailable:
            if (!TryOpen()) return false;
            [[fallthrough]];
        case State::Saved:
        case State::Failing:
            if (!Write()) {
                state_ = State::Failing;
                ReportFailure(db_->lastError());
                return false;
            }
            state_ = State::Saved;
            ++commits_;
            break;
    }
    // Reached only when the changes are written or there is no file to write to, so a failed
    // commit keeps them queued for the next try.
    for (auto* entry : dirty_)
        entry->second.dirty = false;
    dirty_.clear();
    clearPending_ = false;
    if (state_ == State::Saved) {
        ReportRecovery();
        // With a limit of 1000, a count of 1000 does nothing, 1001 requests a checkpoint, and 2000
        // also runs one here.
        const int frames = db_->walFrames();
        if (frames > options_.walFrameLimit) db_->RequestCheckpoint();
        // The disk cannot keep up with the folding: rather than let the WAL grow without
        // bound, this commit waits for it.
        if (frames >= 2 * options_.walFrameLimit) db_->Checkpoint();
        if (const std::string failure = db_->TakeCheckpointFailure(); !failure.empty())
            log_.Warning("the progress store '" + file_.string() +
                         "' could not fold back its log (" + failure +
                         "); everything is saved, and it is tried again later");
    }
    return true;
}

// Clear comes before the puts, or a delete-all would take the values set after it along. The first
// failure skips the remaining steps and aborts the transaction.
bool Preferences::Write() {
    bool ok = db_->Begin();
    if (ok && clearPending_) ok = db_->Clear();
    for (size_t i = 0; ok && i < dirty_.size(); ++i)
        ok = db_->Put(dirty_[i]->first, dirty_[i]->second.value);
    ok = ok && db_->Commit();
    if (!ok) db_->Abort();
    return ok;
}

std::uint64_t Preferences::walRestarts() const {
    return db_ ? db_->walRestarts() : 0;
}

// Reports once per outage: in the Failing state each frame's end tries again and would otherwise
// log again.
void Preferences::ReportFailure(const std::string& reason) {
    if (failureReported_) return;
    failureReported_ = true;
    log_.Error("the progress store '" + file_.string() + "' cannot be written (" + reason +
               "); progress is kept in memory and will be saved when writing works again");
}

void Preferences::ReportRecovery() {
    if (!failureReported_) return;
    failureReported_ = false;
    log_.Info("the progress store '" + file_.string() +
              "' can be written again; every pending change has been saved");
}

// Only reopening is spaced out. With an interval of 3, two frames return early and the third
// commits. If nothing is pending by then, the count stays at or below zero, and the next change is
// tried at the end of its frame.
void Preferences::EndFrame() {
    if (state_ == State::Unavailable && --framesUntilReopen_ > 0) return;
    Commit();
}

// Commits first, so that the checkpoint can fold in these changes too.
void Preferences::SceneLoaded() {
    Commit();
    if (state_ == State::Saved) db_->Checkpoint();
}

void Preferences::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Called directly rather than through EndFrame, so an unavailable file gets a last try
    // whatever the countdown says. Changes left over in the InUse and ReadOnly states are not
    // reported below, since TryOpen has already logged that they cannot be saved.
    Commit();
    if (!db_) return;
    // Closing folds what the WAL holds back into the file and removes it.
    if (pendingCount() > 0 && state_ != State::InUse && state_ != State::ReadOnly)
        log_.Error("the progress store '" + file_.string() + "' could not save " +
                   std::to_string(pendingCount()) + " changed keys before quitting");
    db_->Close();
}

}  // namespace engine
