// Small decorations a level may stand on its ground.
#include "look/Decorations.h"

#include <array>
#include <string>

#include "Cartoon.h"
#include "look/Look.h"

namespace artgen {
namespace {

// Like the other painters here, this one works in fixed pixel coordinates that fit the canvas size
// given in kDecorations. Changing a size there does not scale the drawing.
void flower(Canvas& c) {
    c.fill(shapes::line({12.0f, 38.0f}, {12.0f, 16.0f}, 2.5f).grown(1.2f), palette::kOutline);
    c.fill(shapes::line({12.0f, 38.0f}, {12.0f, 16.0f}, 2.5f), hex(0x4fae32));
    const Shape leaf = shapes::ellipse({16.5f, 29.0f}, 4.5f, 2.2f).rotatedAbout({16.5f, 29.0f}, degrees(-30.0f));
    drawCartoon(c, leaf, hex(0x5fc23a), CartoonStyle{1.2f, palette::kOutline, 0.2f, 0.0f, 0.2f});
    Shape petals;
    for (int i = 0; i < 5; ++i) {
        // Turns an upward arm of 6 pixels by 72 degrees per petal. With a petal radius of 4.2 the
        // flower reaches 10.2 from its centre at (12, 12), which leaves 1.8 to the canvas edge.
        const Vec2 at = Vec2{12.0f, 12.0f} + rotated(Vec2{0.0f, -6.0f}, static_cast<float>(i) * 2.0f * kPi / 5.0f);
        petals = petals | shapes::circle(at, 4.2f);
    }
    // The petals are joined into one shape first, so the outline runs around the whole blossom
    // instead of around every petal.
    drawCartoon(c, petals, hex(0xff7ab0), CartoonStyle{1.5f, palette::kOutline, 0.2f, 0.0f, 0.2f});
    drawCartoon(c, shapes::circle({12.0f, 12.0f}, 3.2f), hex(0xffd23a),
                CartoonStyle{1.2f, palette::kOutline, 0.2f, 0.0f, 0.2f});
}

void sign(Canvas& c) {
    const CartoonStyle wood{2.5f, palette::kOutline, 0.25f, 0.0f, 0.15f};
    // The post goes first so that the board covers its upper part, from y = 22 down to the board's
    // lower edge.
    drawCartoon(c, shapes::rect({25.0f, 22.0f, 31.0f, 58.0f}, 1.5f), palette::kWoodDark, wood);
    const Shape board =
        shapes::polygon({{5.0f, 8.0f}, {41.0f, 8.0f}, {52.0f, 20.0f}, {41.0f, 32.0f}, {5.0f, 32.0f}}).grown(1.5f);
    drawCartoon(c, board, palette::kWood, wood);
    c.fill(shapes::line({11.0f, 20.0f}, {36.0f, 20.0f}, 3.5f), hex(0xffffff, 0.9f));
    c.fill(shapes::polygon({{33.0f, 14.0f}, {42.0f, 20.0f}, {33.0f, 26.0f}}), hex(0xffffff, 0.9f));
}

void mushroom(Canvas& c) {
    const CartoonStyle style{2.0f, palette::kOutline, 0.25f, 0.5f, 0.15f};
    drawCartoon(c, shapes::rect({11.0f, 15.0f, 21.0f, 30.0f}, 3.0f), hex(0xfff1d8), style);
    // Cutting the ellipse at y = 18 gives the cap a flat underside. The stem starts at y = 15 and
    // was drawn before, so the cap hides its top end.
    const Shape cap = shapes::ellipse({16.0f, 15.0f}, 13.0f, 10.0f) & shapes::rect({0.0f, 0.0f, 32.0f, 18.0f});
    drawCartoon(c, cap, hex(0xe8382e), style);
    c.fill(shapes::circle({10.0f, 10.0f}, 2.4f) | shapes::circle({19.0f, 8.0f}, 2.8f) |
               shapes::circle({24.0f, 13.0f}, 2.0f),
           hex(0xffffff));
}

void bush(Canvas& c) {
    // The rectangle fills the gaps under the three circles and gives the bush a flat foot at y =
    // 34, close to the bottom of its 36-pixel canvas.
    const Shape blob = shapes::circle({18.0f, 22.0f}, 12.0f) | shapes::circle({32.0f, 16.0f}, 14.0f) |
                       shapes::circle({46.0f, 22.0f}, 12.0f) | shapes::rect({8.0f, 22.0f, 56.0f, 34.0f}, 6.0f);
    drawCartoon(c, blob, hex(0x4fb040), CartoonStyle{2.5f, palette::kOutline, 0.3f, 0.4f, 0.2f});
    c.fill(shapes::circle({24.0f, 20.0f}, 2.0f) | shapes::circle({40.0f, 25.0f}, 2.0f), hex(0xff6a8a));
}

void rock(Canvas& c) {
    const Shape stone =
        shapes::polygon({{4.0f, 24.0f}, {7.0f, 11.0f}, {16.0f, 4.0f}, {29.0f, 6.0f}, {36.0f, 15.0f}, {36.0f, 24.0f}})
            .grown(1.0f);
    drawCartoon(c, stone, hex(0x9aa0ad), CartoonStyle{2.0f, palette::kOutline, 0.3f, 0.4f, 0.15f});
}

void flag(Canvas& c) {
    const CartoonStyle style{2.0f, palette::kOutline, 0.2f, 0.0f, 0.15f};
    drawCartoon(c, shapes::rect({6.0f, 6.0f, 10.0f, 58.0f}, 2.0f), hex(0xc8ccd8), style);
    // A shape made from a distance function, negative inside and positive outside, together with
    // the box that encloses it. The wave moves the free edge between x = 30 and x = 34, so the box
    // reaches to 34; a stronger wave needs a wider box.
    const Shape cloth = Shape(
        [](Vec2 p) {
            // A rectangle with a wavy free edge.
            const float wave = std::sin(p.y * 0.4f) * 2.0f;
            // The larger of the two side distances decides, and the return takes the larger of dx
            // and dy, so a point is inside when it is within all four edges. At y = 18 the free
            // edge lies near x = 33.6 and at y = 12 near x = 30, so x = 33 is cloth in the first
            // row and empty in the second.
            const float dx = std::max(10.0f - p.x, p.x - (32.0f + wave));
            const float dy = std::max(8.0f - p.y, p.y - 28.0f);
            return std::max(dx, dy);
        },
        Box{10.0f, 8.0f, 34.0f, 28.0f});
    drawCartoon(c, cloth, hex(0xff4a3a), style);
    drawCartoon(c, shapes::circle({8.0f, 5.0f}, 3.5f), palette::kGold, style);
}

// Level-image objects: solid pieces bombs bounce off and mini green bombs
// stick to. They stay when the ground around them is blown away.

void beam(Canvas& c) {
    // A wooden plank with a bolt at each end.
    const CartoonStyle wood{2.5f, palette::kOutline, 0.3f, 0.0f, 0.2f};
    drawCartoon(c, shapes::rect({3.0f, 3.0f, 157.0f, 19.0f}, 3.0f), palette::kWood, wood);
    for (const float y : {8.0f, 13.5f})
        c.fill(shapes::line({14.0f, y}, {146.0f, y + 0.5f}, 1.2f), hex(0x6e3c1a, 0.55f));
    for (const float x : {10.0f, 150.0f}) {
        c.fill(shapes::circle({x, 11.0f}, 3.0f), palette::kOutline);
        c.fill(shapes::circle({x - 0.5f, 10.5f}, 1.6f), hex(0xc8ccd8));
    }
}

void platform(Canvas& c) {
    // A slab of sandstone in three blocks.
    const CartoonStyle stone{2.5f, palette::kOutline, 0.3f, 0.3f, 0.2f};
    drawCartoon(c, shapes::rect({3.0f, 3.0f, 117.0f, 27.0f}, 4.0f), hex(0xd9b877), stone);
    // The joints at 41 and 80 split the slab, which runs from 3 to 117, into blocks 38, 39 and 37
    // wide.
    for (const float x : {41.0f, 80.0f}) c.fill(shapes::line({x, 5.0f}, {x + 1.0f, 25.0f}, 2.0f), hex(0x8a6a3a, 0.8f));
    // Painted after the joints and half transparent, so the light edge runs across the blocks
    // while the joints still show through.
    c.fill(shapes::rect({6.0f, 5.0f, 114.0f, 9.0f}, 2.0f), hex(0xfff0c8, 0.45f));
}

void column(Canvas& c) {
    // A broken sandstone column: base, fluted shaft, jagged top.
    const CartoonStyle stone{2.5f, palette::kOutline, 0.3f, 0.25f, 0.2f};
    // The points run up the left side, along the jagged break and down the right side. The lowest
    // point of the break is y = 20, and the flutes start at 24 so that they stay on the stone.
    const Shape shaft = shapes::polygon({{9.0f, 98.0f},
                                         {9.0f, 20.0f},
                                         {15.0f, 12.0f},
                                         {20.0f, 18.0f},
                                         {26.0f, 6.0f},
                                         {31.0f, 14.0f},
                                         {35.0f, 10.0f},
                                         {35.0f, 98.0f}});
    drawCartoon(c, shaft, hex(0xe0c48a), stone);
    for (const float x : {16.0f, 22.0f, 28.0f}) c.fill(shapes::line({x, 24.0f}, {x, 94.0f}, 1.6f), hex(0x9a7a48, 0.6f));
    // Comes last to cover the foot of the shaft, which ends at y = 98, two pixels below the top of
    // the base.
    drawCartoon(c, shapes::rect({3.0f, 96.0f, 41.0f, 108.0f}, 3.0f), hex(0xcfae70), stone);
}

void crate(Canvas& c) {
    // A wooden crate with a cross brace.
    const CartoonStyle wood{2.5f, palette::kOutline, 0.3f, 0.0f, 0.15f};
    drawCartoon(c, shapes::rect({3.0f, 3.0f, 45.0f, 45.0f}, 3.0f), palette::kWood, wood);
    const Shape inner = shapes::rect({10.0f, 10.0f, 38.0f, 38.0f}, 1.0f);
    c.fill(inner, hex(0x8a4e22));
    const Shape brace =
        (shapes::line({10.0f, 10.0f}, {38.0f, 38.0f}, 6.0f) | shapes::line({38.0f, 10.0f}, {10.0f, 38.0f}, 6.0f)) &
        inner;
    // The grown brace serves as its own outline and must be filled before the brace. Clipping it
    // to the inner panel keeps the ink off the crate's frame.
    c.fill(brace.grown(1.2f) & inner, palette::kOutline);
    c.fill(brace, palette::kWoodLight);
}

// Ties the public description to its painter. findDecoration hands out just the art part, so the
// function pointer stays private to this source.
struct Entry {
    DecorationArt art;
    void (*paint)(Canvas&);
};

// To add a decoration, write its painter and enter it here with a matching canvas size; lookup and
// painting both walk this table. Entries without a fourth value keep solid = false.
constexpr std::array<Entry, 10> kDecorations{{{{"flower", 24, 40}, flower},
                                              {{"sign", 56, 60}, sign},
                                              {{"mushroom", 32, 32}, mushroom},
                                              {{"bush", 64, 36}, bush},
                                              {{"rock", 40, 26}, rock},
                                              {{"flag", 36, 60}, flag},
                                              {{"beam", 160, 22, true}, beam},
                                              {{"platform", 120, 30, true}, platform},
                                              {{"column", 44, 110, true}, column},
                                              {{"crate", 48, 48, true}, crate}}};

}  // namespace

// Compares the exact name, including case. The pointer leads into the constant table, so it stays
// valid for the whole run and the caller must not free it.
const DecorationArt* findDecoration(std::string_view name) {
    for (const Entry& e : kDecorations)
        if (e.art.name == name) return &e.art;
    return nullptr;
}

ArtList paintDecorations() {
    ArtList out;
    for (const Entry& e : kDecorations) {
        Canvas c(e.art.width, e.art.height);
        e.paint(c);
        out.push_back({"art/deco_" + std::string(e.art.name) + ".png", std::move(c)});
    }
    return out;
}

}  // namespace artgen
