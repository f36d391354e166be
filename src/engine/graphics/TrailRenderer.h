#pragma once
// A fading ribbon behind a moving object. While emitting, the object's world
// position is recorded after each frame's late ticks whenever it has moved
// at least `minVertexDistance`; each recorded point lives `time` seconds of
// game time (a paused game freezes the trail). The ribbon runs from the
// object (start width and colour) to the oldest point (end width and colour,
// by age), so with the default end colour it fades out. Enabling the
// renderer starts a fresh trail; a stopped emission lets the ribbon die away.

#include <vector>

#include "engine/graphics/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;  // lifetime of a point, seconds
    float startWidth = 0.2f;
    float endWidth = 0.f;
    Color startColor = Color::White();
    Color endColor = {1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.05f;

    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    void Clear() { points_.clear(); }
    int pointCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(DrawList& list) override;
    Rect bounds() const override;

private:
    struct Point {
        Vec2 position;
        double born;
    };
    // Oldest first, the head (the object's position now, age 0) last.
    void Ribbon(std::vector<Vec2>& positions, std::vector<float>& ages) const;

    std::vector<Point> points_;
    bool emitting_ = true;
};

}  // namespace engine
