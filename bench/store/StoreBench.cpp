// The progress store's costs: a read and a write from memory, the end-of-frame commit, and
// opening a full store with its integrity check. SQLite on its own doing the same commit is
// measured beside it, so the store's share can be seen.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/World.h"
#include "platform/engine/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using Clock = std::chrono::steady_clock;

constexpr int kStoreKeys = 500;
constexpr int kChangedKeys = 20;

// A folder for one benchmark's files, removed afterwards.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "final-shot-bench-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::string Key(int i) {
    return "key" + std::to_string(i);
}

// The store's keys, about as many as a player's store holds: ints, floats and date texts.
void Fill(Preferences& prefs) {
    for (int i = 0; i < kStoreKeys; ++i) {
        if (i % 10 == 0)
            prefs.SetString(Key(i), "2026-01-01 12:00:00");
        else if (i % 10 == 1)
            prefs.SetFloat(Key(i), static_cast<float>(i) * 0.25f);
        else
            prefs.SetInt(Key(i), i);
    }
    prefs.Commit();
}

// Median, 99th percentile and worst of the timed samples, in microseconds.
void ReportPercentiles(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
    state.counters["p999_us"] = at(0.999) * 1e6;
    state.counters["max_us"] = samples.back() * 1e6;
}

// A 500-key store in memory, for the costs that never touch the disk.
struct MemoryStore {
    MemoryStore() { Fill(prefs); }
    engine::World world;
    Preferences prefs{world};
    const std::string key = Key(123);
};

void BM_GetInt(benchmark::State& state) {
    MemoryStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.prefs.GetInt(store.key));
}
BENCHMARK(BM_GetInt);

void BM_SetIntChanged(benchmark::State& state) {
    MemoryStore store;
    int value = 0;
    for (auto _ : state)
        store.prefs.SetInt(store.key, ++value);
}
BENCHMARK(BM_SetIntChanged);

void BM_SetIntUnchanged(benchmark::State& state) {
    MemoryStore store;
    for (auto _ : state)
        store.prefs.SetInt(store.key, 123);
}
BENCHMARK(BM_SetIntUnchanged);

// The end of a frame that changed 20 keys of a 500-key store on disk.
void BM_CommitTwentyChangedKeys(benchmark::State& state) {
    Folder folder;
    engine::World world;
    Preferences prefs(world, folder.path / "progress.db");
    Fill(prefs);
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kChangedKeys; ++i)
            prefs.SetInt(Key((i * 25 + round) % kStoreKeys), round + i);
        auto start = Clock::now();
        prefs.Commit();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_CommitTwentyChangedKeys)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A long session without scene loads: every frame changes 20 keys and ends with the store's
