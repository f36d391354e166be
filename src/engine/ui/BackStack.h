#pragma once
// The back key (Escape, a device's back button) walks one stack of what is
// on the screen: each screen, panel and overlay that the key can close adds
// an entry with its layer (higher is nearer the player), a test that says
// whether it is showing, and what the key does to it. When the key goes
// down, the showing entry of the highest layer (the latest added among
// equals) gets it, and no other: a form over a menu closes before the menu
// hears anything. Entries go away with the object they were added for.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

namespace ui {

class Button;

class BackStack : public EngineSystem {
public:
    explicit BackStack(Runtime& runtime) : runtime_(runtime) {}

    // Adds an entry that lives as long as `owner`. `showing` is asked at each
    // press; `back` runs when the entry is the topmost showing one.
    void Add(GameObject& owner, int layer, std::function<bool()> showing, std::function<void()> back);
    // A panel closed by its close button: showing while `panel` is active in
    // the hierarchy; the key presses `close` (when it takes presses).
    void AddPanel(GameObject& panel, int layer, Button& close);

    // Runs the back key, if it went down this frame.
    void OnInput() override;
    // What a press would reach now: the topmost showing entry's owner, or nullptr.
    GameObject* Topmost();

private:
    struct Entry {
        Ref<GameObject> owner;
        int layer = 0;
        std::function<bool()> showing;
        std::function<void()> back;
    };
    // The topmost showing entry, after dropping those whose owner is gone.
    const Entry* TopEntry();

    Runtime& runtime_;
    std::vector<Entry> entries_;
};

}  // namespace ui
}  // namespace engine
