/*
 * Turns closed outlines, some of which may be holes, into convex polygons with a limited number of
 * corners. Each path is cleaned and sorted by winding; holes are given to the outer ring around
 * them and spliced into it through bridges, which leaves one ring per region. That ring is cut
 * into triangles, and neighbouring triangles are merged back while the result stays convex.
 * Triangles and merged pieces are lists of indices into the bridged ring, so that ring has to stay
 * unchanged until the pieces are copied out as points. One pair of tolerances, derived once from
 * the input, is used by all the steps, so they agree on what counts as a straight corner.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Everything is computed in double precision: outlines of large pictures
// carry many nearly collinear points.
struct P {
    double x = 0.0;
    double y = 0.0;
};

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a (y
// up). For o (0,0), a (1,0), b (0,1) it is 1; swapping a and b gives -1.
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
bool Same(P a, P b, double eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

// Shoelace sum, positive for a counter-clockwise ring and negative for a clockwise one. A
// counter-clockwise unit square gives 2; an empty ring gives 0 because the loop does not run.
double DoubleArea(const std::vector<P>& ring) {
    double a = 0.0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const P p = ring[i], q = ring[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Tolerances scale with the size of the input.
struct Tolerance {
    double distance;  // points closer than this are one point
    double cross;     // |cross| below this is a straight corner
};

// Drops repeated points and straight corners until none is left.
std::vector<P> CleanRing(const std::vector<Vec2>& path, const Tolerance& tol) {
    std::vector<P> ring;
    ring.reserve(path.size());
    for (const Vec2& v : path) {
        // A point with a NaN or infinite coordinate is left out, and its neighbours are joined
        // directly.
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        const P p{v.x, v.y};
        if (ring.empty() || !Same(ring.back(), p, tol.distance)) ring.push_back(p);
    }
    bool changed = true;
    // Removing one corner can make its neighbours straight, so passes repeat until one changes
    // nothing. Each repeat follows the loss of at least one point, so the loop ends.
    while (changed && ring.size() >= 3) {
        changed = false;
        // Paths that repeat their first point at the end are closed here; the filter above
        // compares only successive points.
        if (Same(ring.front(), ring.back(), tol.distance)) {
            ring.pop_back();
            changed = true;
            continue;
        }
        std::vector<P> kept;
        kept.reserve(ring.size());
        const size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            // Measured from the last point kept, not from the original neighbour, so that a run of
            // nearly straight points is judged against what really remains. For the first point it
            // is the ring's last one, which may itself go later in this pass; the next pass looks
            // again.
            const P prev = kept.empty() ? ring[(i + n - 1) % n] : kept.back();
            const P next = ring[(i + 1) % n];
            // A spike that runs out and straight back also has a cross product of zero and is
            // removed here.
            if (std::fabs(Cross(prev, ring[i], next)) <= tol.cross || Same(prev, ring[i], tol.distance)) {
                changed = true;
                continue;
            }
            kept.push_back(ring[i]);
        }
        ring.swap(kept);
    }
    if (ring.size() < 3) ring.clear();
    return ring;
}

// Even-odd point-in-polygon test.
bool Inside(P p, const std::vector<P>& ring) {
    bool in = false;
    for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
        const P a = ring[i], b = ring[j];
        // An edge counts only when its ends lie on different sides of the height p.y, with an end
        // exactly at that height counted as below. A vertex on the ray is therefore not counted
        // twice, and horizontal edges are skipped before the division by b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) in = !in;
        }
    }
    return in;
}

// Whether `inner` lies inside `outer`, by a majority of edge midpoints (a
// vertex alone may sit on the other ring where the two touch).
bool RingInside(const std::vector<P>& inner, const std::vector<P>& outer) {
    const size_t n = inner.size();
    const size_t probes = std::min<size_t>(n, 5);
    size_t votes = 0;
    for (size_t k = 0; k < probes; ++k) {
        // Spreads the probes around the ring: with 12 points the edges tested are 0, 2, 4, 7 and
        // 9.
        const size_t i = k * n / probes;
        const P a = inner[i], b = inner[(i + 1) % n];
        if (Inside({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}, outer)) ++votes;
    }
    // A strict majority: 3 of 5 is enough, 2 of 4 is not.
    return votes * 2 > probes;
}

// Whether direction `d` from vertex `v` points into the polygon's interior
// wedge at v (between the edges to prev and next, counter-clockwise polygon).
bool WedgeContains(P prev, P v, P next, P d) {
    const P target{v.x + d.x, v.y + d.y};
    if (Cross(prev, v, next) >= 0.0) {  // convex corner
        return Cross(v, next, target) >= 0.0 && Cross(prev, v, target) >= 0.0;
    }
    // At a reflex corner the outside is the narrow wedge to the right of both edges, so only a
    // direction strictly inside that wedge is refused.
    return !(Cross(v, next, target) < 0.0 && Cross(prev, v, target) < 0.0);
}

// Joins `hole` (clockwise) to `poly` (counter-clockwise, may already carry
// bridges) through a bridge from the hole's rightmost point to a vertex of
// poly that it can see.
void BridgeHole(std::vector<P>& poly, const std::vector<P>& hole, const Tolerance& tol) {
    // Index of the hole's rightmost point, the lower one on a tie. No part of the hole lies
    // further right, so the ray cast from it towards +x does not run through the hole itself.
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
        if (hole[i].x > hole[m].x || (hole[i].x == hole[m].x && hole[i].y < hole[m].y)) m = i;
    }
    const P M = hole[m];
    const size_t n = poly.size();

    // Nearest edge hit by the ray from M towards +x.
    double bestX = INFINITY;
    size_t bestEdge = n;
    for (size_t i = 0; i < n; ++i) {
        const P a = poly[i], b = poly[(i + 1) % n];
        // Skips edges wholly above or below the ray, but keeps those with an end exactly on it.
        if ((a.y > M.y) == (b.y > M.y) && a.y != M.y && b.y != M.y) continue;
        double x;
        // An edge lying along the ray has no single crossing point and would divide by zero below;
        // its left end stands for the hit.
        if (a.y == b.y) {
            if (a.y != M.y) continue;
            x = std::min(a.x, b.x);
        } else {
            if ((a.y - M.y) * (b.y - M.y) > 0.0) continue;
            x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
        }
        // The small allowance to the left still finds an edge that the hole touches at M.
        if (x >= M.x - tol.distance && x < bestX) {
            bestX = x;
            bestEdge = i;
        }
    }

    size_t visible = n;
    if (bestEdge < n) {
        const P a = poly[bestEdge], b = poly[(bestEdge + 1) % n];
        const P I{bestX, M.y};
        // The hit point is usually not a vertex, so the end of the edge further to the right
        // becomes the candidate. The segment to it can be blocked only by something within the
        // triangle M, I, candidate.
        visible = a.x > b.x ? bestEdge : (bestEdge + 1) % n;
        // When the ray meets a vertex directly, that vertex is in view and the blocking test is
        // not needed.
        if (Same(a, I, tol.distance))
            visible = bestEdge;
        else if (Same(b, I, tol.distance))
            visible = (bestEdge + 1) % n;
        else {
            // A reflex vertex inside the triangle M, I, candidate would block
            // the view: take the one closest in angle to the ray instead.
            const P c = poly[visible];
            // The triangle's winding depends on whether the candidate is above or below the ray,
            // so the side tests below switch sign with it.
            const bool ccw = Cross(M, I, c) > 0.0;
            double bestCos = -2.0, bestDist = INFINITY;
            for (size_t i = 0; i < n; ++i) {
                if (i == visible) continue;
                const P q = poly[i];
                const P prev = poly[(i + n - 1) % n], next = poly[(i + 1) % n];
                if (Cross(prev, q, next) > 0.0) continue;  // convex vertices cannot block
                const double s1 = Cross(M, I, q), s2 = Cross(I, c, q), s3 = Cross(c, M, q);
                const bool inside = ccw ? (s1 >= 0 && s2 >= 0 && s3 >= 0) : (s1 <= 0 && s2 <= 0 && s3 <= 0);
                if (!inside) continue;
                const double dx = q.x - M.x, dy = q.y - M.y;
                const double len = std::sqrt(dx * dx + dy * dy);
                // A vertex that coincides with M has no direction from it, and its length would be
                // a zero divisor.
                if (len <= tol.distance) continue;
                const double cosA = dx / len;
                // The ray points along +x, so the cosine is dx / len and the largest one is
                // closest to the ray. At practically the same angle the nearer vertex wins, since
                // it hides the one behind it.
                if (cosA > bestCos + 1e-12 || (std::fabs(cosA - bestCos) <= 1e-12 && len < bestDist)) {
                    bestCos = cosA;
                    bestDist = len;
                    visible = i;
                }
            }
        }
    } else {
        // No edge to the right (bad input): bridge to the nearest vertex.
        double best = INFINITY;
        for (size_t i = 0; i < n; ++i) {
            const double d = (poly[i].x - M.x) * (poly[i].x - M.x) + (poly[i].y - M.y) * (poly[i].y - M.y);
            if (d < best) {
                best = d;
                visible = i;
            }
        }
    }

    // Earlier bridges leave copies of a vertex: use the copy whose corner
    // opens towards M.
    const P V = poly[visible];
    for (size_t i = 0; i < n; ++i) {
        // Copies share a position but have different neighbours in the ring. Splicing at the wrong
        // one would make the bridge cross an earlier bridge.
        if (i == visible || !Same(poly[i], V, tol.distance)) continue;
        const P d{M.x - V.x, M.y - V.y};
        if (!WedgeContains(poly[(visible + n - 1) % n], V, poly[(visible + 1) % n], d) &&
            WedgeContains(poly[(i + n - 1) % n], poly[i], poly[(i + 1) % n], d)) {
            visible = i;
            break;
        }
    }

    std::vector<P> joined;
    joined.reserve(n + hole.size() + 2);
    joined.insert(joined.end(), poly.begin(), poly.begin() + static_cast<std::ptrdiff_t>(visible) + 1);
    // Runs once around the hole and repeats its first point, then the line below repeats the
    // bridge vertex, so both ends of the bridge occur twice. With 4 outer points, 4 hole points,
    // visible = 1 and m = 2, the ring becomes p0 p1 h2 h3 h0 h1 h2 p1 p2 p3: 10 points.
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(m + k) % hole.size()]);
    joined.insert(joined.end(), poly.begin() + static_cast<std::ptrdiff_t>(visible), poly.end());
    poly.swap(joined);
}

// Needs a, b, c counter-clockwise; points on the border count as inside.
bool InTriangleInclusive(P q, P a, P b, P c) {
    return Cross(a, b, q) >= 0.0 && Cross(b, c, q) >= 0.0 && Cross(c, a, q) >= 0.0;
}

using Triangle = std::array<int, 3>;

// Ear clipping of a simple counter-clockwise polygon (bridge copies allowed).
std::vector<Triangle> Triangulate(const std::vector<P>& pts, const Tolerance& tol) {
    const int n = static_cast<int>(pts.size());
    std::vector<Triangle> tris;
    if (n < 3) return tris;
    tris.reserve(static_cast<size_t>(n));
    // The remaining polygon is a circular linked list over the indices of pts. Clipping a vertex
    // only relinks its neighbours, so indices already stored in triangles stay valid.
    std::vector<int> prev(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        prev[static_cast<size_t>(i)] = (i + n - 1) % n;
        next[static_cast<size_t>(i)] = (i + 1) % n;
    }
    auto at = [&](int i) { return pts[static_cast<size_t>(i)]; };
    auto unlink = [&](int i) {
        next[static_cast<size_t>(prev[static_cast<size_t>(i)])] = next[static_cast<size_t>(i)];
        prev[static_cast<size_t>(next[static_cast<size_t>(i)])] = prev[static_cast<size_t>(i)];
    };
    auto isEar = [&](int p, int c, int x) {
        const P a = at(p), b = at(c), d = at(x);
        // Visits the remaining vertices other than the ear's own three: it starts after x and
        // stops at p.
        for (int q = next[static_cast<size_t>(x)]; q != p; q = next[static_cast<size_t>(q)]) {
            const P v = at(q);
            // Bridge copies lie exactly on a corner of the ear, and the inclusive test below would
            // take them for obstacles.
            if (Same(v, a, tol.distance) || Same(v, b, tol.distance) || Same(v, d, tol.distance)) continue;
            // Only corners that are not strictly convex can block an ear.
            if (Cross(at(prev[static_cast<size_t>(q)]), v, at(next[static_cast<size_t>(q)])) > tol.cross) continue;
            if (InTriangleInclusive(v, a, b, d)) return false;
        }
        return true;
    };

    int remaining = n;
    int cur = 0;
    int sinceClip = 0;
    while (remaining > 3) {
        const int p = prev[static_cast<size_t>(cur)], x = next[static_cast<size_t>(cur)];
        const double c = Cross(at(p), at(cur), at(x));
        if (std::fabs(c) <= tol.cross) {  // a straight corner or a spike: no area to keep
            unlink(cur);
            --remaining;
            // Steps back, because p has a new neighbour and may now be a straight corner itself.
            cur = p;
            sinceClip = 0;
            continue;
        }
        if (c > 0.0 && isEar(p, cur, x)) {
            tris.push_back({p, cur, x});
            unlink(cur);
            --remaining;
            cur = x;
            sinceClip = 0;
            continue;
        }
        cur = x;
        // Counts the vertices passed over since the last removal. With 5 remaining, the sixth
        // failure in a row means that a whole turn found no ear.
        if (++sinceClip > remaining) {
            // No clean ear (touching or crossing boundaries): clip the
            // sharpest convex corner anyway so the loop always ends.
            int best = -1;
            // The corner picked is the one with the largest cross product, that is the largest
            // triangle, and not the smallest angle. Starting from zero leaves out reflex corners.
            double bestC = 0.0;
            int v = cur;
            for (int k = 0; k < remaining; ++k, v = next[static_cast<size_t>(v)]) {
                const double cv = Cross(at(prev[static_cast<size_t>(v)]), at(v), at(next[static_cast<size_t>(v)]));
                if (cv > bestC) {
                    bestC = cv;
                    best = v;
                }
            }
            // More than three vertices remain on this exit, so the closing triangle below is
            // skipped too.
            if (best < 0) break;  // nothing convex is left: no area remains
            tris.push_back({prev[static_cast<size_t>(best)], best, next[static_cast<size_t>(best)]});
            cur = next[static_cast<size_t>(best)];
            unlink(best);
            --remaining;
            sinceClip = 0;
        }
    }
    if (remaining == 3) {
        const int p = prev[static_cast<size_t>(cur)], x = next[static_cast<size_t>(cur)];
        if (Cross(at(p), at(cur), at(x)) > tol.cross) tris.push_back({p, cur, x});
    }
    return tris;
}

// Corners of a polygon that are not straight.
int CornerCount(const std::vector<int>& poly, const std::vector<P>& pts, const Tolerance& tol) {
    // Reflex corners count as well as convex ones. Straight corners do not, so a merged piece may
    // hold more indices than the vertex limit.
    int count = 0;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const double c = Cross(pts[static_cast<size_t>(poly[(i + n - 1) % n])], pts[static_cast<size_t>(poly[i])],
                               pts[static_cast<size_t>(poly[(i + 1) % n])]);
        if (std::fabs(c) > tol.cross) ++count;
    }
    return count;
}

// Expects a counter-clockwise polygon: a right turn beyond the tolerance fails, while straight
// corners pass.
bool IsConvex(const std::vector<int>& poly, const std::vector<P>& pts, const Tolerance& tol) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const double c = Cross(pts[static_cast<size_t>(poly[(i + n - 1) % n])], pts[static_cast<size_t>(poly[i])],
                               pts[static_cast<size_t>(poly[(i + 1) % n])]);
        if (c < -tol.cross) return false;
    }
    return true;
}

// The key is directed: (1, 2) gives 4294967298, and (2, 1) gives another value. The casts through
// uint32_t keep the second index out of the upper half.
uint64_t EdgeKey(int a, int b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Hertel-Mehlhorn: removes shared edges while the merged piece stays convex.
std::vector<std::vector<int>> MergeConvex(const std::vector<Triangle>& tris, const std::vector<P>& pts, int maxVertices,
                                          const Tolerance& tol) {
    std::vector<std::vector<int>> polys;
    polys.reserve(tris.size());
    for (const Triangle& t : tris) polys.push_back({t[0], t[1], t[2]});
    std::vector<bool> dead(polys.size(), false);
    // Maps each directed edge to the piece that runs along it. Neighbouring pieces are both
    // counter-clockwise, so the one across edge a, b is found under b, a. The two sides of a
    // bridge use different indices, so pieces are not merged across it.
    std::unordered_map<uint64_t, size_t> owner;
    owner.reserve(polys.size() * 3);
    for (size_t i = 0; i < polys.size(); ++i) {
        for (size_t k = 0; k < 3; ++k) owner[EdgeKey(polys[i][k], polys[i][(k + 1) % 3])] = i;
    }

    for (size_t i = 0; i < polys.size(); ++i) {
        if (dead[i]) continue;
        bool merged = true;
        // Each merge gives the piece new edges, so the search starts again from its first edge
        // until no neighbour fits.
        while (merged) {
            merged = false;
            const std::vector<int>& pi = polys[i];
            for (size_t k = 0; k < pi.size(); ++k) {
                const int a = pi[k], b = pi[(k + 1) % pi.size()];
                const auto it = owner.find(EdgeKey(b, a));
                if (it == owner.end()) continue;
                const size_t j = it->second;
                // After a merge both directions of another shared edge can belong to the same
                // piece, which must not be joined to itself.
                if (j == i || dead[j]) continue;
                const std::vector<int>& pj = polys[j];
                // pi runs ... a, b ...; pj runs ... b, a ...
                std::vector<int> cand;
                cand.reserve(pi.size() + pj.size() - 2);
                // Example: pi = 0 1 2 and pj = 2 1 3 share edge 1, 2. This loop yields 2 0 1, the
                // next one adds 3, and the result 2 0 1 3 has 3 + 3 - 2 corners.
                for (size_t s = 0; s < pi.size(); ++s) cand.push_back(pi[(k + 1 + s) % pi.size()]);  // b .. a
                const size_t ja = static_cast<size_t>(std::find(pj.begin(), pj.end(), a) - pj.begin());
                for (size_t s = 1; s + 1 < pj.size(); ++s)
                    cand.push_back(pj[(ja + s) % pj.size()]);  // after a .. before b
                if (CornerCount(cand, pts, tol) > maxVertices || !IsConvex(cand, pts, tol)) continue;
                // Both directions of the shared edge go before the loop below hands pj's edges to
                // piece i, or the vanished edge would be handed over as well.
                owner.erase(EdgeKey(a, b));
                owner.erase(EdgeKey(b, a));
                for (size_t s = 0; s < pj.size(); ++s) {
                    const uint64_t key = EdgeKey(pj[s], pj[(s + 1) % pj.size()]);
                    const auto o = owner.find(key);
                    if (o != owner.end()) o->second = i;
                }
                // Absorbed pieces are only marked, because the owner map refers to pieces by their
                // position in polys.
                dead[j] = true;
                // pi refers to this very element and pj is no longer needed, so the assignment
                // comes last and the loop is left at once.
                polys[i] = std::move(cand);
                merged = true;
                break;
            }
        }
    }
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < polys.size(); ++i) {
        if (!dead[i]) out.push_back(std::move(polys[i]));
    }
    return out;
}

}  // namespace

// The sign tells the winding: positive is counter-clockwise. Products and sum are formed in
// double, and only the result is rounded to float.
float SignedDoubleArea(const std::vector<Vec2>& path) {
    double a = 0.0;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
        const Vec2 p = path[i], q = path[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a);
}

// Expects outer boundaries counter-clockwise and holes clockwise. The pieces come back
// counter-clockwise with at least 3 and at most maxVertices points; a limit below 3 is raised to
// 3. Input without usable area gives an empty list.
std::vector<std::vector<Vec2>> DecomposeIntoConvex(const std::vector<std::vector<Vec2>>& paths, int maxVertices) {
    std::vector<std::vector<Vec2>> pieces;
    maxVertices = std::max(maxVertices, 3);

    // The largest absolute coordinate, not the width of the shape, so a small shape far from the
    // origin gets coarser tolerances. An extent of 1000 gives a distance of 1e-6 and a cross
    // tolerance of 1e-6; the second grows with the square because a cross product is an area.
    double extent = 0.0;
    for (const auto& path : paths) {
        for (const Vec2& v : path) {
            if (std::isfinite(v.x) && std::isfinite(v.y))
                extent = std::max({extent, std::fabs(double{v.x}), std::fabs(double{v.y})});
        }
    }
    if (extent <= 0.0) return pieces;
    const Tolerance tol{extent * 1e-9, extent * extent * 1e-12};

    struct Ring {
        std::vector<P> pts;
        double area;  // signed, doubled
    };
    std::vector<Ring> outers, holes;
    for (const auto& path : paths) {
        std::vector<P> ring = CleanRing(path, tol);
        if (ring.empty()) continue;
        const double area = DoubleArea(ring);
        // A ring without net area, such as a figure eight whose loops cancel, has no winding to
        // sort it by.
        if (std::fabs(area) <= tol.cross) continue;
        (area > 0.0 ? outers : holes).push_back({std::move(ring), area});
    }

    // Each hole belongs to the smallest outer boundary around it; a
    // clockwise path inside none is an outer boundary wound the other way.
    std::vector<std::vector<size_t>> holesOf(outers.size());
    std::vector<Ring> strays;
    for (size_t h = 0; h < holes.size(); ++h) {
        size_t best = outers.size();
        for (size_t o = 0; o < outers.size(); ++o) {
            // A ring cannot lie inside one of equal or smaller area, which also spares the point
            // tests.
            if (std::fabs(outers[o].area) <= std::fabs(holes[h].area)) continue;
            if (!RingInside(holes[h].pts, outers[o].pts)) continue;
            if (best == outers.size() || outers[o].area < outers[best].area) best = o;
        }
        if (best < outers.size()) {
            holesOf[best].push_back(h);
        } else {
            // Works on a copy, so that the indices stored in holesOf still match holes. Reversing
            // the points makes the ring counter-clockwise, as the triangulation expects, and the
            // stored area changes sign with it.
            Ring r = holes[h];
            std::reverse(r.pts.begin(), r.pts.end());
            r.area = -r.area;
            strays.push_back(std::move(r));
        }
    }
    // Added only after all the holes have been assigned, so a stray gets no holes. The empty list
    // keeps holesOf parallel to outers.
    for (Ring& r : strays) {
        outers.push_back(std::move(r));
        holesOf.emplace_back();
    }

    for (size_t o = 0; o < outers.size(); ++o) {
        std::vector<P> poly = outers[o].pts;
        std::vector<size_t> order = holesOf[o];
        auto maxX = [&](size_t h) {
            double m = -INFINITY;
            for (const P& p : holes[h].pts) m = std::max(m, p.x);
            return m;
        };
        // Holes are joined from right to left, by their rightmost points: 8 before 5. The ray from
        // a hole goes right, and a hole it could meet there is by then already part of poly.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
        for (size_t h : order) BridgeHole(poly, holes[h].pts, tol);

        const std::vector<Triangle> tris = Triangulate(poly, tol);
        for (const std::vector<int>& piece : MergeConvex(tris, poly, maxVertices, tol)) {
            std::vector<Vec2> out;
            out.reserve(piece.size());
            const size_t n = piece.size();
            for (size_t i = 0; i < n; ++i) {
                const P a = poly[static_cast<size_t>(piece[(i + n - 1) % n])];
                const P b = poly[static_cast<size_t>(piece[i])];
                const P c = poly[static_cast<size_t>(piece[(i + 1) % n])];
                // Merging leaves straight corners in place. The test is the one CornerCount uses,
                // so what remains keeps to the vertex limit.
                if (std::fabs(Cross(a, b, c)) <= tol.cross) continue;  // straight corner
                out.push_back({static_cast<float>(b.x), static_cast<float>(b.y)});
            }
            // A sliver whose corners all count as straight ends up with fewer than three points
            // and is dropped.
            if (out.size() >= 3) pieces.push_back(std::move(out));
        }
    }
    return pieces;
}

}  // namespace engine