// commit, for long enough that the log passes its limit several times. Each sample is what one
// frame waited for the store, folding the log included. The first argument is the frame period
// in microseconds (0: frames back to back, as fast as the store allows), the second how many
// times the log passes its limit.
//
// On a busy machine a frame is also slowed by other programs taking the core away. The thread's
// context switches tell the two apart: "waits" counts the commits during which the game thread
// went to sleep (a lock, a flush to the disk: the store's doing), "preempted" those during which
// it was made to give up the core; max_unpreempted_us is the worst commit of all the others.
void BM_CommitLongSession(benchmark::State& state) {
    const auto period = std::chrono::microseconds(state.range(0));
    const int crossings = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Folder folder;
        engine::World world;
        Preferences prefs(world, folder.path / "progress.db");
        Fill(prefs);
        const std::uint64_t before = prefs.commitCount();
        std::vector<double> samples;
        // About three log frames per commit of 20 keys of a 500-key store.
        const int frames = crossings * (engine::PreferencesOptions{}.walFrameLimit / 3 + 1);
        samples.reserve(static_cast<size_t>(frames));
        int waits = 0, preempted = 0;
        double worstUnpreempted = 0;
        auto next = Clock::now();
        for (int frame = 1; frame <= frames; ++frame) {
            for (int i = 0; i < kChangedKeys; ++i)
                prefs.SetInt(Key((i * 25 + frame) % kStoreKeys), frame + i);
            rusage before{}, after{};
            getrusage(RUSAGE_THREAD, &before);
            auto start = Clock::now();
            prefs.Commit();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            getrusage(RUSAGE_THREAD, &after);
            samples.push_back(seconds);
            if (after.ru_nvcsw != before.ru_nvcsw) ++waits;
            if (after.ru_nivcsw != before.ru_nivcsw)
                ++preempted;
            else
                worstUnpreempted = std::max(worstUnpreempted, seconds);
            if (period.count() > 0) {
                next += period;
                std::this_thread::sleep_until(next);
            }
        }
        if (prefs.commitCount() - before != static_cast<std::uint64_t>(frames))
            state.SkipWithError("a frame was not committed");
        double total = 0;
        for (double s : samples)
            total += s;
        state.SetIterationTime(total);
        state.counters["frames"] = frames;
        state.counters["restarts"] = static_cast<double>(prefs.walRestarts());
        state.counters["waits"] = waits;
        state.counters["preempted"] = preempted;
        state.counters["max_unpreempted_us"] = worstUnpreempted * 1e6;
        state.counters["over_1ms"] = static_cast<double>(
            std::count_if(samples.begin(), samples.end(), [](double s) { return s > 1e-3; }));
        ReportPercentiles(state, samples);
    }
}
BENCHMARK(BM_CommitLongSession)
    ->ArgNames({"period_us", "crossings"})
    ->Args({0, 8})
    ->Args({4167, 4})
    ->Args({16667, 2})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same 20 upserts of rows shaped like the store's, in one WAL transaction, straight
// through SQLite's C API.
void BM_SqliteAloneTwentyUpserts(benchmark::State& state) {
    Folder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "plain.db").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE t(key TEXT PRIMARY KEY, type INTEGER, value, checksum INTEGER) "
        "WITHOUT ROWID;",
        nullptr, nullptr, nullptr);
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_stmt *put = nullptr, *begin = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES(?1, 1, ?2, ?3)", -1, &put, nullptr);
    sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    auto run = [](sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    std::vector<std::string> keys;
    for (int i = 0; i < kStoreKeys; ++i)
        keys.push_back(Key(i));
    run(begin);
    for (int i = 0; i < kStoreKeys; ++i) {
        sqlite3_bind_text(put, 1, keys[static_cast<size_t>(i)].c_str(), -1, SQLITE_STATIC);
        if (i % 10 == 0)
            sqlite3_bind_text(put, 2, "2026-01-01 12:00:00", -1, SQLITE_STATIC);
        else
            sqlite3_bind_int(put, 2, i);
        sqlite3_bind_int64(put, 3, -1234567890123456789);
        run(put);
    }
    run(commit);
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        ++round;
        auto start = Clock::now();
        run(begin);
        for (int i = 0; i < kChangedKeys; ++i) {
            sqlite3_bind_text(put, 1,
                              keys[static_cast<size_t>((i * 25 + round) % kStoreKeys)].c_str(), -1,
                              SQLITE_STATIC);
            sqlite3_bind_int(put, 2, round + i);
            sqlite3_bind_int64(put, 3, -1234567890123456789 + round);
            run(put);
        }
        run(commit);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ReportPercentiles(state, samples);
    sqlite3_finalize(put);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteAloneTwentyUpserts)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opening a 500-key store: lock, integrity check, every row's checksum, into memory.
void BM_OpenFiveHundredKeyStore(benchmark::State& state) {
    Folder folder;
    const fs::path file = folder.path / "progress.db";
    {
        engine::World world;
        Preferences prefs(world, file);
        Fill(prefs);
    }
    for (auto _ : state) {
        engine::World world;
        auto start = Clock::now();
        auto prefs = std::make_unique<Preferences>(world, file);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (prefs->keyCount() != kStoreKeys) state.SkipWithError("the store did not load");
    }
}
BENCHMARK(BM_OpenFiveHundredKeyStore)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
