#pragma once
// The home screen's share button (with the desktop's "copied" notice) and
// the newsletter form (a small panel with an address field and a subscribe
// button), built on the home canvas.

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

void BuildShareAndNewsletter(engine::Runtime& runtime, engine::GameObject& canvas);

}  // namespace zb
