/*
 * Runs coroutine tasks from reusable slots, resuming each when its wait is over. Start runs a task
 * up to its first wait; Resume then either finishes it or has Schedule file the new wait in a time
 * heap or a frame queue. RunTimeWaits and RunEndOfFrame go through those and resume what is due.
 * Stopping a task leaves its old records behind, and Current filters them out by serial number.
 * Resumed code may start or stop tasks, so references into entries_ must not be kept across a
 * resume.
 */
#include "platform/engine/TaskScheduler.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Waits compare against accumulated floating-point time; a tick of slack keeps a 2 s wait from
// slipping a frame because 120 sixtieths summed to 1.9999999.
constexpr double kTimeSlack = 1e-7;
}  // namespace

TaskScheduler::TaskScheduler(const Time& time, Log& log) : time_(time), log_(log) {}

TaskScheduler::~TaskScheduler() {
    StopAll();
}

TaskHandle TaskScheduler::Start(Task task, Component* owner) {
    if (!task.valid() || task.done()) return {};
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    Task::promise_type& root = task.handle().promise();
    // The root holds the slot that names the innermost running task. Nested tasks share it through
    // their leaf pointers, so Resume can go straight to the task that is really waiting.
    root.rootLeaf = task.handle();
    root.leaf = &root.rootLeaf;
    e.task = std::move(task);
    e.owner = owner;
    e.live = true;
    e.stopRequested = false;
    ++running_;
    // The count lets StopOwnedBy return at once for components without tasks; Finish takes it down
    // again.
    if (owner != nullptr) ++owner->taskCount_;
    // Taken before the first run, since the task may finish during it and its slot may pass to
    // another task.
    TaskHandle handle{slot, e.generation};
    Resume(slot);
    // A task that ended without waiting gives a handle that names none.
    return IsRunning(handle) ? handle : TaskHandle{};
}

bool TaskScheduler::IsRunning(TaskHandle h) const {
    return h.valid() && h.slot < entries_.size() && entries_[h.slot].live &&
           entries_[h.slot].generation == h.generation && !entries_[h.slot].stopRequested;
}

void TaskScheduler::Stop(TaskHandle h) {
    if (!IsRunning(h)) return;
    Entry& e = entries_[h.slot];
    // A task can stop itself, directly or through code it calls. Its frame is still executing then
    // and must not be destroyed, so the request is noted and Resume finishes the task once control
    // returns.
    if (e.running)
        e.stopRequested = true;
    else
        Finish(h.slot);
}

void TaskScheduler::StopOwnedBy(const Component* owner) {
    if (owner == nullptr || owner->taskCount_ == 0) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.live || e.owner != owner) continue;
        if (e.running)
            e.stopRequested = true;
        else
            Finish(i);
    }
}

void TaskScheduler::StopAll() {
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].live) continue;
        if (entries_[i].running)
            entries_[i].stopRequested = true;
        else
            Finish(i);
    }
}

void TaskScheduler::Finish(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (e.owner != nullptr) --e.owner->taskCount_;
    e.live = false;
    e.owner = nullptr;
    e.until = nullptr;
    e.serial = 0;
    // A new generation makes old handles to this slot stale. Zero is skipped because it marks a
    // handle that names no task.
    if (++e.generation == 0) e.generation = 1;
    --running_;
    // Destroying the root frame destroys every task it is awaiting with it.
    Task finished = std::move(e.task);
    // The moved-out task is destroyed on leaving the function, so destructors in its frame run
    // after the slot's bookkeeping is settled.
    free_.push_back(slot);
}

void TaskScheduler::Resume(std::uint32_t slot) {
    Task::Handle root = entries_[slot].task.handle();
    // If task A awaits B, this is B. When B ends, it puts A back in the slot and control passes to
    // A within the same resume.
    Task::Handle leaf = root.promise().rootLeaf;
    entries_[slot].running = true;
    leaf.resume();
    // The resumed code may have started tasks and grown entries_: index afresh.
    Entry& e = entries_[slot];
    e.running = false;
    if (root.done()) {
        // Failures of nested tasks are rethrown in their awaiters, so one that nobody caught ends
        // up in the root. It must be read before Finish destroys the frame.
        if (root.promise().error) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(root.promise().error);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            std::string owner = e.owner != nullptr ? e.owner->DebugName() : "the world";
            log_.Error("a task of " + owner + " failed: " + what);
        }
        Finish(slot);
        return;
    }
    // The task stopped itself while running and has now suspended, so its frame can be destroyed.
    if (e.stopRequested) {
        Finish(slot);
        return;
    }
    Schedule(slot);
}

