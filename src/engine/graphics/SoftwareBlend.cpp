/*
 * Blends a rectangle of pixels row by row, taking four pixels at a time under SSE2 and single ones
 * otherwise. Both routes use the same truncating integer formula and the same exceptions for clear
 * and opaque pixels, so a pixel's result does not depend on which route handled it. A change to
 * one route has to be made in the other too.
 */
#include "engine/graphics/SoftwareBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

std::uint32_t BlendOne(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    // The alpha was saved in `a` above; setting it to 255 here lets the loop treat alpha like the
    // three colour channels.
    s |= 0xff000000u;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xffu, dc = (d >> shift) & 0xffu;
        // With alpha 128, source 200 over target 100 gives 100 + 49 = 149. The two terms sum to
        // 254 at most, so no channel carries into the next.
        out |= (((sc * a) >> 8) + ((dc * (255u - a)) >> 8)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit channels, blended.
__m128i BlendWide(__m128i s, __m128i d, __m128i a) {
    // Products reach at most 255 x 255 = 65025, which fits an unsigned 16-bit lane, hence the
    // logical shift.
    const __m128i full = _mm_set1_epi16(255);
    const __m128i term = _mm_srli_epi16(_mm_mullo_epi16(s, a), 8);
    return _mm_add_epi16(term, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
}
#endif

}  // namespace

void BlendPixels(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                 int height) {
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* s = source + static_cast<long>(y) * sourcePitch;
        std::uint32_t* d = target + static_cast<long>(y) * targetPitch;
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        for (; x + 4 <= width; x += 4) {
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i alpha = _mm_and_si128(src, alphaMask);
            const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
            const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
            const int clearBits = _mm_movemask_epi8(clear), opaqueBits = _mm_movemask_epi8(opaque);
            // All 16 mask bits set means that all four pixels are clear, so the target is neither
            // read nor written.
            if (clearBits == 0xffff) continue;
            __m128i* to = reinterpret_cast<__m128i*>(d + x);
            if (opaqueBits == 0xffff) {
                _mm_storeu_si128(to, src);
                continue;
            }
            const __m128i dst = _mm_loadu_si128(to);
            // The source's alpha lane counts as 255; each pixel's alpha in all four lanes.
            const __m128i sLow = _mm_or_si128(_mm_unpacklo_epi8(src, zero), alphaLane);
            const __m128i sHigh = _mm_or_si128(_mm_unpackhi_epi8(src, zero), alphaLane);
            // Lane 3 of each widened pixel holds its alpha; the 0xff shuffles copy it over that
            // pixel's four lanes.
            const __m128i aLow = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_unpacklo_epi8(src, zero), 0xff), 0xff);
            const __m128i aHigh = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_unpackhi_epi8(src, zero), 0xff), 0xff);
            const __m128i blended = _mm_packus_epi16(BlendWide(sLow, _mm_unpacklo_epi8(dst, zero), aLow),
                                                     BlendWide(sHigh, _mm_unpackhi_epi8(dst, zero), aHigh));
            // In a mixed group the formula is wrong for the extremes: at alpha 255 a source
            // channel of 200 would come out as 199. Those pixels are therefore taken unblended.
            const __m128i keep = _mm_or_si128(clear, opaque);
            const __m128i chosen = _mm_or_si128(_mm_and_si128(clear, dst), _mm_and_si128(opaque, src));
            _mm_storeu_si128(to, _mm_or_si128(chosen, _mm_andnot_si128(keep, blended)));
        }
#endif
        // Handles the last one to three pixels of a row, or the whole row without SSE2.
        for (; x < width; ++x) d[x] = BlendOne(s[x], d[x]);
    }
}

}  // namespace engine
