#pragma once
// Draws a sprite at its object's transform: the sprite's rectangle around
// its pivot, scaled, rotated and placed by the transform, tinted by `color`
// (its alpha fades the sprite) and mirrored about the pivot by the flips.

#include <array>
#include <memory>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite, Color color = Color::White())
        : sprite_(std::move(sprite)), color_(color) {}

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    // The four world corners of the drawn rectangle: lower-left, upper-left,
    // upper-right, lower-right of the sprite as the texture shows it.
    std::array<Vec2, 4> WorldCorners() const;

    void Draw(DrawList& list) override;
    // Centre and size of the world box covering the drawn rectangle after
    // position, rotation and scale; empty (size 0 at the object) without a
    // sprite.
    Rect bounds() const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
