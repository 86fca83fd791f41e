/*
 * Puts a fault-injecting layer between SQLite and its unix-excl VFS. Open places the real file
 * behind a small wrapper and hands SQLite the kMethods table, whose functions pass each call on to
 * the real file. Open and Write first ask the single FaultyVfs object whether to fail, and Sync
 * tells it that a sync is happening. Instance has to run before a database is opened under kName,
 * because it registers the VFS.
 */
#include "FaultyVfs.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstring>

namespace testing_support {

namespace {

// Our file wraps the real one, which lives in the same allocation right after it.
struct FaultyFile {
    // Must stay the first member: SQLite only knows a pointer to this base, and Real casts it back
    // to the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
};

// The layer the store writes through, so that faults meet the store's own locking.
sqlite3_vfs* RealVfs() {
    return sqlite3_vfs_find("unix-excl");
}
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<FaultyFile*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    int code = SQLITE_OK;
    // A failing write returns before the real file is touched, so none of its bytes arrive.
    if (FaultyVfs::Instance().WriteFails(code)) return code;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    FaultyVfs::Instance().Synced();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// The entries are matched by position. Version 3 tells SQLite that the shared-memory methods,
// which WAL mode uses, and Fetch and Unfetch are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<FaultyFile*>(f);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // open has succeeded.
    file->base.pMethods = nullptr;
    FaultyVfs& faults = FaultyVfs::Instance();
    if (faults.opensFail()) return SQLITE_CANTOPEN;
    // Temporary files are opened with a null name, which must not reach access.
    if (faults.newFilesFail() && name != nullptr && access(name, F_OK) != 0) return SQLITE_CANTOPEN;
    // Only the main database is downgraded; a WAL or journal keeps the flags it was asked for.
    if (faults.readOnly() && (flags & SQLITE_OPEN_MAIN_DB) != 0)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = RealVfs()->xOpen(RealVfs(), name, file->real, flags, outFlags);
    // A failed open leaves nothing to close; a successful one is closed through our methods.
    if (rc == SQLITE_OK && file->real->pMethods != nullptr) file->base.pMethods = &kMethods;
    return rc;
}

sqlite3_vfs MakeVfs() {
    sqlite3_vfs vfs;
    // Copying the real VFS keeps its delete, access and path functions, so those calls bypass the
    // faults.
    std::memcpy(&vfs, RealVfs(), sizeof vfs);
    // SQLite allocates this many bytes per file, which gives Open the room for the real file right
    // behind the wrapper.
    vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + RealVfs()->szOsFile;
    vfs.pNext = nullptr;
    vfs.zName = FaultyVfs::kName;
    vfs.xOpen = Open;
    return vfs;
}

}  // namespace

FaultyVfs& FaultyVfs::Instance() {
    static FaultyVfs instance;
    // Static because SQLite keeps the pointer after registration. The 0 below means not the
    // default, so stores that do not name this VFS are unaffected.
    static sqlite3_vfs vfs = MakeVfs();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    (void)registered;
    return instance;
}

void FaultyVfs::FailWrite(int nth, int code, bool persistent) {
    // Counts from the next write: with nth 3, two writes pass and the third fails. With 0 nothing
    // is armed.
    countdown_ = nth;
    code_ = code;
    persistent_ = persistent;
    failing_ = false;
}

void FaultyVfs::FailOpens() {
    opensFail_ = true;
}

void FaultyVfs::FailNewFiles() {
    newFilesFail_ = true;
}

void FaultyVfs::MakeReadOnly() {
    readOnly_ = true;
}

void FaultyVfs::WatchSyncsOnThisThread() {
    watched_ = std::this_thread::get_id();
    watchedSyncs_ = 0;
}

void FaultyVfs::Synced() {
    // Syncs made by other threads are ignored, so a test can tell whether the watched thread did
    // the syncing itself.
    if (std::this_thread::get_id() == watched_) ++watchedSyncs_;
}

void FaultyVfs::Heal() {
    // Clears the faults only; the counts of failed writes and watched syncs are kept for the test
    // to read.
    countdown_ = 0;
    failing_ = false;
    opensFail_ = false;
    newFilesFail_ = false;
    readOnly_ = false;
}

bool FaultyVfs::WriteFails(int& code) {
    // The countdown stops once it reaches 0, so a fault fires once per FailWrite. It then ends
    // after that write, or, if persistent, holds for all later writes until Heal or a new
    // FailWrite. The caller's code is set only on failure.
    if (!failing_ && countdown_ > 0 && --countdown_ == 0) failing_ = true;
    if (!failing_) return false;
    failing_ = persistent_;
    code = code_;
    ++failedWrites_;
    return true;
}

}  // namespace testing_support
