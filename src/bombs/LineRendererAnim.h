#pragma once
// A small ball shuttling back and forth along a two-point line at 1 unit per
// second, for as long as the line's object is active. The points are read on
// the first frame (after the line's creator has set them); later changes to
// the line do not move the ball's path. A line whose two points coincide
// has no path: the ball rests on the point.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace zb {

class LineRendererAnim : public engine::Component {
public:
    // Closer than this, the ball is on its target.
    static constexpr float kOnTarget = 0.00001f;

    engine::Ref<engine::LineRenderer> lineRenderer;
    std::optional<engine::Template> lineBall;
    float moveSpeed = 1.f;
    engine::Vec3 startPos{};
    engine::Vec3 endPos{};
    bool goToEnd = true;
    engine::Ref<engine::GameObject> myLineBall;

    engine::Sequence MovingBall();

    void Awake() override;
    void Start() override;
};

}  // namespace zb
