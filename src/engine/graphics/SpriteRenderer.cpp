/*
 * Turns a sprite and its object's transform into one textured quad. Drawing and bounds both start
 * from the same four world corners, so the box fits what is drawn, flips and rotation included.
 * The renderer caches no geometry; moving the object or swapping the sprite shows at the next
 * call.
 */
#include "engine/graphics/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/Texture.h"

namespace engine {

std::array<Vec2, 4> SpriteRenderer::WorldCorners() const {
    const Transform& t = transform();
    const Vec2 position = t.position().xy();
    if (!sprite_) return {position, position, position, position};
    const Rect b = sprite_->localBounds();
    std::array<Vec2, 4> corners{Vec2{b.x, b.y}, Vec2{b.x, b.y + b.height}, Vec2{b.x + b.width, b.y + b.height},
                                Vec2{b.x + b.width, b.y}};
    const Vec3 scale = t.lossyScale();
    const float rotation = t.rotation();
    // The order matters: flip, scale, rotate, then move. With flipX and a scale of (2, 1), corner
    // (1, 0.5) becomes (-2, 0.5) before rotation.
    for (Vec2& c : corners) {
        // Flips mirror the sprite about its pivot, the local origin.
        const Vec2 local{flipX_ ? -c.x : c.x, flipY_ ? -c.y : c.y};
        c = position + math::Rotate({local.x * scale.x, local.y * scale.y}, rotation);
    }
    return corners;
}

void SpriteRenderer::Draw(DrawList& list) {
    if (!sprite_ || sprite_->rect().width <= 0.f || sprite_->rect().height <= 0.f) return;
    Texture* texture = list.TextureFor(sprite_->image());
    if (!texture) return;
    const Rect& r = sprite_->rect();
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // On a texture 100 wide, a rectangle from x 25 with width 50 gives 0.25 to 0.75. Flips are
    // left out here because the corners already carry them.
    const float u0 = r.x / w, u1 = (r.x + r.width) / w;
    const float v0 = r.y / h, v1 = (r.y + r.height) / h;
    list.AddQuad(texture, WorldCorners(), {Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}}, color_);
}

Rect SpriteRenderer::bounds() const {
    const std::array<Vec2, 4> corners = WorldCorners();
    Vec2 lo = corners[0], hi = corners[0];
    // Rotation, flips or negative scales can make any corner the outermost one, so all four are
    // compared.
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
