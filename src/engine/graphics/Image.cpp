/*
 * Holds a picture's pixels in memory and moves them between files, callers and texture uploads. An
 * opened picture carries its header's size and a pending file in place of pixels, and methods that
 * touch pixel memory decode it first, mostly after clipping has shown that something is left to
 * touch. Writers then raise the revision and widen one dirty box, which TakeDirtyRect hands over
 * and clears. Coordinates are clamped or clipped before they become an index, so the buffer must
 * hold exactly width times height pixels once nothing is pending.
 */
#include "engine/graphics/Image.h"

#include "engine/core/Log.h"
#include "engine/graphics/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Locks a surface for direct pixel access for as long as it lives.
class SurfaceLock {
public:
    // SDL_LockSurface returns 0 on success. The result is kept because the destructor may unlock
    // only what was really locked.
    explicit SurfaceLock(SDL_Surface& surface) : surface_(surface) { locked_ = SDL_LockSurface(&surface_) == 0; }
    ~SurfaceLock() {
        if (locked_) SDL_UnlockSurface(&surface_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool Locked() const { return locked_; }

private:
    SDL_Surface& surface_;
    bool locked_ = false;
};

void SetError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

}  // namespace

// Where an opened picture's pixels come from, and the limits it was opened
// within.
struct Image::PendingFile {
    // Both are copies, so a later change of the active limits does not alter what this picture is
    // decoded under.
    std::filesystem::path path;
    PictureLimits limits;
};

// If either side is zero or negative, both become 0: a request for 5 x -2 gives 0x0, not 5x0.
Image::Image(int width, int height, Color32 fill) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) {
        width_ = 0;
        height_ = 0;
    }
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    MarkAllDirty();
}

Image::Image(int width, int height, std::vector<Color32>&& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    MarkAllDirty();
}

// Both revisions go up, because the pixels behind each object have changed for whoever remembered
// its earlier number.
Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      format_(other.format_),
      edgeMode_(other.edgeMode_),
      pixels_(std::move(other.pixels_)),
      pending_(std::move(other.pending_)),
      dirty_(std::exchange(other.dirty_, {})),
      revision_(other.revision_ + 1) {
    other.pixels_.clear();
    other.pending_.reset();
    ++other.revision_;
}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        format_ = other.format_;
        edgeMode_ = other.edgeMode_;
        pixels_ = std::move(other.pixels_);
        other.pixels_.clear();
        pending_ = std::move(other.pending_);
        other.pending_.reset();
        dirty_ = std::exchange(other.dirty_, {});
        // Goes above both histories, so a number remembered from either image cannot match the new
        // content: 5 assigned from 9 gives 10.
        revision_ = std::max(revision_, other.revision_) + 1;
        ++other.revision_;
    }
    return *this;
}

std::optional<Image> Image::LoadPng(const std::filesystem::path& path, std::string* error) {
    return LoadPicture(path, ActivePictureLimits(), error);
}

std::optional<Image> Image::OpenPicture(const std::filesystem::path& path, std::string* error) {
    const PictureLimits& limits = ActivePictureLimits();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, "cannot load picture '" + path.string() + "': " + ec.message());
        return std::nullopt;
    }
    // Checked before the header is read, so an oversized file is turned away on its size alone.
    if (size > limits.maxFileBytes) {
        SetError(error, "picture '" + path.string() + "' is refused: its file holds " + std::to_string(size) +
                            " bytes, more than the " + std::to_string(limits.maxFileBytes) + " a picture may");
        return std::nullopt;
    }
    const std::optional<PictureHeader> header = CheckPictureFile(path, limits, error);
    if (!header) return std::nullopt;
    Image image;
    image.width_ = header->width;
    image.height_ = header->height;
    image.pending_ = std::make_shared<const PendingFile>(PendingFile{path, limits});
    image.MarkAllDirty();
    return image;
}

// Expects a pending file, which DecodePending checks. The pending file is taken out first, so
// success or failure, decoding is tried once. Revision and dirty box stay as they are, since the
// image stood for these pixels from the moment it was opened.
void Image::DecodeNow() const {
    const std::shared_ptr<const PendingFile> pending = std::move(pending_);
    pending_.reset();
    std::string error;
    std::optional<Image> decoded = LoadPicture(pending->path, pending->limits, &error);
    // The file may have been replaced since it was opened. Pixels of another size would break the
    // indexing, which relies on the width and height already given out.
    if (decoded && decoded->width_ == width_ && decoded->height_ == height_) {
        pixels_ = std::move(decoded->pixels_);
        return;
    }
    if (decoded) error = "picture '" + pending->path.string() + "' changed its size since it was opened";
    Log::Error(error + "; it is shown transparent");
    // A full-size buffer is needed even on failure, because callers index into it straight after
    // decoding.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
}

bool Image::SavePng(const std::filesystem::path& path, std::string* error) const {
    DecodePending();
    const std::string name = path.string();
    if (Empty()) {
        SetError(error, "cannot save image '" + name + "': the image is empty");
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        SetError(error, "cannot save image '" + name + "': " + SDL_GetError());
        return false;
    }
    {
        // The inner block ends the lock before the surface is handed to the PNG writer.
        const SurfaceLock lock(*surface);
        if (!lock.Locked()) {
            SetError(error, "cannot save image '" + name + "': " + SDL_GetError());
            return false;
        }
        auto* target = static_cast<std::uint8_t*>(surface->pixels);
        const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(Color32);
        for (int row = 0; row < height_; ++row) {
            // Flips the rows: with a height of 3, row 0 lands in surface row 2. Rows are copied
            // one by one because the surface's pitch may be larger than rowBytes.
            std::memcpy(target + static_cast<std::size_t>(height_ - 1 - row) * surface->pitch,
                        &pixels_[IndexOf(0, row)], rowBytes);
        }
    }
    if (IMG_SavePNG(surface.get(), name.c_str()) != 0) {
        SetError(error, "cannot save image '" + name + "': " + SDL_GetError());
        return false;
    }
    return true;
}

