#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace hw {

class Component;

// A timed routine: a C++20 coroutine owned by a component. Write it as a member function that
// returns hw::Routine and waits with `co_await hw::NextFrame{}` and the like; start it with
// Component::StartCoroutine, which runs it at once up to its first wait.
class Routine {
public:
    struct promise_type {
        std::uint32_t slot = 0;  // the scheduler's record of this routine

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        // Frames come from a recycling pool so restarting routines allocates nothing once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

// Identifies one started routine; a stopped and restarted routine gets a new handle.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds };

struct RoutineAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Resume in the next frame, after the frame's Update calls.
struct NextFrame : RoutineAwaiterBase {
    void await_suspend(Routine::Handle h) const;
};
// Resume at the end of this frame (after rendering); from inside that phase, at the next one.
struct EndOfFrame : RoutineAwaiterBase {
    void await_suspend(Routine::Handle h) const;
};
// Resume once this many seconds of game time have passed; the wait stops while the time scale is 0.
struct WaitSeconds : RoutineAwaiterBase {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
// Resume once this many seconds of real (unscaled) time have passed.
struct WaitRealSeconds : RoutineAwaiterBase {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};

}  // namespace hw
