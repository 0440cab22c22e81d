#pragma once
// Routines are C++20 coroutines that run across frames:
//
//   Routine Blink(Image& image) {
//       for (;;) { image.SetEnabled(!image.enabled()); co_await WaitSeconds{0.5f}; }
//   }
//   component.StartRoutine(Blink(image));
//
// A routine runs at once up to its first wait; the world resumes it when the wait is over.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Condition };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;    // game or real time, by kind
    long long frame = 0; // frame the wait was entered (NextFrame)
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr failure;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
// Game time, real time and frame number of the running world, for the awaitables.
double GameTimeNow();
double RealTimeNow();
long long FrameNow();

template <class Derived> struct WaitAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { static_cast<Derived*>(this)->Fill(h.promise().wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits this many seconds of game time (stands still while the time scale is 0).
struct WaitSeconds : detail::WaitAwaitable<WaitSeconds> {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    void Fill(WaitState& w) const { w = {WaitKind::GameSeconds, detail::GameTimeNow() + seconds, 0, {}}; }
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds : detail::WaitAwaitable<WaitRealSeconds> {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    void Fill(WaitState& w) const { w = {WaitKind::RealSeconds, detail::RealTimeNow() + seconds, 0, {}}; }
};

// Resumes in the next frame.
struct NextFrame : detail::WaitAwaitable<NextFrame> {
    void Fill(WaitState& w) const { w = {WaitKind::NextFrame, 0, detail::FrameNow(), {}}; }
};

// Resumes at the end of this frame, after every late update.
struct WaitEndOfFrame : detail::WaitAwaitable<WaitEndOfFrame> {
    void Fill(WaitState& w) const { w = {WaitKind::EndOfFrame, 0, detail::FrameNow(), {}}; }
};

// Resumes in the first frame in which the condition holds (checked once a frame).
struct WaitUntil : detail::WaitAwaitable<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void Fill(WaitState& w) const { w = {WaitKind::Condition, 0, detail::FrameNow(), condition}; }
};

} // namespace Engine
