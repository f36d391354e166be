#pragma once
// Copies of part of a texture as it keeps being drawn: already scaled to the
// size it covers on the output, mirrored as it is drawn, and multiplied by
// the colour it is drawn with. A picture drawn the same way frame after
// frame (a ground at another pixel density than the screen, a tinted
// shadow, a mirrored sprite) is then one unscaled copy per frame instead of
// a scaled, tinted or mirrored blit, which SDL's software renderer serves
// through its slowest paths.
//
// Copies are painted from the picture itself, nearest texel for each output
// pixel (as the software renderer samples), and follow it: a change to a
// small part of the picture repaints only the pixels of the copies it
// covers, so a hole in a ground costs its own area again. A change to more
// than a quarter of a copy's source drops the copy.
//
// A copy is made on the second request of the same drawing while the
// picture has not changed in between, so drawings whose size or colour keep
// changing (fades, tweens) and pictures that change every frame (videos)
// are drawn directly. A texture keeps at most a few copies, the least
// recently used going first.

#include <cstdint>
#include <vector>

#include <SDL2/SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Image;

class DrawnCopies {
public:
    // A drawing: the source rectangle (texels, rows from the top of the
    // picture), the size on the output (pixels), SDL's flip flags and the
    // colour modulation (0xRRGGBBAA).
    struct Drawing {
        SDL_Rect source{};
        int width = 0;
        int height = 0;
        int flip = 0;
        std::uint32_t tint = 0xffffffffu;
        bool operator==(const Drawing& other) const;
    };

    static constexpr std::size_t kMostCopies = 3;
    static constexpr std::size_t kMostPending = 6;
    // Larger drawings are left to the renderer (memory).
    static constexpr long kMostPixels = 2048L * 2048L;

    DrawnCopies() = default;
    ~DrawnCopies();
    DrawnCopies(const DrawnCopies&) = delete;
    DrawnCopies& operator=(const DrawnCopies&) = delete;

    // A copy is drawn in square tiles, and tiles without a visible pixel are
    // left out: a mostly clear picture (a shadow's rim, a ground with wide
    // clear margins) costs what shows of it.
    static constexpr int kTile = 64;
    struct Copy {
        Drawing drawing;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
        int columns = 0, rows = 0;  // tiles
        std::vector<bool> visible;  // per tile, row by row: may have visible pixels
    };

    // The copy to draw unscaled instead of `drawing`, or nullptr to draw
    // directly this time. `picture` is what the texture shows, at `revision`
    // (which changes with its pixels); `opaque` when all of it is opaque.
    const Copy* Find(SDL_Renderer* renderer, const Image& picture, std::uint64_t revision, bool opaque,
                     const Drawing& drawing);

    // The picture changed inside `changed` (image pixels, y upwards).
    void Changed(const Image& picture, const SDL_Rect& changed, bool opaque);

    std::uint64_t made() const { return made_; }            // copies made so far
    std::uint64_t repainted() const { return repainted_; }  // partial repaints so far
    std::size_t size() const { return copies_.size(); }

private:
    // Paints the copy's output pixels [x0, x1) x [y0, y1) from the picture
    // and marks the tiles that got a visible pixel (a whole paint first
    // clears the marks).
    void Paint(const Image& picture, Copy& copy, int x0, int y0, int x1, int y1);
    static void SetBlend(const Copy& copy, bool opaque);
    void Drop(std::size_t index);

    std::vector<Copy> copies_;
    std::vector<Drawing> pending_;  // asked for once, most recent last
    std::uint64_t lastRevision_ = 0;
    bool seen_ = false;
    std::uint64_t uses_ = 0;
    std::uint64_t made_ = 0;
    std::uint64_t repainted_ = 0;
    std::vector<std::uint32_t> row_;
    std::vector<int> columns_;
};

}  // namespace engine
