#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One pixel: 8 bits per channel, stored in memory in the order r, g, b, a.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Color32&, const Color32&) = default;
};

// The pixel as one ARGB8888 word, the layout the renderers' textures keep.
constexpr std::uint32_t ToArgb8888(Color32 p) {
    return (std::uint32_t{p.a} << 24) | (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
}

// Storage format the image's texture is declared with. Pixels held by Image
// are always 8-bit RGBA; a texture made from it may be declared otherwise
// (for example by content that asks for a packed format), and code that
// relies on byte-exact pixels checks for RGBA32.
enum class PixelFormat { RGBA32, Other };

// How a texture made from the image is sampled beyond its edges. Pixel access
// through Image itself always clamps, whatever this says.
enum class EdgeMode { Clamp, Repeat };

// Axis-aligned rectangle of whole pixels: columns x .. x+width-1 and rows
// y .. y+height-1 (rows counted from the bottom, see Image).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Read-only view of a rectangle of an image's pixel memory, ready for a
// texture upload: `data` points at the rectangle's first pixel (its bottom
// left), `pitchBytes` is the distance in bytes from one row to the next one
// up, and the view covers `rect` (already clipped to the image).
struct PixelRegion {
    const Color32* data = nullptr;
    int pitchBytes = 0;
    PixelRect rect;
};

// A writable RGBA picture addressed by integer pixel coordinates: x to the
// right, y upwards, (0, 0) the bottom-left pixel. Pixel memory is laid out row
// by row starting with the bottom row (the layout of texture coordinates that
// start at the bottom), so row 0 of memory is the bottom row of the picture.
// PNG files store the top row first; LoadPng and SavePng flip accordingly.
//
// An image opened from a picture file (OpenPicture) knows its size from the
// file's header at once and decodes its pixels when they are first read or
// written, so art that is never shown costs no decoding and no pixel memory.
//
// Every single-pixel read and write clamps its coordinates into the image, so
// no access ever falls outside it; on an empty image reads give transparent
// black and writes do nothing.
//
// The image tracks the bounding box of pixels changed since the last
// TakeDirtyRect(), so a renderer can upload only that part. A new, loaded,
// copied or wholly replaced image counts as changed everywhere. Its revision
// grows with every change, so a value derived from its pixels can tell
// whether it is still current.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {});
    // Takes over `pixels` (bottom row first). A list that does not hold
    // exactly width*height pixels gives an empty image.
    Image(int width, int height, std::vector<Color32>&& pixels);

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // A moved-from image is left empty (0x0), so it stays safe to use.
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // Loads a PNG (or JPEG) file within the active picture limits (see
    // PictureFile.h: a picture too large for them is refused before it is
    // decoded) and converts it to RGBA32. On a missing, broken or oversized
    // file returns no image and, when `error` is given, stores a message
    // naming the file and the cause.
    static std::optional<Image> LoadPng(const std::filesystem::path& path, std::string* error = nullptr);
    // Like LoadPng, but only the header is read and checked now; the pixels
    // are decoded on first use. Should the file have become unreadable by
    // then, the failure is logged and the image stays fully transparent.
    static std::optional<Image> OpenPicture(const std::filesystem::path& path, std::string* error = nullptr);
    // True while an opened picture's pixels have not been decoded yet.
    bool PixelsPending() const { return pending_ != nullptr; }

    // Writes the image as a PNG file. Returns false and fills `error` (when
    // given) if the file cannot be written or the image is empty.
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;

    // A deep copy with the same pixels, format and edge mode.
    Image Copy() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    PixelFormat Format() const { return format_; }
    void SetFormat(PixelFormat format) { format_ = format; }
    EdgeMode Edges() const { return edgeMode_; }
    void SetEdges(EdgeMode mode) { edgeMode_ = mode; }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

    // Writable view of `count` pixels of row `y` starting at column `x`,
    // clipped to the image (empty when nothing of it is inside). The span
    // counts as changed (dirty rectangle, revision) whether or not the
    // caller writes all of it. Valid until the image is next resized,
    // replaced or moved.
    std::span<Color32> EditRow(int y, int x, int count);
    // Writable view of a rectangle, clipped to the image, counted as
    // changed once for all its rows (a null `data` when nothing of it is
    // inside): pixel (x, y) is at data[(y - rect.y) * pitch + x - rect.x].
    struct PixelEdit {
        Color32* data = nullptr;
        int pitch = 0;  // pixels from one row to the next one up
        PixelRect rect;
    };
    PixelEdit EditRect(const PixelRect& rect);

    // All pixels, bottom row first.
    std::span<const Color32> GetPixels() const {
        DecodePending();
        return pixels_;
    }
    // Replaces all pixels (bottom row first). Returns false and leaves the
    // image unchanged when the span does not hold exactly width*height pixels.
    bool SetPixels(std::span<const Color32> pixels);

    // Bounding box of the pixels changed since the last call (empty if none);
    // resets the tracking.
    PixelRect TakeDirtyRect();
    const PixelRect& DirtyRect() const { return dirty_; }

    // Grows whenever a pixel changes (a write of the value already there is
    // no change) and when the pixels are replaced.
    std::uint64_t Revision() const { return revision_; }

    // Memory view of `rect` clipped to the image; an empty rectangle (or
    // image) gives a view with no data.
    PixelRegion Region(const PixelRect& rect) const;

private:
    struct PendingFile;
    // Decodes the pixels of an opened picture if they have not been yet.
    void DecodePending() const {
        if (pending_) DecodeNow();
    }
    void DecodeNow() const;
    std::size_t IndexOf(int x, int y) const;
    void MarkDirty(int x, int y);
    void MarkAllDirty();

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA32;
    EdgeMode edgeMode_ = EdgeMode::Clamp;
    // Decoded on first use for an opened picture, hence mutable.
    mutable std::vector<Color32> pixels_;
    mutable std::shared_ptr<const PendingFile> pending_;
    PixelRect dirty_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
