#pragma once
// The toy behind the level-selection menus: a platform that keeps a few
// bombs bouncing and a floating piece of ground that a tap blasts holes
// into. It stands around world x 0, on the left of the view (the camera
// looks at kLevelSelectionCameraX).

namespace engine {
class Runtime;
}

namespace zb {

inline constexpr float kLevelSelectionCameraX = 5.4f;

void BuildLevelSelectionPlayground(engine::Runtime& runtime);

}  // namespace zb
