/*
 * Drives started coroutine chains from their first resume to their end. StartRoot registers a
 * chain and runs it up to its first suspension; awaitables then park the suspended frame in a
 * queue or a WaitList, and the Run functions or ResumeAll bring it back through Resume. After each
 * resume Settle checks whether the root frame finished, and if so records the result, frees the
 * frame and wakes the waiters. The status in TaskState guards all of this: a chain that is no
 * longer Running is not resumed, so stale queue entries may stay behind after a stop.
 */
#include "engine/scene/Task.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/WorldState.h"

namespace Engine {

using Detail::State;
using Detail::TaskState;
using Status = Detail::TaskState::Status;

namespace Detail {

namespace {

// `keep` must be the caller's own copy, not a reference into one of these vectors, because the
// erase shifts their elements.
void RemoveFromLists(TaskState& s, const std::shared_ptr<TaskState>& keep) {
    auto& running = State().running;
    auto it = std::find(running.begin(), running.end(), keep);
    if (it != running.end())
        running.erase(it);
    if (s.owner) {
        auto& owned = Access::TasksOf(*s.owner);
        auto jt = std::find(owned.begin(), owned.end(), keep);
        if (jt != owned.end())
            owned.erase(jt);
        s.owner = nullptr;
    }
}

void DestroyFrame(TaskState& s) {
    if (s.frame) {
        // The handle is cleared before destroy() because destructors of the frame's locals may
        // call back into this chain and must not find the frame again.
        auto f = std::exchange(s.frame, {});
        f.destroy();
    }
}

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Called when no resume of this chain is on the stack any more.
void Settle(const std::shared_ptr<TaskState>& root) {
    TaskState& s = *root;
    // A frame on the call stack cannot be destroyed; the Resume that brings the count back to 0
    // settles the chain.
    if (s.executing > 0)
        return;
    if (s.status == Status::Running && s.frame && s.frame.done()) {
        // The promise lives inside the frame, so the exception is copied out before DestroyFrame.
        std::exception_ptr error = s.promise ? s.promise->exception : nullptr;
        s.status = error ? Status::Failed : Status::Succeeded;
        if (error)
            LogError("Task failed: " + Describe(error));
        DestroyFrame(s);
        RemoveFromLists(s, root);
        // Waiters come last: they may read the status at once and must find the chain finished and
        // off the lists.
        s.waiters.ResumeAll();
    } else if (s.status != Status::Running) {
        DestroyFrame(s);
    }
}

}  // namespace

// `h` is the frame that suspended, which may be a nested task rather than the root frame. A
// finished nested task passes control to its awaiting frame within the same resume() call.
void Resume(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h) {
    if (!root || root->status != Status::Running || !h)
        return;
    // `root` may refer to the promise inside the frame that Settle destroys, so a local copy keeps
    // the state alive.
    std::shared_ptr<TaskState> keep = root;
    ++keep->executing;
    h.resume();
    --keep->executing;
    Settle(keep);
}

void StopTask(const std::shared_ptr<TaskState>& root) {
    if (!root || root->status != Status::Running)
        return;
    std::shared_ptr<TaskState> keep = root;
    // Set first, so that a nested StopTask on this chain returns early and its queued handles are
    // refused from here on.
    keep->status = Status::Stopped;
    RemoveFromLists(*keep, keep);
    Settle(keep);  // frees the frame now unless it is running
    keep->waiters.ResumeAll();
}

void StopAllTasks() {
    // Stopping may start or stop others (destructors of locals); loop until none is left.
    for (int guard = 0; guard < 100 && !State().running.empty(); ++guard) {
        // Iterates over a copy because StopTask erases from the running list.
        auto running = State().running;
        for (auto& t : running) StopTask(t);
    }
}

std::vector<std::shared_ptr<TaskState>>& Access::TasksOf(Component& c) {
    return c.tasks_;
}

void Access::StopOwnedTasks(Component& c) {
    if (c.tasks_.empty())
        return;
    auto tasks = std::move(c.tasks_);
    c.tasks_.clear();
    for (auto& t : tasks) {
        // With no owner set, RemoveFromLists skips the component's list, which has already been
        // moved out.
        t->owner = nullptr;
        StopTask(t);
    }
}

TaskHandle StartRoot(std::coroutine_handle<> frame, PromiseBase& promise, Component* owner) {
    auto state = std::make_shared<TaskState>();
    state->frame = frame;
    state->promise = &promise;
    state->owner = owner;
    // The frame now shares ownership of its own state; destroying the frame breaks this cycle.
    promise.root = state;
    // Registration precedes the first resume because the task may finish in it, and Settle must
    // find the entries to remove them.
    State().running.push_back(state);
    if (owner)
        Access::TasksOf(*owner).push_back(state);
    Resume(state, frame);
    return TaskHandle(state);
}

// --- Queues ---------------------------------------------------------------------------------

void QueueNextFrame(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h) {
    State().nextFrame.push_back({root, h, State().frameCount, 0.0, {}});
}

void QueueEndOfFrame(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h) {
    State().endOfFrame.push_back({root, h, State().frameCount, 0.0, {}});
}

void QueueGameSeconds(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h,
                      float seconds) {
    auto& w = State();
    w.gameTimed.push_back({root, h, w.frameCount, w.gameTime + seconds, {}});
}

void QueueRealMilliseconds(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h,
                           int milliseconds) {
    auto& w = State();
    // Dividing by 1000.0 keeps the fraction: 250 ms gives 0.25 s, where integer division would
    // give 0.
    w.realTimed.push_back({root, h, w.frameCount, w.realTime + milliseconds / 1000.0, {}});
}

void QueueUntil(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h,
                std::function<bool()> predicate) {
    State().until.push_back({root, h, State().frameCount, 0.0, std::move(predicate)});
}

void WaitList::Add(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h) {
    entries_.push_back({root, h});
}

void WaitList::ResumeAll() {
    // The entries are moved out first, so a resumed task can add itself again without disturbing
    // the loop.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) Resume(e.root, e.h);
}

namespace {
// Float sums of the frame steps must not miss a deadline by a rounding error.
constexpr double TIME_TOLERANCE = 1e-6;

template <typename Ready>
void RunList(std::vector<TimedEntry>& list, Ready ready) {
    auto current = std::move(list);
    list.clear();
    std::vector<TimedEntry> keep;
    for (auto& e : current) {
        // The chain ended while waiting; its frame may be gone, so the handle is dropped
        // untouched.
        if (!e.root || e.root->status != Status::Running)
            continue;
        // An entry queued in frame 7 is first eligible in frame 8, even with a wait of 0 seconds.
        // The frame test comes first, so a predicate is not polled again in the frame that queued
        // it.
        if (e.frame < State().frameCount && ready(e)) {
            Resume(e.root, e.h);
        } else {
            keep.push_back(std::move(e));
        }
    }
    // Entries queued while resuming come after the ones that were already waiting.
    keep.insert(keep.end(), std::make_move_iterator(list.begin()),
                std::make_move_iterator(list.end()));
    list = std::move(keep);
}
}  // namespace

void RunFrameResumes() {
    auto& w = State();
    RunList(w.nextFrame, [](const TimedEntry&) { return true; });
    // With a deadline of 0.5 and a summed time of 0.4999999, the tolerance lets the wait end on
    // this frame.
    RunList(w.gameTimed, [&](const TimedEntry& e) { return w.gameTime + TIME_TOLERANCE >= e.at; });
    if (w.realTimersHeld) {
        // Moving deadlines along with the clock preserves the remaining wait: when time goes from
        // 10.0 to 10.5, a deadline of 12.0 becomes 12.5, still 2 seconds away.
        for (auto& e : w.realTimed) e.at += w.unscaledDeltaTime;
    }
    RunList(w.realTimed, [&](const TimedEntry& e) { return w.realTime + TIME_TOLERANCE >= e.at; });
    RunList(w.until, [](const TimedEntry& e) {
        try {
            return e.predicate();
        } catch (const std::exception& ex) {
            LogError(std::string("Task failed: WaitUntil condition threw: ") + ex.what());
        } catch (...) {
            LogError("Task failed: WaitUntil condition threw.");
        }
        StopTask(e.root);
        // The entry is kept for this pass and dropped on the next one, since its chain is no
        // longer Running.
        return false;
    });
}

void RunEndOfFrameResumes() {
    auto& w = State();
    // No frame stamp is checked here, so a wait queued earlier in the frame resumes now. One
    // queued during this loop lands in the emptied list and waits for the next call.
    auto current = std::move(w.endOfFrame);
    w.endOfFrame.clear();
    for (auto& e : current) Resume(e.root, e.h);
}

// Forgets the queued entries without stopping their chains or destroying their frames.
void ClearWaits() {
    auto& w = State();
    w.nextFrame.clear();
    w.endOfFrame.clear();
    w.gameTimed.clear();
    w.realTimed.clear();
    w.until.clear();
}

}  // namespace Detail

// --- Component ------------------------------------------------------------------------------

TaskHandle Component::StartOwnedTask(std::coroutine_handle<> h, Detail::PromiseBase& promise) {
    if (IsDestroyed() || !owner_ || !owner_->ActiveInHierarchy()) {
        LogError("Task not started: the object \"" + (owner_ ? owner_->Name() : std::string()) +
                 "\" is inactive or destroyed.");
        // This function has taken over the frame, so a refused start must free it here.
        h.destroy();
        auto refused = std::make_shared<TaskState>();
        // A Stopped state makes awaiting the handle throw, whereas an empty handle would await as
        // success.
        refused->status = Status::Stopped;
        return TaskHandle(refused);
    }
    return Detail::StartRoot(h, promise, this);
}

// --- TaskHandle -----------------------------------------------------------------------------

bool TaskHandle::IsDone() const {
    return !state_ || state_->status != Status::Running;
}
bool TaskHandle::Succeeded() const {
    return state_ && state_->status == Status::Succeeded;
}
bool TaskHandle::Failed() const {
    return state_ && state_->status == Status::Failed;
}
bool TaskHandle::WasStopped() const {
    return state_ && state_->status == Status::Stopped;
}
void TaskHandle::Stop() {
    Detail::StopTask(state_);
}

bool TaskHandle::Awaiter::await_ready() const noexcept {
    return !state || state->status != Status::Running;
}

void TaskHandle::Awaiter::Suspend(const std::shared_ptr<TaskState>& root,
                                  std::coroutine_handle<> h) {
    state->waiters.Add(root, h);
}

void TaskHandle::Awaiter::await_resume() const {
    if (!state)
        return;
    if (state->status == Status::Failed)
        throw TaskFailedError("the awaited task failed");
    if (state->status == Status::Stopped)
        throw TaskFailedError("the awaited task was stopped");
}

int Tasks::RunningCount() {
    return static_cast<int>(State().running.size());
}

// Awaits the handles one after another while the started tasks advance on their own: waits of 1, 3
// and 2 seconds end after about 3, not 6. The vector is taken by value so that it lives in the
// coroutine frame across suspensions.
Task<> WhenAll(std::vector<TaskHandle> handles) {
    bool failed = false;
    for (auto& h : handles) {
        try {
            co_await h;
        } catch (const TaskFailedError&) {
            failed = true;
        }
    }
    if (failed)
        throw TaskFailedError("one of the awaited tasks failed");
}

// --- CompletionSource -----------------------------------------------------------------------

CompletionSource::CompletionSource() : state_(std::make_shared<Detail::CompletionState>()) {}

void CompletionSource::Complete() {
    if (state_->done)
        return;
    // Set before resuming, so a waiter that awaits this source again goes straight on instead of
    // queueing.
    state_->done = true;
    state_->waiters.ResumeAll();
}

bool CompletionSource::IsDone() const {
    return state_->done;
}

bool CompletionSource::Awaiter::await_ready() const noexcept {
    return state->done;
}

void CompletionSource::Awaiter::Suspend(const std::shared_ptr<TaskState>& root,
                                        std::coroutine_handle<> h) {
    state->waiters.Add(root, h);
}

}  // namespace Engine
