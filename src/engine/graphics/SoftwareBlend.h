#pragma once
// Blending straight-alpha ARGB8888 pixels onto an ARGB8888 picture exactly
// as SDL 2.26's software blits do it (a clear pixel leaves the target as it
// is, an opaque one replaces it, any other gives each channel
// (source x alpha >> 8) + (target x (255 - alpha) >> 8), the source's own
// alpha counting as 255), four pixels at a time where the processor allows.
// Runs of clear or opaque pixels cost next to nothing, which SDL's
// pixel-by-pixel blit does not manage.

#include <cstdint>

namespace engine {

// `width` x `height` pixels; pitches count pixels.
void BlendPixels(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                 int height);

}  // namespace engine
