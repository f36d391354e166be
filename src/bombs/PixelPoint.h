#pragma once
// A whole-pixel position on a ground picture (x to the right, y upwards,
// (0, 0) the bottom-left pixel).

namespace zb {

struct PixelPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

}  // namespace zb
