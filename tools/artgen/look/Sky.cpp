// The backdrops of the three worlds, each a view-sized picture that never
// changes (sky and the strip of distant scenery in one opaque picture) plus
// the few small pictures that move over it (drifting clouds, twinkling
// stars), and a record of where those start and how they move:
//   world 1: a blue sky with a sun, green hills with round trees;
//   world 2: a warm desert sky, sand dunes and broken columns and arches;
//   world 3: a night sky with stars and a moon over snowy hills and ice caves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Cartoon.h"
#include "Noise.h"
#include "Random.h"
#include "look/Look.h"

namespace artgen {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kStrip = 300;  // the scenery strip stands on the bottom of the view
constexpr float kStripTop = static_cast<float>(kHeight - kStrip);
// How far the nearest band of scenery is hazed toward the distance (0 none,
// 1 as pale as the farthest hills): enough that it reads as lying behind the
// level's ground, which keeps its full colours and dark edges.
constexpr float kSceneryHaze = 0.35f;

// A picture that moves over the backdrop: where its centre starts (view
// pixels, y down), how fast it drifts sideways (pixels per second) and how
// long one twinkle takes (seconds; 0 for none).
struct Mover {
    Canvas picture;
    Vec2 centre;
    float drift = 0.0f;
    float twinkle = 0.0f;
    float phase = 0.0f;  // 0..1 of the twinkle
};

struct Backdrop {
    Canvas sky;      // the whole view
    Canvas scenery;  // kStrip rows, drawn over the bottom of the sky
    std::vector<Mover> movers;
};

// ---------------------------------------------------------------- shapes

Shape cloudShape(Vec2 at, float size, Random& random, float flatness = 1.0f) {
    // A row of puffs, biggest in the middle, cut flat at the bottom.
    Shape puffs;
    const int count = 4 + random.between(0, 2);
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f;
        const float r = size * (0.55f - std::fabs(t) * 0.5f) * random.range(0.85f, 1.15f) * flatness;
        puffs = smoothUnion(puffs, shapes::circle(at + Vec2{t * size * 2.2f, -r * 0.55f}, r), size * 0.12f);
    }
    const Shape base = shapes::rect(
        {at.x - size * 1.25f, at.y - size * 0.45f * flatness, at.x + size * 1.25f, at.y + size * 0.12f}, size * 0.28f);
    return smoothUnion(puffs, base, size * 0.15f) &
           shapes::rect({at.x - size * 2.0f, at.y - size * 2.0f, at.x + size * 2.0f, at.y + size * 0.12f});
}

// Everything below a crest line, down to the bottom of the strip. The
// distance is the vertical distance to the crest corrected by its slope,
// which is exact enough near the crest for clean anti-aliasing.
using Crest = std::function<float(float x)>;
Shape below(const Crest& crest, float highest) {
    return Shape(
        [crest](Vec2 p) {
            const float y = crest(p.x);
            const float slope = crest(p.x + 0.5f) - crest(p.x - 0.5f);
            return (y - p.y) / std::sqrt(1.0f + slope * slope);
        },
        Box{0.0f, highest, static_cast<float>(kWidth), static_cast<float>(kStrip)});
}

Crest noisyCrest(float baseline, float amplitude, float scale, std::uint32_t seed) {
    return [=](float x) { return baseline - amplitude * fractalNoise(x / scale, 0.5f, 3, seed); };
}

Shape ridge(float baseline, float amplitude, float scale, std::uint32_t seed) {
    return below(noisyCrest(baseline, amplitude, scale, seed), baseline - amplitude);
}

// Dunes: long gentle slopes meeting in soft crests.
Crest duneCrest(float baseline, float amplitude, float wavelength, float phase, std::uint32_t seed) {
    return [=](float x) {
        const float t = x / wavelength + phase + 0.35f * fractalNoise(x / (wavelength * 1.7f), 0.3f, 2, seed);
        const float s = 0.5f + 0.5f * std::sin(t * 6.2831853f);
        return baseline - amplitude * (0.35f + 0.65f * std::pow(s, 1.6f));
    };
}

