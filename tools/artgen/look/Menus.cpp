// The front-end pieces: the soap bubble of the menu buttons and its burst,
// the world pictures of the level selection, and the playground's platform
// and floating ground.
#include <cmath>
#include <string>
#include <vector>

#include "Cartoon.h"
#include "GroundPainter.h"
#include "Random.h"
#include "look/Look.h"

namespace artgen {
namespace {

// All the bubble pictures use a 128 by 128 canvas around this centre, so they can replace one
// another without a jump; change it together with those sizes.
constexpr Vec2 kBubbleMid{64.0f, 64.0f};

// Both glints scale with `radius`. The large one's centre is written twice, as position and as
// pivot, and the two must stay equal or the turn would also shift it.
void bubbleHighlights(Canvas& c, float radius) {
    c.fill(
        shapes::ellipse({kBubbleMid.x - radius * 0.38f, kBubbleMid.y - radius * 0.42f}, radius * 0.3f, radius * 0.16f)
            .rotatedAbout({kBubbleMid.x - radius * 0.38f, kBubbleMid.y - radius * 0.42f}, degrees(-35.0f)),
        hex(0xffffff, 0.75f));
    c.fill(shapes::circle({kBubbleMid.x + radius * 0.45f, kBubbleMid.y + radius * 0.4f}, radius * 0.07f),
           hex(0xffffff, 0.6f));
}

Canvas bubble() {
    Canvas c(128, 128);
    const float r = 58.0f;
    // Opacity climbs from 0.1 in the middle to 0.55 at the rim, so what lies behind shows through
    // the middle.
    c.fill(shapes::circle(kBubbleMid, r),
           radial(kBubbleMid, r,
                  Gradient{{0.0f, hex(0xc8ecff, 0.1f)}, {0.7f, hex(0x9fdcff, 0.22f)}, {1.0f, hex(0x7fc4ff, 0.55f)}}));
    c.fill(shapes::circle(kBubbleMid, r) - shapes::circle(kBubbleMid, r - 3.5f), hex(0xffffff, 0.7f));
    c.fill(shapes::arc(kBubbleMid, r - 7.0f, 3.0f, degrees(20.0f), degrees(80.0f)), hex(0xffd7f5, 0.5f));
    bubbleHighlights(c, r);
    return c;
}

// The rim tears open (0), then flies apart in droplets (1).
Canvas bubbleBurst(int stage) {
    Canvas c(128, 128);
    Random random(4711 + stage);
    const float r = stage == 0 ? 60.0f : 62.0f;
    if (stage == 0) {
        // The arcs start every 60 degrees from 8 and run for 40 (8 to 48, 68 to 108 and so on),
        // which leaves tears of 20 degrees.
        for (int i = 0; i < 6; ++i) {
            const float from = degrees(60.0f * static_cast<float>(i) + 8.0f);
            c.fill(shapes::arc(kBubbleMid, r - 2.0f, 3.5f, from, from + degrees(40.0f)), hex(0xffffff, 0.7f));
        }
        c.fill(shapes::circle(kBubbleMid, r - 4.0f), hex(0xbfe6ff, 0.12f));
        return c;
    }
    // Any stage but 0 ends up here. The seed depends on the stage alone, and an added or reordered
    // draw changes the droplets after it.
    for (int i = 0; i < 14; ++i) {
        const float angle = degrees(random.range(0.0f, 360.0f));
        const float d = random.range(r * 0.7f, r);
        const Vec2 at = kBubbleMid + Vec2{std::cos(angle), std::sin(angle)} * d;
        c.fill(shapes::circle(at, random.range(2.0f, 4.5f)), hex(0xdff4ff, 0.75f));
    }
    return c;
}

// A few drops left where the bubble was.
Canvas bubblePopped() {
    Canvas c(128, 128);
    Random random(97);
    for (int i = 0; i < 6; ++i) {
        const float angle = degrees(random.range(0.0f, 360.0f));
        const Vec2 at = kBubbleMid + Vec2{std::cos(angle), std::sin(angle)} * random.range(50.0f, 62.0f);
        c.fill(shapes::circle(at, random.range(1.5f, 2.5f)), hex(0xdff4ff, 0.5f));
    }
    return c;
}

// Packed colours for `hex`. worldCard fills them in by position, so reordering the fields would
// swap colours without a compile error.
struct WorldColours {
    std::uint32_t skyTop, skyBottom, far, near, nearDark;
};

// Paints a card from colours alone: `kind` 0 adds trees, 1 a cactus and a sun, and any other value
// snowflakes. Only 2 also raises the far hills and adds peaks.
Canvas world(const WorldColours& colours, int kind) {
    constexpr int kW = 248, kH = 184;
    Canvas c(kW, kH);
    const Shape frame = shapes::rect({4.0f, 4.0f, kW - 4.0f, kH - 4.0f}, 22.0f);
    Canvas inside(kW, kH);
    inside.fillAll(vertical(0.0f, kH, Gradient{{0.0f, hex(colours.skyTop)}, {1.0f, hex(colours.skyBottom)}}));
    Shape far;
    Shape near;
    // Hills stand 70 apart, from -20 to 260, and overlap past both edges. The near row is shifted
    // by 35, half a step, so its tops fall between the far ones.
    for (int i = 0; i < 5; ++i) {
        const float x = -20.0f + 70.0f * static_cast<float>(i);
        far = far | shapes::ellipse({x, 128.0f}, 52.0f, kind == 2 ? 46.0f : 30.0f);
        near = near | shapes::ellipse({x + 35.0f, 168.0f}, 62.0f, 36.0f);
    }
    if (kind == 2) {
        // Ice peaks.
        for (int i = 0; i < 4; ++i) {
            const float x = 20.0f + 66.0f * static_cast<float>(i);
            // The feet at 140 lie inside the far hills, and joining both into one shape gives them
            // one fill without a seam.
            far = far | shapes::polygon(
                            {{x - 34.0f, 140.0f}, {x, 60.0f + 10.0f * static_cast<float>(i % 2)}, {x + 34.0f, 140.0f}});
        }
    }
    inside.fill(far, hex(colours.far));
    inside.fill(near, vertical(130.0f, kH, Gradient{{0.0f, hex(colours.near)}, {1.0f, hex(colours.nearDark)}}));
    if (kind == 0) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 at{40.0f + 55.0f * static_cast<float>(i), 118.0f + 6.0f * static_cast<float>(i % 2)};
            // The trunk goes first: the crown of radius 15 then covers its upper part, leaving
            // about 5 of its 20 pixels in view.
            inside.fill(shapes::rect({at.x - 3.0f, at.y, at.x + 3.0f, at.y + 20.0f}), hex(0x7a4a26));
            drawCartoon(inside, shapes::circle(at, 15.0f), hex(0x5cb84a));
        }
    } else if (kind == 1) {
        // The trunk, the upright arms and the bars joining them form one shape, so the outline
        // runs round the whole plant and not across the joints.
        const Shape cactus =
            shapes::rect({120.0f, 80.0f, 134.0f, 150.0f}, 7.0f) | shapes::rect({100.0f, 100.0f, 112.0f, 128.0f}, 6.0f) |
            shapes::rect({100.0f, 120.0f, 124.0f, 130.0f}, 4.0f) | shapes::rect({142.0f, 92.0f, 154.0f, 118.0f}, 6.0f) |
            shapes::rect({130.0f, 110.0f, 154.0f, 120.0f}, 4.0f);
        drawCartoon(inside, cactus, hex(0x4e9c3e));
        drawCartoon(inside, shapes::circle({200.0f, 40.0f}, 18.0f), hex(0xffe27a));
    } else {
        for (int i = 0; i < 18; ++i) {
            // Each flake has its own seed, so changing the count leaves the other flakes where
            // they are.
            Random random(300 + i);
            inside.fill(
                shapes::circle({random.range(8.0f, kW - 8.0f), random.range(8.0f, 110.0f)}, random.range(1.5f, 3.0f)),
                hex(0xffffff, 0.85f));
        }
    }
    c.fill(frame.grown(3.0f), palette::kOutline);
    // The scene is trimmed to the rounded frame on its own canvas. Painted straight onto `c`, the
    // same erase would also remove the dark outline, which reaches 3 pixels beyond the frame.
    inside.erase(shapes::rect({0.0f, 0.0f, kW, kH}) - frame);
    c.draw(inside, 0, 0);
    c.fill(frame - frame.grown(-5.0f), hex(0xffffff, 0.55f));
    return c;
}

