#pragma once

#include <atomic>
#include <thread>

namespace testing_support {

// A SQLite file layer over the system's own that fails on request, to see what the store does
// when the disk fills up, a write hits an I/O error, or the folder cannot be written. Files
// are the real files; only the chosen calls fail. SQLite keeps one table of file layers per
// process, so there is one FaultyVfs per process too, registered on first use.
class FaultyVfs {
public:
    static constexpr const char* kName = "faulty";

    static FaultyVfs& Instance();

    // The nth write from now (1: the next one) fails with code (SQLITE_FULL,
    // SQLITE_IOERR_WRITE, ...); a persistent fault goes on failing every write after it too,
    // until Heal.
    void FailWrite(int nth, int code, bool persistent);
    // Every file open fails, as in a folder without write rights, until Heal.
    void FailOpens();
    // Opening a file that does not exist yet fails, as on a disk out of inodes, until Heal.
    void FailNewFiles();
    // Database files open for reading only, as the system does for a file without write
    // rights or on a read-only disk, until Heal; their -wal and -shm companions open as usual.
    void MakeReadOnly();
    void Heal();

    int failedWrites() const { return failedWrites_; }
    // Counts from now on the flushes to the disk asked for on the calling thread.
    void WatchSyncsOnThisThread();
    int watchedSyncs() const { return watchedSyncs_.load(); }

    // Called by the file layer.
    bool WriteFails(int& code);
    bool opensFail() const { return opensFail_; }
    bool newFilesFail() const { return newFilesFail_; }
    bool readOnly() const { return readOnly_; }
    void Synced();

private:
    FaultyVfs() = default;

    int countdown_ = 0;
    int code_ = 0;
    bool persistent_ = false;
    bool failing_ = false;
    bool opensFail_ = false;
    bool newFilesFail_ = false;
    bool readOnly_ = false;
    int failedWrites_ = 0;
    std::thread::id watched_{};
    std::atomic<int> watchedSyncs_{0};
};

}  // namespace testing_support