// A fluted column standing on `foot`, broken off at a slant at `height`.
Shape brokenColumn(Vec2 foot, float width, float height, float slant) {
    const float h = width * 0.18f;
    const float half = width * 0.5f;
    const Shape shaft = shapes::polygon({{foot.x - half, foot.y - h},
                                         {foot.x - half, foot.y - height + slant},
                                         {foot.x - half * 0.2f, foot.y - height - slant * 0.3f},
                                         {foot.x + half * 0.3f, foot.y - height + slant * 0.6f},
                                         {foot.x + half, foot.y - height - slant},
                                         {foot.x + half, foot.y - h}});
    const Shape base =
        shapes::rect({foot.x - half * 1.3f, foot.y - h * 1.6f, foot.x + half * 1.3f, foot.y + 2.0f}, 2.0f);
    return shaft | base;
}

// An arch on two pillars whose vault has a piece broken out of it near the
// top and whose right pillar has lost its top.
Shape ruinedArch(Vec2 foot, float width, float height, float thickness) {
    const float r = width * 0.5f;
    const Vec2 centre{foot.x + r, foot.y - height + r};
    const Shape legs = shapes::rect({foot.x, centre.y, foot.x + thickness, foot.y}) |
                       shapes::rect({foot.x + width - thickness, centre.y + r * 0.25f, foot.x + width, foot.y});
    const Shape ring = shapes::circle(centre, r) - shapes::circle(centre, r - thickness);
    const Shape vault = ring & shapes::rect({foot.x - 1.0f, centre.y - r - 1.0f, foot.x + width + 1.0f, centre.y});
    // The broken-out piece: a jagged wedge through the vault right of its top.
    const Shape gap = shapes::polygon({{centre.x + r * 0.12f, centre.y - r - 4.0f},
                                       {centre.x + r * 0.3f, centre.y - r + thickness * 0.6f},
                                       {centre.x + r * 0.2f, centre.y - r * 0.5f},
                                       {centre.x + r * 0.62f, centre.y - r * 0.45f},
                                       {centre.x + r * 0.7f, centre.y - r - 4.0f}});
    return (vault - gap) | legs;
}

// A snowy pine: three stacked triangles on a short trunk.
Shape pine(Vec2 foot, float height) {
    const float w = height * 0.42f;
    Shape tree = shapes::rect({foot.x - height * 0.04f, foot.y - height * 0.2f, foot.x + height * 0.04f, foot.y});
    for (int i = 0; i < 3; ++i) {
        const float top = foot.y - height + static_cast<float>(i) * height * 0.24f;
        const float spread = w * (0.55f + 0.25f * static_cast<float>(i));
        tree = tree |
               shapes::polygon(
                   {{foot.x, top}, {foot.x + spread, top + height * 0.42f}, {foot.x - spread, top + height * 0.42f}});
    }
    return tree;
}

// A four-pointed sparkle.
Shape sparkle(Vec2 centre, float radius) { return shapes::star(centre, radius, radius * 0.28f, 4); }

// ---------------------------------------------------------------- pieces

// A cloud in a picture of its own, with its soft shadow and glow; returns
// the picture and the point of the view its picture's centre stands on.
Mover cloudMover(Vec2 at, float size, Random& random, float flatness, const Gradient& body, Color shadow, float drift) {
    const Shape shape = cloudShape(at, size, random, flatness);
    const Box bounds = shape.bounds();
    const float margin = 26.0f;
    const int x0 = static_cast<int>(std::floor(bounds.x0 - margin));
    const int y0 = static_cast<int>(std::floor(bounds.y0 - margin));
    const int w = static_cast<int>(std::ceil(bounds.x1 + margin)) - x0;
    const int h = static_cast<int>(std::ceil(bounds.y1 + margin + 8.0f)) - y0;
    const Vec2 origin{static_cast<float>(x0), static_cast<float>(y0)};
    const Shape local = shape.translated(Vec2{} - origin);
    Canvas c(w, h);
    drawSoftShadow(c, local, {0.0f, 8.0f}, 14, shadow);
    drawGlow(c, local, 6, hex(0xffffff, 0.5f));
    const Box b = local.bounds();
    c.fill(local, vertical(b.y0, b.y1, body));
    Mover m;
    m.picture = std::move(c);
    m.centre = origin + Vec2{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
    m.drift = drift;
    return m;
}

// A thin, see-through streak of cloud for the night sky.
Mover wispMover(Vec2 at, float length, Random& random, float drift) {
    const int w = static_cast<int>(length * 3.4f), h = static_cast<int>(length * 0.8f);
    Canvas c(w, h);
    const Vec2 mid{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.55f};
    Shape streak;
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 4.0f - 0.5f;
        streak = smoothUnion(streak,
                             shapes::ellipse(mid + Vec2{t * length * 1.8f, random.range(-4.0f, 4.0f)},
                                             length * random.range(0.35f, 0.5f), length * random.range(0.07f, 0.12f)),
                             length * 0.1f);
    }
    drawGlow(c, streak, 12, hex(0xa9bde4, 0.2f));
    c.fill(streak, hex(0xc3d1ee, 0.22f));
    c.fill(streak.grown(-length * 0.05f).translated({0.0f, -3.0f}), hex(0xe8eefb, 0.16f));
    Mover m;
    m.picture = std::move(c);
    m.centre = at;
    m.drift = drift;
    return m;
}