// A world card's picture cut from the world's own backdrop: `x0`, `y0` is the
// backdrop point at the card's top-left corner, `scale` card pixels per
// backdrop pixel.
Canvas worldFromBackdrop(const Canvas& backdrop, float x0, float y0, float scale) {
    constexpr int kW = 248, kH = 184;
    Canvas c(kW, kH);
    const Shape frame = shapes::rect({4.0f, 4.0f, kW - 4.0f, kH - 4.0f}, 22.0f);
    Canvas inside(kW, kH);
    const float w = static_cast<float>(backdrop.width()), h = static_cast<float>(backdrop.height());
    // The target box is the whole backdrop, moved and scaled so that (`x0`, `y0`) lands on the
    // card's corner; what falls outside the card is lost. The box must still cover the card, or
    // its edge shows empty.
    inside.drawScaled(backdrop, {-x0 * scale, -y0 * scale, (w - x0) * scale, (h - y0) * scale});
    c.fill(frame.grown(3.0f), palette::kOutline);
    inside.erase(shapes::rect({0.0f, 0.0f, kW, kH}) - frame);
    c.draw(inside, 0, 0);
    c.fill(frame - frame.grown(-5.0f), hex(0xffffff, 0.55f));
    return c;
}

Canvas platform() {
    Canvas c(420, 64);
    const Shape top = shapes::rect({6.0f, 6.0f, 414.0f, 34.0f}, 12.0f);
    const Shape legs =
        shapes::rect({40.0f, 30.0f, 64.0f, 60.0f}, 4.0f) | shapes::rect({356.0f, 30.0f, 380.0f, 60.0f}, 4.0f);
    // Legs come before the top, whose lower edge at 34 hides their upper ends at 30.
    drawCartoon(c, legs, palette::kWoodDark);
    drawCartoon(c, top, vertical(6.0f, 34.0f, Gradient{{0.0f, palette::kWoodLight}, {1.0f, palette::kWood}}));
    for (int i = 1; i < 6; ++i) {
        const float x = 70.0f * static_cast<float>(i);
        c.fill(shapes::line({x, 10.0f}, {x, 30.0f}, 2.0f), hex(0x6e3c1a, 0.5f));
    }
    return c;
}

