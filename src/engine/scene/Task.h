#pragma once
// Sequences that run over frames, written as straight-line C++20 coroutines.
//
//   Engine::Task<> FadeIn(CanvasGroup& group) {
//       for (float t = 0; t < 0.5f; t += Engine::Time::DeltaTime()) {
//           group.alpha = t / 0.5f;
//           co_await Engine::NextFrame();
//       }
//   }
//
// - A Task is lazy: nothing runs until it is awaited ("waits for") or started ("starts").
// - `co_await task` runs it inside the current sequence and yields its value. A task that
//   finishes without suspending costs no frame: the awaiting code goes on at once.
// - Starting: component.StartTask(task) (stopped when the component is destroyed or its
//   object deactivated) or Tasks::Start(task) (owned by nobody; stopped only by Stop() or a
//   world reset). Both run the task at once up to its first suspension and return a
//   TaskHandle.
// - Failure: an exception leaving a task ends that task. Awaiting it with `co_await` rethrows
//   the exception in the awaiting task; awaiting a TaskHandle of a failed or stopped task
//   throws TaskFailedError. An exception that leaves a started task is logged with LogError
//   ("Task failed: <what>") and ends only that started chain; the frame loop goes on.
// - Stopping destroys the coroutine frames (locals are destructed, nothing leaks). A task
//   that stops itself keeps running until its next suspension point and is then destroyed.
// - Coroutine lambdas must not capture by reference what may die before they finish; prefer
//   member functions or parameters passed by value.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class TaskHandle;

// Thrown into a task that awaits a TaskHandle whose task failed or was stopped.
class TaskFailedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {

struct TaskState;  // one started chain (root task and the tasks it awaits)
struct CompletionState;

struct PromiseBase {
    std::shared_ptr<TaskState> root;       // the started chain this frame runs in
    std::coroutine_handle<> continuation;  // the awaiting task, if any
    std::exception_ptr exception;

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto c = h.promise().continuation;
            return c ? c : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <typename P>
const std::shared_ptr<TaskState>& RootOf(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<PromiseBase, P>,
                  "engine awaitables can only be awaited inside an Engine::Task");
    return h.promise().root;
}

// Scheduler entry points (World.cpp). `h` is the suspended frame, `root` its chain.
void QueueNextFrame(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h);
void QueueEndOfFrame(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h);
void QueueGameSeconds(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h,
                      float seconds);
void QueueRealMilliseconds(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h,
                           int milliseconds);
void QueueUntil(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h,
                std::function<bool()> predicate);
// Starts a chain from a root frame; `owner` may be null (engine-wide).
TaskHandle StartRoot(std::coroutine_handle<> frame, PromiseBase& promise, Component* owner);

// Waiters of a one-shot event (a finished task, a loaded scene, a CompletionSource).
class WaitList {
public:
    void Add(const std::shared_ptr<TaskState>& root, std::coroutine_handle<> h);
    // Resumes every live waiter in order of arrival; the list is empty afterwards.
    void ResumeAll();

private:
    struct Entry {
        std::shared_ptr<TaskState> root;
        std::coroutine_handle<> h;
    };
    std::vector<Entry> entries_;
};

}  // namespace Detail

template <typename T = void>
class Task;

namespace Detail {

// The promise of a Task<T>: keeps the value the task returns.
template <typename T>
struct TaskPromise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace Detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() {
        if (h_)
            h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }

    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            h.promise().root = Detail::RootOf(parent);
            h.promise().continuation = parent;
            return h;
        }
        // An empty Task<void> awaits as done; an empty task with a value has none to give.
        T await_resume() {
            if constexpr (std::is_void_v<T>) {
                if (h && h.promise().exception)
                    std::rethrow_exception(h.promise().exception);
            } else {
                if (!h)
                    throw std::logic_error("awaiting an empty task");
                if (h.promise().exception)
                    std::rethrow_exception(h.promise().exception);
                return std::move(*h.promise().value);
            }
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

    // For starting: hands the frame over to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

private:
    friend promise_type;
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

template <typename T>
Task<T> Detail::TaskPromise<T>::get_return_object() {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> Detail::TaskPromise<void>::get_return_object() {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

// A started chain. Copies share the same task. A default handle reads as done.
class TaskHandle {
public:
    TaskHandle() = default;

    bool IsDone() const;     // finished, failed or stopped
    bool Succeeded() const;  // ran to its end
    bool Failed() const;     // ended by an exception
    bool WasStopped() const;
    // Ends the chain; harmless when it is already done.
    void Stop();

    struct Awaiter {
        std::shared_ptr<Detail::TaskState> state;
        bool await_ready() const noexcept;
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            Suspend(Detail::RootOf(h), h);
        }
        void await_resume() const;  // throws TaskFailedError unless the task succeeded

    private:
        void Suspend(const std::shared_ptr<Detail::TaskState>& root, std::coroutine_handle<> h);
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    friend TaskHandle Detail::StartRoot(std::coroutine_handle<>, Detail::PromiseBase&, Component*);
    friend class Component;
    explicit TaskHandle(std::shared_ptr<Detail::TaskState> s) : state_(std::move(s)) {}
    std::shared_ptr<Detail::TaskState> state_;
};

namespace Tasks {
// Starts a task owned by nobody (game-level sequences).
template <typename T>
TaskHandle Start(Task<T> task) {
    auto h = task.Release();
    if (!h)
        return {};
    return Detail::StartRoot(h, h.promise(), nullptr);
}
// Number of started chains still running (for tests and diagnostics).
int RunningCount();
}  // namespace Tasks

// Waits for every handle; rethrows (as TaskFailedError) after all have ended if any failed.
Task<> WhenAll(std::vector<TaskHandle> handles);

// --- Awaitables -----------------------------------------------------------------------------
// Each of them suspends at least until the next frame's matching phase, never resuming in the
// frame in which it was awaited (except WaitUntil with a predicate that already holds).

// Resumes after the next frame's Update phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::QueueNextFrame(Detail::RootOf(h), h);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (after LateUpdate and drawing), or of the next frame
// when awaited during the end-of-frame phase.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::QueueEndOfFrame(Detail::RootOf(h), h);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame on which at least `seconds` of scaled game time have passed.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::QueueGameSeconds(Detail::RootOf(h), h, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame on which `milliseconds` of real (unscaled) time have passed.
struct WaitForRealMilliseconds {
    int milliseconds;
    explicit WaitForRealMilliseconds(int ms) : milliseconds(ms) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::QueueRealMilliseconds(Detail::RootOf(h), h, milliseconds);
    }
    void await_resume() const noexcept {}
};

// Goes on at once if the predicate holds; otherwise checks it once per frame after Update.
// Pass a named condition (`auto ready = [..] {..}; co_await WaitUntil(ready);`): GCC 12
// destroys a lambda temporary written inside a co_await expression twice, which breaks
// anything it captures that counts references (a Ref, a shared_ptr).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::QueueUntil(Detail::RootOf(h), h, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

// A one-shot completion that tasks can wait for (e.g. the end of a value animation).
// Copies share the same state.
class CompletionSource {
public:
    CompletionSource();
    void Complete();  // resumes the waiters at once; later calls do nothing
    bool IsDone() const;

    struct Awaiter {
        std::shared_ptr<Detail::CompletionState> state;
        bool await_ready() const noexcept;
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            Suspend(Detail::RootOf(h), h);
        }
        void await_resume() const noexcept {}

    private:
        void Suspend(const std::shared_ptr<Detail::TaskState>& root, std::coroutine_handle<> h);
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    std::shared_ptr<Detail::CompletionState> state_;
};

}  // namespace Engine
