#pragma once
// Sequences: routines that run across frames, written as C++20 coroutines.
//
//   engine::Sequence Bomb::Explode() {
//       co_await engine::Wait::Seconds(1.2f);     // scaled game time
//       PlaceExplosion();
//       co_await engine::Wait::RealSeconds(0.5f); // unscaled time
//       co_await OtherSequence();                 // runs a nested sequence to its end
//   }
//   StartSequence(Explode());                      // runs up to the first wait now
//
// A Sequence is owned by the component that starts it (Component::StartSequence)
// and stops when that component's object is deactivated or destroyed; disabling
// the component alone does not stop it. A Sequence that is never started is
// destroyed unrun with its value.
//
// When each kind of wait resumes within a frame (see Runtime.h for the frame):
//   Wait::FixedStep()        after the next physics step
//   Wait::Seconds(t)         after the frame tick of the first later frame at which
//                            t seconds of scaled time have passed (frozen at scale 0)
//   Wait::RealSeconds(t)     the same in unscaled time
//   Wait::NextFrame()        after the frame tick of the next frame
//   Wait::RealFrame()        the same: one frame, counted whatever the time scale
//   Wait::ScaledFrame()      after the frame tick of the next frame in which scaled
//                            time has passed (one frame of game time; frozen at scale 0)
//   Wait::Until(cond)        after the frame tick of the first later frame where cond()
//   Wait::For(handle)        after the frame tick once that other sequence has ended
//   Wait::EndOfFrame()       after drawing, in the same frame
//   co_await sequence        the nested sequence starts at once and the caller goes
//                            on when it ends

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

enum class WaitKind : uint8_t {
    None,
    Seconds,
    RealSeconds,
    NextFrame,
    ScaledFrame,
    EndOfFrame,
    FixedStep,
    Until,
    OtherSequence,
    Child,
};

// Shared between a running sequence and its handles.
struct SequenceControl {
    bool finished = false;
    bool stopRequested = false;
};

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        uint64_t requestedFrame = 0;
        uint64_t requestedFixedStep = 0;
        std::function<bool()> condition;
        std::weak_ptr<SequenceControl> awaited;
        std::coroutine_handle<promise_type> child;  // owned while waiting on it
        std::shared_ptr<SequenceControl> control = std::make_shared<SequenceControl>();
        bool done = false;

        ~promise_type();
        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { done = true; }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().done; }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a sequence runs it to its end inside the caller.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.promise().done; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle_;
};

// A handle to a started sequence, used to stop it or to wait for it.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceControl> control) : control_(std::move(control)) {}
    // True while the sequence has neither ended nor been stopped.
    bool IsRunning() const;
    void Stop() const;
    const std::weak_ptr<SequenceControl>& control() const { return control_; }

private:
    std::weak_ptr<SequenceControl> control_;
};

namespace Wait {

struct Awaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> condition;
    std::weak_ptr<SequenceControl> other;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

inline Awaiter Seconds(float seconds) { return {WaitKind::Seconds, seconds, {}, {}}; }
inline Awaiter RealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds, {}, {}}; }
inline Awaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}, {}}; }
inline Awaiter RealFrame() { return NextFrame(); }
inline Awaiter ScaledFrame() { return {WaitKind::ScaledFrame, 0.0, {}, {}}; }
inline Awaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}, {}}; }
inline Awaiter FixedStep() { return {WaitKind::FixedStep, 0.0, {}, {}}; }
inline Awaiter Until(std::function<bool()> condition) { return {WaitKind::Until, 0.0, std::move(condition), {}}; }
inline Awaiter For(const SequenceHandle& handle) { return {WaitKind::OtherSequence, 0.0, {}, handle.control()}; }

}  // namespace Wait

// A sequence that waits `seconds` of scaled time and then calls `action`.
Sequence DelayedCall(std::function<void()> action, float seconds);

}  // namespace engine
