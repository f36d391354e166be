/*
 * Converts a canvas to 8-bit RGBA bytes, wraps them in an SDL surface and has SDL_image write that
 * as a PNG. A failed check puts its reason in the error string and ends the call.
 */
#include "Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <system_error>

namespace artgen {

bool savePng(const Canvas& canvas, const std::filesystem::path& file, std::string& error) {
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        error = "empty picture";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The surface uses this buffer in place rather than copying it, so it must stay alive and
    // unresized until the surface is freed; declared first, it is destroyed last.
    std::vector<std::uint8_t> bytes = canvas.toRgba8();
    // ABGR8888 on a little-endian machine is the byte order R, G, B, A.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.width(), canvas.height(), 32, canvas.width() * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot wrap pixels: ") + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace artgen
