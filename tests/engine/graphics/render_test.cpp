// Headless screenshots of drawn scenes: the software renderer draws exactly
// what the window would, so the pixels of a frame can be checked.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/QuadDrawing.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using testing::Harness;

// Camera at the origin showing 3.6 units above and below: 100 screen pixels
// per unit, so world (x, y) is screen pixel (640 + 100x, 360 - 100y) counted
// from the top left.
constexpr float kHalfHeight = 3.6f;
// The blue of 0.5 reads back as 128, so (0, 0, 128) in the checks below means that nothing was
// drawn there.
constexpr Color kBackground{0.f, 0.f, 0.5f, 1.f};

struct Pixel {
    int x, y;
};
// World y grows upwards and screen rows grow downwards, hence the minus: (1.5, -2) becomes (790,
// 560). The casts drop fractions of a pixel.
Pixel ScreenOf(Vec2 world) {
    return {640 + static_cast<int>(world.x * 100.f), 360 - static_cast<int>(world.y * 100.f)};
}

std::shared_ptr<Image> Filled(int w, int h, Color32 c) { return std::make_shared<Image>(w, h, c); }

// At 100 picture pixels per unit, the same as the screen's scale, an unscaled sprite covers one
// screen pixel per picture pixel; a 100 x 20 picture is 1 x 0.2 units. The returned object can be
// changed further until the frame is drawn.
GameObject& AddSprite(Harness& h, const std::string& name, std::shared_ptr<Image> image, Vec2 at,
                      Color tint = Color::White()) {
    GameObject& o = h.Create(name);
    o.transform().SetPosition(at);
    o.AddComponent<SpriteRenderer>(Sprite::Create(std::move(image), 100.f), tint);
    return o;
}

// Compares red, green and blue one by one, so a failure names the channel and the screen pixel.
// The default tolerance of 0 asks for exact values; blended colours need a little room for
// rounding.
void ExpectPixel(Harness& h, Vec2 world, int r, int g, int b, const char* what, int tolerance = 0) {
    const Pixel p = ScreenOf(world);
    const Harness::Rgba got = h.PixelAt(p.x, p.y);
    EXPECT_LE(std::abs(got.r - r), tolerance) << what << " red at " << p.x << "," << p.y;
    EXPECT_LE(std::abs(got.g - g), tolerance) << what << " green at " << p.x << "," << p.y;
    EXPECT_LE(std::abs(got.b - b), tolerance) << what << " blue at " << p.x << "," << p.y;
}

// Gives every test a harness with a display and one camera at the origin. The harness is a member,
// so it exists before the constructor body creates the camera in it. The tag lets a test find the
// camera again and move it.
class GraphicsRenderTest : public ::testing::Test {
protected:
    GraphicsRenderTest() {
        GameObject& cam = h.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>(kHalfHeight, kBackground);
    }
    Harness h{{.display = true}};
};

TEST_F(GraphicsRenderTest, RotatedSpriteLineAndFadedSpriteLandOnTheirPixels) {
    // A red bar 1 x 0.2 units at (-3, 0), turned 30 degrees anticlockwise.
    GameObject& bar = AddSprite(h, "Bar", Filled(100, 20, {255, 0, 0, 255}), {-3.f, 0.f});
    bar.transform().SetLocalRotation(30.f);
    // A green line 0.2 wide from (0, -2) to (3, -2).
    GameObject& lineObject = h.Create("Line");
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    line.SetPositions({Vec3{0.f, -2.f}, Vec3{3.f, -2.f}});
    line.SetWidth(0.2f, 0.2f);
    line.SetColor({0.f, 1.f, 0.f, 1.f});
    // A white 0.5-unit square at half alpha at (2, 1.5).
    AddSprite(h, "Ghost", Filled(50, 50, {255, 255, 255, 255}), {2.f, 1.5f}, {1.f, 1.f, 1.f, 0.5f});

    h.Frames(1);

    // 0.4 units along the bar from its centre, either way.
    const Vec2 along{0.4f * std::cos(30.f * math::kDeg2Rad), 0.4f * std::sin(30.f * math::kDeg2Rad)};
    // With cos 30 about 0.866 and sin 30 = 0.5, the offset is about (0.35, 0.2), inside the bar's
    // half length of 0.5.
    ExpectPixel(h, Vec2{-3.f, 0.f} + along, 255, 0, 0, "turned bar, upper right end");
    ExpectPixel(h, Vec2{-3.f, 0.f} - along, 255, 0, 0, "turned bar, lower left end");
    // The same offset mirrored in y, which would be red if the angle were taken clockwise.
    ExpectPixel(h, {-3.f + along.x, -along.y}, 0, 0, 128, "where a bar turned the other way would reach");
    // This point lies 0.4 * sin 30 = 0.2 units from the turned bar's axis, beyond its half
    // thickness of 0.1.
    ExpectPixel(h, {-2.6f, 0.f}, 0, 0, 128, "where the unturned bar would reach");
    ExpectPixel(h, {1.5f, -2.f}, 0, 255, 0, "middle of the line");
    // The line reaches 0.1 units to either side of its middle, and this point is 0.15 away.
    ExpectPixel(h, {1.5f, -2.15f}, 0, 0, 128, "just beside the line");
    ExpectPixel(h, {3.1f, -2.f}, 0, 0, 128, "past the line's end");
    // Half white over (0, 0, 128): every channel half way.
    ExpectPixel(h, {2.f, 1.5f}, 128, 128, 191, "faded sprite", 2);
    ExpectPixel(h, {1.f, 1.f}, 0, 0, 128, "background");
}

