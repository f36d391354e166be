#pragma once
// One decoded picture of a video, ready to be copied into an Image: RGBA
// pixels with the bottom row first (the layout of engine::Image), and the
// moment of play at which it is due.

#include <vector>

#include "engine/graphics/Image.h"

namespace engine::video {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // width * height, bottom row first
    double presentAt = 0.0;       // seconds of play since the start, loops included
    double streamTime = 0.0;      // position within the file, seconds
};

// The largest pictures a video may have. Larger sources are refused at open
// (a decoded frame of a huge picture is a memory bomb); pictures above the
// output bound are scaled down to fit it, keeping their shape.
struct VideoLimits {
    int maxSourceSide = 4096;
    long long maxSourcePixels = 3840LL * 2160LL;
    int maxOutputWidth = 1280;
    int maxOutputHeight = 720;
    int queueCapacity = 6;  // decoded frames held ahead of play
};

}  // namespace engine::video
