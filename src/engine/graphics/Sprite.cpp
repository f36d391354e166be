/*
 * Builds sprites from checked values and works out their geometry from them. Creation replaces
 * unusable input before anything is stored, so the other methods can dereference the image and
 * divide by the scale without checking again. The outline is traced on the first request and
 * cached, together with the image revision it came from.
 */
#include "engine/graphics/Sprite.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// The rectangle in whole pixels, inside the image.
Rect ClipToImage(const Rect& rect, const Image& image) {
    const float w = static_cast<float>(image.Width());
    const float h = static_cast<float>(image.Height());
    // The far edges are clamped from the near ones upwards, so a size is never negative. On an
    // image 8 wide, x -3.4 with width 10 becomes 0 to 7, while x 12 becomes an empty rectangle at
    // 8.
    const float x0 = math::Clamp(std::round(rect.x), 0.f, w);
    const float y0 = math::Clamp(std::round(rect.y), 0.f, h);
    const float x1 = math::Clamp(std::round(rect.x + rect.width), x0, w);
    const float y1 = math::Clamp(std::round(rect.y + rect.height), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Image> image, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    if (!image) {
        Log::Error("sprite made without an image; it shows nothing");
        // An empty image stands in, so `image_` is never null in a created sprite.
        image = std::make_shared<Image>();
    }
    const Rect clipped = ClipToImage(rect, *image);
    // Rounding alone also brings this warning, for example with a width of 10.5.
    if (!(clipped == rect)) {
        Log::Warning("sprite rectangle " + Describe(rect) + " does not fit the " + std::to_string(image->Width()) +
                     "x" + std::to_string(image->Height()) + " image; using " + Describe(clipped));
    }
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.f) {
        Log::Warning("sprite scale of " + std::to_string(pixelsPerUnit) + " pixels per unit is not usable; using 100");
        pixelsPerUnit = 100.f;
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        Log::Warning("sprite pivot is not a number; using the centre");
        pivot = {0.5f, 0.5f};
    }
    sprite->image_ = std::move(image);
    sprite->rect_ = clipped;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Image> image, float pixelsPerUnit) {
    // Measured in its own statement because the call below moves `image` away. A null image gives
    // an empty rectangle, which matches the empty replacement image and so adds no second warning.
    const Rect whole =
        image ? Rect{0.f, 0.f, static_cast<float>(image->Width()), static_cast<float>(image->Height())} : Rect{};
    return Create(std::move(image), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

// For a size of 4 x 2 and pivot (0.25, 1) this is x -1, y -2, 4 wide and 2 high.
Rect Sprite::localBounds() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

const OutlineMesh& Sprite::outline() const {
    if (outline_) return *outline_;
    // Stored once with the mesh and not updated by later calls, which is how OutlineStale can
    // notice a change.
    outlineRevision_ = image_->Revision();
    const bool whole = rect_.x == 0.f && rect_.y == 0.f && rect_.width == static_cast<float>(image_->Width()) &&
                       rect_.height == static_cast<float>(image_->Height());
    if (whole) {
        outline_ = BuildOutlineMesh(*image_, pivot_, pixelsPerUnit_);
        return *outline_;
    }
    // A part of a bigger picture: trace a copy of just that part, so the
    // outline stops at the rectangle's edges.
    const int x0 = static_cast<int>(rect_.x), y0 = static_cast<int>(rect_.y);
    const int w = static_cast<int>(rect_.width), h = static_cast<int>(rect_.height);
    Image part(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) part.SetPixel(x, y, image_->GetPixel(x0 + x, y0 + y));
    outline_ = BuildOutlineMesh(part, pivot_, pixelsPerUnit_);
    return *outline_;
}

}  // namespace engine
