/*
 * Builds filled regions as closures giving a signed distance, each paired with a bounding box. The
 * primitives capture their measurements; the operators and transforms wrap existing fields, so
 * sampling a composed shape runs down through the nested closures. Transforms move the box
 * forwards but map the sampled point backwards into the original shape's space. Empty inputs are
 * handled before wrapping.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace artgen {

Shape Shape::grown(float by) const {
    if (empty()) return {};
    Field f = field_;
    // Lowering the distance moves the zero line outwards: a point 3 pixels outside is at -2 after
    // growing by 5. Shrinking keeps the old box, which still encloses the region.
    return Shape([f, by](Vec2 p) { return f(p) - by; }, bounds_.expanded(std::max(by, 0.0f)));
}

Shape Shape::translated(Vec2 by) const {
    if (empty()) return {};
    Field f = field_;
    return Shape([f, by](Vec2 p) { return f(p - by); }, bounds_.shifted(by));
}

Shape Shape::rotatedAbout(Vec2 pivot, float radians) const {
    if (empty()) return {};
    Field f = field_;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Box box;
    const Vec2 corners[4] = {
        {bounds_.x0, bounds_.y0}, {bounds_.x1, bounds_.y0}, {bounds_.x0, bounds_.y1}, {bounds_.x1, bounds_.y1}};
    // The box around the turned corners encloses the turned shape but may be looser than needed.
    for (const Vec2 corner : corners) {
        const Vec2 d = corner - pivot;
        const Vec2 r = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
        box = box.united(Box{r.x, r.y, r.x, r.y});
    }
    return Shape(
        [f, pivot, c, s](Vec2 p) {
            const Vec2 d = p - pivot;
            return f(pivot + Vec2{d.x * c + d.y * s, -d.x * s + d.y * c});
        },
        box);
}

Shape Shape::scaledAbout(Vec2 pivot, float factor) const {
    if (empty() || factor <= 0.0f) return {};
    Field f = field_;
    const Box b{pivot.x + (bounds_.x0 - pivot.x) * factor, pivot.y + (bounds_.y0 - pivot.y) * factor,
                pivot.x + (bounds_.x1 - pivot.x) * factor, pivot.y + (bounds_.y1 - pivot.y) * factor};
    // The result is multiplied by the factor to stay in pixels: for a circle of radius 5 doubled
    // about its centre, a point 14 away is sampled at 7, gives 2 and returns 4, which is 14 - 10.
    return Shape([f, pivot, factor](Vec2 p) { return f(pivot + (p - pivot) * (1.0f / factor)) * factor; }, b);
}

namespace {

// Distance from p to a box (0 inside): never more than the distance to a
// shape the box encloses, so it can rule a shape out cheaply.
float distanceToBox(Vec2 p, const Box& b) {
    const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
    const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Shape operator|(const Shape& a, const Shape& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // Far from b's box, b cannot be nearer than a: skip evaluating it.
    return Shape(
        [fa = a.field_, fb = b.field_, ba = a.bounds_, bb = b.bounds_](Vec2 p) {
            // The shape with the closer box is evaluated first, as its distance is likely to rule
            // the other out: if it is 3 and the other box is 10 away, the other field is not
            // called. A negative distance also ends the search, since p is then already inside the
            // union.
            if (distanceToBox(p, bb) < distanceToBox(p, ba)) {
                const float db = fb(p);
                return distanceToBox(p, ba) >= db ? db : std::min(db, fa(p));
            }
            const float da = fa(p);
            return distanceToBox(p, bb) >= da ? da : std::min(da, fb(p));
        },
        a.bounds_.united(b.bounds_));
}

Shape operator&(const Shape& a, const Shape& b) {
    if (a.empty() || b.empty()) return {};
    return Shape([fa = a.field_, fb = b.field_](Vec2 p) { return std::max(fa(p), fb(p)); },
                 a.bounds_.intersected(b.bounds_));
}

Shape operator-(const Shape& a, const Shape& b) {
    if (a.empty()) return {};
    if (b.empty()) return a;
    // Negating b's distance turns it inside out, so this intersects a with everything outside b;
    // a's box still fits because cutting cannot extend it.
    return Shape([fa = a.field_, fb = b.field_](Vec2 p) { return std::max(fa(p), -fb(p)); }, a.bounds_);
}

Shape smoothUnion(const Shape& a, const Shape& b, float k) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Shape(
        [a, b, k](Vec2 p) {
            const float da = a.distance(p);
            const float db = b.distance(p);
            // h weighs a against b, and k must be above zero. Where the distances differ by k or
            // more, h is 0 or 1 and this is a plain union; where they are equal, h is 0.5 and the
            // result drops by k / 4, which fills the joint.
            const float h = clamp01(0.5f + 0.5f * (db - da) / k);
            return lerp(db, da, h) - k * h * (1.0f - h);
        },
        a.bounds().united(b.bounds()));
}

namespace shapes {

Shape circle(Vec2 centre, float radius) {
    return Shape([centre, radius](Vec2 p) { return length(p - centre) - radius; }, Box::around(centre, radius, radius));
}

Shape ellipse(Vec2 centre, float radiusX, float radiusY) {
    if (radiusX <= 0.0f || radiusY <= 0.0f) return {};
    // The first-order approximation |p/r| (|p/r| - 1) / |p/r^2|, exact on the
    // boundary and good enough near it.
    return Shape(
        [centre, radiusX, radiusY](Vec2 p) {
            const Vec2 d = p - centre;
            const float k0 = length(Vec2{d.x / radiusX, d.y / radiusY});
            const float k1 = length(Vec2{d.x / (radiusX * radiusX), d.y / (radiusY * radiusY)});
            if (k1 <= std::numeric_limits<float>::min()) return -std::min(radiusX, radiusY);
            return k0 * (k0 - 1.0f) / k1;
        },
        Box::around(centre, radiusX, radiusY));
}

Shape rect(Box box, float cornerRadius) {
    if (box.empty()) return {};
    const Vec2 centre = box.centre();
    const Vec2 half{box.width() * 0.5f, box.height() * 0.5f};
    const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    return Shape(
        [centre, half, r](Vec2 p) {
            // q is measured from the core box left after taking r off each side. With half sizes
            // 10 and 5, r = 2 and p 12 right of the centre, q is (4, -3) and the result is 4 + 0 -
            // 2 = 2.
            const Vec2 q{std::fabs(p.x - centre.x) - half.x + r, std::fabs(p.y - centre.y) - half.y + r};
            const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        box);
}

Shape polygon(std::vector<Vec2> points) {
    if (points.size() < 3) return {};
    Box box;
    for (const Vec2 v : points) box = box.united(Box{v.x, v.y, v.x, v.y});
    return Shape(
        [pts = std::move(points)](Vec2 p) {
            float best = dot(p - pts[0], p - pts[0]);
            bool inside = false;
            // j trails i by one and starts at the last point, which closes the outline. best holds
            // squared distances, so one root at the end is enough.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vec2 e = pts[j] - pts[i];
                const Vec2 w = p - pts[i];
                const float ee = dot(e, e);
                const float t = ee > 0.0f ? clamp01(dot(w, e) / ee) : 0.0f;
                const Vec2 b = w - e * t;
                best = std::min(best, dot(b, b));
                // Flips when a ray from p crosses this edge. The end with the smaller y counts and
                // the other does not, so a corner where the outline passes through is not counted
                // twice.
                const bool c1 = p.y >= pts[i].y;
                const bool c2 = p.y < pts[j].y;
                const bool c3 = e.x * w.y > e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
            }
            const float d = std::sqrt(best);
            return inside ? -d : d;
        },
        box);
}

Shape line(Vec2 from, Vec2 to, float thickness) {
    const float r = thickness * 0.5f;
    Box box =
        Box{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)}.expanded(r);
    return Shape(
        [from, to, r](Vec2 p) {
            const Vec2 e = to - from;
            const Vec2 w = p - from;
            const float ee = dot(e, e);
            const float t = ee > 0.0f ? clamp01(dot(w, e) / ee) : 0.0f;
            return length(w - e * t) - r;
        },
        box);
}

Shape polyline(const std::vector<Vec2>& points, float thickness) {
    Shape result;
    // Neighbouring segments share a point, and their round caps form the join; fewer than two
    // points leave the shape empty.
    for (std::size_t i = 1; i < points.size(); ++i) result = result | line(points[i - 1], points[i], thickness);
    return result;
}

Shape arc(Vec2 centre, float radius, float thickness, float from, float to) {
    const float half = thickness * 0.5f;
    if (to < from) std::swap(from, to);
    const Vec2 a = centre + Vec2{std::cos(from), std::sin(from)} * radius;
    const Vec2 b = centre + Vec2{std::cos(to), std::sin(to)} * radius;
    // Measuring from the middle lets one test cover both ends: from 0 to pi/2 gives mid and span
    // pi/4, so a point at angle pi lies 3pi/4 away and is measured to the nearer end cap.
    const float mid = (from + to) * 0.5f;
    const float span = (to - from) * 0.5f;
    return Shape(
        [centre, radius, half, mid, span, a, b](Vec2 p) {
            const Vec2 d = p - centre;
            // Angle of p measured from the arc's middle, in -pi..pi.
            float ang = std::atan2(d.y, d.x) - mid;
            while (ang > kPi) ang -= 2.0f * kPi;
            while (ang < -kPi) ang += 2.0f * kPi;
            if (std::fabs(ang) <= span) return std::fabs(length(d) - radius) - half;
            return std::min(length(p - a), length(p - b)) - half;
        },
        Box::around(centre, radius + half, radius + half));
}

Shape star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotation) {
    std::vector<Vec2> pts;
    const int n = std::max(points, 2) * 2;
    for (int i = 0; i < n; ++i) {
        // y points down, so starting a quarter turn back puts the first, outer point at the top.
        // Five tips make 10 points, 36 degrees apart.
        const float ang = rotation - kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / static_cast<float>(n);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        pts.push_back(centre + Vec2{std::cos(ang), std::sin(ang)} * r);
    }
    return polygon(std::move(pts));
}

Shape roundStar(Vec2 centre, float outerRadius, float innerRadius, int points, float rounding) {
    // Growing an exact distance rounds the convex tips; start from a slightly
    // smaller star so the result keeps the requested size.
    return star(centre, outerRadius - rounding * 1.4f, innerRadius - rounding * 0.4f, points).grown(rounding);
}

}  // namespace shapes
}  // namespace artgen