void TaskScheduler::Schedule(std::uint32_t slot) {
    Entry& e = entries_[slot];
    Task::Handle leaf = e.task.handle().promise().rootLeaf;
    // The request is taken out and reset, so that a later suspension that sets none reads as None
    // instead of repeating this wait.
    WaitRequest wait = std::move(leaf.promise().wait);
    leaf.promise().wait = {};
    // A fresh serial for each wait ties the queued record to this wait alone; records from earlier
    // waits no longer match.
    e.serial = nextSerial_++;
    e.kind = wait.kind;
    e.until = nullptr;
    switch (wait.kind) {
        case WaitKind::GameSeconds:
            gameHeap_.push_back({time_.time() + wait.seconds, e.serial, slot});
            // std::greater puts the earliest deadline at the front, where RunHeap looks.
            std::push_heap(gameHeap_.begin(), gameHeap_.end(), std::greater<>{});
            break;
        case WaitKind::RealSeconds:
            realHeap_.push_back({time_.unscaledTime() + wait.seconds, e.serial, slot});
            std::push_heap(realHeap_.begin(), realHeap_.end(), std::greater<>{});
            break;
        case WaitKind::EndOfFrame:
            // Asked for during the end-of-frame phase itself: that means the next frame's.
            e.readyFrame = time_.frameCount() + (inEndOfFrame_ ? 1 : 0);
            endOfFrame_.push_back({e.serial, slot});
            break;
        case WaitKind::Until:
            e.until = std::move(wait.until);
            // Ready from this frame on: a task that starts this wait while the timed waits run is
            // still tested in the same phase.
            e.readyFrame = time_.frameCount();
            until_.push_back({e.serial, slot});
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:
            // A bare suspension (an awaitable the scheduler does not know) waits one frame.
            e.readyFrame = time_.frameCount() + 1;
            nextFrame_.push_back({e.serial, slot});
            break;
    }
}

bool TaskScheduler::Current(std::uint32_t slot, std::uint64_t serial) const {
    return slot < entries_.size() && entries_[slot].live && entries_[slot].serial == serial;
}

void TaskScheduler::RunHeap(std::vector<Timed>& heap, double now) {
    // Pop everything due now first, so a task that waits again for 0 s resumes next frame.
    std::vector<Timed> due;
    while (!heap.empty() && heap.front().deadline <= now + kTimeSlack) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        due.push_back(heap.back());
        heap.pop_back();
    }
    // A task resumed earlier in this loop may have stopped a later one, so each record is checked
    // just before use.
    for (const Timed& t : due)
        if (Current(t.slot, t.serial)) Resume(t.slot);
}

void TaskScheduler::RunFrameQueue(std::vector<Queued>& queue, WaitKind kind) {
    std::vector<Queued> pending;
    // Working on a swapped-out list lets resumed tasks add to the queue during the loop; what they
    // add is left for the next pass.
    pending.swap(queue);
    const std::int64_t frame = time_.frameCount();
    for (const Queued& q : pending) {
        if (!Current(q.slot, q.serial)) continue;
        Entry& e = entries_[q.slot];
        bool ready = e.readyFrame <= frame;
        if (ready && kind == WaitKind::Until) {
            // The condition may touch anything: copy it, the entry can move while it runs.
            auto condition = e.until;
            ready = !condition || condition();
            // The condition itself may have stopped this task, and its slot may even have been
            // reused.
            if (!Current(q.slot, q.serial)) continue;
        }
        if (ready)
            Resume(q.slot);
        else
            queue.push_back(q);
    }
}

// The order matters: a task resumed by a heap may ask for the next frame and be queued before
// nextFrame_ is run. In frame 10 its readyFrame is 11, so it is put back instead of running twice.
void TaskScheduler::RunTimeWaits() {
    RunHeap(gameHeap_, time_.time());
    RunHeap(realHeap_, time_.unscaledTime());
    RunFrameQueue(nextFrame_, WaitKind::NextFrame);
    RunFrameQueue(until_, WaitKind::Until);
}

void TaskScheduler::RunEndOfFrame() {
    // Schedule reads this flag: a task that waits for the end of frame again from here gets the
    // next frame's.
    inEndOfFrame_ = true;
    RunFrameQueue(endOfFrame_, WaitKind::EndOfFrame);
    inEndOfFrame_ = false;
}

}  // namespace engine