Mover starMover(Vec2 at, float radius, float period, float phase) {
    const int side = static_cast<int>(std::ceil(radius * 2.0f + 10.0f));
    Canvas c(side, side);
    const Vec2 mid{static_cast<float>(side) * 0.5f, static_cast<float>(side) * 0.5f};
    drawGlow(c, shapes::circle(mid, radius * 0.35f), 4, hex(0xcfe0ff, 0.7f));
    c.fill(sparkle(mid, radius), hex(0xf4f8ff));
    c.fill(shapes::circle(mid, radius * 0.2f), hex(0xffffff));
    Mover m;
    m.picture = std::move(c);
    m.centre = at;
    m.twinkle = period;
    m.phase = phase;
    return m;
}

// ---------------------------------------------------------------- world 1

Backdrop meadow() {
    Backdrop out;
    Canvas& c = out.sky = Canvas(kWidth, kHeight);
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
    const Gradient body{{0.0f, hex(0xffffff)}, {0.6f, hex(0xf7fbff)}, {1.0f, hex(0xd5e6f5)}};
    for (const auto& [at, size] : clouds) {
        // Bigger clouds are nearer and drift a little faster.
        out.movers.push_back(cloudMover(at, size, random, 1.0f, body, hex(0x3a78b8, 0.18f), size * 0.12f));
    }

    Canvas& s = out.scenery = Canvas(kWidth, kStrip);
    // Far hills, pale with distance.
    s.fill(ridge(150.0f, 120.0f, 260.0f, 11u),
           vertical(40.0f, 300.0f, Gradient{{0.0f, hex(0xa8dcc8)}, {1.0f, hex(0x8ccab4)}}));
    // Middle hills with round trees along the crest.
    const float midBase = 215.0f, midAmp = 110.0f, midScale = 340.0f;
    const Crest midCrest = noisyCrest(midBase, midAmp, midScale, 23u);
    Shape trees;
    Random treeRandom(77);
    for (float x = 20.0f; x < kWidth; x += treeRandom.range(45.0f, 95.0f)) {
        const float top = midCrest(x);
        const float r = treeRandom.range(16.0f, 28.0f);
        trees = trees | shapes::rect({x - 3.0f, top - r, x + 3.0f, top + 6.0f}) |
                shapes::circle({x, top - r * 1.3f}, r) | shapes::circle({x - r * 0.55f, top - r * 0.9f}, r * 0.7f) |
                shapes::circle({x + r * 0.55f, top - r * 0.95f}, r * 0.65f);
    }
    const Shape middle = ridge(midBase, midAmp, midScale, 23u) | trees;
    s.fill(middle.grown(2.0f), hex(0x4c8f63, 0.9f));
    s.fill(middle, vertical(60.0f, 300.0f, Gradient{{0.0f, hex(0x7cc783)}, {1.0f, hex(0x5faa6a)}}));
    // Near meadow with bushes.
    const Crest nearCrest = noisyCrest(270.0f, 50.0f, 200.0f, 41u);
    Shape bushes;
    for (float x = 0.0f; x < kWidth; x += treeRandom.range(70.0f, 140.0f)) {
        const float top = nearCrest(x);
        const float r = treeRandom.range(14.0f, 22.0f);
        bushes =
            bushes | shapes::circle({x, top - r * 0.3f}, r) | shapes::circle({x + r * 0.9f, top - r * 0.1f}, r * 0.75f);
    }
    // It is scenery, not ground a bomb lands on: hazed toward the far hills
    // and softly edged, so that it reads as lying behind the level.
    const Shape near = ridge(270.0f, 50.0f, 200.0f, 41u) | bushes;
    const Color haze = hex(0xa8dcc8);
    s.fill(near.grown(2.5f), mix(hex(0x2f6e3e), haze, kSceneryHaze));
    s.fill(near, vertical(180.0f, 300.0f,
                          Gradient{{0.0f, mix(hex(0x68c05a), haze, kSceneryHaze)},
                                   {1.0f, mix(hex(0x4ea347), haze, kSceneryHaze)}}));
    return out;
}

