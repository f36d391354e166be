#pragma once

#include <cstdint>

#include "Geometry.h"

namespace artgen {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color scaledAlpha(float factor) const { return {r, g, b, a * factor}; }
};

// 0xRRGGBB, opaque unless an alpha is given.
constexpr Color hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

inline Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Towards white (amount > 0) or black (amount < 0), alpha unchanged.
inline Color shade(Color c, float amount) {
    const Color target = amount >= 0.0f ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return mix(c, target, amount >= 0.0f ? amount : -amount);
}
inline Color scaled(Color c, float factor) {
    return {clamp01(c.r * factor), clamp01(c.g * factor), clamp01(c.b * factor), c.a};
}

// The few colours every piece of art shares, so the look stays consistent.
namespace palette {
constexpr Color kOutline = hex(0x2a2138);
constexpr Color kShadow = hex(0x1a1030, 0.35f);
constexpr Color kWhite = hex(0xffffff);
constexpr Color kHighlight = hex(0xffffff, 0.55f);
constexpr Color kGold = hex(0xffc928);
constexpr Color kGoldDeep = hex(0xf08a12);
constexpr Color kCream = hex(0xfff3d6);
constexpr Color kWood = hex(0xa8642e);
constexpr Color kWoodLight = hex(0xd08a48);
constexpr Color kWoodDark = hex(0x6e3c1a);
constexpr Color kGreenButton = hex(0x55c63a);
constexpr Color kOrangeButton = hex(0xff9a2e);
constexpr Color kSkyTop = hex(0x4aa8ee);
constexpr Color kSkyHorizon = hex(0xd2f1ff);
constexpr Color kNight = hex(0x1f2a4f);
}  // namespace palette

}  // namespace artgen
