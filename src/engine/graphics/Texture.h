#pragma once
// A renderer-side copy of an Image: a streaming SDL texture of the same size
// in the renderer's own layout (ARGB8888, the pixel format of SDL's software
// renderer and of the headless surface), kept up to date by uploading only
// the rectangle of pixels that changed since the last upload.
//
// Orientation: the texture is stored the way the renderer draws it, top row
// first, so that a sprite drawn upright needs no flip at draw time (SDL's
// software renderer serves every flipped copy through a temporary surface).
// The upload turns the rows over: texture row 0 is the image's top row. A
// point at image pixel coordinates (x, y), y upwards, has texture
// coordinates (x / width, 1 - y / height); TexCoord() says so.
//
// SDL's software renderer spreads texture coordinates 0..1 over the first
// width-1 texels only when it draws triangles, so the last column and row of
// a picture would never show and the rest would be stretched by one texel.
// On that renderer the texture therefore gets one spare column and row that
// repeat the picture's last ones (its right column and its bottom row);
// coordinates are the same on every renderer, and both draw the picture
// texel for texel.
//
// A texture whose every pixel is opaque is drawn without blending (a plain
// copy, several times cheaper on the software renderer); it goes back to
// blending as soon as an upload brings a pixel that is not fully opaque, and
// to copying when a whole upload is opaque again. Drawing it faded (an alpha
// below 1) blends it all the same: see DrawsWithoutBlending.

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

#include "engine/graphics/DrawnCopies.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/TurnedCopies.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture {
public:
    // What has been sent to the renderer so far (tests and statistics).
    struct UploadStats {
        std::uint64_t uploads = 0;    // upload calls that sent pixels
        std::uint64_t bytes = 0;      // pixel bytes sent, in total
        PixelRect lastRect;           // rectangle sent by the last upload
        std::uint64_t lastBytes = 0;  // bytes sent by the last upload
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
    // True while every pixel of the picture is opaque (drawn as a copy).
    bool opaque() const { return opaque_; }
    // Counts the uploads that sent pixels.
    std::uint64_t revision() const { return stats_.uploads; }
    // Copies of this texture as it is drawn (see DrawnCopies.h), made on the
    // software renderer from the picture the texture was given with
    // SetPicture; nullptr when there are none to make.
    DrawnCopies* drawnCopies() const { return spare_ > 0 && !picture_.expired() ? copies_.get() : nullptr; }
    std::shared_ptr<const Image> picture() const { return picture_.lock(); }
    // Its small pictures turned to fixed angles (see TurnedCopies.h),
    // likewise made on the software renderer from that picture.
    TurnedCopies* turnedCopies() const { return spare_ > 0 && !picture_.expired() ? turned_.get() : nullptr; }
    // Made for SDL's software renderer (with the spare texels).
    bool software() const { return spare_ > 0; }
    void SetPicture(std::weak_ptr<const Image> picture) { picture_ = std::move(picture); }

    // Texture coordinates (0..1, v counting texture rows from the top) of a
    // point given in image pixel coordinates (y upwards).
    Vec2 TexCoord(Vec2 imagePixel) const {
        return {imagePixel.x / static_cast<float>(width_), 1.f - imagePixel.y / static_cast<float>(height_)};
    }
    // Image-space texture coordinates (x / width, y / height, v upwards) to
    // this texture's rows.
    static Vec2 FromImageUV(Vec2 uv) { return {uv.x, 1.f - uv.y}; }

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
    // Writes the image pixels of `imageRect` into the texture at column
    // `x`, texture row `row` (the top of the written block), rows turned over.
    // `opaque` is cleared when a written pixel is not fully opaque.
    bool Put(int x, int row, const Image& image, const PixelRect& imageRect, bool& opaque);
    void SetOpaque(bool opaque);

    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int spare_ = 0;  // extra texels right and above (software renderer)
    bool opaque_ = false;
    // Drawing state, not the picture: kept through const access.
    std::unique_ptr<DrawnCopies> copies_ = std::make_unique<DrawnCopies>();
    std::unique_ptr<TurnedCopies> turned_ = std::make_unique<TurnedCopies>();
    std::weak_ptr<const Image> picture_;
    UploadStats stats_;
};

}  // namespace engine