// ---------------------------------------------------------------- world 2

Backdrop desert() {
    Backdrop out;
    Canvas& c = out.sky = Canvas(kWidth, kHeight);
    c.fillAll(vertical(0.0f, static_cast<float>(kHeight),
                       Gradient{{0.0f, hex(0x4f8fd0)},
                                {0.3f, hex(0x8fbde3)},
                                {0.45f, hex(0xd9c8da)},
                                {0.6f, hex(0xf6cfa6)},
                                {0.8f, hex(0xfbd9a4)},
                                {1.0f, hex(0xffecc8)}}));
    // A big pale sun low in the sky, in a wide haze of heat.
    const Vec2 sun{960.0f, 200.0f};
    drawGlow(c, shapes::circle(sun, 110.0f), 120, hex(0xfff0c0, 0.5f));
    drawGlow(c, shapes::circle(sun, 70.0f), 40, hex(0xfff6d6, 0.6f));
    c.fill(shapes::circle(sun, 58.0f), radial(sun, 58.0f, Gradient{{0.0f, hex(0xfffdf0)}, {1.0f, hex(0xffe8a6)}}));
    Random random(2002);
    // Thin, flat clouds warmed by the sun underneath.
    const std::vector<std::pair<Vec2, float>> clouds{
        {{200.0f, 120.0f}, 60.0f}, {{590.0f, 180.0f}, 44.0f}, {{1160.0f, 90.0f}, 48.0f}, {{410.0f, 300.0f}, 36.0f}};
    const Gradient body{{0.0f, hex(0xfffaf0)}, {0.55f, hex(0xfdeedd)}, {1.0f, hex(0xf2c9a6)}};
    for (const auto& [at, size] : clouds)
        out.movers.push_back(cloudMover(at, size, random, 0.62f, body, hex(0xb0704a, 0.16f), size * 0.1f));

    Canvas& s = out.scenery = Canvas(kWidth, kStrip);
    // Far dunes, hazy, with the ruins of a city on them.
    const Crest far = duneCrest(150.0f, 90.0f, 520.0f, 0.1f, 5u);
    Shape ruins;
    for (const float x : {140.0f, 176.0f, 212.0f, 690.0f, 726.0f, 1010.0f}) {
        const float h = 44.0f + 26.0f * hashUnit(static_cast<int>(x), 1, 9u);
        ruins = ruins | brokenColumn({x, far(x) + 10.0f}, 14.0f, h, 4.0f + 6.0f * hashUnit(static_cast<int>(x), 2, 9u));
    }
    ruins = ruins | ruinedArch({860.0f, far(900.0f) + 12.0f}, 90.0f, 92.0f, 15.0f);
    ruins = ruins | shapes::rect({120.0f, far(160.0f) - 68.0f, 200.0f, far(160.0f) - 56.0f}, 2.0f);  // a fallen lintel
    const Shape farLayer = below(far, 60.0f);
    s.fill(ruins, hex(0xe0ae86));
    s.fill(farLayer, vertical(60.0f, 300.0f, Gradient{{0.0f, hex(0xf4cf9c)}, {1.0f, hex(0xe9b985)}}));
    // Middle dunes with broken columns and an arch, drawn in the house style.
    const Crest mid = duneCrest(210.0f, 100.0f, 430.0f, 0.55f, 17u);
    Shape standing;
    for (const float x : {330.0f, 372.0f, 1150.0f}) {
        const float h = 70.0f + 36.0f * hashUnit(static_cast<int>(x), 3, 9u);
        standing =
            standing | brokenColumn({x, mid(x) + 14.0f}, 22.0f, h, 6.0f + 8.0f * hashUnit(static_cast<int>(x), 4, 9u));
    }
    standing = standing | ruinedArch({520.0f, mid(560.0f) + 16.0f}, 120.0f, 124.0f, 22.0f);
    CartoonStyle stone;
    stone.outlineWidth = 2.5f;
    stone.outline = hex(0x8a5a36);
    stone.highlight = 0.0f;
    stone.shading = 0.12f;
    drawCartoon(s, standing, hex(0xf2c98e), stone);
    const Shape middle = below(mid, 100.0f);
    s.fill(middle.grown(2.0f), hex(0xc98a4e, 0.9f));
    s.fill(middle, vertical(110.0f, 300.0f, Gradient{{0.0f, hex(0xf8d394)}, {1.0f, hex(0xe9b46c)}}));
    // Wind-blown ripples on the middle dunes' lit faces.
    for (int i = 0; i < 14; ++i) {
        const float x = 40.0f + 92.0f * static_cast<float>(i);
        const float y = mid(x) + 22.0f + 10.0f * static_cast<float>(i % 3);
        s.fill(shapes::arc({x, y + 40.0f}, 46.0f, 2.0f, degrees(235.0f), degrees(300.0f)) & middle,
               hex(0xd89f5c, 0.55f));
    }
    // Near dunes, the deepest gold, a few stones and a small cactus.
    const Crest nearCrest = duneCrest(272.0f, 48.0f, 360.0f, 0.2f, 29u);
    Shape rocks;
    for (const float x : {90.0f, 470.0f, 980.0f})
        rocks = rocks | shapes::ellipse({x, nearCrest(x) + 4.0f}, 16.0f, 10.0f);
    const Shape near = below(nearCrest, 220.0f);
    drawCartoon(s, rocks, hex(0xb98a62), stone);
    const float cx = 760.0f, cy = nearCrest(760.0f) + 6.0f;
    const Shape cactus = shapes::rect({cx - 7.0f, cy - 58.0f, cx + 7.0f, cy}, 7.0f) |
                         shapes::rect({cx - 24.0f, cy - 44.0f, cx - 14.0f, cy - 22.0f}, 5.0f) |
                         shapes::rect({cx - 24.0f, cy - 28.0f, cx, cy - 20.0f}, 4.0f) |
                         shapes::rect({cx + 13.0f, cy - 50.0f, cx + 23.0f, cy - 30.0f}, 5.0f) |
                         shapes::rect({cx, cy - 36.0f, cx + 23.0f, cy - 28.0f}, 4.0f);
    CartoonStyle plant;
    plant.outlineWidth = 2.5f;
    plant.outline = hex(0x2f5a22);
    plant.highlight = 0.25f;
    drawCartoon(s, cactus, hex(0x5fa044), plant);
    // Scenery behind the level, hazed toward the far dunes like world 1's meadow.
    const Color haze = hex(0xf4cf9c);
    s.fill(near.grown(2.5f), mix(hex(0xb57a3c), haze, kSceneryHaze));
    s.fill(near, vertical(220.0f, 300.0f,
                          Gradient{{0.0f, mix(hex(0xf1c074), haze, kSceneryHaze)},
                                   {1.0f, mix(hex(0xdea456), haze, kSceneryHaze)}}));
    return out;
}

