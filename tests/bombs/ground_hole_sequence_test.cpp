// A long, seeded sequence of holes carved into grounds with earlier holes,
// islands, faint pixels and borders, checked after every hole against a
// straightforward reference: carve the disc pixel by pixel, recount every
// pixel, rebuild the outline from scratch and scan it. The ground keeps its
// count by subtracting what each disc clears and rescans its star points
// only when they are read; whatever the game reads must not differ.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bombs/BlurredPointScan.h"
#include "bombs/GroundScript.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "level/GameController.h"

namespace zb {
namespace {

using engine::Color32;
using engine::Image;
using engine::Vec2;

// The reference: every value recomputed from the pixels alone.
struct ReferenceGround {
    Image pixels;

    void Carve(int cx, int cy, int r) {
        for (int i = 0; i <= r; ++i) {
            const int h = static_cast<int>(std::nearbyint(std::sqrt(static_cast<float>(r * r - i * i))));
            for (int j = 0; j <= h; ++j) {
                for (const int x : {cx + i, cx - i}) {
                    for (const int y : {cy + j, cy - j}) pixels.SetPixel(x, y, Color32{0, 0, 0, 0});
                }
            }
        }
    }
    int Opaque() const {
        int count = 0;
        for (const Color32 p : pixels.GetPixels()) count += p.a >= 50 ? 1 : 0;
        return count;
    }
    std::vector<Vec2> Points(GroundScript& ground) const {
        const engine::OutlineMesh mesh = engine::BuildOutlineMesh(pixels, {0.5f, 0.5f}, GroundScript::kPixelsPerUnit);
        const engine::Transform& t = ground.transform();
        return ScanBlurredPoints(pixels, mesh.vertices,
                                 [&](Vec2 local) { return ground.World2Pixel(t.TransformPoint(local)); });
    }
};

// Destroyed percentage as the level controller defines it.
int Destroyed(int remaining, int original) {
    return 100 - static_cast<int>(std::ceil(static_cast<float>(remaining) * 100.0f / static_cast<float>(original)));
}

struct GroundCase {
    const char* name;
    int width;
    int height;
    std::function<Color32(int, int)> paint;
};

constexpr Color32 kSoil{150, 100, 50, 255};
constexpr Color32 kFaint{150, 100, 50, 49};  // just below the ground threshold
constexpr Color32 kEdge{150, 100, 50, 50};   // just on it

const GroundCase kGrounds[] = {
    {"Solid", 240, 160, [](int, int) { return kSoil; }},
    // Two islands with earlier holes in them, faint pixels around, and a
    // band of threshold alphas crossing the middle.
    {"IslandsAndHoles", 300, 180,
     [](int x, int y) {
         const auto inside = [&](int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
         if (inside(80, 90, 25) || inside(220, 60, 12) || inside(200, 130, 8)) return Color32{};
         if (y > 85 && y < 95) return (x % 3 == 0) ? kFaint : kEdge;
         if (inside(80, 90, 70) || (x > 170 && x < 290 && y > 20 && y < 170)) return kSoil;
         if ((x + y) % 7 == 0) return kFaint;
         if (x > 10 && x < 14 && y > 5 && y < 170) return kSoil;  // a thin sliver
         return Color32{};
     }},
};

void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

class HoleSequence : public ::testing::TestWithParam<GroundCase> {};

TEST_P(HoleSequence, CountsPercentagesAndStarPointsEqualAFullRebuild) {
    const GroundCase& c = GetParam();
    engine::testing::Harness h;
    auto& controller = h.Create("GameController").AddComponent<GameController>();
    controller.SetEnabled(false);  // reports arrive; no level is started

    Image picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) picture.SetPixel(x, y, c.paint(x, y));

    engine::GameObject& object = h.Create("Ground");
    object.transform().SetPosition({1.5f, -0.75f});
    object.AddComponent<engine::SpriteRenderer>();
    auto& ground = object.AddComponent<GroundScript>();
    ground.baseTexture = std::make_shared<const Image>(picture.Copy());
    h.Frames(1);

    ReferenceGround reference{picture.Copy()};
    const int original = reference.Opaque();
    ASSERT_EQ(controller.score().numOriginalPixels(), original);
    ASSERT_EQ(ground.BlurredPoints(), reference.Points(ground));

    std::mt19937 random(20261224u);
    const auto draw = [&random](int lo, int hi) {
        return lo + static_cast<int>(random() % static_cast<std::uint32_t>(hi - lo + 1));
    };
    for (int hole = 0; hole < 160; ++hole) {
        // Centres reach 30 pixels beyond every border; radii from a single
        // pixel to wider than the ground is tall in places.
        const int x = draw(-30, c.width + 30);
        const int y = draw(-30, c.height + 30);
        const int r = hole % 17 == 0 ? 0 : draw(1, 45);
        SCOPED_TRACE("hole " + std::to_string(hole) + " at " + std::to_string(x) + "," + std::to_string(y) +
                     " radius " + std::to_string(r));
        if (hole == 90) {
            // Something other than a hole changes the picture: the count and
            // the points must follow it too.
            for (int py = 0; py < 40; ++py)
                for (int px = 0; px < 60; ++px) {
                    ground.cloneTexture->SetPixel(px, py, kSoil);
                    reference.pixels.SetPixel(px, py, kSoil);
                }
        }
        ground.CarveHole({x, y}, r, nullptr);
        reference.Carve(x, y, r);

        const int remaining = reference.Opaque();
        ASSERT_EQ(ground.RemainingOpaquePixels(), remaining);
        ASSERT_EQ(controller.GetTargetSliderValue(), Destroyed(remaining, original));
        // The points are read now and then, as the star sequence does, and
        // after several holes at once.
        if (draw(0, 3) == 0) {
            ASSERT_EQ(ground.BlurredPoints(), reference.Points(ground));
        }
    }
    EXPECT_EQ(ground.BlurredPoints(), reference.Points(ground));
    EXPECT_EQ(ground.cloneTexture->GetPixels().size(), reference.pixels.GetPixels().size());
    for (size_t i = 0; i < reference.pixels.GetPixels().size(); ++i) {
        ASSERT_EQ(ground.cloneTexture->GetPixels()[i], reference.pixels.GetPixels()[i]) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, HoleSequence, ::testing::ValuesIn(kGrounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zb
