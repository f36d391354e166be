#include "engine/app/BrowserWebGl.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>

namespace engine {

namespace {

// A malloc'ed UTF-8 copy of the name (empty when the browser keeps it to
// itself), or null without WebGL.
EM_JS(char*, AskWebGlRenderer, (), {
    try {
        var gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        var name = (info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "") || "";
        var lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        var size = lengthBytesUTF8(name) + 1;
        var text = _malloc(size);
        stringToUTF8(name, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});

}  // namespace

std::optional<std::string> BrowserWebGlRenderer() {
    char* text = AskWebGlRenderer();
    if (!text) return std::nullopt;
    std::string name(text);
    std::free(text);
    return name;
}

}  // namespace engine

#endif