// The floating island above the platform that blasts carve.
Canvas playgroundGround() {
    LevelDescription island;
    island.width = 260;
    island.height = 110;
    island.seed = 8080;
    GroundPiece piece;
    // The ellipse spans 12 to 248 across and 12 to 92 down, inside the 260 by 110 canvas; the
    // rounded bar fills out its shoulders.
    piece.shape = shapes::ellipse({130.0f, 52.0f}, 118.0f, 40.0f) | shapes::rect({20.0f, 30.0f, 240.0f, 56.0f}, 18.0f);
    piece.material = Material::Grass;
    island.pieces.push_back(piece);
    return paintGround(island, nullptr).picture;
}

// A world's card in the level selection. The desert card shows the ruins
// and the sun, the glacier card a cave under the moon, each cut from its
// world's first view (painted from colours alone when that is missing).
Canvas worldCard(const zb::WorldRow& row, const std::vector<Canvas>& backdrops) {
    // World numbers start at 1 and the list at 0. A list too short for the row gives null, which
    // selects the painted card.
    const std::size_t index = static_cast<std::size_t>(row.number - 1);
    const Canvas* backdrop = index < backdrops.size() ? &backdrops[index] : nullptr;
    switch (row.look) {
        case zb::WorldLook::Desert:
            // For a 1280 by 720 view, the bottom lands at (720 - 60) * 0.279 = 184.1, just past
            // the card's 184, so a smaller scale would leave a gap. The sun at (960, 200) lands
            // near (198, 39).
            return backdrop ? worldFromBackdrop(*backdrop, 250.0f, 60.0f, 0.279f)
                            : world({0xf2a65a, 0xffe7b8, 0xe8b06a, 0xf3cd82, 0xd19a4e}, 1);
        case zb::WorldLook::Glacier:
            return backdrop ? worldFromBackdrop(*backdrop, 300.0f, 60.0f, 0.279f)
                            : world({0x2f5fa8, 0xbfe3ff, 0xdff1ff, 0xf4fbff, 0xb9d8ee}, 2);
        // The meadow card is painted from colours even when its backdrop exists.
        case zb::WorldLook::Meadow: break;
    }
    return world({0x59b6f0, 0xd6f2ff, 0x8fcf7a, 0x5cb84a, 0x3f8f35}, 0);
}

}  // namespace

// Expects the `backdrops` of paintSky, which follow the order of kWorlds, while worldCard looks
// them up by number. Rows must therefore be numbered from 1 in table order, or a card shows
// another world's view.
ArtList paintMenus(const std::vector<Canvas>& backdrops) {
    ArtList out;
    out.push_back({"art/bubble.png", bubble()});
    out.push_back({"art/bubble_pop0.png", bubbleBurst(0)});
    out.push_back({"art/bubble_pop1.png", bubbleBurst(1)});
    out.push_back({"art/bubble_popped.png", bubblePopped()});
    for (const zb::WorldRow& row : zb::kWorlds)
        out.push_back({"art/" + std::string(row.card) + ".png", worldCard(row, backdrops)});
    out.push_back({"art/platform.png", platform()});
    out.push_back({"art/playground_ground.png", playgroundGround()});
    return out;
}

}  // namespace artgen
