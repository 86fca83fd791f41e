#pragma once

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
    void Heal();

    int failedWrites() const { return failedWrites_; }

    // Called by the file layer.
    bool WriteFails(int& code);
    bool opensFail() const { return opensFail_; }

private:
    FaultyVfs() = default;

    int countdown_ = 0;
    int code_ = 0;
    bool persistent_ = false;
    bool failing_ = false;
    bool opensFail_ = false;
    int failedWrites_ = 0;
};

}  // namespace testing_support
