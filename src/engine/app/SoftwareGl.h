#pragma once
// Whether a GL driver's name for itself (GL_RENDERER, or in a browser
// WebGL's unmasked renderer) is one of the rasterizers that run on the
// processor: Mesa's (llvmpipe, softpipe, the old swrast) or SwiftShader, a
// browser's WebGL without a GPU. Drawing through GL there costs far more processor time than
// SDL's own software renderer drawing the same frame, so a window takes the
// software renderer on them; any other name (a real GPU's driver) keeps GL.

#include <string_view>

namespace engine {

constexpr bool IsSoftwareGl(std::string_view glRenderer) {
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"}) {
        if (glRenderer.find(software) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace engine
