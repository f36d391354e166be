// The browser build's VideoDecoder: there is no FFmpeg in the page, so a
// video is shown as its still, a picture beside it with the same name and
// the ending ".png" (the web build extracts it from the video), for the
// video's length, which a one-line file ".seconds" beside it gives (5 s when
// it is missing). The still's frames are due ten times a second, so a player
// sees the video's time go by as with a real decoder. A source without a
// still (a network address, say) ends at once with an error that says so.

#ifdef __EMSCRIPTEN__

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace engine::video {

namespace {

constexpr double kFrameSeconds = 0.1;
constexpr double kLengthWithoutNote = 5.0;

}  // namespace

struct VideoDecoder::Shared {
    Status status;
    std::optional<VideoFrame> still;
    bool loop = false;
    long long next = 0;  // the index of the next frame handed out
};

VideoDecoder::VideoDecoder(std::string source, bool loop, VideoLimits limits) : shared_(std::make_shared<Shared>()) {
    Shared& s = *shared_;
    s.loop = loop;
    s.status.finished = false;
    if (IsNetworkSource(source)) {
        s.status.finished = true;
        s.status.error = "videos from the network are not shown in the browser build: " + source;
        return;
    }
    std::string stem = source;
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && stem.find('/', dot) == std::string::npos)
        stem.erase(dot);
    std::string error;
    std::optional<Image> picture = Image::LoadPng(stem + ".png", &error);
    if (!picture) {
        s.status.finished = true;
        s.status.error = "no still for " + source + ": " + error;
        return;
    }
    if (picture->Width() > limits.maxOutputWidth || picture->Height() > limits.maxOutputHeight) {
        s.status.finished = true;
        s.status.error = "the still of " + source + " is larger than the video limits";
        return;
    }
    double seconds = kLengthWithoutNote;
    if (std::ifstream note(stem + ".seconds"); note) {
        double read = 0.0;
        if (note >> read && std::isfinite(read) && read > 0.0 && read < 3600.0) seconds = read;
    }
    VideoFrame frame;
    frame.width = picture->Width();
    frame.height = picture->Height();
    const auto pixels = picture->GetPixels();
    frame.pixels.assign(pixels.begin(), pixels.end());
    s.still = std::move(frame);
    s.status.opened = true;
    s.status.length = seconds;
}

VideoDecoder::~VideoDecoder() = default;

VideoDecoder::Status VideoDecoder::status() const {
    Status copy = shared_->status;
    if (shared_->still && !copy.finished) copy.queued = 1;
    return copy;
}

std::optional<VideoFrame> VideoDecoder::TakeDue(double playTime) {
    Shared& s = *shared_;
    if (!s.still || s.status.finished) return std::nullopt;
    const double presentAt = static_cast<double>(s.next) * kFrameSeconds;
    if (presentAt > playTime + 1e-9) return std::nullopt;
    const double length = s.status.length;
    const double streamTime = std::fmod(presentAt, length);
    if (!s.loop && presentAt + kFrameSeconds > length + 1e-9) s.status.finished = true;
    ++s.next;
    VideoFrame frame = *s.still;
    frame.presentAt = presentAt;
    frame.streamTime = streamTime;
    return frame;
}

bool VideoDecoder::WaitForFrameOrEnd(double) { return true; }

bool VideoDecoder::IsNetworkSource(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

}  // namespace engine::video

#endif
