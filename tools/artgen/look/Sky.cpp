// The backdrop: a gradient sky with soft clouds, and a strip of distant hills
// and trees drawn over its lower part.
#include <cmath>
#include <vector>

#include "Cartoon.h"
#include "Noise.h"
#include "Random.h"
#include "look/Look.h"

namespace artgen {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Shape cloudShape(Vec2 at, float size, Random& random) {
    // A row of puffs, biggest in the middle, cut flat at the bottom.
    Shape puffs;
    const int count = 4 + random.between(0, 2);
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f;
        const float r = size * (0.55f - std::fabs(t) * 0.5f) * random.range(0.85f, 1.15f);
        puffs = smoothUnion(puffs, shapes::circle(at + Vec2{t * size * 2.2f, -r * 0.55f}, r), size * 0.12f);
    }
    const Shape base = shapes::rect(
        {at.x - size * 1.25f, at.y - size * 0.45f, at.x + size * 1.25f, at.y + size * 0.12f}, size * 0.28f);
    return smoothUnion(puffs, base, size * 0.15f) &
           shapes::rect({at.x - size * 2.0f, at.y - size * 2.0f, at.x + size * 2.0f, at.y + size * 0.12f});
}

Canvas sky() {
    Canvas c(kWidth, kHeight);
    c.fillAll(vertical(
        0.0f, static_cast<float>(kHeight),
        Gradient{{0.0f, hex(0x3d98e6)}, {0.55f, hex(0x8fd0f5)}, {0.85f, hex(0xd2f1ff)}, {1.0f, hex(0xe9f9ff)}}));
    // A warm glow of sunlight in the upper right.
    drawGlow(c, shapes::circle({1080.0f, 110.0f}, 70.0f), 90, hex(0xfff4c2, 0.55f));
    c.fill(shapes::circle({1080.0f, 110.0f}, 46.0f),
           radial({1080.0f, 110.0f}, 46.0f, Gradient{{0.0f, hex(0xfffbe8)}, {1.0f, hex(0xfff0b0)}}));
    Random random(20240611);
    const std::vector<std::pair<Vec2, float>> clouds{{{170.0f, 150.0f}, 70.0f}, {{520.0f, 95.0f}, 52.0f},
                                                     {{780.0f, 215.0f}, 64.0f}, {{1010.0f, 300.0f}, 42.0f},
                                                     {{330.0f, 330.0f}, 46.0f}, {{1210.0f, 190.0f}, 50.0f}};
    for (const auto& [at, size] : clouds) {
        const Shape cloud = cloudShape(at, size, random);
        drawSoftShadow(c, cloud, {0.0f, 8.0f}, 14, hex(0x3a78b8, 0.18f));
        drawGlow(c, cloud, 6, hex(0xffffff, 0.5f));
        const Box b = cloud.bounds();
        c.fill(cloud,
               vertical(b.y0, b.y1, Gradient{{0.0f, hex(0xffffff)}, {0.6f, hex(0xf7fbff)}, {1.0f, hex(0xd5e6f5)}}));
    }
    return c;
}

float ridgeHeightAt(float x, float baseline, float amplitude, float scale, std::uint32_t seed);

// Everything below a noisy crest line, down to the bottom of the strip. The
// distance is the vertical distance to the crest corrected by its slope,
// which is exact enough near the crest for clean anti-aliasing.
Shape ridge(float baseline, float amplitude, float scale, std::uint32_t seed, int height) {
    return Shape(
        [=](Vec2 p) {
            const float crest = ridgeHeightAt(p.x, baseline, amplitude, scale, seed);
            const float slope = (ridgeHeightAt(p.x + 0.5f, baseline, amplitude, scale, seed) -
                                 ridgeHeightAt(p.x - 0.5f, baseline, amplitude, scale, seed));
            return (crest - p.y) / std::sqrt(1.0f + slope * slope);
        },
        Box{0.0f, baseline - amplitude, static_cast<float>(kWidth), static_cast<float>(height)});
}

float ridgeHeightAt(float x, float baseline, float amplitude, float scale, std::uint32_t seed) {
    return baseline - amplitude * fractalNoise(x / scale, 0.5f, 3, seed);
}

Canvas scenery() {
    constexpr int kStrip = 300;
    Canvas c(kWidth, kStrip);
    // Far hills, pale with distance.
    c.fill(ridge(150.0f, 120.0f, 260.0f, 11u, kStrip),
           vertical(40.0f, 300.0f, Gradient{{0.0f, hex(0xa8dcc8)}, {1.0f, hex(0x8ccab4)}}));
    // Middle hills with round trees along the crest.
    const float midBase = 215.0f, midAmp = 110.0f, midScale = 340.0f;
    Shape trees;
    Random random(77);
    for (float x = 20.0f; x < kWidth; x += random.range(45.0f, 95.0f)) {
        const float top = ridgeHeightAt(x, midBase, midAmp, midScale, 23u);
        const float r = random.range(16.0f, 28.0f);
        trees = trees | shapes::rect({x - 3.0f, top - r, x + 3.0f, top + 6.0f}) |
                shapes::circle({x, top - r * 1.3f}, r) | shapes::circle({x - r * 0.55f, top - r * 0.9f}, r * 0.7f) |
                shapes::circle({x + r * 0.55f, top - r * 0.95f}, r * 0.65f);
    }
    const Shape middle = ridge(midBase, midAmp, midScale, 23u, kStrip) | trees;
    c.fill(middle.grown(2.0f), hex(0x4c8f63, 0.9f));
    c.fill(middle, vertical(60.0f, 300.0f, Gradient{{0.0f, hex(0x7cc783)}, {1.0f, hex(0x5faa6a)}}));
    // Near meadow with bushes.
    Shape bushes;
    for (float x = 0.0f; x < kWidth; x += random.range(70.0f, 140.0f)) {
        const float top = ridgeHeightAt(x, 270.0f, 50.0f, 200.0f, 41u);
        const float r = random.range(14.0f, 22.0f);
        bushes =
            bushes | shapes::circle({x, top - r * 0.3f}, r) | shapes::circle({x + r * 0.9f, top - r * 0.1f}, r * 0.75f);
    }
    const Shape near = ridge(270.0f, 50.0f, 200.0f, 41u, kStrip) | bushes;
    c.fill(near.grown(2.5f), hex(0x2f6e3e));
    c.fill(near, vertical(180.0f, 300.0f, Gradient{{0.0f, hex(0x68c05a)}, {1.0f, hex(0x4ea347)}}));
    return c;
}

}  // namespace

ArtList paintSky() {
    ArtList out;
    out.push_back({"art/sky.png", sky()});
    out.push_back({"art/scenery.png", scenery()});
    return out;
}

}  // namespace artgen
