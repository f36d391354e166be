#pragma once
// A line through two or more points, drawn as a strip whose width and colour
// run from the start values at the first point to the end values at the
// last, in proportion to the distance along the line. Points are in world
// space, or in the object's local space when `useWorldSpace` is false.
// Corners are joined by a mitre, limited so that sharp turns stay bounded.

#include <initializer_list>
#include <vector>

#include "engine/graphics/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Grows with copies of the last point (the origin for an empty line) or
    // shrinks from the end; negative counts give an empty line.
    void SetPositionCount(int count);
    // Point `index`; out-of-range indices are clamped into the line (and
    // give the origin on an empty line).
    Vec3 GetPosition(int index) const;
    // Out-of-range indices are logged and ignored.
    void SetPosition(int index, Vec3 point);
    void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return points_; }

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    void SetStartWidth(float width) { startWidth_ = width; }
    void SetEndWidth(float width) { endWidth_ = width; }

    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColor(Color color) { startColor_ = endColor_ = color; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }

    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

    // The points as drawn, in world space.
    std::vector<Vec2> WorldPoints() const;

    void Draw(DrawList& list) override;
    Rect bounds() const override;

private:
    std::vector<Vec3> points_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    bool useWorldSpace_ = true;
};

}  // namespace engine
