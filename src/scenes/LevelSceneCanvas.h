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
struct LevelSceneObjects;

// Builds the canvas, wires its buttons to the controller and puts the
// interface's objects in `objects`. Its labels show the game's language from
// their first frame.
engine::GameObject& BuildLevelCanvas(engine::Runtime& runtime, GameController& controller, LevelSceneObjects& objects);

}  // namespace zb
