#pragma once
// The rectangle of an interface element, placed relative to its parent's
// rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 its lower-left corner,
// 1,1 its upper-right). With both anchors on one point the element keeps its
// size (`sizeDelta`) wherever the parent grows; with them apart, the element
// stretches with the parent and `sizeDelta` is what it has beyond the anchored
// area. The pivot (a fraction of the element's own rectangle) is the point
// that `anchoredPosition` places, relative to the anchors' reference point,
// and the point the element rotates and scales about.
//
// Rotation and scale are those of the object's Transform. Its local position
// is kept equal to the pivot's offset from the parent's pivot, so the
// Transform's world position is the element's world position (the canvas
// root is placed in the world, see Canvas). Moving the Transform directly
// (a tween, SetPosition) moves the anchored position by the same amount. The
// two are tied at the element's first use (a setter, a read of the anchored
// position, a layout pass): the Transform's place at that moment, however it
// got there, gives the anchored position; from then on both stay in step.

#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/ElementParts.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class Canvas;

// Where the last layout pass put an element.
struct ElementPlacement {
    // Corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> world{};
    std::array<Vec2, 4> screen{};
    Rect screenBounds{};
    bool valid = false;  // laid out at least once while active
};

class RectTransform : public Component {
public:
    // The element of an object, or nullptr.
    static RectTransform* Of(const GameObject& object);
    // A new object under `parent` with a RectTransform.
    static RectTransform& Create(Runtime& runtime, std::string name, GameObject* parent);
    // An element of `size` whose anchor and pivot are both `anchor` (a
    // fraction of the parent), at `position` from that point.
    static RectTransform& CreateAt(Runtime& runtime, std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                                   Vec2 position);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    void SetAnchoredPosition(Vec2 p);
    void SetSizeDelta(Vec2 s);
    // Anchors over the whole parent, no margin, centred.
    void Stretch();

    // Current size, from the anchors, the parent's size and sizeDelta.
    Vec2 size() const;
    // The element's rectangle relative to its pivot.
    Rect rect() const;
    // Changes sizeDelta so the size becomes `size`, anchors untouched.
    void SetSizeKeepingAnchors(Vec2 size);
    void SetWidthKeepingAnchors(float width);
    void SetHeightKeepingAnchors(float height);

    // World position of the pivot (the Transform's).
    Vec2 worldPosition() const;
    void SetWorldPosition(Vec2 world);

    const ElementPlacement& placement() const { return placement_; }
    // Whether the screen point falls inside the element as last laid out.
    bool ContainsScreenPoint(Vec2 screen) const;
    // The screen point in the element's rectangle coordinates (relative to
    // the pivot), or nothing when the element has no area on screen.
    std::optional<Vec2> ScreenPointToLocal(Vec2 screen) const;
    // A point of the element's rectangle coordinates on screen, as last laid out.
    Vec2 LocalToScreen(Vec2 local) const;
    // The corners of a local rectangle on screen (lower-left, upper-left,
    // upper-right, lower-right).
    std::array<Vec2, 4> LocalRectToScreen(const Rect& local) const;
    // This element's rectangle expressed in `ancestor`'s rectangle
    // coordinates (relative to its pivot), from the current values; scale is
    // taken into account, rotation is not.
    Rect RectIn(const RectTransform& ancestor) const;

    Canvas* canvas() const;
    // The interface parts on this object, up to date.
    const ElementParts& parts() {
        parts_.Refresh(gameObject());
        return parts_;
    }

    // --- used by the canvas, layout groups and the layout pass -------------
    void SetOwnCanvas(Canvas* canvas);
    // Sets what a layout group drives; the layout pass then places it.
    void SetDriven(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Size inside a parent of `parentSize`.
    Vec2 SizeIn(Vec2 parentSize) const;
    // Absorbs direct moves of the Transform, then writes its local position
    // for a parent of this size and pivot.
    void SyncTransform(Vec2 parentSize, Vec2 parentPivot);
    void SetPlacement(const ElementPlacement& p, Canvas* canvas);

private:
    RectTransform* ParentElement() const;
    void Resync();
    void AbsorbTransformMoves() const;
    void AdoptTransform(Vec2 parentSize, Vec2 parentPivot) const;
    Vec2 AnchorOffset(Vec2 parentSize, Vec2 parentPivot) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchored_{};
    Vec2 sizeDelta_{100.f, 100.f};
    mutable Vec2 writtenLocal_{};
    mutable bool written_ = false;
    Ref<Canvas> ownCanvas_;
    Ref<Canvas> canvas_;
    ElementPlacement placement_;
    ElementParts parts_;
};

}  // namespace engine::ui