TEST_F(GraphicsRenderTest, SortingLayerThenOrderThenHierarchyDecideWhatIsOnTop) {
    struct Case {
        const char* what;
        int firstLayer, firstOrder, secondLayer, secondOrder;
        bool firstOnTop;
    };
    // Each pair overlaps fully, so the colour at its centre tells which was drawn last. The third
    // case sets a low order in a higher layer against a high order in a lower one, to show that
    // the layer is compared first.
    const Case cases[] = {
        {"equal: later in the hierarchy on top", 0, 0, 0, 0, false},
        {"higher order on top", 0, 5, 0, 1, true},
        {"higher layer beats order", 1, -10, 0, 10, true},
        {"lower layer under", -1, 0, 0, 0, false},
    };
    auto red = Filled(20, 20, {255, 0, 0, 255});
    auto green = Filled(20, 20, {0, 255, 0, 255});
    // The pairs stand 2 units apart, at -4, -2, 0 and 2. Their squares are only 0.2 units wide, so
    // they never touch.
    float x = -4.f;
    for (const Case& c : cases) {
        // The red sprite is created first and so comes earlier in the hierarchy, which settles the
        // case where layer and order are equal.
        auto& first = *AddSprite(h, "First", red, {x, 0.f}).GetComponent<SpriteRenderer>();
        auto& second = *AddSprite(h, "Second", green, {x, 0.f}).GetComponent<SpriteRenderer>();
        first.SetSortingLayer(c.firstLayer);
        first.SetSortingOrder(c.firstOrder);
        second.SetSortingLayer(c.secondLayer);
        second.SetSortingOrder(c.secondOrder);
        x += 2.f;
    }
    h.Frames(1);
    // Starts again at the first pair; this loop must take the same steps as the one above to match
    // each case with its squares.
    x = -4.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.firstOnTop) {
            ExpectPixel(h, {x, 0.f}, 255, 0, 0, c.what);
        } else {
            ExpectPixel(h, {x, 0.f}, 0, 255, 0, c.what);
        }
        x += 2.f;
    }
}

TEST_F(GraphicsRenderTest, ChildrenFollowTheirParentAndHiddenRenderersAreNotDrawn) {
    GameObject& parent = h.Create("Parent");
    parent.transform().SetPosition({1.f, 1.f});
    parent.transform().SetLocalScale({2.f, 2.f, 1.f});
    GameObject& child = h.Create("Child", &parent);
    child.transform().SetLocalPosition({1.f, 0.f});  // world (3, 1), drawn twice as big
    // The picture is 0.2 units wide and the parent's scale doubles it to 0.4. The drawn square
    // therefore reaches 0.2 from its centre, and the check at 0.15 would miss an unscaled one.
    child.AddComponent<SpriteRenderer>(Sprite::Create(Filled(20, 20, {255, 255, 0, 255}), 100.f));

    AddSprite(h, "Disabled", Filled(20, 20, {255, 0, 0, 255}), {-1.f, -1.f})
        .GetComponent<SpriteRenderer>()
        ->SetEnabled(false);
    // Hidden through the object, while the sprite before it is hidden through its renderer alone;
    // both ways must keep it off the screen.
    GameObject& inactive = AddSprite(h, "Inactive", Filled(20, 20, {255, 0, 0, 255}), {-2.f, -1.f});
    inactive.SetActive(false);

    h.Frames(1);
    ExpectPixel(h, {3.f, 1.f}, 255, 255, 0, "child centre");
    ExpectPixel(h, {3.15f, 1.15f}, 255, 255, 0, "inside the scaled child, outside its unscaled size");
    ExpectPixel(h, {-1.f, -1.f}, 0, 0, 128, "disabled renderer");
    ExpectPixel(h, {-2.f, -1.f}, 0, 0, 128, "inactive object");
}

TEST_F(GraphicsRenderTest, CameraPositionMovesTheView) {
    AddSprite(h, "Square", Filled(20, 20, {255, 0, 0, 255}), {0.f, 0.f});
    h.rt().FindWithTag("MainCamera")->transform().SetPosition({-2.f, 1.f});
    h.Frames(1);
    // The square at the world origin now sits 2 units right of and 1 unit
    // below the screen centre.
    const Harness::Rgba moved = h.PixelAt(840, 460);
    EXPECT_EQ(moved.r, 255);
    const Harness::Rgba centre = h.PixelAt(640, 360);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.b, 128);
}

