/*
 * Measures all children first, because the alignment of the whole stack depends on their total
 * height, then places them downwards from the top.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void VerticalLayout::Arrange(RectTransform& self, Vec2 selfSize) {
    const std::vector<RectTransform*> children = LaidOutChildren(self.gameObject());
    const float innerWidth = selfSize.x - padding.left - padding.right;
    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    float total = 0.f;
    for (RectTransform* child : children) {
        Vec2 s = child->size();
        if (const LayoutElement* le = child->gameObject().GetComponent<LayoutElement>(); le && le->enabled()) {
            // A negative preferred size means unset and keeps the child's own.
            if (le->preferredHeight >= 0.f) s.y = le->preferredHeight;
            if (le->preferredWidth >= 0.f) s.x = le->preferredWidth;
        }
        if (stretchWidth) s.x = innerWidth;
        sizes.push_back(s);
        total += s.y;
    }
    // The check matters: with no children, the unsigned size() - 1 would wrap to a huge number.
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    const Vec2 align = AlignmentFraction(childAlignment);
    // y grows downwards: height 200, paddings 10 and total 85 leave 95 free, so align.y 1 starts
    // at 10, 0.5 at 57.5.
    float y = padding.top + (selfSize.y - padding.top - padding.bottom - total) * (1.f - align.y);
    for (size_t i = 0; i < children.size(); ++i) {
        const float x = padding.left + (innerWidth - sizes[i].x) * align.x;
        PlaceInCell(*children[i], {x, y}, sizes[i]);
        y += sizes[i].y + spacing;
    }
}

}  // namespace engine::ui
