#pragma once
// Records every input event of a run with its frame number, or plays a
// recorded tape back in place of the live input. With the same program,
// seed and fixed frame time, a played-back run is the recorded run again.

#include <cstddef>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputTapeFile.h"

namespace engine {

class Runtime;

class InputTape : public EngineSystem {
public:
    explicit InputTape(Runtime& runtime) : runtime_(runtime) {}

    // Runs first: it sees this frame's events before anything routes them.
    int Order() const override { return -1000; }

    // From now on every frame's events are added to the tape.
    void StartRecording();
    // Live input (window, touch) is ignored from now on; the tape's events
    // arrive at the frames they were recorded in.
    void StartPlayback(InputTapeFile tape);

    bool recording() const { return mode_ == Mode::Recording; }
    bool playing() const { return mode_ == Mode::Playing; }
    // Playback has delivered every event and reached the recorded length.
    bool playbackFinished() const;
    // The recording so far (its length is the last frame seen).
    const InputTapeFile& tape() const { return tape_; }
    InputTapeFile& tape() { return tape_; }

    void OnInput() override;

private:
    enum class Mode { Idle, Recording, Playing };
    // Frames are counted from the start of the recording or playback: the
    // first frame after it is frame 1.
    int64_t TapeFrame() const;
    void QueueFrame(int64_t tapeFrame);

    Runtime& runtime_;
    Mode mode_ = Mode::Idle;
    InputTapeFile tape_;
    std::size_t next_ = 0;
    int64_t startFrame_ = 0;
};

}  // namespace engine
