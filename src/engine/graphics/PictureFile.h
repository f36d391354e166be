#pragma once
// Decoding pictures (PNG and JPEG) within bounds. This is the one way the
// engine turns picture bytes into an Image: the size a picture declares in
// its header is read first, and a picture larger than the limits is refused
// before a single pixel is decoded, so a huge or hostile file costs a few
// bytes of reading instead of gigabytes of memory.
//
// The limits fit what the renderer can show: no side beyond its largest
// texture, and no more decoded pixels than a memory budget. The process-wide
// limits (ActivePictureLimits) start at the defaults below and are lowered to
// the renderer's largest texture once a renderer exists.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/graphics/Image.h"

namespace engine {

struct PictureLimits {
    // 4096 is the largest texture side every phone renderer we target takes.
    static constexpr int kDefaultMaxSide = 4096;
    // 32 MiB of decoded RGBA pixels (8 388 608 pixels, 4096 x 2048).
    static constexpr std::size_t kDefaultMaxPixelBytes = std::size_t{32} * 1024 * 1024;
    // Compressed files beyond this are refused unread.
    static constexpr std::uintmax_t kDefaultMaxFileBytes = std::uintmax_t{64} * 1024 * 1024;

    int maxSide = kDefaultMaxSide;
    std::size_t maxPixelBytes = kDefaultMaxPixelBytes;
    std::uintmax_t maxFileBytes = kDefaultMaxFileBytes;

    // Lowers maxSide to a renderer's largest texture (0 means no limit).
    void FitTextureSize(int maxTextureWidth, int maxTextureHeight);
};

// The limits every picture the game loads from a file is held to.
PictureLimits& ActivePictureLimits();

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// The format and size a picture declares, read from its first bytes (for a
// JPEG, up to its frame header). No header: no result and the reason in
// `error` (unknown format, truncated, a zero or negative size).
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Whether a picture of `width` x `height` fits `limits`; `error` says why not.
bool PictureFits(int width, int height, const PictureLimits& limits, std::string* error = nullptr);

// Reads only as much of the file as its header needs and checks it against
// `limits`: what a list of content can afford for every file at start-up.
// Errors name the file.
std::optional<PictureHeader> CheckPictureFile(const std::filesystem::path& path, const PictureLimits& limits,
                                              std::string* error = nullptr);

// Decodes picture bytes after checking their header against `limits`.
// `name` (a file name or an address) is what error messages call it.
std::optional<Image> DecodePicture(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const PictureLimits& limits, std::string* error = nullptr);

// Reads and decodes a picture file within `limits`.
std::optional<Image> LoadPicture(const std::filesystem::path& path, const PictureLimits& limits,
                                 std::string* error = nullptr);

}  // namespace engine
