// Blast frames, debris chunk, spark particle, the blurred star that pops
// up on the ground, the ball that runs along a mini bombs' link, and the
// extra bomb's glow.
#include <cmath>
#include <string>

#include "Cartoon.h"
#include "Noise.h"
#include "Random.h"
#include "look/Look.h"

namespace artgen {
namespace {

constexpr Vec2 kCentre{64.0f, 64.0f};

// A round shape whose edge wobbles with angle: flames and smoke puffs.
Shape wobbly(Vec2 c, float radius, float wobble, std::uint32_t seed) {
    return Shape(
        [c, radius, wobble, seed](Vec2 p) {
            const Vec2 d = p - c;
            const float ang = std::atan2(d.y, d.x);
            // Sample the noise on a circle so the edge closes without a seam.
            const float n = fractalNoise(std::cos(ang) * 2.2f + 7.0f, std::sin(ang) * 2.2f + 7.0f, 2, seed);
            return length(d) - radius * (1.0f + wobble * (n - 0.5f) * 2.0f);
        },
        Box::around(c, radius * (1.0f + wobble), radius * (1.0f + wobble)));
}

Canvas explosion(int frame) {
    Canvas c(128, 128);
    const float t = static_cast<float>(frame) / 7.0f;
    const float grow = 1.0f - (1.0f - t) * (1.0f - t);
    const std::uint32_t seed = 300u + static_cast<std::uint32_t>(frame) * 17u;
    // Smoke puffs billow up and out in a dome over the blast and fade in the
    // second half. A blast stands on the ground: no puff reaches more than
    // a hair below the centre line, and every puff, its wobble and its dark
    // rim stay inside the frame (a puff cut by the frame shows a straight edge).
    if (t > 0.25f) {
        Random random(91);
        const float smokeAlpha = (t < 0.6f ? (t - 0.25f) / 0.35f : 1.0f - (t - 0.6f) / 0.5f) * 0.85f;
        constexpr float kWobble = 0.12f, kRim = 2.0f, kBelowCentre = 2.0f;
        for (int i = 0; i < 7; ++i) {
            // From the right (0) over the top to the left (pi); y points down.
            const float ang = (static_cast<float>(i) + 0.5f) * kPi / 7.0f + random.range(-0.15f, 0.15f);
            // The puffs over the top are the biggest, those at the sides the least.
            const float r = (6.0f + 8.0f * grow * random.range(0.7f, 1.2f)) * (0.8f + 0.4f * std::sin(ang));
            const float reach = r * (1.0f + kWobble) + kRim;
            const Vec2 at{kCentre.x + std::cos(ang) * (14.0f + 26.0f * grow),
                          kCentre.y + kBelowCentre - reach - std::sin(ang) * (6.0f + 10.0f * grow)};
            const Shape puff = wobbly(at, r, kWobble, seed + static_cast<std::uint32_t>(i));
            c.fill(puff.grown(kRim), hex(0x4a4458, smokeAlpha * 0.8f));
            c.fill(puff, radial(at, r, Gradient{{0.0f, hex(0xb0aab8, smokeAlpha)}, {1.0f, hex(0x7a7486, smokeAlpha)}}));
        }
    }
    // The fireball: big and white-hot early, shrinking and reddening later;
    // at its largest its wobble and glow end just inside the frame.
    constexpr float kLargestFire = 46.0f;
    constexpr int kGlow = 8;
    const float fire = t < 0.45f ? 14.0f + (kLargestFire - 14.0f) * (t / 0.45f)
                                 : kLargestFire * (1.0f - (t - 0.45f) / 0.55f) * 0.9f;
    if (fire > 2.0f) {
        const float heat = 1.0f - t;
        const Shape ball = wobbly(kCentre, fire, 0.18f, seed);
        drawGlow(c, ball, kGlow, hex(0xffa020, 0.5f * heat));
        c.fill(ball.grown(2.5f), hex(0x8a2010, 0.85f));
        c.fill(ball, radial(kCentre, fire * 1.1f,
                            Gradient{{0.0f, mix(hex(0xffb02a), hex(0xffffff), heat)},
                                     {0.45f, mix(hex(0xff7a1a), hex(0xffe060), heat)},
                                     {1.0f, mix(hex(0xc82a10), hex(0xff8a1a), heat * 0.6f)}}));
        const Shape core = wobbly(kCentre + Vec2{-fire * 0.12f, -fire * 0.12f}, fire * 0.45f * heat, 0.2f, seed + 5u);
        c.fill(core, hex(0xfff8d0, heat));
    }
    // The shock ring of the first frames.
    if (frame >= 1 && frame <= 3) {
        const float r = 30.0f + static_cast<float>(frame) * 9.0f;
        c.fill(shapes::arc(kCentre, r, 3.0f, 0.0f, 2.0f * kPi), hex(0xffffff, 0.7f - 0.2f * static_cast<float>(frame)));
    }
    return c;
}

Canvas debris() {
    Canvas c(8, 8);
    const Shape chunk =
        shapes::polygon({{1.2f, 2.5f}, {4.0f, 0.8f}, {7.0f, 2.2f}, {6.6f, 6.2f}, {3.2f, 7.2f}, {0.9f, 5.4f}});
    c.fill(chunk, linear({1.0f, 1.0f}, {7.0f, 7.0f}, Gradient{{0.0f, hex(0xffffff)}, {1.0f, hex(0xbdbdbd)}}));
    return c;
}

Canvas spark() {
    Canvas c(32, 32);
    c.fillAll(radial({16.0f, 16.0f}, 16.0f,
                     Gradient{{0.0f, hex(0xffffff, 1.0f)},
                              {0.25f, hex(0xffffff, 0.8f)},
                              {0.6f, hex(0xffffff, 0.25f)},
                              {1.0f, hex(0xffffff, 0.0f)}}));
    return c;
}

Canvas blurredStar() {
    Canvas c(48, 48);
    const Vec2 at{24.0f, 25.0f};
    drawGlow(c, shapes::circle(at, 12.0f), 10, hex(0xfff1a0, 0.7f));
    const Shape star = shapes::roundStar(at, 17.0f, 7.0f, 5, 1.6f);
    drawGlow(c, star, 3, hex(0xffe27a, 0.9f));
    c.fill(star, radial(at, 17.0f, Gradient{{0.0f, hex(0xffffff)}, {0.5f, hex(0xfff5c0)}, {1.0f, hex(0xffd54a)}}));
    c.fill(shapes::circle(at, 4.0f), hex(0xffffff));
    return c;
}

// The halo around a floating extra bomb and around the roulette: a soft
// golden light with a bright ring and four sparkles, transparent in the
// middle where the bomb shows.
Canvas extraBombGlow() {
    Canvas c(128, 128);
    c.fillAll(radial(kCentre, 64.0f,
                     Gradient{{0.0f, hex(0xfff4b0, 0.0f)},
                              {0.45f, hex(0xfff0a0, 0.35f)},
                              {0.72f, hex(0xffd24a, 0.55f)},
                              {1.0f, hex(0xffb020, 0.0f)}}));
    c.fill(shapes::arc(kCentre, 47.0f, 3.5f, 0.0f, 2.0f * kPi), hex(0xfffbe0, 0.9f));
    for (int i = 0; i < 4; ++i) {
        const float ang = kPi / 4.0f + static_cast<float>(i) * kPi / 2.0f;
        const Vec2 at = kCentre + Vec2{std::cos(ang), std::sin(ang)} * 50.0f;
        const Shape sparkle = shapes::roundStar(at, 9.0f, 2.5f, 4, 0.8f);
        drawGlow(c, sparkle, 3, hex(0xffffff, 0.8f));
        c.fill(sparkle, hex(0xffffff));
    }
    return c;
}

// The ball that runs along a mini bombs' link: a hot spark in a glow.
Canvas linkBall() {
    Canvas c(24, 24);
    const Vec2 at{12.0f, 12.0f};
    drawGlow(c, shapes::circle(at, 5.0f), 6, hex(0xfff3b0, 0.75f));
    c.fill(shapes::circle(at, 5.0f),
           radial(at, 5.0f, Gradient{{0.0f, hex(0xffffff)}, {0.6f, hex(0xfff1a0)}, {1.0f, hex(0xffb43a)}}));
    return c;
}

}  // namespace

ArtList paintEffects() {
    ArtList out;
    for (int i = 0; i < 8; ++i) out.push_back({"art/explosion" + std::to_string(i) + ".png", explosion(i)});
    out.push_back({"art/debris.png", debris()});
    out.push_back({"art/spark.png", spark()});
    out.push_back({"art/blurred_star.png", blurredStar()});
    out.push_back({"art/link_ball.png", linkBall()});
    out.push_back({"art/extra_bomb_glow.png", extraBombGlow()});
    return out;
}

}  // namespace artgen
