#pragma once
// Whether a GL driver's name for itself (GL_RENDERER) is one of Mesa's
// rasterizers that run on the processor (llvmpipe, softpipe, the old
// swrast). Drawing through GL there costs far more processor time than
// SDL's own software renderer drawing the same frame, so a window takes the
// software renderer on them; any other name (a real GPU's driver) keeps GL.

#include <string_view>

namespace engine {

constexpr bool IsSoftwareGl(std::string_view glRenderer) {
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (glRenderer.find(software) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace engine
