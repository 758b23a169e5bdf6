#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

/// A routine on the main thread: a C++ coroutine that returns `Routine` and waits with
/// `co_await NextFrame{}`, `co_await WaitForSecondsRealtime{s}`, `co_await WaitForSeconds{s}`,
/// `co_await WaitUntil{condition}` or `co_await operation` (any `std::shared_ptr<AsyncOperation>`).
/// Hand it to `Routines::Start`, which runs it to its first wait at once and resumes it once per frame after
/// `Update` while its wait is over.
class Routine {
public:
    struct promise_type {
        std::function<bool()> ready; // resume when true; empty means at once
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) {
                _handle.destroy();
            }
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }

    /// Gives the coroutine to the scheduler.
    Handle Release() { return std::exchange(_handle, nullptr); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

/// Base of the waits: stores the condition in the routine's promise.
struct RoutineWait {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().ready = std::move(condition); }
    void await_resume() const noexcept {}
};

/// Resumes on the next frame.
struct NextFrame : RoutineWait {
    NextFrame();
};
/// Resumes once `seconds` of real time have passed.
struct WaitForSecondsRealtime : RoutineWait {
    explicit WaitForSecondsRealtime(double seconds);
};
/// Resumes once `seconds` of scaled game time have passed.
struct WaitForSeconds : RoutineWait {
    explicit WaitForSeconds(double seconds);
};
/// Resumes on the first frame on which `condition` holds.
struct WaitUntil : RoutineWait {
    explicit WaitUntil(std::function<bool()> until) : RoutineWait{std::move(until)} {}
};

inline WaitUntil operator co_await(std::shared_ptr<AsyncOperation> operation) {
    return WaitUntil([operation = std::move(operation)] { return operation == nullptr || operation->IsDone(); });
}

/// The scheduler of routines.
class Routines {
public:
    using Id = std::uint64_t;
    /// Runs `routine` up to its first wait now; it ends early when `owner` (if any) is destroyed. Returns 0 when it
    /// already finished.
    static Id Start(Routine routine, const Object* owner = nullptr);
    static void Stop(Id id);
    static bool IsRunning(Id id);
    /// Resumes every routine whose wait is over; called by the frame loop after Update.
    static void Tick();
    static std::size_t Count();
    /// Drops every routine (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
