/*
 * Writes a series of pictures as an MPEG-4 video file at a fixed frame rate. The constructor
 * prepares container, encoder and file and writes the header; Add converts one picture and sends
 * it through Drain, which moves finished packets into the file; Finish flushes the encoder and
 * writes the trailer. A step that fails in the constructor leaves its reason in `error_` and ends
 * the setup there. The FFmpeg objects live in FfmpegState, whose destructor releases them however
 * far the setup came.
 */
#include "engine/video/VideoEncoder.h"

#include <cstring>
#include <vector>

#include "engine/graphics/Image.h"
#include "engine/video/FfmpegLibraries.h"

namespace engine::video {

namespace {
// Only called once the constructor has found the libraries.
const FfmpegFunctions& Ff() { return *Ffmpeg(); }
}  // namespace

struct VideoEncoder::FfmpegState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    // Belongs to `format` and is released with it.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // The number of the next picture, which is also its timestamp in codec ticks.
    int64_t next = 0;
    std::vector<uint8_t> scratch;
    bool headerWritten = false;
    bool finished = false;

    // Members that were never made are still null, which the free functions accept. The output
    // file is closed separately because freeing the format context does not close it; after Finish
    // `pb` is null, so it is not closed twice.
    ~FfmpegState() {
        if (!Ffmpeg()) return;  // nothing was made
        Ff().sws_freeContext(scaler);
        Ff().av_packet_free(&packet);
        Ff().av_frame_free(&frame);
        Ff().avcodec_free_context(&codec);
        if (format) {
            if (format->pb) Ff().avio_closep(&format->pb);
            Ff().avformat_free_context(format);
        }
    }

    // Sends `input` (nullptr: flush) and writes every packet that comes out.
    bool Drain(AVFrame* input) {
        if (Ff().avcodec_send_frame(codec, input) < 0) return false;
        for (;;) {
            const int got = Ff().avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another picture first, EOF that a flush is complete;
            // both are normal ends.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // Each picture lasts one frame; without it the container would
            // end the video at the last picture's start and drop that picture.
            packet->duration = 1;
            // From codec ticks to the stream's, which the container may have changed when the
            // header was written. At 25 pictures a second and a stream base of 1/12800, timestamp
            // 3 becomes 1536 and duration 1 becomes 512.
            Ff().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The result is kept until the packet has been released, so a failed write does not
            // leave its data behind.
            const int written = Ff().av_interleaved_write_frame(format, packet);
            Ff().av_packet_unref(packet);
            if (written < 0) return false;
        }
    }
};

VideoEncoder::VideoEncoder(const std::filesystem::path& path, int width, int height, int framesPerSecond, int bitRate)
    : state_(std::make_unique<FfmpegState>()) {
    FfmpegState& p = *state_;
    // Even sizes are needed because YUV 4:2:0 stores colour at half the width and height.
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || framesPerSecond <= 0) {
        error_ = "the size must be positive and even, the frame rate positive";
        return;
    }
    // Must precede every use of Ff(), which dereferences the table without a check.
    if (std::string missing; !Ffmpeg(&missing)) {
        error_ = "no video libraries: " + missing;
        return;
    }
    const std::string name = path.string();
    // The container format is guessed from the file name's ending.
    if (Ff().avformat_alloc_output_context2(&p.format, nullptr, nullptr, name.c_str()) < 0 || !p.format) {
        error_ = "no container for " + name;
        return;
    }
    const AVCodec* codec = Ff().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) {
        error_ = "no MPEG-4 encoder";
        return;
    }
    p.stream = Ff().avformat_new_stream(p.format, nullptr);
    p.codec = Ff().avcodec_alloc_context3(codec);
    p.frame = Ff().av_frame_alloc();
    p.packet = Ff().av_packet_alloc();
    if (!p.stream || !p.codec || !p.frame || !p.packet) {
        error_ = "out of memory";
        return;
    }
    p.codec->width = width;
    p.codec->height = height;
    p.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per picture, so timestamps simply count pictures.
    p.codec->time_base = AVRational{1, framesPerSecond};
    p.codec->framerate = AVRational{framesPerSecond, 1};
    // At most one second between key frames, which keeps seeking quick.
    p.codec->gop_size = framesPerSecond;
    p.codec->bit_rate = bitRate;
    p.codec->thread_count = 1;
    // Some containers keep the codec's header data in their own header instead of in the stream.
    // The flag has to be set before the encoder is opened.
    if (p.format->oformat->flags & AVFMT_GLOBALHEADER) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (Ff().avcodec_open2(p.codec, codec, nullptr) < 0 ||
        Ff().avcodec_parameters_from_context(p.stream->codecpar, p.codec) < 0) {
        error_ = "cannot open the encoder";
        return;
    }
    // Only a wish: writing the header may replace it, hence the rescaling in Drain.
    p.stream->time_base = p.codec->time_base;
    p.frame->format = AV_PIX_FMT_YUV420P;
    p.frame->width = width;
    p.frame->height = height;
    if (Ff().av_frame_get_buffer(p.frame, 0) < 0) {
        error_ = "out of memory";
        return;
    }
    // Opened only once the encoder is ready, so an earlier failure neither creates nor empties the
    // file.
    if (Ff().avio_open(&p.format->pb, name.c_str(), AVIO_FLAG_WRITE) < 0) {
        error_ = "cannot write " + name;
        return;
    }
    if (Ff().avformat_write_header(p.format, nullptr) < 0) {
        error_ = "cannot write the header of " + name;
        return;
    }
    p.headerWritten = true;
}

