#pragma once
// A renderer-side copy of an Image: a streaming SDL texture of the same size
// in RGBA32, kept up to date by uploading only the rectangle of pixels that
// changed since the last upload.
//
// Orientation: the texture's row 0 holds the image's row 0, which is the
// bottom row of the picture (see Image). A point at image pixel coordinates
// (x, y), y upwards, therefore has texture coordinates (x / width,
// y / height); no flip is involved on upload.
//
// SDL's software renderer spreads texture coordinates 0..1 over the first
// width-1 texels only when it draws triangles, so the last column and row of
// a picture would never show and the rest would be stretched by one texel.
// On that renderer the texture therefore gets one spare column and row that
// repeat the picture's last ones; coordinates stay x / width, y / height on
// every renderer, and both draw the picture texel for texel.

#include <cstdint>
#include <memory>

#include "engine/graphics/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture {
public:
    // What has been sent to the renderer so far (tests and statistics).
    struct UploadStats {
        std::uint64_t uploads = 0;        // upload calls that sent pixels
        std::uint64_t bytes = 0;          // pixel bytes sent, in total
        PixelRect lastRect;               // rectangle sent by the last upload
        std::uint64_t lastBytes = 0;      // bytes sent by the last upload
    };

    // Makes a texture of the image's size on `renderer` and uploads every
    // pixel. Returns nullptr (with an error log line) when the renderer is
    // missing, the image is empty or SDL refuses the texture.
    static std::unique_ptr<Texture> Create(SDL_Renderer* renderer, Image& image);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* handle() const { return texture_; }
    // Size of the picture (without the software renderer's spare texels).
    int width() const { return width_; }
    int height() const { return height_; }
    const UploadStats& stats() const { return stats_; }

    // Sends the image's changed rectangle (taking it from the image's change
    // tracking) and nothing else. Returns the rectangle sent; empty when
    // nothing had changed. The image must have the texture's size; when it
    // does not, nothing is sent and false is reported through `sizeMatches`.
    PixelRect Upload(Image& image, bool* sizeMatches = nullptr);

    // Sends the whole image regardless of its change tracking (and clears it).
    void UploadAll(Image& image);

private:
    Texture() = default;
    void Send(const Image& image, const PixelRect& rect);
    bool Put(int x, int y, int w, int h, const Color32* data, int pitchBytes);

    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int spare_ = 0;  // extra texels right and above (software renderer)
    UploadStats stats_;
};

}  // namespace engine
