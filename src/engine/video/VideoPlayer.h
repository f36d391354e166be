#pragma once
// Plays the pictures of a video on its object: a world sprite (when the
// object has a SpriteRenderer) or an interface picture (a ui::RawImage).
//
// Frames are decoded off the main thread (VideoDecoder) and copied, on the
// main thread, into one Image whose texture the renderer keeps streaming.
// The clock runs on unscaled time, so a video plays on while the game is
// paused, and it advances by the frame's time exactly, headless too: the
// picture shown at a given moment of play is always the latest frame due
// then. To keep that true the player waits for the decoder when the frame
// due has not been decoded yet; a network source that stalls for longer
// than a moment is not waited for again (its pictures then lag).
//
// A missing, truncated or undecodable source logs one line naming the
// source and the cause, and ends: the pictures decoded up to the damage are
// shown, then `ended` fires, as at a normal end.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/video/VideoFrame.h"

namespace engine {
class Image;
}

namespace engine::video {

class VideoDecoder;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // A file path (relative paths are resolved by the caller) or an http(s) address.
    std::string source;
    bool loop = false;
    bool playOnEnable = false;
    float pixelsPerUnit = 100.f;  // for a world sprite
    VideoLimits limits;
    // Called once when the video has ended (not when it loops, not on Stop).
    std::function<void()> ended;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool hasEnded() const { return ended_; }
    // Seconds of the source (0 until its header has been read, or when unknown).
    double length() const { return length_; }
    // Position within the source, seconds.
    double time() const { return time_; }
    // Frames shown since Play (loops included).
    int framesShown() const { return framesShown_; }
    // The picture being shown; empty until the first frame.
    const std::shared_ptr<Image>& frame() const { return frame_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(VideoFrame& frame);
    void Finish(const std::string& error);
    void Attach();

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<Image> frame_;
    bool playing_ = false;
    bool ended_ = false;
    bool waitForFrames_ = true;
    double clock_ = 0.0;
    double time_ = 0.0;
    double length_ = 0.0;
    double lastPresentAt_ = -1.0;
    double shownStreamTime_ = 0.0;
    double frameDuration_ = 0.0;
    int framesShown_ = 0;
};

}  // namespace engine::video
