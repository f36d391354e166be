#include "bombs/ShadedGround.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zb {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A pixel as the little-endian word it is in memory (r in the low byte).
static_assert(sizeof(engine::Color32) == 4 && std::endian::native == std::endian::little);
// Pixel memory is read and written as words through copies, never through
// a word pointer's own loads and stores.
std::uint32_t Load(const void* at) {
    std::uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}
void Store(void* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); }

std::uint32_t Word(engine::Color32 p) {
    std::uint32_t word = 0;
    std::memcpy(&word, &p, sizeof word);
    return word;
}
}  // namespace

ShadedGround::ShadedGround(engine::Color colour, engine::Vec2 offset)
    : colour_{Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)},
      dx_(static_cast<int>(std::lround(offset.x))),
      dy_(static_cast<int>(std::lround(offset.y))),
      groundX_(std::max(0, -dx_)),
      groundY_(std::max(0, -dy_)) {
    // The shadow a caster pixel of each alpha lays on a clear pixel: the
    // shadow's colour at its own opacity times the caster's (clear below 1).
    for (int a = 1; a < 256; ++a) {
        const int under = (a * colour_.a + 127) / 255;
        if (under > 0)
            shadowOf_[static_cast<std::size_t>(a)] =
                Word({colour_.r, colour_.g, colour_.b, static_cast<std::uint8_t>(under)});
    }
}

void ShadedGround::Follow(const engine::Image& ground) {
    const int width = ground.Width() + std::abs(dx_), height = ground.Height() + std::abs(dy_);
    // The new image is assigned into the existing object, so pointers handed out by picture() stay
    // valid.
    if (picture_->Width() != width || picture_->Height() != height) *picture_ = engine::Image(width, height);
    Paint(ground, 0, 0, width, height);
}

void ShadedGround::Follow(const engine::Image& ground, const engine::PixelRect& changed) {
    if (picture_->Width() != ground.Width() + std::abs(dx_) || picture_->Height() != ground.Height() + std::abs(dy_)) {
        Follow(ground);
        return;
    }
    if (changed.Empty()) return;
    // The changed pixels where the ground shows them, and where their
    // shadow falls.
    const int x = changed.x + groundX_, y = changed.y + groundY_;
    // Spans both the changed columns and their shadow: x 10, width 5 and dx_ 3 give columns 10 up
    // to, but not including, 18.
    const int x0 = std::min(x, x + dx_), x1 = std::max(x, x + dx_) + changed.width;
    const int y0 = std::min(y, y + dy_), y1 = std::max(y, y + dy_) + changed.height;
    Paint(ground, std::max(0, x0), std::max(0, y0), std::min(picture_->Width(), x1), std::min(picture_->Height(), y1));
}