// The copy's revision starts afresh from 0, so revisions of the two images cannot be compared.
Image Image::Copy() const {
    DecodePending();
    Image copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.format_ = format_;
    copy.edgeMode_ = edgeMode_;
    copy.pixels_ = pixels_;
    copy.MarkAllDirty();
    return copy;
}

// Needs a non-empty image, as clamping to an upper bound of -1 is undefined. On a 4x3 image (9,
// -1) clamps to (3, 0), index 3, and (1, 2) gives 2 * 4 + 1 = 9.
std::size_t Image::IndexOf(int x, int y) const {
    const int cx = std::clamp(x, 0, width_ - 1);
    const int cy = std::clamp(y, 0, height_ - 1);
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(cx);
}

Color32 Image::GetPixel(int x, int y) const {
    if (Empty()) return {};
    DecodePending();
    return pixels_[IndexOf(x, y)];
}

void Image::SetPixel(int x, int y, Color32 color) {
    if (Empty()) return;
    DecodePending();
    // Clamped here as well as in IndexOf, because MarkDirty takes its coordinates as given and the
    // dirty box must stay inside the image.
    const int cx = std::clamp(x, 0, width_ - 1);
    const int cy = std::clamp(y, 0, height_ - 1);
    Color32& pixel = pixels_[IndexOf(cx, cy)];
    if (pixel == color) return;
    pixel = color;
    ++revision_;
    MarkDirty(cx, cy);
}

std::span<Color32> Image::EditRow(int y, int x, int count) {
    if (Empty() || y < 0 || y >= height_ || count <= 0) return {};
    const int left = std::max(x, 0);
    // Summed in 64 bits so that a huge count cannot overflow. With width 10, x = -3 and count = 5
    // the run is columns 0 and 1.
    const int right = static_cast<int>(std::min<long long>(static_cast<long long>(x) + count, width_));
    if (left >= right) return {};
    DecodePending();
    ++revision_;
    // Marking both ends is enough, since the dirty box grows to span everything between them.
    MarkDirty(left, y);
    MarkDirty(right - 1, y);
    return std::span<Color32>(&pixels_[IndexOf(left, y)], static_cast<std::size_t>(right - left));
}

bool Image::SetPixels(std::span<const Color32> pixels) {
    // An empty span on an empty image passes this test and still counts as a replacement, raising
    // the revision.
    if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) return false;
    if (pending_) {
        // Every pixel is replaced: the file's are never needed.
        pending_.reset();
        pixels_.resize(pixels.size());
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    ++revision_;
    MarkAllDirty();
    return true;
}

PixelRect Image::TakeDirtyRect() {
    const PixelRect taken = dirty_;
    dirty_ = {};
    return taken;
}

PixelRegion Image::Region(const PixelRect& rect) const {
    const int left = std::max(rect.x, 0);
    const int bottom = std::max(rect.y, 0);
    // Computed in 64 bits so that huge rectangles cannot overflow.
    const int right = static_cast<int>(std::min<long long>(static_cast<long long>(rect.x) + rect.width, width_));
    const int top = static_cast<int>(std::min<long long>(static_cast<long long>(rect.y) + rect.height, height_));
    if (Empty() || rect.Empty() || left >= right || bottom >= top) return {};
    // Decoding waits until the clipped rectangle is known to hold pixels, so a miss leaves the
    // file unread.
    DecodePending();
    return PixelRegion{
        .data = &pixels_[IndexOf(left, bottom)],
        .pitchBytes = width_ * static_cast<int>(sizeof(Color32)),
        .rect = {left, bottom, right - left, top - bottom},
    };
}

// Region does the clipping and decoding. Casting const away is sound because this image is itself
// non-const here. The pitch is in pixels, unlike the byte pitch of PixelRegion.
Image::PixelEdit Image::EditRect(const PixelRect& rect) {
    const PixelRegion region = Region(rect);
    if (!region.data) return {};
    ++revision_;
    const PixelRect& r = region.rect;
    MarkDirty(r.x, r.y);
    MarkDirty(r.x + r.width - 1, r.y + r.height - 1);
    return PixelEdit{.data = const_cast<Color32*>(region.data), .pitch = width_, .rect = r};
}

// Grows the box to the smallest one holding both it and the pixel, with right and top exclusive:
// {2, 2, 1, 1} plus (5, 1) becomes {2, 1, 4, 2}. Untouched pixels between distant edits are
// therefore included.
void Image::MarkDirty(int x, int y) {
    if (dirty_.Empty()) {
        dirty_ = {x, y, 1, 1};
        return;
    }
    const int left = std::min(dirty_.x, x);
    const int bottom = std::min(dirty_.y, y);
    const int right = std::max(dirty_.x + dirty_.width, x + 1);
    const int top = std::max(dirty_.y + dirty_.height, y + 1);
    dirty_ = {left, bottom, right - left, top - bottom};
}

void Image::MarkAllDirty() { dirty_ = Empty() ? PixelRect{} : PixelRect{0, 0, width_, height_}; }

}  // namespace engine
