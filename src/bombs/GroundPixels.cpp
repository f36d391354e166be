#include "bombs/GroundPixels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Opaque pixels of a span, four at a time where it can.
int CountOpaqueIn(std::span<const engine::Color32> pixels) {
    std::size_t i = 0;
    int opaque = 0;
#if defined(__SSE2__)
    // Alpha is each word's top byte; compared as signed words, alpha >= 50
    // is word > (49 << 24) | 0xFFFFFF for alphas below 128, and every
    // alpha of 128 or more is negative: the two are counted apart.
    static_assert(kOpaqueAlpha >= 1 && kOpaqueAlpha < 0x80);
    const __m128i belowOpaque = _mm_set1_epi32(static_cast<int>((std::uint32_t{kOpaqueAlpha} << 24) - 1u));
    __m128i lanes = _mm_setzero_si128();  // minus the count, lane by lane
    for (; i + 4 <= pixels.size(); i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels.data() + i));
        lanes = _mm_add_epi32(lanes, _mm_or_si128(_mm_cmpgt_epi32(p, belowOpaque), _mm_srai_epi32(p, 31)));
    }
    alignas(16) std::int32_t counts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(counts), lanes);
    opaque = -(counts[0] + counts[1] + counts[2] + counts[3]);
#endif
    for (; i < pixels.size(); ++i) opaque += IsOpaque(pixels[i]) ? 1 : 0;
    return opaque;
}

}  // namespace

int CarveDisc(engine::Image& image, PixelPoint centre, int radius) {
    if (radius < 0 || image.Empty()) return 0;
    // Column i of the disc clears rows |j| <= h(i); h never grows with i, so
    // row j clears columns |i| <= reach(j), one span per row. Spans beyond
    // the border are clamped onto the edge pixels, as single-pixel writes
    // would be; a pixel is counted when the write that clears it finds it
    // still opaque, so pixels written twice are counted once. Blasts carve
    // the same radius again and again: the spans are kept.
    thread_local int reachRadius = -1;
    thread_local std::vector<int> reach;
    if (reachRadius != radius) {
        reach.clear();
        const long long r2 = static_cast<long long>(radius) * radius;
        for (int i = 0; i <= radius; ++i) {
            const long long rest = r2 - static_cast<long long>(i) * i;
            const int h = static_cast<int>(std::nearbyint(std::sqrt(static_cast<float>(rest))));
            if (static_cast<int>(reach.size()) <= h) reach.resize(static_cast<size_t>(h) + 1, 0);
            for (int j = 0; j <= h; ++j) reach[static_cast<size_t>(j)] = i;
        }
        reachRadius = radius;
    }
    const int maxX = image.Width() - 1;
    const int maxY = image.Height() - 1;
    int cleared = 0;
    const auto clearRow = [&](int y, int halfWidth) {
        const int row = std::clamp(y, 0, maxY);
        const int left = std::clamp(centre.x - halfWidth, 0, maxX);
        const int right = std::clamp(centre.x + halfWidth, 0, maxX);
        const std::span<engine::Color32> span = image.EditRow(row, left, right - left + 1);
        cleared += CountOpaqueIn(span);
        std::memset(static_cast<void*>(span.data()), 0, span.size_bytes());
    };
    for (size_t j = 0; j < reach.size(); ++j) {
        const int offset = static_cast<int>(j);
        clearRow(centre.y + offset, reach[j]);
        if (offset != 0) clearRow(centre.y - offset, reach[j]);
    }
    return cleared;
}

}  // namespace zb
