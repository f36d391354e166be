#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"

namespace engine::video {

namespace {
// How long the main thread waits for a frame that is due before it stops
// waiting for this source altogether (a stalled network stream).
constexpr double kStallSeconds = 0.5;
// A deterministic run (tests, replays) shows the same pictures at the same
// frames however busy the machine is: it waits for a file's frames as long
// as decoding takes (bounded only against a decoder that never answers). A
// network stream, which can stall for good, keeps the short limit.
constexpr double kDeterministicStallSeconds = 3600.0;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
    Stop();
    ended_ = false;
    clock_ = 0.0;
    time_ = 0.0;
    length_ = 0.0;
    // Negative means that no picture has been shown since Play.
    lastPresentAt_ = -1.0;
    shownStreamTime_ = 0.0;
    frameDuration_ = 0.0;
    framesShown_ = 0;
    waitForFrames_ = true;
    playing_ = true;
    if (source.empty()) {
        Finish("no source given");
        return;
    }
    decoder_ = std::make_unique<VideoDecoder>(source, loop, limits);
}

void VideoPlayer::Stop() {
    // Waits for the decoding thread to end. `frame_` stays, so the last picture remains visible.
    decoder_.reset();
    playing_ = false;
}

void VideoPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    clock_ += runtime().time().unscaledDeltaTime;
    std::optional<VideoFrame> latest;
    for (;;) {
        if (std::optional<VideoFrame> due = decoder_->TakeDue(clock_)) {
            latest = std::move(due);
            continue;
        }
        const VideoDecoder::Status status = decoder_->status();
        length_ = status.length;
        if (status.queued > 0) break;  // the next frame is due later
        if (status.finished) {
            // The end comes once the last picture's time is over.
            if (!latest && (clock_ >= lastPresentAt_ + frameDuration_ || framesShown_ == 0)) {
                Finish(status.error);
                return;
            }
            break;
        }
        if (!waitForFrames_) break;
        const bool waitAsLongAsDecodingTakes =
            runtime().options().deterministic && !VideoDecoder::IsNetworkSource(source);
        if (!decoder_->WaitForFrameOrEnd(waitAsLongAsDecodingTakes ? kDeterministicStallSeconds : kStallSeconds)) {
            waitForFrames_ = false;
            Log::Warning("video '" + source + "': the source stalls; its pictures may lag");
            break;
        }
    }
    if (latest) Show(*latest);
    if (lastPresentAt_ >= 0.0) {
        time_ = shownStreamTime_ + (clock_ - lastPresentAt_);
        if (length_ > 0.0 && time_ > length_) time_ = length_;
    }
}

void VideoPlayer::Show(VideoFrame& picture) {
    if (lastPresentAt_ >= 0.0 && picture.presentAt > lastPresentAt_)
        frameDuration_ = picture.presentAt - lastPresentAt_;
    lastPresentAt_ = picture.presentAt;
    shownStreamTime_ = picture.streamTime;
    ++framesShown_;
    // The components hold this same Image, so they need attaching again only when a new size
    // forces a new one.
    if (!frame_ || frame_->Width() != picture.width || frame_->Height() != picture.height) {
        frame_ = std::make_shared<Image>(picture.width, picture.height);
        frame_->SetPixels(std::span<const Color32>(picture.pixels));
        Attach();
        return;
    }
    frame_->SetPixels(std::span<const Color32>(picture.pixels));
}

void VideoPlayer::Attach() {
    if (auto* raw = gameObject().GetComponent<ui::RawImage>()) raw->SetTexture(frame_);
    if (auto* sprite = gameObject().GetComponent<SpriteRenderer>())
        sprite->SetSprite(Sprite::Create(frame_, pixelsPerUnit));
}

void VideoPlayer::Finish(const std::string& error) {
    if (!error.empty()) Log::Warning("video '" + source + "' ended: " + error);
    decoder_.reset();
    playing_ = false;
    ended_ = true;
    // A complete video ends at its length; a damaged one where its pictures stopped.
    if (framesShown_ > 0) time_ = error.empty() && length_ > 0.0 ? length_ : shownStreamTime_ + frameDuration_;
    if (ended) {
        auto call = ended;  // the handler may replace `ended` or destroy this object
        call();
    }
}

}  // namespace engine::video
