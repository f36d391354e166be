#pragma once
// The camera and the painted sky with its scenery strip, the backdrop of
// every scene of the game.

namespace engine {
class Runtime;
}

namespace zb {

// Draws behind everything else (sorting orders -100 and -90). The camera
// looks at (cameraX, 0); the pictures cover its view.
void BuildSkyAndScenery(engine::Runtime& runtime, float cameraX = 0.f);

}  // namespace zb
