/*
 * Turns PNG and JPEG data into an Image with its rows running bottom to top, refusing unsuitable
 * input as early as it can. LoadPicture checks the file size, has CheckPictureFile look at the
 * header, then reads the whole file and passes it to DecodePicture. DecodePicture repeats the size
 * and header checks on the bytes it was given, since it can also be called directly. The header
 * helpers produce reasons that start with "it" or "its", and the outer functions put the picture's
 * name in front. Failure is an empty result or false, with the text stored only if the caller
 * passed a string.
 */
#include "engine/graphics/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngHeaderBytes = 24;  // signature, IHDR length and type, width, height
// A JPEG's frame header can follow metadata segments of up to 64 KiB each.
constexpr std::size_t kJpegHeaderSearchBytes = 1024 * 1024;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Closes the stream only; memory wrapped by SDL_RWFromConstMem still belongs to the caller.
struct RWDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWPtr = std::unique_ptr<SDL_RWops, RWDeleter>;

void SetError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

// The caller must make sure that four bytes exist from `at`. Each byte is widened before its shift
// so the top one cannot run into the sign bit of an int; 00 00 01 00 gives 256.
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

std::uint16_t BigEndian16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

bool IsPng(std::span<const std::uint8_t> bytes) {
    // The length test has to come first because std::equal reads eight bytes from the input.
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

bool IsJpeg(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8; }

std::optional<PictureHeader> SizedHeader(PictureFormat format, std::uint32_t width, std::uint32_t height,
                                         std::string* error) {
    // The largest value an int holds; anything above it would not survive the casts below as a
    // positive size.
    constexpr std::uint32_t kLargest = 0x7FFFFFFF;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        SetError(error, "it declares a size of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        return std::nullopt;
    }
    return PictureHeader{format, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureHeader> ReadPngHeader(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < kPngHeaderBytes) {
        SetError(error, "its PNG header is cut short");
        return std::nullopt;
    }
    // The chunk length sits at byte 8 and its type at 12, and an IHDR always holds 13 bytes. That
    // puts the width at 16 and the height at 20.
    if (BigEndian32(bytes, 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        SetError(error, "its PNG header does not start with the image header chunk");
        return std::nullopt;
    }
    return SizedHeader(PictureFormat::Png, BigEndian32(bytes, 16), BigEndian32(bytes, 20), error);
}

// Whether every chunk of a PNG lies inside the bytes, up to the end chunk.
// The decoder is never handed a PNG whose chunks run past the end: the
// picture library's reader ignores a short read, and its decoder then loops
// on the same bytes for ever.
bool PngChunksFit(std::span<const std::uint8_t> bytes, std::string* error) {
    std::size_t at = kPngSignature.size();
    // Twelve bytes is the smallest chunk: length, type and checksum of four bytes each, with no
    // data.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = BigEndian32(bytes, at);
        // The loop condition keeps this subtraction from wrapping. With 100 bytes and a chunk at
        // 33, the length may be at most 55.
        if (length > 0x7FFFFFFF || length > bytes.size() - at - 12) break;
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        // The 13-byte IHDR takes `at` from 8 to 33, where the next chunk starts.
        at += 12 + std::size_t{length};
        // Bytes after the end chunk are not looked at.
        if (end) return true;
    }
    SetError(error, "its PNG chunks run past the end of the data");
    return false;
}

// Walks the JPEG segments up to the first frame header (SOF0 to SOF15, not
// the DHT, JPG and DAC markers that share the range).
std::optional<PictureHeader> ReadJpegHeader(std::span<const std::uint8_t> bytes, std::string* error) {
    // Skips the two-byte start marker that IsJpeg has already matched.
    std::size_t at = 2;
    while (at + 2 <= bytes.size()) {
        if (bytes[at] != 0xFF) {
            SetError(error, "its JPEG segments are damaged");
            return std::nullopt;
        }
        while (at + 2 < bytes.size() && bytes[at + 1] == 0xFF) ++at;  // fill bytes before a marker
        // If fill bytes run to the end of the data, this is still 0xFF, and the check for room for
        // a length ends the walk.
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        // After the end marker or a start of scan there is no further chain of segments to follow
        // to a frame header.
        if (marker == 0xD9 || marker == 0xDA) {
            SetError(error, "its JPEG data starts before any frame header");
            return std::nullopt;
        }
        if (at + 4 > bytes.size()) break;
        // The length counts its own two bytes but not the marker, hence the minimum of 2 and the
        // step of 2 + length.
        const std::size_t length = BigEndian16(bytes, at + 2);
        if (length < 2) {
            SetError(error, "its JPEG segments are damaged");
            return std::nullopt;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Nine bytes are needed: marker, length, one byte of precision, then height at offset
            // 5 and width at 7. The height comes first in the file, so the two are swapped for
            // SizedHeader.
            if (length < 7 || at + 9 > bytes.size()) break;
            return SizedHeader(PictureFormat::Jpeg, BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5), error);
        }
        // A segment of length 16 at offset 2 leads to offset 20. A length pointing past the data
        // ends the loop and is reported as a missing or cut short header.
        at += 2 + length;
    }
    SetError(error, "its JPEG frame header is missing or cut short");
    return std::nullopt;
}

std::string Described(const std::string& name) { return "picture '" + name + "'"; }

}  // namespace

