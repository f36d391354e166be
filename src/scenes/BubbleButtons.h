#pragma once
// The bubble look of the menu buttons: an interface image showing a soap
// bubble with an animator that keeps it wobbling and, in the state
// "BubbleButtonExplode", bursts it. The burst bubble stays burst (the
// animator goes back to wobbling) until its sprite is set to the intact
// bubble again.

#include <memory>

namespace engine {
class Animator;
class GameObject;
class Runtime;
class Sprite;
}  // namespace engine

namespace zb {

inline constexpr const char* kBubbleExplodeState = "BubbleButtonExplode";

// The intact bubble picture.
std::shared_ptr<engine::Sprite> BubbleSprite(engine::Runtime& runtime);
// Adds the bubble animator to `bubble`, whose own interface image is the bubble.
engine::Animator& AddBubbleAnimator(engine::Runtime& runtime, engine::GameObject& bubble);

}  // namespace zb
