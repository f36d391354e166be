#include "engine/graphics/Outline.h"

#include <cstring>
#include <numeric>
#include <utility>

namespace engine {
namespace {

struct Corner {
    int x = 0;
    int y = 0;
};

// Directions of travel along pixel edges, counter-clockwise order: turning
// left is +1, turning right is +3 (mod 4).
enum Direction : int { kRight = 0, kUp = 1, kLeft = 2, kDown = 3 };

// Opacity of every pixel with a one-pixel transparent frame around the image,
// so that the tracer can look at the neighbours of any corner without bounds
// checks. Pixel (x, y) is at index (y + 1) * stride + (x + 1).
class OpacityMask {
public:
    OpacityMask(const Image& image, std::uint8_t threshold)
        : width_(image.Width()),
          height_(image.Height()),
          stride_(image.Width() + 2),
          cells_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2), 0) {
        const std::span<const Color32> pixels = image.GetPixels();
        for (int y = 0; y < height_; ++y) {
            const Color32* source = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            std::uint8_t* target = &cells_[Index(0, y)];
            for (int x = 0; x < width_; ++x) target[x] = source[x].a >= threshold ? 1 : 0;
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(x + 1);
    }
    const std::uint8_t* Cells() const { return cells_.data(); }

private:
    int width_;
    int height_;
    int stride_;
    std::vector<std::uint8_t> cells_;
};

// Follows the exact pixel-edge boundaries of the opaque area, keeping the
// opaque side on the left. Records only the corners where the boundary turns.
class BoundaryTracer {
public:
    explicit BoundaryTracer(const OpacityMask& mask)
        : mask_(mask),
          horizontalVisited_(static_cast<std::size_t>(mask.Width()) * static_cast<std::size_t>(mask.Height() + 1), 0) {
        const int stride = mask.Stride();
        // Index offsets from the mask cell of corner (x, y), i.e. pixel
        // (x - 1, y - 1), to the pixel ahead-left of a corner for each
        // direction of travel; ahead-right is ahead-left of the direction
        // one right turn away.
        aheadLeft_[kRight] = stride + 1;  // pixel (x, y)
        aheadLeft_[kUp] = stride;         // pixel (x - 1, y)
        aheadLeft_[kLeft] = 0;            // pixel (x - 1, y - 1)
        aheadLeft_[kDown] = 1;            // pixel (x, y - 1)
    }

    // Calls `onLoop(corners)` for every closed boundary, in scan order of the
    // boundary's lowest, leftmost horizontal edge.
    template <typename OnLoop> void TraceAll(OnLoop&& onLoop) {
        const int width = mask_.Width();
        const int height = mask_.Height();
        const std::uint8_t* cells = mask_.Cells();
        for (int y = 0; y <= height; ++y) {
            // Horizontal edges on corner row y separate pixel rows y - 1 and y.
            const std::uint8_t* below = cells + mask_.Index(0, y - 1);
            const std::uint8_t* above = cells + mask_.Index(0, y);
            const std::uint8_t* visited = &horizontalVisited_[EdgeIndex(0, y)];
            int x = 0;
            while (x < width) {
                // Skip eight pixels at a time where the rows agree.
                if (x + 8 <= width) {
                    std::uint64_t a = 0;
                    std::uint64_t b = 0;
                    std::memcpy(&a, below + x, 8);
                    std::memcpy(&b, above + x, 8);
                    if (a == b) {
                        x += 8;
                        continue;
                    }
                }
                if (below[x] != above[x] && visited[x] == 0) {
                    if (above[x] != 0) {
                        Trace({x, y}, kRight);
                    } else {
                        Trace({x + 1, y}, kLeft);
                    }
                    onLoop(std::as_const(corners_));
                }
                ++x;
            }
        }
    }

private:
    std::size_t EdgeIndex(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(mask_.Width()) + static_cast<std::size_t>(x);
    }

    void Trace(Corner start, int startDirection) {
        corners_.clear();
        const std::uint8_t* cells = mask_.Cells();
        const int stride = mask_.Stride();
        int x = start.x;
        int y = start.y;
        int direction = startDirection;
        do {
            switch (direction) {
                case kRight:
                    horizontalVisited_[EdgeIndex(x, y)] = 1;
                    ++x;
                    break;
                case kLeft:
                    --x;
                    horizontalVisited_[EdgeIndex(x, y)] = 1;
                    break;
                case kUp: ++y; break;
                default: --y; break;
            }
            const std::size_t base =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x);
            const bool aheadRightOpaque = cells[base + aheadLeft_[(direction + 3) & 3]] != 0;
            const bool aheadLeftOpaque = cells[base + aheadLeft_[direction]] != 0;
            // Opaque ahead-right: turn right (this also joins opaque pixels
            // that touch diagonally). Opaque only ahead-left: go straight.
            // Neither: turn left around the opaque pixel behind.
            const int next = aheadRightOpaque ? (direction + 3) & 3 : aheadLeftOpaque ? direction : (direction + 1) & 3;
            if (next != direction) corners_.push_back({x, y});
            direction = next;
        } while (x != start.x || y != start.y || direction != startDirection);
    }