void PictureLimits::FitTextureSize(int maxTextureWidth, int maxTextureHeight) {
    // The limit can only go down, and sides of zero or less are ignored: from 4096, a 2048 x 8192
    // maximum gives 2048, and a later larger one does not raise it again.
    for (const int side : {maxTextureWidth, maxTextureHeight}) {
        if (side > 0) maxSide = std::min(maxSide, side);
    }
}

PictureLimits& ActivePictureLimits() {
    // One object for the whole process, returned by reference, so a change is seen by each later
    // use. Access to it is not synchronised here.
    static PictureLimits limits;
    return limits;
}

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes, std::string* error) {
    if (IsPng(bytes)) return ReadPngHeader(bytes, error);
    if (IsJpeg(bytes)) return ReadJpegHeader(bytes, error);
    SetError(error, "it is neither a PNG nor a JPEG picture");
    return std::nullopt;
}

bool PictureFits(int width, int height, const PictureLimits& limits, std::string* error) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) {
        SetError(error, "it declares a size of " + size);
        return false;
    }
    if (width > limits.maxSide || height > limits.maxSide) {
        SetError(error, "it is " + size + ", more than the " + std::to_string(limits.maxSide) +
                            " pixels a side the renderer takes");
        return false;
    }
    // Widening before multiplying avoids int overflow. At the default budget 4096 x 2048 just
    // fits, while 4096 x 4096 passes the side check but needs twice the memory and is refused
    // here.
    const std::uint64_t pixelBytes = std::uint64_t(width) * std::uint64_t(height) * sizeof(Color32);
    if (pixelBytes > limits.maxPixelBytes) {
        SetError(error, "it is " + size + ", more than the memory budget of " +
                            std::to_string(limits.maxPixelBytes / sizeof(Color32)) + " pixels");
        return false;
    }
    return true;
}

std::optional<PictureHeader> CheckPictureFile(const std::filesystem::path& path, const PictureLimits& limits,
                                              std::string* error) {
    const std::string name = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + Described(name));
        return std::nullopt;
    }
    std::vector<std::uint8_t> head(kPngHeaderBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer is not an error yet; trimming to what was read lets the
    // header reader judge it.
    head.resize(static_cast<std::size_t>(in.gcount()));
    // PNG needs no more than the first read. `in` is false when the file ended within those bytes,
    // so there is nothing left to fetch.
    if (IsJpeg(head) && in) {
        head.resize(kJpegHeaderSearchBytes);
        in.read(reinterpret_cast<char*>(head.data() + kPngHeaderBytes),
                static_cast<std::streamsize>(head.size() - kPngHeaderBytes));
        // A frame header beyond the search size is therefore reported as missing, even if the file
        // has one further on.
        head.resize(kPngHeaderBytes + static_cast<std::size_t>(in.gcount()));
    }
    std::string why;
    std::optional<PictureHeader> header = ReadPictureHeader(head, &why);
    if (!header || !PictureFits(header->width, header->height, limits, &why)) {
        SetError(error, Described(name) + " is refused: " + why);
        return std::nullopt;
    }
    return header;
}

