#pragma once
// Decodes the pictures of a video file or http(s) address on a thread of its
// own into a bounded queue of frames; the main thread takes them in order.
//
// The source is opened on the decoding thread, so a slow server never holds
// up the caller. Every problem (missing file, no video stream, unknown codec,
// a picture too large, a damaged or truncated stream) ends the decoding: the
// frames decoded so far stay in the queue, `finished` becomes true and
// `error` says what went wrong (empty after a clean end). Audio is ignored.
//
// Destroying the decoder stops the thread (an open network read is
// interrupted) and waits for it.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/video/VideoFrame.h"

namespace engine::video {

class VideoDecoder {
public:
    struct Status {
        bool opened = false;    // the source's header was read
        bool finished = false;  // nothing more will be decoded
        double length = 0.0;    // seconds; 0 when the source does not say
        std::string error;      // why decoding ended early; empty otherwise
        int queued = 0;         // frames decoded and not taken yet
    };

    VideoDecoder(std::string source, bool loop, VideoLimits limits = {});
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    Status status() const;

    // The oldest decoded frame if it is due at `playTime` (seconds of play),
    // removing it; nothing when the queue is empty or its first frame is due
    // later.
    std::optional<VideoFrame> TakeDue(double playTime);

    // Blocks until a frame is queued or decoding has finished, or until
    // `maxWaitSeconds` of real time have passed (a stalled network source).
    // Returns false only in the last case.
    bool WaitForFrameOrEnd(double maxWaitSeconds);

    static bool IsNetworkSource(const std::string& source);

    // What the decoding thread and the caller share.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace engine::video
