/*
 * Chooses which children a layout takes part in and turns a cell, measured downwards from the
 * top-left, into anchors and an anchored position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::vector<RectTransform*> LayoutGroup::LaidOutChildren(const GameObject& parent) {
    std::vector<RectTransform*> out;
    out.reserve(parent.childCount());
    for (GameObject* child : parent.children()) {
        if (!child->activeSelf()) continue;
        RectTransform* rt = RectTransform::Of(*child);
        if (!rt) continue;
        const LayoutElement* le = child->GetComponent<LayoutElement>();
        // A disabled LayoutElement does not exclude its child.
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Both anchors share one point, so the size delta is the full size. A 100 x 100 cell at (110, 0)
// with a centred pivot gives the position (160, -50).
void LayoutGroup::PlaceInCell(RectTransform& child, Vec2 topLeft, Vec2 size) {
    const Vec2 pivot = child.pivot();
    // Anchored at the parent's top-left corner: y grows upwards from there.
    child.SetDriven({0.f, 1.f}, {0.f, 1.f}, {topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1.f - pivot.y))},
                    size);
}

}  // namespace engine::ui
