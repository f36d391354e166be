/*
 * Records what a sequence waits for in its coroutine promise, where the code that resumes it can
 * read it. Ownership of a nested coroutine passes from Sequence to awaiter to the waiting parent's
 * promise, while handles share only a control block and may outlive the sequence.
 */
#include "engine/core/Sequence.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// Runs whenever the coroutine is destroyed, ended or not: a nested sequence still being awaited
// goes with it, and handles then read it as ended.
Sequence::promise_type::~promise_type() {
    if (child) child.destroy();
    control->finished = true;
}

Sequence Sequence::promise_type::get_return_object() { return Sequence(Handle::from_promise(*this)); }

void Sequence::promise_type::unhandled_exception() {
    // An escaping exception skips return_void, so done has to be set here too.
    done = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("sequence ended by an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
    child.resume();  // the nested sequence's first step runs now
    // A child that ended without waiting lets the parent go on at once; the awaiter still owns and
    // destroys it.
    if (child.promise().done) return false;
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    // Emptying the awaiter's handle prevents a second destroy.
    p.child = std::exchange(child, {});
    return true;
}

Sequence::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

bool SequenceHandle::IsRunning() const {
    const auto c = control_.lock();
    return c && !c->finished && !c->stopRequested;
}

void SequenceHandle::Stop() const {
    if (const auto c = control_.lock()) c->stopRequested = true;
}

void Wait::Awaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    const Runtime* rt = Runtime::Current();
    const Time* t = rt ? &rt->time() : nullptr;
    p.requestedFrame = t ? t->frameCount : 0;
    p.requestedFixedStep = t ? t->fixedStepCount : 0;
    switch (kind) {
        // At time 10, Seconds(1.5) stores 11.5.
        case WaitKind::Seconds: p.until = (t ? t->time : 0.0) + amount; break;
        case WaitKind::ScaledFrame: p.until = t ? t->time : 0.0; break;
        case WaitKind::RealSeconds: p.until = (t ? t->unscaledTime : 0.0) + amount; break;
        case WaitKind::Until: p.condition = std::move(condition); break;
        case WaitKind::OtherSequence: p.awaited = other; break;
        default: break;
    }
}

Sequence DelayedCall(std::function<void()> action, float seconds) {
    co_await Wait::Seconds(seconds);
    // Calling an empty std::function would throw.
    if (action) action();
}

}  // namespace engine
