#include "level/daily/DailyLevelGenerator.h"

#include <algorithm>
#include <array>

#include "engine/graphics/StoredPng.h"
#include "level/daily/DailyGround.h"
#include "level/daily/DailyRandom.h"
#include "support/WorldTable.h"

namespace zb {

namespace {

// The level scene: 50 pixels per world unit, the floor at y = -2.8.
constexpr int kPixelsPerUnit = 50;
constexpr int kFloorPixels = -140;  // the floor's height in pixels
// Where a ground's picture may stand, in world pixels: its left edge right
// of the launcher's reach of a short pull, its right edge inside the view.
constexpr int kLeftmostEdge = -60;
constexpr int kRightmostEdge = 410;
// How high a floating ground's lowest pixel hangs over the floor.
constexpr int kLowestHover = 40;
constexpr int kHighestHover = 110;
constexpr int kMostBombs = 12;

constexpr std::array<const char*, 4> kBombNames{"Bomb", "GhostBomb", "GreenBomb", "PurpleBomb"};

double Units(int pixels) { return static_cast<double>(pixels) / kPixelsPerUnit; }

// Adds one feature on the ground whose top surface is about `top` at
// column `x`; returns its name.
std::string AddFeature(DailyGround& g, DailyRandom& rng, const WorldGround& world, int x, int top) {
    const GroundMaterial material =
        world.features[static_cast<size_t>(rng.Below(static_cast<int>(world.features.size())))];
    g.SetMaterial(material);
    switch (rng.Below(5)) {
        case 0: {
            const int w = rng.Between(40, 70), h = rng.Between(40, 70);
            g.Rect(x - w / 2, top - h + 12, w, h, rng.Between(0, 8));
            return "a block";
        }
        case 1: {
            const int w = rng.Between(40, 54), h = rng.Between(60, std::max(61, top + 4));
            g.Rect(x - w / 2, top - h + 12, w, h, 4);
            g.CutHoles();
            g.Circle(x, top - h / 2, rng.Between(6, 10));
            return "a tower with a window";
        }
        case 2: {
            const int r = rng.Between(24, 38);
            g.Circle(x, top - r + 10, r);
            return "a boulder";
        }
        case 3: {
            const int w = rng.Between(80, 110), h = rng.Between(56, 80);
            g.Arch(x - w / 2, top - h + 10, w, h, rng.Between(26, 32));
            return "an arch";
        }
        default: {
            const int w = rng.Between(70, 110), h = rng.Between(40, 70);
            // Its top is cut flat, as wide as a bomb's blast reaches into.
            const int apex = x + rng.Between(-10, 10);
            g.Polygon({{x - w / 2, top + 10}, {x + w / 2, top + 10}, {apex + 18, top - h}, {apex - 18, top - h}});
            return "a peak";
        }
    }
}

}  // namespace

DailyCandidate MakeDailyCandidate(uint64_t seed, const std::string& groundAsset) {
    DailyRandom rng(seed);
    DailyCandidate out;
    out.world = 1 + rng.Below(kWorldCount);
    const WorldGround& world = kWorlds[static_cast<size_t>(out.world - 1)].dailyGround;
    const int width = rng.Between(180, 300);
    const int height = rng.Between(110, 180);
    DailyGround g(width, height, static_cast<uint32_t>(rng.Next()));

    const bool floating = rng.Chance(30);
    std::vector<int> tops;     // a surface row per feature spot
    std::vector<int> columns;  // and its column
    if (floating) {
        const int islands = rng.Between(1, 2);
        const int slot = (width - 8) / islands;
        for (int i = 0; i < islands; ++i) {
            const int w = std::min(slot - 6, rng.Between(90, 150));
            const int cx = 4 + slot * i + slot / 2;
            const int top = rng.Between(height / 2, height - 50);
            g.SetMaterial(world.base);
            g.Island(cx, top, w, std::min(height - 4 - top, rng.Between(40, 70)));
            tops.push_back(top);
            columns.push_back(cx + rng.Between(-w / 5, w / 5));
        }
        out.idea = islands == 1 ? "a floating island" : "two floating islands";
    } else {
        // The hill's ellipse reaches below the picture's last row, so its
        // far foot ends in a steep side, not in a thin wedge on the floor.
        const int hillTop = rng.Between(height / 3, height * 2 / 3);
        const int rise = height - hillTop;
        const int centre = height - 3 + rise / 3;
        // The world's top layer over what lies below it, then sometimes a
        // core of a harder material, or a cave at its foot.
        const int rx = width / 2 - 4, ry = centre - hillTop;
        constexpr int kTopLayer = 22;
        g.SetMaterial(world.base);
        g.Ellipse(width / 2, centre, rx, ry);
        g.SetMaterial(world.under);
        g.Ellipse(width / 2, centre, rx - kTopLayer, ry - kTopLayer);
        if (rng.Chance(40)) {
            g.SetMaterial(world.features[static_cast<size_t>(rng.Below(static_cast<int>(world.features.size())))]);
            g.Ellipse(width / 2, centre, width / 4, ry / 2);
        }
        if (rng.Chance(35)) {
            g.CutHoles();
            g.Ellipse(width / 2 + rng.Between(-20, 20), height - 3, rng.Between(22, 34), rng.Between(18, 28));
        }
        const int spots = rng.Between(0, 2);
        for (int i = 0; i < spots; ++i) {
            const int cx = width / 2 + (spots == 1 ? rng.Between(-30, 30) : (i == 0 ? -1 : 1) * rng.Between(35, 60));
            tops.push_back(hillTop + 6);
            columns.push_back(cx);
        }
        out.idea = "a hill";
    }
    for (size_t i = 0; i < tops.size(); ++i) {
        if (rng.Chance(75)) out.idea += ", " + AddFeature(g, rng, world, columns[i], tops[i]);
    }

    out.opaquePixels = g.FilledPixels();
    out.picture = engine::EncodeStoredPng(g.width(), g.height(), g.Paint());

    // Where it stands: its lowest row on the floor or hovering above it.
    const int lowest = std::max(0, g.LowestRow());
    const int bottom = kFloorPixels + (floating ? rng.Between(kLowestHover, kHighestHover) : 0);
    const int centreY = bottom + (lowest + 1) - height / 2;
    const int left = rng.Between(kLeftmostEdge, std::max(kLeftmostEdge, kRightmostEdge - width));
    const int centreX = left + width / 2;

    // The bombs on offer, in launch order; the proof gives the level as
    // many of the first of them as clearing it takes.
    std::vector<std::string> bombs(static_cast<size_t>(kMostBombs), kBombNames[0]);
    const int specials = rng.Between(0, 3);
    for (int i = 0; i < specials; ++i) {
        bombs[static_cast<size_t>(rng.Below(6))] = kBombNames[static_cast<size_t>(rng.Between(1, 3))];
    }
    out.record["ground"] = groundAsset;
    out.record["position"] = {Units(centreX), Units(centreY)};
    out.record["levelBombs"] = bombs;
    out.record["decorations"] = nlohmann::ordered_json::array();
    if (!floating && rng.Chance(30)) {
        // A level-image object on the floor at the ground's near foot: a
        // bumper that turns low throws onto the ground.
        const bool crate = rng.Chance(50);
        const int size = crate ? 48 : 26;
        nlohmann::ordered_json object;
        object["image"] = crate ? "art/deco_crate.png" : "art/deco_rock.png";
        object["position"] = {Units(left - rng.Between(10, 30)), Units(kFloorPixels + size / 2)};
        object["scale"] = 1.0;
        object["solid"] = true;
        out.record["decorations"].push_back(object);
        out.idea += ", a " + std::string(crate ? "crate" : "rock") + " in front";
    }
    if (rng.Chance(30)) {
        nlohmann::ordered_json extra;
        extra["position"] = {Units(left + rng.Between(0, width / 2)),
                             Units(centreY + height / 2 + rng.Between(20, 60))};
        extra["prefabBomb"] = bombs[static_cast<size_t>(rng.Below(4))];
        extra["activationMoment"] = 0;
        extra["numGiftBombs"] = rng.Between(1, 2);
        out.record["extraBomb"] = extra;
        out.idea += ", an extra bomb above";
    }
    return out;
}

}  // namespace zb
