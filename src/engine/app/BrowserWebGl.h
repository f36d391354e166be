#pragma once
// The browser build's question to the page before any GL context is made:
// the name of the renderer behind the page's WebGL (its unmasked renderer,
// e.g. "ANGLE (..., SwiftShader driver)" when the browser has no GPU), or
// "" without WebGL or without that name. Asked of a canvas of its own, so
// the game's canvas keeps its choice of a WebGL or a 2D context.

#include <string>

namespace engine {

std::string BrowserWebGlRenderer();

}  // namespace engine
