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
// A copy is drawn in square tiles: tiles without a visible pixel are left
// out, tiles whose every pixel is opaque are copied without blending (a
// plain copy of rows, several times cheaper than a blend) and only the rest
// is blended. A ground, mostly opaque inside and clear around, then costs a
// blend only along its edges.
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

    static constexpr int kTile = 32;
    struct Copy {
        Drawing drawing;
        // Its pixels (ARGB8888, rows from the top), kept for drawing them
        // straight into a software renderer's surface; the texture is made
        // only for renderers that cannot be drawn into directly.
        std::vector<std::uint32_t> pixels;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
        int columns = 0, rows = 0;  // tiles
        // Per tile, row by row. A repaint of part of a tile only ever sets
        // `visible` and clears `opaque`, so both stay true of the whole tile.
        std::vector<bool> visible;  // may have a visible pixel
        std::vector<bool> opaque;   // every pixel is fully opaque
    };

    // The copy to draw unscaled instead of `drawing`, or nullptr to draw
    // directly this time. `picture` is what the texture shows, at `revision`
    // (which changes with its pixels).
    Copy* Find(SDL_Renderer* renderer, const Image& picture, std::uint64_t revision, const Drawing& drawing);

    // The picture changed inside `changed` (image pixels, y upwards).
    void Changed(const Image& picture, const SDL_Rect& changed);

    // Draws the copy's shown tiles at `x`, `y` (logical pixels, the copy's
    // top left) on a renderer with output scale `scaleX`, `scaleY`: straight
    // into a software renderer's surface where it can (SoftwareTargets.h),
    // with SDL's copy call otherwise. False when it could not be drawn.
    static bool DrawTiles(SDL_Renderer* renderer, Copy& copy, float x, float y, float scaleX, float scaleY);

    std::uint64_t made() const { return made_; }            // copies made so far
    std::uint64_t repainted() const { return repainted_; }  // partial repaints so far
    std::size_t size() const { return copies_.size(); }

private:
    // Paints the copy's output pixels [x0, x1) x [y0, y1) from the picture
    // and updates the marks of the tiles they fall in (a whole paint first
    // resets them).
    void Paint(const Image& picture, Copy& copy, int x0, int y0, int x1, int y1);
    void Drop(std::size_t index);

    std::vector<Copy> copies_;
    std::vector<Drawing> pending_;  // asked for once, most recent last
    std::uint64_t lastRevision_ = 0;
    bool seen_ = false;
    std::uint64_t uses_ = 0;
    std::uint64_t made_ = 0;
    std::uint64_t repainted_ = 0;
    std::vector<int> columns_;
};

}  // namespace engine