// ---------------------------------------------------------------- world 3

Backdrop glacier() {
    Backdrop out;
    Canvas& c = out.sky = Canvas(kWidth, kHeight);
    c.fillAll(vertical(0.0f, static_cast<float>(kHeight),
                       Gradient{{0.0f, hex(0x0b1330)},
                                {0.35f, hex(0x1b2a58)},
                                {0.62f, hex(0x2f4c84)},
                                {0.85f, hex(0x5275aa)},
                                {1.0f, hex(0x7194c2)}}));
    // Faint far stars that stay still; the bright ones twinkle (movers).
    Random random(3003);
    for (int i = 0; i < 140; ++i) {
        const Vec2 at{random.range(4.0f, kWidth - 4.0f), random.range(4.0f, 430.0f)};
        const float r = random.range(0.7f, 1.6f);
        c.fill(shapes::circle(at, r), hex(0xe6eeff, random.range(0.35f, 0.8f) * (1.0f - at.y / 520.0f)));
    }
    // The moon, with a halo and a few soft craters.
    const Vec2 moon{1030.0f, 135.0f};
    drawGlow(c, shapes::circle(moon, 60.0f), 70, hex(0xcfe0ff, 0.35f));
    c.fill(shapes::circle(moon, 46.0f),
           radial(moon + Vec2{-12.0f, -12.0f}, 60.0f, Gradient{{0.0f, hex(0xfffef4)}, {1.0f, hex(0xe4e6d6)}}));
    for (const auto& [offset, r] : std::vector<std::pair<Vec2, float>>{
             {{-14.0f, 8.0f}, 9.0f}, {{12.0f, -14.0f}, 6.0f}, {{18.0f, 14.0f}, 7.5f}, {{-4.0f, -24.0f}, 4.0f}})
        c.fill(shapes::circle(moon + offset, r), hex(0xc9cbbc, 0.55f));
    for (int i = 0; i < 26; ++i) {
        const Vec2 at{random.range(20.0f, kWidth - 20.0f), random.range(20.0f, 390.0f)};
        if (length(at - moon) < 90.0f) continue;
        out.movers.push_back(starMover(at, random.range(4.0f, 8.0f), random.range(1.6f, 3.6f), random.unit()));
    }
    // Slow streaks of cloud passing in front of the stars and the moon.
    out.movers.push_back(wispMover({300.0f, 210.0f}, 110.0f, random, 4.0f));
    out.movers.push_back(wispMover({880.0f, 120.0f}, 90.0f, random, 2.5f));
    out.movers.push_back(wispMover({620.0f, 330.0f}, 130.0f, random, 5.5f));

    Canvas& s = out.scenery = Canvas(kWidth, kStrip);
    // Far mountains with snowy peaks.
    Shape peaks;
    Shape caps;
    for (int i = 0; i < 7; ++i) {
        const float x = -40.0f + 215.0f * static_cast<float>(i) + 40.0f * hashUnit(i, 1, 31u);
        const float top = 20.0f + 50.0f * hashUnit(i, 2, 31u);
        const float half = 150.0f + 50.0f * hashUnit(i, 3, 31u);
        peaks = peaks | shapes::polygon({{x - half, 230.0f}, {x, top}, {x + half, 230.0f}});
        const float capHeight = 40.0f;
        const float capHalf = half * capHeight / (230.0f - top);
        caps = caps | shapes::polygon({{x - capHalf, top + capHeight},
                                       {x - capHalf * 0.4f, top + capHeight - 8.0f},
                                       {x, top + capHeight + 4.0f},
                                       {x + capHalf * 0.5f, top + capHeight - 6.0f},
                                       {x + capHalf, top + capHeight},
                                       {x, top}});
    }
    s.fill(peaks, vertical(20.0f, 230.0f, Gradient{{0.0f, hex(0x6f88b8)}, {1.0f, hex(0x4f6898)}}));
    s.fill(caps & peaks, hex(0xdbe6f6));
    // Middle snowy hills with dark pines and the mouths of ice caves.
    const Crest mid = noisyCrest(215.0f, 105.0f, 330.0f, 37u);
    const Shape middle = below(mid, 110.0f);
    Shape pines;
    Random treeRandom(91);
    for (float x = 30.0f; x < kWidth; x += treeRandom.range(60.0f, 150.0f)) {
        if (std::fabs(x - 420.0f) < 70.0f || std::fabs(x - 1020.0f) < 60.0f) continue;  // the caves
        pines = pines | pine({x, mid(x) + 6.0f}, treeRandom.range(46.0f, 72.0f));
    }
    s.fill(pines.grown(2.0f), hex(0x1c3048));
    s.fill(pines, vertical(80.0f, 240.0f, Gradient{{0.0f, hex(0x3f6a7e)}, {1.0f, hex(0x2b4e62)}}));
    s.fill(pines.grown(-2.0f).translated({0.0f, -3.0f}) - pines.translated({0.0f, 4.0f}), hex(0xf2f7ff, 0.9f));
    s.fill(middle.grown(2.0f), hex(0x8aa6cc));
    s.fill(middle, vertical(110.0f, 300.0f, Gradient{{0.0f, hex(0xf2f7ff)}, {1.0f, hex(0xc2d5ec)}}));
    for (const auto& [x, r] : std::vector<std::pair<float, float>>{{420.0f, 46.0f}, {1020.0f, 34.0f}}) {
        const float y = mid(x) + r * 1.3f;
        const Shape mouth = shapes::ellipse({x, y}, r, r * 0.8f) & shapes::rect({x - r, y - r, x + r, y + r * 0.35f});
        s.fill(mouth.grown(5.0f), hex(0x9fd8f2));
        s.fill(mouth, radial({x, y + r * 0.3f}, r,
                             Gradient{{0.0f, hex(0x62b8e0)}, {0.5f, hex(0x24507e)}, {1.0f, hex(0x142c50)}}));
        // A few icicles hanging from the cave's brow.
        for (int i = -2; i <= 2; ++i) {
            const float across = static_cast<float>(i) * 0.3f;
            const float ix = x + across * r;
            const float top = y - std::sqrt(std::max(0.0f, 1.0f - across * across)) * r * 0.8f;
            const float len = 5.0f + 7.0f * hashUnit(i + 5, static_cast<int>(x), 7u);
            s.fill(shapes::polygon({{ix - 2.2f, top - 1.0f}, {ix + 2.2f, top - 1.0f}, {ix, top + len}}),
                   hex(0xd8f2ff, 0.9f));
        }
    }
    // Near snow banks with a few sparkles.
    const Shape near = ridge(272.0f, 46.0f, 210.0f, 43u);
    s.fill(near.grown(2.5f), hex(0x7f9cc6));
    s.fill(near, vertical(220.0f, 300.0f, Gradient{{0.0f, hex(0xfbfdff)}, {1.0f, hex(0xd6e4f4)}}));
    Random glint(57);
    for (int i = 0; i < 30; ++i) {
        const Vec2 at{glint.range(0.0f, kWidth), glint.range(240.0f, 296.0f)};
        s.fill(sparkle(at, glint.range(2.0f, 3.5f)) & near, hex(0xffffff, 0.9f));
    }
    return out;
}

