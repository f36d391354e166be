#pragma once
// Small pictures turned once to a fixed set of angles, for SDL's software
// renderer, which draws a turned picture either through a new surface for
// every draw or as two textured triangles, both several times dearer than a
// scaled, tinted blit. A small picture that keeps turning (a spinning chip
// of debris) is drawn instead, upright, from the copy turned to the nearest
// of `kSteps` angles, scaled and tinted by the blit.
//
// A copy does not depend on the exact size it is drawn at: it is the
// picture scaled so that its longer side is 16, 32 or 64 pixels (the
// smallest of them at least as large as the drawing, so the blit only ever
// shrinks it, and little larger, so that it stays small in the caches),
// turned, and painted nearest texel for each pixel (as the software
// renderer samples), cut to its visible pixels. Drawings that keep
// changing size (a chip that shrinks as it flies) therefore share a few
// copies. A copy is painted again when the picture changes.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Image;

class TurnedCopies {
public:
    static constexpr int kSteps = 64;
    // Larger pictures, and drawings larger than this on the output, are
    // left to the renderer.
    static constexpr int kLargestSide = 64;
    static constexpr int kSmallestCopySide = 16;
    // A picture keeps at most this many copies (every angle at every size
    // of a few parts and mirrors); past it the renderer draws the rest.
    static constexpr std::size_t kMostCopies = 8 * kSteps;

    // The turned picture is cut to its visible pixels: `left` and `top`
    // place the copy's corner from the picture's centre, in copy pixels.
    // A picture with nothing visible has no texture.
    struct Copy {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // pixels
        float left = 0.f, top = 0.f;
        float pixelsPerTexel = 1.f;
        std::uint64_t revision = 0;
    };

    TurnedCopies() = default;
    ~TurnedCopies();
    TurnedCopies(const TurnedCopies&) = delete;
    TurnedCopies& operator=(const TurnedCopies&) = delete;

    // The step nearest to `radians`, turning clockwise on the output.
    static int StepOf(float radians);

    // The copy of `source` of `picture` (texels, rows from the top of the
    // picture; at `revision`, which changes with its pixels), mirrored by
    // SDL's `flip` flags and then turned clockwise by `step` steps, for a
    // drawing whose longer side is `drawnSide` output pixels; nullptr when
    // the source is empty, outside the picture or larger than kLargestSide,
    // the drawing is larger than kLargestSide, or the picture has as many
    // copies as it may keep.
    const Copy* Find(SDL_Renderer* renderer, const Image& picture, std::uint64_t revision, const SDL_Rect& source,
                     int flip, int step, float drawnSide);

    std::size_t size() const { return copies_.size(); }

private:
    struct Key {
        SDL_Rect source;
        int flip;
        int step;
        int side;  // of the scaled picture, pixels
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    // Paints the copy afresh (a new texture: its visible part may have moved).
    bool Paint(SDL_Renderer* renderer, const Image& picture, const Key& key, Copy& copy);

    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
