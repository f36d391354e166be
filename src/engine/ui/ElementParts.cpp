/*
 * Caches an object's graphics, first layout group and first mask, rescanning when the component
 * count or last id differs from the previous scan.
 */
#include "engine/ui/ElementParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

void ElementParts::Refresh(const GameObject& object) {
    const auto& components = object.components();
    const uint64_t lastId = components.empty() ? 0 : components.back()->InstanceId();
    // The id catches a swap that keeps the count: ids 4, 7 becoming 4, 9. The initial count of -1
    // forces the first scan even without components.
    if (components.size() == count_ && lastId == lastId_) return;
    count_ = components.size();
    lastId_ = lastId;
    graphics.clear();
    layoutGroup.Reset();
    mask.Reset();
    for (const auto& c : components) {
        Component* comp = c.get();
        if (!comp->IsAlive()) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            graphics.emplace_back(g);
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(comp)) {
            if (!layoutGroup) layoutGroup.Reset(lg);
        } else if (auto* m = dynamic_cast<RectMask*>(comp)) {
            if (!mask) mask.Reset(m);
        }
    }
}

}  // namespace engine::ui
