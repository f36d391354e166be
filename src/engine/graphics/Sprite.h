#pragma once
// A sprite: a rectangle of a shared image, placed around a pivot and scaled
// by a number of image pixels per world unit.
//
// Sprite-local space: the pivot is the origin, x to the right, y upwards, one
// unit is `pixelsPerUnit` pixels. A sprite of a 100x50 image at 50 pixels per
// unit with pivot (0.5, 0.5) covers (-1, -0.5) .. (1, 0.5).
//
// Every sprite carries the outline mesh of the opaque part of its rectangle
// (alpha 50 or more), in sprite-local units, built on first request from the
// pixels of that moment and kept from then on. A picture that changes later
// (a carved ground) gets a new sprite to get a new outline.
//
// The image is shared: writing into image() changes what every sprite of it
// draws. The rectangle, pivot and scale never change after creation.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Outline.h"

namespace engine {

class Sprite {
public:
    // `rect`: the part of the image shown, in pixels (x from the left, y from
    // the bottom); clipped to the image. `pivot`: the origin as a fraction of
    // the rectangle (0.5, 0.5 is its centre). `pixelsPerUnit`: positive.
    // Bad values (no image, a rectangle outside it, a scale that is not a
    // positive number) are logged and replaced: an empty image, the rectangle
    // clipped to the image, 100 pixels per unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Image> image, Rect rect, Vec2 pivot, float pixelsPerUnit);
    // The whole image, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Image> image, float pixelsPerUnit);

    const std::shared_ptr<Image>& image() const { return image_; }
    const Rect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Size of the rectangle in world units (at scale 1).
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The rectangle in sprite-local units.
    Rect localBounds() const;

    // The outline of the opaque area (outer boundaries and holes), built now
    // if it has not been yet.
    const OutlineMesh& outline() const;
    // Its vertices in sprite-local units, path after path, in a stable order.
    std::span<const Vec2> vertices() const { return outline().vertices; }
    // True once the outline has been built and the image has changed since.
    bool OutlineStale() const { return outline_ && outlineRevision_ != image_->Revision(); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    Sprite() = default;

    std::shared_ptr<Image> image_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    std::string name_;
    mutable std::optional<OutlineMesh> outline_;
    mutable std::uint64_t outlineRevision_ = 0;  // image revision the outline was built from
};

}  // namespace engine
