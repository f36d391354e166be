// The application icon shown by desktops and launchers: a bomb character on a
// rounded sky tile with a bite of grass, drawn once large and shrunk to the
// usual icon sizes so every size has the same composition.
#include <array>
#include <string>

#include "Cartoon.h"
#include "look/BombPainter.h"
#include "look/Look.h"

namespace artgen {
namespace {

constexpr int kMasterSize = 256;
constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

Canvas masterIcon() {
    Canvas c(kMasterSize, kMasterSize);
    const Shape tile = shapes::rect({8.0f, 8.0f, 248.0f, 248.0f}, 44.0f);
    c.fill(tile.grown(4.0f), palette::kOutline);
    c.fill(tile, vertical(8.0f, 248.0f, Gradient{{0.0f, hex(0x7fd3ff)}, {1.0f, hex(0xd9f3ff)}}));
    // A hill of grass and soil with a round bite taken out of it.
    const Shape hill =
        (shapes::ellipse({128.0f, 262.0f}, 150.0f, 70.0f) & tile) - shapes::circle({188.0f, 196.0f}, 30.0f);
    c.fill(hill, hex(0x8a5a32));
    c.fill(hill & shapes::rect({0.0f, 186.0f, 256.0f, 206.0f}), hex(0x5cbf3a));
    BombPose pose;
    pose.kind = BombKind::Plain;
    pose.centre = {118.0f, 128.0f};
    pose.radius = 72.0f;
    pose.sparkSize = 3.2f;
    drawBomb(c, pose);
    return c;
}

}  // namespace

ArtList paintAppIcons() {
    const Canvas master = masterIcon();
    ArtList icons;
    for (const int size : kIconSizes) {
        Canvas c(size, size);
        c.drawScaled(master, {0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)});
        icons.push_back({"appicon/zimblebombs-" + std::to_string(size) + ".png", std::move(c)});
    }
    return icons;
}

}  // namespace artgen