Backdrop paintBackdrop(zb::WorldLook look) {
    switch (look) {
        case zb::WorldLook::Desert: return desert();
        case zb::WorldLook::Glacier: return glacier();
        case zb::WorldLook::Meadow: break;
    }
    return meadow();
}

}  // namespace

SkyLook paintSky() {
    SkyLook out;
    for (const zb::WorldRow& world : zb::kWorlds) {
        Backdrop backdrop = paintBackdrop(world.look);
        const std::string suffix = "_" + std::to_string(world.number);
        Canvas composed = backdrop.sky;
        composed.draw(backdrop.scenery, 0, static_cast<int>(kStripTop));
        out.art.push_back({"art/backdrop" + suffix + ".png", std::move(composed)});
        nlohmann::ordered_json movers = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < backdrop.movers.size(); ++i) {
            const Mover& m = backdrop.movers[i];
            const std::string name = "sky" + suffix + "_" + std::to_string(i);
            nlohmann::ordered_json entry;
            entry["art"] = name;
            entry["position"] = {std::round(m.centre.x * 10.0f) / 10.0f, std::round(m.centre.y * 10.0f) / 10.0f};
            entry["drift"] = std::round(m.drift * 100.0f) / 100.0f;
            entry["twinkle"] = std::round(m.twinkle * 100.0f) / 100.0f;
            entry["phase"] = std::round(m.phase * 100.0f) / 100.0f;
            movers.push_back(entry);
            out.art.push_back({"art/" + name + ".png", m.picture});
        }
        nlohmann::ordered_json record;
        record["backdrop"] = "backdrop" + suffix;
        record["view"] = {kWidth, kHeight};
        record["movers"] = movers;
        out.records.push_back({"art/" + std::string(world.sky) + ".json", record.dump(2) + "\n"});
        out.backdrops.push_back(std::move(backdrop.sky));
        out.backdrops.back().draw(backdrop.scenery, 0, static_cast<int>(kStripTop));
        for (const Mover& m : backdrop.movers)
            out.backdrops.back().draw(
                m.picture, static_cast<int>(std::lround(m.centre.x - static_cast<float>(m.picture.width()) * 0.5f)),
                static_cast<int>(std::lround(m.centre.y - static_cast<float>(m.picture.height()) * 0.5f)));
    }
    return out;
}

}  // namespace artgen
