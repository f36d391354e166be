#pragma once
// The browser build's question to the page before any GL context is made:
// the name of the renderer behind the page's WebGL (its unmasked renderer,
// e.g. "ANGLE (..., SwiftShader driver)" when the browser has no GPU), ""
// when the browser does not tell it, nothing when the page has no WebGL at
// all. Asked of a canvas of its own, so the game's canvas keeps its choice
// of a WebGL or a 2D context.

#include <optional>
#include <string>

namespace engine {

std::optional<std::string> BrowserWebGlRenderer();

}  // namespace engine
