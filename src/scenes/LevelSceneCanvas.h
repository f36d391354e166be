#pragma once
// The interface of the level scene: destroy indicator, aiming arrow, queue
// buttons, pause menu, help, guide, loading overlay, praise messages and the
// end-of-level panels, wired to the level's controller.

#include <cstdint>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

class GameController;

// Builds the canvas and sets the controller's interface references. Its
// labels show the game's language from their first frame.
engine::GameObject& BuildLevelCanvas(engine::Runtime& runtime, GameController& controller);

}  // namespace zb