// Writes the trailer if the caller did not; the state's destructor then frees the rest.
VideoEncoder::~VideoEncoder() { Finish(); }

bool VideoEncoder::Add(const Image& picture) {
    // An empty picture is refused without setting `error_`, so later pictures can still be added.
    if (!ok() || state_->finished || picture.Empty()) return false;
    FfmpegState& p = *state_;
    // Reused while the picture size stays the same and rebuilt when it changes; each picture is
    // scaled to the video's size.
    p.scaler = Ff().sws_getCachedContext(p.scaler, picture.Width(), picture.Height(), AV_PIX_FMT_RGBA, p.codec->width,
                                         p.codec->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    // The encoder may still refer to the previous picture's buffer; this gives the frame a buffer
    // of its own before it is overwritten.
    if (!p.scaler || Ff().av_frame_make_writable(p.frame) < 0) {
        error_ = "cannot convert the picture";
        return false;
    }
    // The image keeps its bottom row first: copy it top row first into a
    // padded scratch picture (swscale may read a little past a row's end).
    const int rowBytes = picture.Width() * 4;
    // Rounded up to a multiple of 64: a width of 50 gives 200 bytes, stored in rows of 256.
    const int stride = (rowBytes + 63) & ~63;
    p.scratch.assign(static_cast<size_t>(stride) * picture.Height() + 64, 0);
    const auto pixels = picture.GetPixels();
    for (int row = 0; row < picture.Height(); ++row) {
        // The source offset counts pixels, the target offset bytes. With height 3, scratch row 0
        // comes from picture row 2.
        std::memcpy(p.scratch.data() + static_cast<size_t>(row) * stride,
                    pixels.data() + static_cast<size_t>(picture.Height() - 1 - row) * picture.Width(),
                    static_cast<size_t>(rowBytes));
    }
    const uint8_t* planes[4] = {p.scratch.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    Ff().sws_scale(p.scaler, planes, strides, 0, picture.Height(), p.frame->data, p.frame->linesize);
    p.frame->pts = p.next++;
    if (!p.Drain(p.frame)) {
        error_ = "encoding failed";
        return false;
    }
    return true;
}

bool VideoEncoder::Finish() {
    if (!state_ || state_->finished) return ok();
    FfmpegState& p = *state_;
    // Set before any work, so a second call, such as the destructor's, does not write another
    // trailer.
    p.finished = true;
    // Without a header there is nothing to flush, and a trailer must not be written.
    if (!p.headerWritten) return false;
    // The encoder may hold packets back; they have to be in the file before the trailer. The
    // trailer is attempted even when the flush fails.
    const bool flushed = p.Drain(nullptr);
    const bool trailer = Ff().av_write_trailer(p.format) == 0;
    Ff().avio_closep(&p.format->pb);
    if (!flushed || !trailer) error_ = "cannot finish the file";
    return ok();
}

}  // namespace engine::video
