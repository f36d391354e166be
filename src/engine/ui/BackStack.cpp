/*
 * Picks the receiver of the back key afresh at each query, from entries kept in the order they
 * were added. OnInput and Topmost share TopEntry, so both follow the same choice.
 */
#include "engine/ui/BackStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

namespace engine::ui {

void BackStack::Add(GameObject& owner, int layer, std::function<bool()> showing, std::function<void()> back) {
    entries_.push_back({Ref<GameObject>(&owner), layer, std::move(showing), std::move(back)});
}

void BackStack::AddPanel(GameObject& panel, int layer, Button& close) {
    // Captured as Refs so the callbacks can check that the objects still exist.
    const Ref<GameObject> shown(&panel);
    const Ref<Button> button(&close);
    Add(
        panel, layer, [shown] { return shown && shown->activeInHierarchy(); },
        [button] {
            Button* b = button.Get();
            if (b && b->interactable()) b->onClick.Invoke();
        });
}

const BackStack::Entry* BackStack::TopEntry() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.owner; });
    const Entry* top = nullptr;
    for (const Entry& entry : entries_) {
        // Only strictly lower layers are skipped, so with showing layers 1, 5, 5 the third entry
        // wins. An entry without a test counts as showing.
        if (top && entry.layer < top->layer) continue;
        if (entry.showing && !entry.showing()) continue;
        top = &entry;
    }
    return top;
}

GameObject* BackStack::Topmost() {
    const Entry* top = TopEntry();
    return top ? top->owner.Get() : nullptr;
}

void BackStack::OnInput() {
    if (!runtime_.input().BackKeyDown()) return;
    const Entry* top = TopEntry();
    // Run from a copy: the action may add entries or destroy objects.
    const std::function<void()> back = top ? top->back : nullptr;
    if (back) back();
}

}  // namespace engine::ui
