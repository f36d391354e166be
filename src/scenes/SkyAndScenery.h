#pragma once
// The camera and the painted sky with its scenery strip, the backdrop of
// every scene of the game.

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

// Draws behind everything else (sorting orders -100 and -90). The camera
// looks at (cameraX, 0); the pictures cover its view.
// Returns the camera.
engine::GameObject& BuildSkyAndScenery(engine::Runtime& runtime, float cameraX = 0.f);

}  // namespace zb
