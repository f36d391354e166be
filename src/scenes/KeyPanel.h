#pragma once
// The key panel of the home screen and the behaviour that runs the level
// keys (the daily key check, the fragments, the extra fragment): built on the
// home scene's canvas, wired to its LevelKeysController.
//
// The panel covers the canvas: its child 0 shows the three fragments with the
// extra-fragment button, its child 1 the whole key (child 2 of it the key
// picture); a close button hides it again.

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

class LevelKeysController;

// Builds the panel (hidden) under `canvas` and its controller on an object
// of its own under `canvas`, so that hiding the panel never stops the check.
// Its labels speak the game's language.
LevelKeysController& BuildKeyPanel(engine::Runtime& runtime, engine::GameObject& canvas);

}  // namespace zb