void ShadedGround::Paint(const engine::Image& ground, int x0, int y0, int x1, int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    const int w = ground.Width(), h = ground.Height();
    const std::span<const engine::Color32> pixels = ground.GetPixels();
    const std::array<std::uint32_t, 256>& shadowOf = shadowOf_;
    const int shadowX = groundX_ + dx_, shadowY = groundY_ + dy_;
    // Columns of [x0, x1) that show the ground, and those under the caster.
    const int topFrom = std::clamp(groundX_, x0, x1), topTo = std::clamp(groundX_ + w, x0, x1);
    const int castFrom = std::clamp(shadowX, x0, x1), castTo = std::clamp(shadowX + w, x0, x1);
    const int width = x1 - x0;
    // [x0, x1) x [y0, y1) lies inside the picture (Follow cuts it).
    const engine::Image::PixelEdit picture = picture_->EditRect({x0, y0, width, y1 - y0});
    if (!picture.data) return;
    rowTop_.resize(static_cast<std::size_t>(width));
    rowCast_.resize(static_cast<std::size_t>(width));
    for (int y = y0; y < y1; ++y) {
        const int gy = y - groundY_, sy = y - shadowY;
        // The row's ground pixels and the pixels casting its shadow, clear
        // beyond the ground: read in place where the ground spans the row.
        const auto rowOf = [&](int from, int to, int origin, int groundRow, std::vector<std::uint32_t>& spare) {
            const std::uint32_t* ground = groundRow >= 0 && groundRow < h
                                              ? reinterpret_cast<const std::uint32_t*>(pixels.data()) +
                                                    static_cast<std::size_t>(groundRow) * static_cast<std::size_t>(w)
                                              : nullptr;
            if (ground && from == x0 && to == x1) return ground + (x0 - origin);
            std::fill(spare.begin(), spare.end(), 0u);
            if (ground && from < to)
                std::memcpy(spare.data() + (from - x0), ground + (from - origin),
                            static_cast<std::size_t>(to - from) * 4u);
            return static_cast<const std::uint32_t*>(spare.data());
        };
        const std::uint32_t* const tops = rowOf(topFrom, topTo, groundX_, gy, rowTop_);
        const std::uint32_t* const casters = rowOf(castFrom, castTo, shadowX, sy, rowCast_);
        std::uint32_t* out =
            reinterpret_cast<std::uint32_t*>(picture.data) + static_cast<std::ptrdiff_t>(y - y0) * picture.pitch;
        int i = 0;
#if defined(__SSE2__)
        // Four pixels at a time, as the loop below paints them one by one;
        // a group with a see-through edge over a shadow is left to it.
        const __m128i colourA = _mm_set1_epi32(colour_.a);
        const __m128i rgb = _mm_set1_epi32(static_cast<int>(Word({colour_.r, colour_.g, colour_.b, 0})));
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi32(255);
        const __m128i half = _mm_set1_epi32(127);
        const __m128i one = _mm_set1_epi32(1);
        for (; i + 4 <= width; i += 4) {
            const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tops + i));
            const __m128i cast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(casters + i));
            const __m128i topAlpha = _mm_srli_epi32(top, 24);
            const __m128i opaque = _mm_cmpeq_epi32(topAlpha, full);
            if (_mm_movemask_epi8(opaque) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), top);
                continue;
            }
            // (caster alpha x shadow alpha + 127) / 255, exact below 65535.
            const __m128i x = _mm_add_epi32(_mm_mullo_epi16(_mm_srli_epi32(cast, 24), colourA), half);
            const __m128i under = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, one), _mm_srli_epi32(x, 8)), 8);
            const __m128i noShadow = _mm_cmpeq_epi32(under, zero);
            const __m128i shadow = _mm_andnot_si128(noShadow, _mm_or_si128(rgb, _mm_slli_epi32(under, 24)));
            const __m128i clear = _mm_cmpeq_epi32(topAlpha, zero);
            const __m128i mixed =
                _mm_andnot_si128(_mm_or_si128(_mm_or_si128(clear, opaque), noShadow), _mm_set1_epi32(-1));
            if (_mm_movemask_epi8(mixed) != 0) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_and_si128(clear, shadow), _mm_andnot_si128(clear, top)));
        }
#endif
        for (; i < width; ++i) {
            const std::uint32_t top = Load(tops + i);
            const std::uint32_t topAlpha = top >> 24;
            const std::uint32_t shadow = shadowOf[Load(casters + i) >> 24];
            // Opaque ground shows itself, clear ground its shadow (or
            // nothing); only a see-through edge over a shadow is mixed.
            Store(out + i, topAlpha == 0 ? shadow : top);
            if (topAlpha - 1u < 254u && shadow != 0) [[unlikely]] {
                // The ground over the shadow (straight alpha).
                const int ta = static_cast<int>(topAlpha);
                const int under = static_cast<int>(shadow >> 24);
                const int seen = under * (255 - ta);  // the shadow's share, x 255
                const int alpha = ta * 255 + seen;    // x 255
                const auto mix = [&](int shift, int s) {
                    const int t = static_cast<int>((top >> shift) & 0xffu);
                    return static_cast<std::uint32_t>((t * ta * 255 + s * seen + alpha / 2) / alpha) << shift;
                };
                Store(out + i, mix(0, colour_.r) | mix(8, colour_.g) | mix(16, colour_.b) |
                                   (static_cast<std::uint32_t>((alpha + 127) / 255) << 24));
            }
        }
    }
}

}  // namespace zb
