/*
 * Copies each frame's input events into a tape while recording, and feeds a tape's events back
 * into the input queue while playing. Both count frames from the moment they start, and OnInput
 * moves them along. During playback next_ moves only forward, so the tape's events must be in
 * ascending frame order.
 */
#include "engine/input/InputTape.h"

#include "engine/app/Display.h"
#include "engine/core/Runtime.h"

namespace engine {

void InputTape::StartRecording() {
    mode_ = Mode::Recording;
    startFrame_ = static_cast<int64_t>(runtime_.time().frameCount);
    tape_.events.clear();
    tape_.frames = 0;
}

void InputTape::StartPlayback(InputTapeFile tape) {
    mode_ = Mode::Playing;
    tape_ = std::move(tape);
    next_ = 0;
    startFrame_ = static_cast<int64_t>(runtime_.time().frameCount);
    if (Display* display = runtime_.display()) display->SetDeviceInputPassed(false);
    // Events of the coming frame are queued now; later ones one frame ahead,
    // from OnInput (the queue becomes the frame's input at its start).
    QueueFrame(1);
}

bool InputTape::playbackFinished() const {
    return mode_ == Mode::Playing && next_ >= tape_.events.size() && TapeFrame() >= tape_.frames;
}

void InputTape::QueueFrame(int64_t frame) {
    // An event whose frame has gone by is dropped, not delivered late: when frame 5 is asked for,
    // a leftover of frame 4 is stepped over and one of frame 6 waits.
    while (next_ < tape_.events.size() && tape_.events[next_].frame <= frame) {
        if (tape_.events[next_].frame == frame) runtime_.input().Queue(tape_.events[next_].event);
        ++next_;
    }
}

int64_t InputTape::TapeFrame() const { return static_cast<int64_t>(runtime_.time().frameCount) - startFrame_; }

void InputTape::OnInput() {
    const int64_t frame = TapeFrame();
    if (mode_ == Mode::Recording) {
        for (const InputEvent& e : runtime_.input().Events()) tape_.events.push_back({frame, e});
        tape_.frames = frame;
    } else if (mode_ == Mode::Playing) {
        QueueFrame(frame + 1);
    }
}

}  // namespace engine
