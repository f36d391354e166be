#pragma once
// The camera and the world's backdrop, behind everything of every scene:
// one opaque picture covering the view (the sky and its scenery, composed
// once when the art is made, so a frame copies it instead of blending
// layers) and the few clouds or stars that move over it (see
// WorldBackdrops.h for each world's look).

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace zb {

// Draws behind everything else (sorting orders -100 and -95). The camera
// looks at (cameraX, 0); the backdrop covers its view. `world` picks the
// look (world 1's for a world without one). Returns the camera.
engine::GameObject& BuildSkyAndScenery(engine::Runtime& runtime, float cameraX = 0.f, int world = 1);

// The same, for the world the game state has chosen (`actualWorld`), and
// following it: when another world is chosen the sky changes to its look
// (the level selection, where picking a world card chooses it).
engine::GameObject& BuildSkyOfChosenWorld(engine::Runtime& runtime, float cameraX = 0.f);

}  // namespace zb
