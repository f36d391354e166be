#include "bombs/GroundPixels.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace zb {

// The count runs over every pixel after every hole, so it tests two pixels
// (eight bytes) at a time. For each byte b, (b | 0x80) - 50 cannot borrow
// from its neighbour, and its top bit together with b's own top bit tells
// whether b >= 50. Only the alpha bytes' top bits (bits 31 and 63 of the
// little-endian word r, g, b, a, r, g, b, a) are kept and added into two
// 32-bit lanes.
int CountTransparentPixels(const engine::Image& image) {
    static_assert(sizeof(engine::Color32) == 4 && kOpaqueAlpha < 0x80);
    static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");
    constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
    constexpr std::uint64_t kThreshold = 0x0101010101010101ull * kOpaqueAlpha;
    constexpr std::uint64_t kAlphaTopBits = 0x8000000080000000ull;

    const std::span<const engine::Color32> pixels = image.GetPixels();
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    std::uint64_t lanes = 0;
    size_t i = 0;
    for (; i + 2 <= pixels.size(); i += 2) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i * sizeof(engine::Color32), sizeof(word));
        const std::uint64_t atLeastThreshold = ((word | kTopBits) - kThreshold) | word;
        lanes += (atLeastThreshold & kAlphaTopBits) >> 31;
    }
    std::uint64_t opaque = (lanes & 0xFFFFFFFFull) + (lanes >> 32);
    for (; i < pixels.size(); ++i) opaque += IsOpaque(pixels[i]) ? 1 : 0;
    return static_cast<int>(pixels.size() - opaque);
}

int CarveDisc(engine::Image& image, PixelPoint centre, int radius) {
    if (radius < 0 || image.Empty()) return 0;
    constexpr engine::Color32 kCleared{0, 0, 0, 0};
    int cleared = 0;
    // A pixel is counted when this write is the one that clears it; later
    // writes to the same (clamped) pixel find it transparent already.
    const auto clear = [&](int x, int y) {
        if (IsOpaque(image.GetPixel(x, y))) ++cleared;
        image.SetPixel(x, y, kCleared);
    };
    const long long r2 = static_cast<long long>(radius) * radius;
    for (int i = 0; i <= radius; ++i) {
        const long long rest = r2 - static_cast<long long>(i) * i;
        const int h = static_cast<int>(std::nearbyint(std::sqrt(static_cast<float>(rest))));
        for (int j = 0; j <= h; ++j) {
            clear(centre.x + i, centre.y + j);
            clear(centre.x - i, centre.y + j);
            clear(centre.x + i, centre.y - j);
            clear(centre.x - i, centre.y - j);
        }
    }
    return cleared;
}

}  // namespace zb