TEST_F(GraphicsRenderTest, OverlayPaintersRunAfterTheWorldInOrderUntilDropped) {
    AddSprite(h, "Square", Filled(100, 100, {255, 0, 0, 255}), {0.f, 0.f});
    GraphicsSystem& graphics = h.rt().System<GraphicsSystem>();
    // The painters hold this vector by reference. It is declared before their handles and so
    // outlives them.
    std::vector<int> calls;
    // Both cover the screen centre; the higher order paints last and wins.
    auto blue = graphics.AddOverlayPainter(5, [&](SDL_Renderer* r) {
        calls.push_back(5);
        // The rows 320 to 400 lie evenly about the middle of a 720-pixel screen, so the quad
        // covers the centre whichever way y is counted.
        DrawColoredQuad(r, {Vec2{600, 320}, Vec2{600, 400}, Vec2{680, 400}, Vec2{680, 320}}, {0.f, 0.f, 1.f, 1.f});
    });
    auto white = graphics.AddOverlayPainter(1, [&](SDL_Renderer* r) {
        calls.push_back(1);
        DrawColoredQuad(r, {Vec2{600, 320}, Vec2{600, 400}, Vec2{680, 400}, Vec2{680, 320}}, Color::White());
    });
    h.Frames(1);
    // The painter with order 5 was added first but runs second: the order number decides, not the
    // time of adding.
    EXPECT_EQ(calls, (std::vector<int>{1, 5}));
    EXPECT_EQ(h.PixelAt(640, 360).b, 255);
    // White has full blue as well, so only the missing red proves that the blue quad is on top.
    EXPECT_EQ(h.PixelAt(640, 360).r, 0);

    // Giving up the handle removes the painter, so the next frame adds just one more 1 to the
    // calls.
    blue.Reset();
    h.Frames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 5, 1}));
    EXPECT_EQ(h.PixelAt(640, 360).r, 255) << "white overlay over the red square";
    // The square beneath is red too, so it is the green that tells the white overlay from it.
    EXPECT_EQ(h.PixelAt(640, 360).g, 255);
}

TEST_F(GraphicsRenderTest, TexturedOverlayQuadShowsTheChosenPartOfAPictureRightWayUp) {
    GraphicsSystem& graphics = h.rt().System<GraphicsSystem>();
    // A 4x2 picture: bottom row red then green, top row blue then white.
    auto picture = std::make_shared<Image>(4, 2);
    for (int x = 0; x < 4; ++x) {
        // Row 0 of an Image is the bottom row, which the checks below rely on.
        picture->SetPixel(x, 0, x < 2 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255});
        picture->SetPixel(x, 1, x < 2 ? Color32{0, 0, 255, 255} : Color32{255, 255, 255, 255});
    }
    Texture* texture = graphics.TextureFor(picture);
    ASSERT_NE(texture, nullptr);
    // The handle is kept until the end of the test, because dropping it would take the painter out
    // before the frame is drawn.
    auto whole = graphics.AddOverlayPainter(0, [&](SDL_Renderer* r) {
        // Screen 100..300 across, 100..200 up (origin at the bottom left).
        DrawTexturedQuad(r, texture, {0, 0, 4, 2}, {Vec2{100, 100}, Vec2{100, 200}, Vec2{300, 200}, Vec2{300, 100}},
                         Color::White());
        // Only the right half of the top row, faded to half.
        DrawTexturedQuad(r, texture, {2, 1, 2, 1}, {Vec2{400, 100}, Vec2{400, 200}, Vec2{500, 200}, Vec2{500, 100}},
                         {1.f, 1.f, 1.f, 0.5f});
    });
    h.Frames(1);
    // PixelAt counts rows from the top: screen y 125 up is row 720 - 125.
    const auto at = [&](int x, int yUp) { return h.PixelAt(x, 720 - yUp); };
    // The picture's 4 columns span 200 screen pixels and its 2 rows span 100. Each sample has the
    // same colour in the columns on both sides of it and lies in the middle of its row.
    EXPECT_EQ(at(150, 125).r, 255) << "bottom left is red";
    EXPECT_EQ(at(250, 125).g, 255) << "bottom right is green";
    EXPECT_EQ(at(150, 175).b, 255) << "top left is blue";
    EXPECT_EQ(at(150, 175).r, 0);
    EXPECT_EQ(at(250, 175).r, 255) << "top right is white";
    EXPECT_EQ(at(250, 175).b, 255);
    // Half white over the background (0, 0, 128).
    EXPECT_NEAR(at(450, 150).r, 128, 2);
    EXPECT_NEAR(at(450, 150).b, 191, 2);
}

// Uses a plain harness instead of the fixture, since the fixture always adds a camera.
TEST(GraphicsRenderNoCameraTest, WithoutCameraNothingOfTheWorldIsDrawn) {
    Harness h({.display = true});
    GameObject& o = h.Create("Square");
    // At 4 x 4 units the square would cover the screen centre if it were drawn at all.
    o.AddComponent<SpriteRenderer>(Sprite::Create(Filled(400, 400, {255, 0, 0, 255}), 100.f));
    h.Frames(2);
    EXPECT_EQ(h.PixelAt(640, 360).r, 0);
    // Two frames were run but only one line is logged, so the message does not repeat with every
    // frame.
    EXPECT_EQ(h.LogCount("no enabled camera"), 1u);
}

}  // namespace
}  // namespace engine
