// The bomb characters: four kinds with idle and explosion frames, the mini
// bombs of the green and purple powers and the purple bomb's mark.
#include <array>
#include <string>

#include "Cartoon.h"
#include "look/BombPainter.h"
#include "look/Look.h"

namespace artgen {
namespace {

struct KindName {
    BombKind kind;
    const char* name;
};
// The names become part of the picture file names in paintBombs, so renaming one renames its
// files.
constexpr std::array<KindName, 4> kKinds{
    {{BombKind::Plain, "plain"}, {BombKind::Ghost, "ghost"}, {BombKind::Green, "green"}, {BombKind::Purple, "purple"}}};

// The frame indexes both four-entry tables unchecked, so it must be 0 to 3.
Canvas idleFrame(BombKind kind, int frame) {
    // A gentle bob, a blink on the third frame, a flickering spark.
    constexpr std::array<float, 4> kBob{0.0f, -1.0f, -2.0f, -1.0f};
    constexpr std::array<float, 4> kSpark{1.0f, 0.8f, 1.1f, 0.9f};
    Canvas c(64, 64);
    BombPose pose;
    pose.kind = kind;
    // Added to the default centre height of 37, which gives 37, 36, 35 and 36 over the loop.
    pose.centre.y += kBob[frame];
    pose.face = frame == 2 ? BombFace::Blink : BombFace::Happy;
    pose.sparkSize = kSpark[frame];
    pose.markSlots = kind == BombKind::Purple;
    drawBomb(c, pose);
    return c;
}

Canvas explodeFrame(BombKind kind, int frame) {
    // Swells, shakes and heats up, then bursts into a white flash.
    const float t = static_cast<float>(frame) / 5.0f;
    Canvas c(64, 64);
    if (frame < 5) {
        BombPose pose;
        pose.kind = kind;
        // Frame 4 has t = 0.8, so the last visible bomb has a radius of about 23.7 and a heat of
        // 0.88.
        pose.radius = 21.0f * (1.0f + 0.16f * t);
        // Frame 0 stands still at x = 32; after that odd frames sit at 33 and even ones at 31.
        pose.centre = {32.0f + (frame % 2 == 0 ? -1.0f : 1.0f) * (frame > 0 ? 1.0f : 0.0f), 36.0f};
        pose.face = frame < 2 ? BombFace::Alarmed : BombFace::Squeezed;
        pose.heat = t * 1.1f;
        pose.sparkSize = 1.2f + t;
        pose.markSlots = kind == BombKind::Purple;
        drawBomb(c, pose);
    }
    // Frames 3 and 4 lay a growing flash over the bomb, while frame 5 consists of the flash alone,
    // with a white disc of radius 24 instead of 13.
    if (frame >= 3) {
        const float flash = frame == 3 ? 0.25f : (frame == 4 ? 0.55f : 1.0f);
        const float radius = frame == 5 ? 30.0f : 26.0f;
        drawGlow(c, shapes::circle({32.0f, 36.0f}, radius * 0.8f), 8, hex(0xfff3b0, flash * 0.9f));
        c.fill(shapes::circle({32.0f, 36.0f}, radius * (frame == 5 ? 0.8f : 0.5f)), hex(0xffffff, flash * 0.85f));
    }
    return c;
}

Canvas mini(BombKind kind) {
    Canvas c(32, 32);
    BombPose pose;
    pose.kind = kind;
    // Left of and below the middle, because the fuse rises to the upper right: its tip comes to
    // about (26.7, 3.8) on the 32-pixel canvas.
    pose.centre = {15.0f, 18.5f};
    pose.radius = 10.5f;
    pose.simpleFace = true;
    drawBomb(c, pose);
    return c;
}

Canvas mark() {
    Canvas c(12, 12);
    const Shape dot = shapes::circle({6.0f, 6.0f}, 3.8f);
    drawCartoon(c, dot, hex(0xffd23a), CartoonStyle{1.4f, palette::kOutline, 0.2f, 0.6f, 0.3f});
    return c;
}

}  // namespace

ArtList paintBombs() {
    ArtList out;
    for (const KindName& k : kKinds) {
        // The picture without a suffix is the same drawing as idle frame 0. Each kind yields 11
        // pictures, so the list holds 44 plus the three added at the end.
        out.push_back({"art/bomb_" + std::string(k.name) + ".png", idleFrame(k.kind, 0)});
        for (int i = 0; i < 4; ++i)
            out.push_back(
                {"art/bomb_" + std::string(k.name) + "_idle" + std::to_string(i) + ".png", idleFrame(k.kind, i)});
        for (int i = 0; i < 6; ++i)
            out.push_back(
                {"art/bomb_" + std::string(k.name) + "_explode" + std::to_string(i) + ".png", explodeFrame(k.kind, i)});
    }
    out.push_back({"art/mini_green.png", mini(BombKind::Green)});
    out.push_back({"art/mini_purple.png", mini(BombKind::Purple)});
    out.push_back({"art/bomb_mark.png", mark()});
    return out;
}

}  // namespace artgen
