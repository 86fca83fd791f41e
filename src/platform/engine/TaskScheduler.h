#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Task.h"

namespace engine {

class Component;
class Log;
class Time;

// Runs the world's tasks. Each task belongs to a component (or to the world, for an owner of
// nullptr) and is resumed in the frame phase its wait names: game- and real-time waits, next
// frame and conditions after Update; end-of-frame waits after rendering. Time waits sit in heaps
// ordered by deadline, so thousands of sleeping tasks cost nothing until they are due.
class TaskScheduler {
public:
    TaskScheduler(const Time& time, Log& log);
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Runs the task up to its first wait and keeps it if it did not finish there. Returns an
    // invalid handle when it finished at once.
    TaskHandle Start(Task task, Component* owner);
    // Ends the task. A task that stops itself (directly or by deactivating its own object) ends
    // when it next suspends, never in the middle of its own code.
    void Stop(TaskHandle handle);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(TaskHandle handle) const;
    int runningCount() const { return running_; }

    // Frame phases.
    void RunTimeWaits();
    void RunEndOfFrame();

private:
    struct Entry {
        Task task;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        std::uint64_t serial = 0;  // which queued wait is current; older queue items are stale
        bool running = false;
        bool stopRequested = false;
        bool live = false;
        WaitKind kind = WaitKind::None;
        std::int64_t readyFrame = 0;
        std::function<bool()> until;
    };
    struct Timed {
        double deadline;
        std::uint64_t serial;
        std::uint32_t slot;
        bool operator>(const Timed& o) const {
            return deadline != o.deadline ? deadline > o.deadline : serial > o.serial;
        }
    };
    struct Queued {
        std::uint64_t serial;
        std::uint32_t slot;
    };

    void Resume(std::uint32_t slot);
    void Schedule(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    bool Current(std::uint32_t slot, std::uint64_t serial) const;
    void RunFrameQueue(std::vector<Queued>& queue, WaitKind kind);
    void RunHeap(std::vector<Timed>& heap, double now);

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<Timed> gameHeap_;
    std::vector<Timed> realHeap_;
    std::vector<Queued> nextFrame_;
    std::vector<Queued> endOfFrame_;
    std::vector<Queued> until_;
    std::uint64_t nextSerial_ = 1;
    int running_ = 0;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
