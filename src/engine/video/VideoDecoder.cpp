/*
 * Decodes a video on its own thread into a short queue of RGBA frames that the player takes when
 * they are due. The thread runs one DecodingRun, which opens the source, then reads packets,
 * receives pictures, converts them and waits whenever the queue is full. Both sides meet only in
 * Shared, guarded by its mutex and signalled through one condition variable. Failures end the run
 * and appear as text in the status. Destroying the decoder raises the stop flag, which also breaks
 * off blocking reads, and joins the thread.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/video/FfmpegLibraries.h"

namespace engine::video {

struct VideoDecoder::Shared {
    mutable std::mutex mutex;
    std::condition_variable changed;  // a frame was queued or taken, or decoding ended
    std::deque<VideoFrame> queue;
    Status status;
    // Atomic because the decoding loops and FFmpeg's interrupt callback read it without the mutex.
    std::atomic<bool> stop{false};
};

namespace {

// Only called once the constructor has found the libraries.
const FfmpegFunctions& Ff() { return *Ffmpeg(); }

// Turns an FFmpeg error code into readable text for the status.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg polls this during blocking input; a nonzero answer aborts the call, so the destructor
// need not wait for a slow network.
int Interrupted(void* opaque) { return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

// FFmpeg's closing functions take the address of a pointer and null it; here that is the
// operator's own copy, as unique_ptr drops its pointer itself.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { Ff().avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { Ff().avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { Ff().av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { Ff().av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { Ff().sws_freeContext(context); }
};

// Output size: the source's, scaled down to fit the bound, even numbers.
void FitWithin(int width, int height, const VideoLimits& limits, int& outWidth, int& outHeight) {
    // The 1.0 prevents enlarging, and one scale for both sides keeps the proportions: 1920x1080
    // within 1280x1280 gives 2/3, so 1280x720. The sides must be above zero, which the caller
    // checks first.
    const double scale = std::min({1.0, static_cast<double>(limits.maxOutputWidth) / width,
                                   static_cast<double>(limits.maxOutputHeight) / height});
    // Clearing the lowest bit rounds down to even, 1279 to 1278; the lower bound of 2 keeps a very
    // thin picture from vanishing.
    outWidth = std::max(2, static_cast<int>(std::lround(width * scale)) & ~1);
    outHeight = std::max(2, static_cast<int>(std::lround(height * scale)) & ~1);
}

// One decoding job from opening to the last frame. Its members belong to the decoding thread
// alone; only what lies in `shared_` is seen by others.
class DecodingRun {
public:
    DecodingRun(std::shared_ptr<VideoDecoder::Shared> shared, std::string source, bool loop, VideoLimits limits)
        : shared_(std::move(shared)), source_(std::move(source)), loop_(loop), limits_(limits) {}

    void Run() {
        std::string error = Decode();
        // An aborted read comes back as an error, but a requested stop is no failure to report.
        if (shared_->stop) error.clear();
        std::lock_guard lock(shared_->mutex);
        // Set on success, failure and stop alike, so a caller waiting for a frame is released in
        // each case.
        shared_->status.finished = true;
        shared_->status.error = std::move(error);
        shared_->changed.notify_all();
    }

private:
    std::string Decode() {
        std::string missing;
        // Has to come before the first Ff() call, which dereferences the table unchecked.
        if (!Ffmpeg(&missing)) return "no video libraries: " + missing;
        AVFormatContext* raw = Ff().avformat_alloc_context();
        if (!raw) return "out of memory";
        // Installed before opening, so that a stop can already interrupt the connection attempt.
        raw->interrupt_callback.callback = &Interrupted;
        raw->interrupt_callback.opaque = &shared_->stop;
        // Only the protocols the source names: a local name is a file (even
        // with a colon in it), an address is fetched over http(s) alone.
        AVDictionary* options = nullptr;
        std::string url = source_;
        if (VideoDecoder::IsNetworkSource(source_)) {
            Ff().av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls", 0);
            // Ten seconds.
            Ff().av_dict_set(&options, "rw_timeout", "10000000", 0);  // microseconds without data
        } else {
            Ff().av_dict_set(&options, "protocol_whitelist", "file", 0);
            url = "file:" + source_;
        }
        const int opened = Ff().avformat_open_input(&raw, url.c_str(), nullptr, &options);
        // Opening leaves the options it did not use in the dictionary, so it is freed whether
        // opening worked or not.
        Ff().av_dict_free(&options);
        // On failure avformat_open_input has already freed the context, so `raw` goes to its owner
        // only after this check.
        if (opened < 0) return "cannot open: " + AvError(opened);
        format_.reset(raw);
        if (const int found = Ff().avformat_find_stream_info(format_.get(), nullptr); found < 0) {
            return "cannot read the stream: " + AvError(found);
        }
        stream_ = Ff().av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0) return "no video stream";
        const AVStream* stream = format_->streams[stream_];
        const AVCodec* codec = Ff().avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) return "no decoder for its codec";
        const int width = stream->codecpar->width;
        const int height = stream->codecpar->height;
        if (width <= 0 || height <= 0) return "no picture size";
        // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion, more than an int holds.
        if (width > limits_.maxSourceSide || height > limits_.maxSourceSide ||
            static_cast<long long>(width) * height > limits_.maxSourcePixels) {
            return "picture too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        }
        codec_.reset(Ff().avcodec_alloc_context3(codec));
        if (!codec_) return "out of memory";
        if (Ff().avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0) return "bad codec parameters";
        codec_->thread_count = 1;
        if (const int ok = Ff().avcodec_open2(codec_.get(), codec, nullptr); ok < 0)
            return "cannot open the decoder: " + AvError(ok);
        FitWithin(width, height, limits_, outWidth_, outHeight_);
        // Seconds per timestamp unit: with a time base of 1/90000, a stamp of 180000 is 2 seconds.
        timeBase_ = av_q2d(stream->time_base);
        const AVRational rate = Ff().av_guess_frame_rate(format_.get(), format_->streams[stream_], nullptr);
        // The inverse of the rate, 25/1 giving 0.04 s; an unknown rate counts as 30 frames per
        // second.
        frameDuration_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30.0;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->status.opened = true;
            // The container's duration is in units of AV_TIME_BASE, 12500000 being 12.5 s, while
            // the stream's is in its own time base. If neither is known, the length keeps its
            // initial value.
            if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
                shared_->status.length = static_cast<double>(format_->duration) / AV_TIME_BASE;
            } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
                shared_->status.length = static_cast<double>(stream->duration) * timeBase_;
            }
        }

        packet_.reset(Ff().av_packet_alloc());
        frame_.reset(Ff().av_frame_alloc());
        if (!packet_ || !frame_) return "out of memory";
        for (;;) {
            std::string error = DecodeOnePass();
            if (!error.empty() || shared_->stop) return error;
            // A pass without pictures ends the run even when looping; otherwise it would seek and
            // read forever without filling the queue.
            if (!loop_ || framesThisPass_ == 0) return {};
            // Next pass: frames continue after the last one of this pass.
            loopOffset_ = lastPresentAt_ + frameDuration_;
            // Each pass measures its times from its own first picture. With a last frame at 9.96 s
            // and 0.04 s per frame, the next pass starts at 10.0.
            framesThisPass_ = 0;
            firstStreamTime_.reset();
            if (Ff().av_seek_frame(format_.get(), stream_, 0, AVSEEK_FLAG_BACKWARD) < 0)
                return "cannot seek back to loop";
            // Needed after the drain at the end of a pass: the decoder takes no more packets until
            // it is flushed.
            Ff().avcodec_flush_buffers(codec_.get());
        }
    }

    // Reads to the end of the file once. Returns an empty string both at a normal end and on a
    // stop, so the caller checks the flag itself.
    std::string DecodeOnePass() {
        for (;;) {
            if (shared_->stop) return {};
            const int read = Ff().av_read_frame(format_.get(), packet_.get());
            if (read == AVERROR_EOF) break;
            if (read < 0) return "damaged stream: " + AvError(read);
            if (packet_->stream_index == stream_) {
                const int sent = Ff().avcodec_send_packet(codec_.get(), packet_.get());
                // The packet is reused for the next read, so its data is released here whether or
                // not the decoder accepted it.
                Ff().av_packet_unref(packet_.get());
                if (sent < 0 && sent != AVERROR(EAGAIN)) {
                    // A damaged packet: skip it, unless nothing at all decodes.
                    if (++badPackets_ > 50 && framesThisPass_ == 0) return "undecodable: " + AvError(sent);
                    continue;
                }
                if (std::string error = ReceiveFrames(); !error.empty()) return error;
            } else {
                Ff().av_packet_unref(packet_.get());
            }
        }
        Ff().avcodec_send_packet(codec_.get(), nullptr);  // flush what the decoder holds
        if (std::string error = ReceiveFrames(); !error.empty()) return error;
        // The offset is zero only in the first pass, so a later empty pass ends quietly instead of
        // reporting an error.
        if (framesThisPass_ == 0 && loopOffset_ == 0.0) return "no picture could be decoded";
        return {};
    }

    // Takes out everything the decoder has ready, as one packet may yield no picture or several.
    // EAGAIN means it needs more input, EOF that it is drained.
    std::string ReceiveFrames() {
        for (;;) {
            const int got = Ff().avcodec_receive_frame(codec_.get(), frame_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return {};
            if (got < 0) {
                if (++badPackets_ > 50 && framesThisPass_ == 0) return "undecodable: " + AvError(got);
                // A picture that fails to decode is passed over, and reading goes on with the next
                // packet.
                return {};
            }
            std::string error = Queue(*frame_);
            Ff().av_frame_unref(frame_.get());
            if (!error.empty()) return error;
            if (shared_->stop) return {};
        }
    }

    // Converts one picture to the output size, gives it its time and waits for room in the queue.
    std::string Queue(const AVFrame& picture) {
        // Checked again for each picture, since the size can change in the middle of a stream.
        if (picture.width <= 0 || picture.height <= 0 || picture.width > limits_.maxSourceSide ||
            picture.height > limits_.maxSourceSide) {
            return "picture size out of bounds";
        }
        // The call either returns the old context, if the parameters still match, or frees it and
        // makes another. Ownership is therefore released to it first and taken back from the
        // result.
        scaler_.reset(Ff().sws_getCachedContext(scaler_.release(), picture.width, picture.height,
                                                static_cast<AVPixelFormat>(picture.format), outWidth_, outHeight_,
                                                AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) return "cannot convert its pictures";
        // swscale may write a little past a row's end: convert into a padded
        // scratch picture, then copy the rows bottom first, as Image keeps them.
        const int rowBytes = outWidth_ * 4;
        // Rounds up to a multiple of 64 bytes: a width of 854 needs 3416 bytes and gets 3456.
        const int stride = (rowBytes + 63) & ~63;
        scratch_.resize(static_cast<size_t>(stride) * outHeight_ + 64);
        uint8_t* planes[4] = {scratch_.data(), nullptr, nullptr, nullptr};
        int strides[4] = {stride, 0, 0, 0};
        Ff().sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
        VideoFrame out;
        out.width = outWidth_;
        out.height = outHeight_;
        out.pixels.resize(static_cast<size_t>(outWidth_) * outHeight_);
        for (int row = 0; row < outHeight_; ++row) {
            std::memcpy(out.pixels.data() + static_cast<size_t>(outHeight_ - 1 - row) * outWidth_,
                        scratch_.data() + static_cast<size_t>(row) * stride, static_cast<size_t>(rowBytes));
        }

        // Prefers FFmpeg's estimate over the raw stamp. With neither, the picture follows the
        // previous one by a frame's duration.
        const int64_t stamp =
            picture.best_effort_timestamp != AV_NOPTS_VALUE ? picture.best_effort_timestamp : picture.pts;
        double streamTime = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * timeBase_
                                                    : (framesThisPass_ > 0 ? lastStreamTime_ + frameDuration_ : 0.0);
        if (!firstStreamTime_) firstStreamTime_ = streamTime;
        streamTime -= *firstStreamTime_;  // a file whose first picture is stamped later still starts at once
        // Times must rise strictly: at 0.04 s per frame, stamps 0, 0.04, 0.04 become 0, 0.04,
        // 0.08.
        if (framesThisPass_ > 0 && streamTime <= lastStreamTime_) streamTime = lastStreamTime_ + frameDuration_;
        lastStreamTime_ = streamTime;
        out.streamTime = streamTime;
        // `streamTime` restarts with each pass, while `presentAt` keeps growing across loops and
        // is what TakeDue compares.
        out.presentAt = loopOffset_ + streamTime;
        lastPresentAt_ = out.presentAt;
        ++framesThisPass_;

        // Locked only now, so the player is not held up during the conversion.
        std::unique_lock lock(shared_->mutex);
        // Holds decoding back to the player's pace and bounds the memory used; TakeDue or the
        // destructor wakes it.
        shared_->changed.wait(
            lock, [&] { return shared_->stop || static_cast<int>(shared_->queue.size()) < limits_.queueCapacity; });
        if (shared_->stop) return {};
        shared_->queue.push_back(std::move(out));
        shared_->changed.notify_all();
        return {};
    }

    // Declared first and so destroyed last: the format context keeps a pointer to its stop flag
    // until it is closed.
    std::shared_ptr<VideoDecoder::Shared> shared_;
    std::string source_;
    bool loop_;
    VideoLimits limits_;
    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<AVFrame, FrameFreer> frame_;
    std::unique_ptr<AVPacket, PacketFreer> packet_;
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
    std::vector<uint8_t> scratch_;
    int stream_ = -1;
    int outWidth_ = 0;
    int outHeight_ = 0;
    double timeBase_ = 0.0;
    double frameDuration_ = 1.0 / 30.0;
    double loopOffset_ = 0.0;
    double lastPresentAt_ = 0.0;
    double lastStreamTime_ = 0.0;
    std::optional<double> firstStreamTime_;
    int framesThisPass_ = 0;
    // Counts rejected packets and failed receives together, over all passes. Up to 50 are
    // tolerated; beyond that, another failure ends the run if the current pass has no picture yet.
    int badPackets_ = 0;
};

}  // namespace

VideoDecoder::VideoDecoder(std::string source, bool loop, VideoLimits limits) : shared_(std::make_shared<Shared>()) {
    // With a capacity of zero the decoder would wait for room that never comes.
    limits.queueCapacity = std::max(1, limits.queueCapacity);
    // The thread holds its own share of the state and copies of the settings, so it never touches
    // the VideoDecoder object.
    thread_ = std::thread([shared = shared_, source = std::move(source), loop, limits]() mutable {
        DecodingRun(std::move(shared), std::move(source), loop, limits).Run();
    });
}

VideoDecoder::~VideoDecoder() {
    {
        // Raising the flag under the mutex keeps it from falling between the decoder's check and
        // its sleep, where the wake-up would be lost. The lock ends before the join, because the
        // thread needs it to finish.
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->changed.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

VideoDecoder::Status VideoDecoder::status() const {
    std::lock_guard lock(shared_->mutex);
    Status status = shared_->status;
    // Counted at the moment of the call; the stored status does not track the queue.
    status.queued = static_cast<int>(shared_->queue.size());
    return status;
}

// Hands out at most one frame, the oldest. With frames at 0, 0.04 and 0.08 and a play time of
// 0.05, two calls return frames and the third returns none, so a late player calls repeatedly to
// catch up.
std::optional<VideoFrame> VideoDecoder::TakeDue(double playTime) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->queue.empty() || shared_->queue.front().presentAt > playTime) return std::nullopt;
    VideoFrame frame = std::move(shared_->queue.front());
    shared_->queue.pop_front();
    // Tells the decoder that there is room again.
    shared_->changed.notify_all();
    return frame;
}

bool VideoDecoder::WaitForFrameOrEnd(double maxWaitSeconds) {
    std::unique_lock lock(shared_->mutex);
    // False only when the time ran out with no frame queued and decoding still going on. True does
    // not promise a frame, as decoding may have ended.
    return shared_->changed.wait_for(lock, std::chrono::duration<double>(maxWaitSeconds),
                                     [&] { return !shared_->queue.empty() || shared_->status.finished; });
}

// Case-sensitive and by prefix alone; whatever else is given is opened as a local file.
bool VideoDecoder::IsNetworkSource(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

}  // namespace engine::video
