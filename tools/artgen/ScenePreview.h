#pragma once

#include <functional>
#include <vector>

#include "Canvas.h"

namespace artgen {

// The pictures a level preview is assembled from.
struct SceneArt {
    const Canvas& backdrop;  // the world's view, sky and scenery (1280x720)
    const Canvas& launcherBack;
    const Canvas& launcherFront;
    const Canvas& bomb;
};

// A decoration of the level at its world position (the centre of its picture).
struct PlacedDecoration {
    std::reference_wrapper<const Canvas> picture;
    double x = 0.0;
    double y = 0.0;
    double scale = 1.0;
    double turn = 0.0;  // degrees counter-clockwise
    double stretch = 1.0;
};

// The level scene as the player sees it (16:9, camera half-height 5 world
// units): the world's backdrop, the launcher with a bomb on its hook, and the
// ground picture at its world position (50 pixels per world unit). Lets a
// designer check at a glance that a ground fits and reads well. The scene
// around the ground is drawn once and reused for every level.
class ScenePreview {
public:
    ScenePreview(const SceneArt& art, int width);
    Canvas show(const Canvas& ground, double positionX, double positionY,
                const std::vector<PlacedDecoration>& decorations) const;

private:
    Vec2 toPreview(double x, double y) const;

    Canvas backdrop_;
    float pixelsPerUnit_ = 0.0f;
};

}  // namespace artgen
