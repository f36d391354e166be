#include "bombs/GroundPixels.h"

#include <cmath>

namespace zb {

int CountTransparentPixels(const engine::Image& image) {
    int transparent = 0;
    for (const engine::Color32& pixel : image.GetPixels()) {
        transparent += pixel.a < kOpaqueAlpha ? 1 : 0;
    }
    return transparent;
}

void CarveDisc(engine::Image& image, PixelPoint centre, int radius) {
    if (radius < 0) return;
    constexpr engine::Color32 kCleared{0, 0, 0, 0};
    const long long r2 = static_cast<long long>(radius) * radius;
    for (int i = 0; i <= radius; ++i) {
        const long long rest = r2 - static_cast<long long>(i) * i;
        const int h = static_cast<int>(std::nearbyint(std::sqrt(static_cast<float>(rest))));
        for (int j = 0; j <= h; ++j) {
            image.SetPixel(centre.x + i, centre.y + j, kCleared);
            image.SetPixel(centre.x - i, centre.y + j, kCleared);
            image.SetPixel(centre.x + i, centre.y - j, kCleared);
            image.SetPixel(centre.x - i, centre.y - j, kCleared);
        }
    }
}

}  // namespace zb