std::optional<Image> DecodePicture(std::span<const std::uint8_t> bytes, const std::string& name,
                                   const PictureLimits& limits, std::string* error) {
    if (bytes.size() > limits.maxFileBytes) {
        SetError(error, Described(name) + " is refused: it holds " + std::to_string(bytes.size()) +
                            " bytes, more than the " + std::to_string(limits.maxFileBytes) + " a picture may");
        return std::nullopt;
    }
    std::string why;
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes, &why);
    if (!header || !PictureFits(header->width, header->height, limits, &why)) {
        SetError(error, Described(name) + " is refused: " + why);
        return std::nullopt;
    }
    if (header->format == PictureFormat::Png && !PngChunksFit(bytes, &why)) {
        SetError(error, "cannot decode " + Described(name) + ": " + why);
        return std::nullopt;
    }
    // The stream reads straight from `bytes` without copying, so they must stay alive while
    // decoding. The length passes through an int, which the default file limit fits easily.
    const RWPtr source(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!source) {
        SetError(error, "cannot read " + Described(name) + ": " + SDL_GetError());
        return std::nullopt;
    }
    // The decoder of the format the header was read as, never a guess.
    SurfacePtr decoded(header->format == PictureFormat::Png ? IMG_LoadPNG_RW(source.get())
                                                            : IMG_LoadJPG_RW(source.get()));
    if (!decoded) {
        SetError(error, "cannot decode " + Described(name) + ": " + SDL_GetError());
        return std::nullopt;
    }
    // The limits were checked against the declared size, so a surface of another size has not been
    // checked at all.
    if (decoded->w != header->width || decoded->h != header->height) {
        SetError(error, "cannot decode " + Described(name) + ": its pixels do not match the size it declares");
        return std::nullopt;
    }
    // PNGs with an alpha channel come out of the decoder as RGBA already.
    SurfacePtr converted = decoded->format->format == SDL_PIXELFORMAT_RGBA32
                               ? std::move(decoded)
                               : SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // Frees the decoder's surface before the pixel vector is allocated, to keep peak memory down.
    // It does nothing if the surface was moved into `converted`.
    decoded.reset();
    if (!converted) {
        SetError(error, "cannot convert " + Described(name) + " to RGBA: " + SDL_GetError());
        return std::nullopt;
    }
    // SDL requires some surfaces to be locked before their pixels are read; the unlock follows the
    // copy.
    if (SDL_LockSurface(converted.get()) != 0) {
        SetError(error, "cannot read the pixels of " + Described(name) + ": " + SDL_GetError());
        return std::nullopt;
    }
    const int width = converted->w;
    const int height = converted->h;
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto* rows = static_cast<const std::uint8_t*>(converted->pixels);
    // Covers the visible pixels only. The surface's pitch may include padding, so rows are copied
    // one at a time instead of as one block.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Color32);
    // With three rows, row 0 of the result comes from source row 2, row 1 from row 1 and row 2
    // from row 0.
    for (int row = 0; row < height; ++row) {
        // The file's first row is the top of the picture; an Image's is the bottom.
        std::memcpy(&pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
                    rows + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(converted->pitch),
                    rowBytes);
    }
    SDL_UnlockSurface(converted.get());
    converted.reset();
    return Image(width, height, std::move(pixels));
}

std::optional<Image> LoadPicture(const std::filesystem::path& path, const PictureLimits& limits, std::string* error) {
    const std::string name = path.string();
    std::error_code ec;
    // The error_code form reports a missing or unreadable file through `ec` instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, "cannot load " + Described(name) + ": " + ec.message());
        return std::nullopt;
    }
    if (size > limits.maxFileBytes) {
        SetError(error, Described(name) + " is refused: its file holds " + std::to_string(size) +
                            " bytes, more than the " + std::to_string(limits.maxFileBytes) + " a picture may");
        return std::nullopt;
    }
    // The header is checked before the rest of the file is read.
    if (!CheckPictureFile(path, limits, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // The read must deliver the full size measured above, so a file that has shrunk since then
    // fails here; bytes added since are left out.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        SetError(error, "cannot read " + Described(name));
        return std::nullopt;
    }
    return DecodePicture(bytes, name, limits, error);
}

}  // namespace engine