    const OpacityMask& mask_;
    std::vector<std::uint8_t> horizontalVisited_;
    std::size_t aheadLeft_[4] = {};
    std::vector<Corner> corners_;
};

// Twice the signed area of a closed polygon; positive when counter-clockwise.
long long TwiceSignedArea(std::span<const Corner> corners) {
    long long sum = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % corners.size()];
        sum += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
    }
    return sum;
}

double SquaredDistanceToSegment(const Corner& p, const Corner& a, const Corner& b) {
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double apx = p.x - a.x;
    const double apy = p.y - a.y;
    const double lengthSquared = abx * abx + aby * aby;
    double t = lengthSquared > 0.0 ? (apx * abx + apy * aby) / lengthSquared : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double dx = apx - t * abx;
    const double dy = apy - t * aby;
    return dx * dx + dy * dy;
}

// Douglas-Peucker simplification of a closed loop. The loop is split at its
// first corner and the corner farthest from it, and each half is simplified
// on its own, so the two split corners always survive.
std::vector<Vec2> SimplifyClosed(std::span<const Corner> corners, float tolerance) {
    const std::size_t count = corners.size();
    std::vector<Vec2> result;
    if (count < 3) return result;

    std::size_t farthest = 0;
    double farthestDistance = -1.0;
    for (std::size_t i = 1; i < count; ++i) {
        const double dx = corners[i].x - corners[0].x;
        const double dy = corners[i].y - corners[0].y;
        const double d = dx * dx + dy * dy;
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = i;
        }
    }

    std::vector<bool> keep(count, false);
    keep[0] = true;
    keep[farthest] = true;
    const double toleranceSquared = static_cast<double>(tolerance) * static_cast<double>(tolerance);

    // Ranges [first, last] of loop indices; `last` may equal `count`, which
    // stands for corner 0 closing the loop.
    std::vector<std::pair<std::size_t, std::size_t>> pending{{0, farthest}, {farthest, count}};
    while (!pending.empty()) {
        const auto [first, last] = pending.back();
        pending.pop_back();
        const Corner& a = corners[first];
        const Corner& b = corners[last % count];
        double worst = -1.0;
        std::size_t worstIndex = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = SquaredDistanceToSegment(corners[i], a, b);
            if (d > worst) {
                worst = d;
                worstIndex = i;
            }
        }
        if (worst > toleranceSquared) {
            keep[worstIndex] = true;
            pending.emplace_back(first, worstIndex);
            pending.emplace_back(worstIndex, last);
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        if (keep[i]) result.push_back({static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)});
    }
    return result;
}

}  // namespace

std::vector<OutlinePath> ExtractOutline(const Image& image, const OutlineOptions& options) {
    std::vector<OutlinePath> paths;
    if (image.Empty()) return paths;

    const OpacityMask mask(image, options.alphaThreshold);
    BoundaryTracer tracer(mask);
    tracer.TraceAll([&](const std::vector<Corner>& corners) {
        std::vector<Vec2> simplified = SimplifyClosed(corners, options.tolerance);
        if (simplified.size() < 3) return;
        paths.push_back({std::move(simplified), TwiceSignedArea(corners) < 0});
    });
    return paths;
}

Vec2 PixelToSpriteLocal(Vec2 pixelPoint, Vec2 imageSize, Vec2 pivot, float pixelsPerUnit) {
    const Vec2 origin{pivot.x * imageSize.x, pivot.y * imageSize.y};
    return (pixelPoint - origin) / pixelsPerUnit;
}

std::span<const Vec2> OutlineMesh::PathVertices(std::size_t index) const {
    if (index >= paths.size()) return {};
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index; ++i) offset += paths[i].points.size();
    const std::size_t length = paths[index].points.size();
    if (offset + length > vertices.size()) return {};
    return std::span<const Vec2>(vertices).subspan(offset, length);
}

OutlineMesh BuildOutlineMesh(const Image& image, Vec2 pivot, float pixelsPerUnit, const OutlineOptions& options) {
    OutlineMesh mesh;
    mesh.paths = ExtractOutline(image, options);
    const Vec2 size{static_cast<float>(image.Width()), static_cast<float>(image.Height())};
    const std::size_t total =
        std::accumulate(mesh.paths.begin(), mesh.paths.end(), std::size_t{0},
                        [](std::size_t sum, const OutlinePath& path) { return sum + path.points.size(); });
    mesh.vertices.reserve(total);
    for (const OutlinePath& path : mesh.paths) {
        for (const Vec2& point : path.points)
            mesh.vertices.push_back(PixelToSpriteLocal(point, size, pivot, pixelsPerUnit));
    }
    return mesh;
}

}  // namespace engine
