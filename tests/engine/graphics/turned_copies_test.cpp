// Small turned pictures on the software renderer are drawn upright from
// copies turned once to fixed angles; what shows stays what drawing the
// turned quad directly as two triangles shows, within a pixel.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/graphics/QuadDrawing.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TurnedCopies.h"

namespace engine {
namespace {

constexpr int kSide = 80;
constexpr float kPi = 3.14159265f;

// A 12x10 chip whose texels all differ, by at most 12 levels from their
// neighbours' but by up to 130 across the chip, with a clear corner, so
// that a wrong angle, mirror or offset shows.
std::shared_ptr<Image> Chip() {
    auto image = std::make_shared<Image>(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            Color32 c{static_cast<std::uint8_t>(40 + x * 12), static_cast<std::uint8_t>(60 + y * 12),
                      static_cast<std::uint8_t>(200 - x * 8), 255};
            if (x < 3 && y < 3) c = Color32{};
            image->SetPixel(x, y, c);
        }
    return image;
}

struct Target {
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        texture.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Clear() {
        SDL_SetRenderDrawColor(renderer, 20, 40, 200, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<std::uint32_t> Pixels() {
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
        return {p, p + kSide * kSide};
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Texture> texture;
};

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xffu) - int((b >> shift) & 0xffu)) > tolerance) return false;
    return true;
}

// Pixels of `got` that match no pixel of `want` within one pixel of theirs
// (a texel edge a pixel off is the most a turned copy may move), with the
// colour of a neighbouring texel (a chip drawn smaller than its texels may
// show either of two).
int FarFrom(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want, int tolerance = 16) {
    int count = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = std::clamp(x + dx, 0, kSide - 1), ny = std::clamp(y + dy, 0, kSide - 1);
                    near = Near(got[static_cast<std::size_t>(y * kSide + x)],
                                want[static_cast<std::size_t>(ny * kSide + nx)], tolerance);
                }
            if (!near) ++count;
        }
    return count;
}

int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

struct Quad {
    std::array<Vec2, 4> corners;  // renderer coordinates, y downwards
    std::array<Vec2, 4> uv;
};

// The chip `size` pixels wide (and 10/12 of it high) turned clockwise by
// `degrees` around `centre`, mirrored left to right when `mirrored`.
Quad TurnedChip(float degrees, float size, bool mirrored, Vec2 centre = {40.3f, 39.6f}) {
    const float a = degrees * kPi / 180.f;
    const Vec2 across{std::cos(a) * size, std::sin(a) * size};
    const Vec2 down = Vec2{-std::sin(a), std::cos(a)} * (size * 10.f / 12.f);
    const Vec2 first = centre - (across + down) * 0.5f;
    const float u0 = mirrored ? 1.f : 0.f, u1 = 1.f - u0;
    return {{first, first + down, first + down + across, first + across},
            {Vec2{u0, 0.f}, Vec2{u0, 1.f}, Vec2{u1, 1.f}, Vec2{u1, 0.f}}};
}

