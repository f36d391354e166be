#pragma once
// Writes pictures into a video file (MPEG-4 video in the container that the
// file name's extension names, e.g. ".mp4"): for tools that record play and
// for tests that need a video to decode. Frames are engine Images (bottom
// row first) of the encoder's size.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace engine::video {

class VideoEncoder {
public:
    // Opens `path` for writing. On failure `ok()` is false and `error()` says why.
    VideoEncoder(const std::filesystem::path& path, int width, int height, int framesPerSecond, int bitRate = 800'000);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Adds one picture; an image of another size is scaled to the video's.
    bool Add(const Image& picture);
    // Flushes and closes the file; called by the destructor when needed.
    bool Finish();

private:
    struct FfmpegState;
    std::unique_ptr<FfmpegState> state_;
    std::string error_;
};

}  // namespace engine::video
