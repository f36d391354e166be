#pragma once
// The root of a tree of interface elements.
//
// The canvas measures its elements in units of a reference resolution
// (1280x720 unless set): it scales them so that rectangle covers the screen.
// It is placed in one of two ways, switchable at any time:
//   - CameraSpace: in front of the main camera, following it; its rectangle
//     always covers the screen exactly.
//   - WorldSpace: it stays in the world where it is (where the camera had it
//     when it was switched), so it moves on screen when the camera moves.
// Either way its root object's Transform holds its world placement, so every
// element's Transform has a meaningful world position.
//
// Canvases draw after the world, in order of `sortingOrder` (higher on top);
// within a canvas, later elements in the hierarchy draw over earlier ones.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
struct ScreenMapping;
}

namespace engine::ui {

class RectTransform;

enum class CanvasPlacement { CameraSpace, WorldSpace };

class Canvas : public Component {
public:
    void Awake() override;

    CanvasPlacement placement() const { return placement_; }
    void SetPlacement(CanvasPlacement placement);

    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 reference);
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas rectangle in canvas units.
    Vec2 size() const;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    RectTransform& rectTransform();

    // Puts the root where the placement says; called by every layout pass.
    void ApplyPlacement(const ScreenMapping& camera);

private:
    CanvasPlacement placement_ = CanvasPlacement::CameraSpace;
    Vec2 reference_{1280.f, 720.f};
    int sortingOrder_ = 0;
    Ref<RectTransform> rect_;  // on the same object
};

}  // namespace engine::ui