void DrawTriangles(Target& t, const Quad& q, Color color) {
    const SDL_Color c{
        static_cast<Uint8>(std::lround(color.r * 255.f)), static_cast<Uint8>(std::lround(color.g * 255.f)),
        static_cast<Uint8>(std::lround(color.b * 255.f)), static_cast<Uint8>(std::lround(color.a * 255.f))};
    SDL_Vertex vertices[4];
    for (std::size_t i = 0; i < 4; ++i) vertices[i] = {{q.corners[i].x, q.corners[i].y}, c, {q.uv[i].x, q.uv[i].y}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    BlendedGeometry(t.renderer, t.texture->handle(), vertices, 4, indices, 6);
}

TEST(TurnedCopies, ATurnedPictureShowsWhatItsTurnedQuadShowsWithinAPixel) {
    struct Case {
        float degrees;
        float size;
        bool mirrored;
        Color color;
    };
    // On the copies' steps and between them, small and large, mirrored and
    // tinted; the chip covers 30 to 1300 pixels, and a wrong angle, mirror
    // or tint changes most of them.
    const Case cases[] = {{45.f, 36.f, false, Color::White()},  {-112.5f, 24.f, false, Color{1.f, 0.5f, 0.25f, 0.8f}},
                          {157.5f, 40.f, true, Color::White()}, {13.f, 12.f, false, Color{0.47f, 0.35f, 0.24f, 1.f}},
                          {271.f, 6.f, true, Color::White()},   {200.f, 48.f, false, Color{1.f, 1.f, 1.f, 0.5f}}};
    const std::shared_ptr<Image> image = Chip();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, " << c.size << " pixels");
        Target t;
        t.texture = Texture::Create(t.renderer, *image);
        ASSERT_NE(t.texture, nullptr);
        t.texture->SetPicture(image);
        ASSERT_TRUE(t.texture->software());
        const Quad q = TurnedChip(c.degrees, c.size, c.mirrored);

        t.Clear();
        const std::vector<std::uint32_t> background = t.Pixels();
        DrawTriangles(t, q, c.color);
        const std::vector<std::uint32_t> direct = t.Pixels();

        t.Clear();
        ASSERT_TRUE(CopyTexturedRectangle(t.renderer, t.texture->handle(), {12.f, 10.f}, q.corners, q.uv, c.color,
                                          t.texture.get()));
        ASSERT_EQ(t.texture->turnedCopies()->size(), 1u);  // drawn from a turned copy
        const std::vector<std::uint32_t> copied = t.Pixels();

        const int covered = Changed(background, direct);
        EXPECT_GT(covered, static_cast<int>(c.size * c.size * 0.6f));
        // Every pixel of either drawing is found in the other within a pixel;
        // the copies' angle is at most 2.8 degrees off, which moves the
        // far corners of the largest chip by about a pixel.
        EXPECT_LE(FarFrom(copied, direct), covered / 50) << "covered " << covered;
        EXPECT_LE(FarFrom(direct, copied), covered / 50) << "covered " << covered;
        // As many pixels covered, to the rim's pixels.
        EXPECT_NEAR(Changed(background, copied), covered, 2.f + c.size * 1.5f);
    }
}

TEST(TurnedCopies, DrawingsOfEverySizeShareACopyThatFollowsThePicture) {
    std::shared_ptr<Image> image = Chip();
    Target t;
    t.texture = Texture::Create(t.renderer, *image);
    ASSERT_NE(t.texture, nullptr);
    t.texture->SetPicture(image);
    // A chip shrinking as it flies: one copy for every size up to 16 pixels,
    // one more for larger ones.
    for (const float size : {16.f, 13.f, 9.5f, 6.f, 29.f, 20.f}) {
        const Quad q = TurnedChip(30.f, size, false);
        ASSERT_TRUE(CopyTexturedRectangle(t.renderer, t.texture->handle(), {12.f, 10.f}, q.corners, q.uv,
                                          Color::White(), t.texture.get()));
        EXPECT_EQ(t.texture->turnedCopies()->size(), size > 16.f ? 2u : 1u) << size;
    }

    // The picture turns red: the copy shows it at the next drawing.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) image->SetPixel(x, y, Color32{255, 0, 0, 255});
    t.texture->Upload(*image);
    const Quad q = TurnedChip(30.f, 24.f, false);
    t.Clear();
    DrawTriangles(t, q, Color::White());
    const std::vector<std::uint32_t> direct = t.Pixels();
    t.Clear();
    ASSERT_TRUE(CopyTexturedRectangle(t.renderer, t.texture->handle(), {12.f, 10.f}, q.corners, q.uv, Color::White(),
                                      t.texture.get()));
    const std::vector<std::uint32_t> copied = t.Pixels();
    EXPECT_LE(FarFrom(copied, direct), 5);
    EXPECT_EQ(t.texture->turnedCopies()->size(), 2u);
}

}  // namespace
}  // namespace engine
