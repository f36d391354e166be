/*
 * Keeps a canvas's root transform matched to the camera and works out its scale from the reference
 * resolution. Awake prepares the rectangle, registers with the UiSystem and places the canvas
 * once; later placements come through ApplyPlacement.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::Awake() {
    RectTransform& rect = rectTransform();
    rect.SetOwnCanvas(this);
    rect.SetPivot({0.5f, 0.5f});
    runtime().System<UiSystem>().Register(*this);
    ApplyPlacement(ScreenMapping::Main(runtime()));
}

RectTransform& Canvas::rectTransform() {
    if (!rect_) {
        RectTransform* found = RectTransform::Of(gameObject());
        rect_.Reset(found ? found : &gameObject().AddComponent<RectTransform>());
    }
    return *rect_;
}

void Canvas::SetPlacement(CanvasPlacement placement) {
    placement_ = placement;
    ApplyPlacement(ScreenMapping::Main(runtime()));
}

void Canvas::SetReferenceResolution(Vec2 reference) {
    // Zero or negative sizes are ignored, since scaleFactor divides by both.
    if (reference.x > 0.f && reference.y > 0.f) reference_ = reference;
}

float Canvas::scaleFactor() const {
    const Vec2 screen = Input::kReferenceSize;
    // The smaller ratio keeps the whole reference rectangle on screen. A 640x720 reference on
    // 1280x720 gives min(2, 1) = 1, so size() is 1280x720, wider than asked for.
    return std::min(screen.x / reference_.x, screen.y / reference_.y);
}

Vec2 Canvas::size() const { return Input::kReferenceSize / scaleFactor(); }

void Canvas::ApplyPlacement(const ScreenMapping& camera) {
    // In world space the transform keeps its last camera placement.
    if (placement_ != CanvasPlacement::CameraSpace) return;
    // Centred on the camera, one canvas unit = scaleFactor screen pixels.
    Transform& t = transform();
    const float worldPerUnit = scaleFactor() / camera.PixelsPerUnit();
    const Vec3 p = t.position();
    if (p.xy() != camera.cameraPosition) t.SetPosition({camera.cameraPosition.x, camera.cameraPosition.y, p.z});
    if (t.rotation() != 0.f) t.SetRotation(0.f);
    const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::One();
    // Dividing by the parent's scale cancels it: 0.01 world units under a parent scaled by 2 needs
    // a local 0.005. A zero parent scale is skipped to avoid dividing by it.
    const Vec3 wanted{parentScale.x != 0.f ? worldPerUnit / parentScale.x : worldPerUnit,
                      parentScale.y != 0.f ? worldPerUnit / parentScale.y : worldPerUnit, 1.f};
    if (t.localScale() != wanted) t.SetLocalScale(wanted);
}

}  // namespace engine::ui
