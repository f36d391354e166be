/*
 * Builds a PNG in memory by writing its signature and the IHDR, IDAT and IEND chunks in that
 * order. The rows, each led by its filter byte, are gathered into one buffer, wrapped in a zlib
 * stream of stored blocks and passed to the chunk writer. Two checksums are involved: Adler-32
 * closes the zlib stream over the unwrapped rows, and a CRC-32 closes each chunk.
 */
#include "engine/graphics/StoredPng.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

namespace {

// The largest stored deflate block.
constexpr size_t kStoredBlockBytes = 65535;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step per bit, lowest bit first, with the CRC-32 polynomial in its bit-reversed form.
        // For n = 128 seven plain shifts leave 1 and the eighth step gives 0xedb88320.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc(const uint8_t* data, size_t size) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xffu] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : data) {
        // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
        // result. A single byte of 1 gives a = 2, b = 2 and the result 0x00020002.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& body) {
    PutBigEndian(out, static_cast<uint32_t>(body.size()));
    // The length written above counts the body alone, while the CRC covers type and body, so its
    // start is marked after the length.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodeStoredPng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (rgba.size() != rowBytes * static_cast<size_t>(height)) return {};

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);

    // Every row starts with filter type 0 (none).
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    std::vector<uint8_t> zlib{0x78, 0x01};
    // 100x200 pixels make 200 rows of 401 bytes, 80200 in all: one block of 65535 bytes, then a
    // last one of 14665.
    for (size_t at = 0; at < raw.size() || at == 0; at += kStoredBlockBytes) {
        const size_t size = std::min(kStoredBlockBytes, raw.size() - at);
        const bool last = at + size >= raw.size();
        // Bit 0 marks the final block; the two type bits above it are 0 for stored, and the rest
        // pads to a byte boundary.
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(size & 0xff));
        zlib.push_back(static_cast<uint8_t>(size >> 8));
        // The length goes low byte first, then its complement, which decoders check. 14665 is
        // 0x3949, so the four bytes are 49 39 b6 c6.
        zlib.push_back(static_cast<uint8_t>(~size & 0xff));
        zlib.push_back(static_cast<uint8_t>((~size >> 8) & 0xff));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (last) break;
    }
    PutBigEndian(zlib, Adler32(raw));
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace engine
