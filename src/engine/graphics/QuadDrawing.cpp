#include "engine/graphics/QuadDrawing.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/graphics/FrameRehearsal.h"
#include "engine/graphics/Texture.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(math::Clamp01(channel) * 255.f)); }

std::uint32_t ColorBytes(Color color) {
    return (std::uint32_t{ToByte(color.r)} << 24) | (std::uint32_t{ToByte(color.g)} << 16) |
           (std::uint32_t{ToByte(color.b)} << 8) | ToByte(color.a);
}

float LogicalHeight(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    if (h <= 0) SDL_GetRendererOutputSize(renderer, &w, &h);
    return static_cast<float>(h);
}

void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const std::array<Vec2, 4>& corners,
              const std::array<Vec2, 4>& uv, Color color) {
    if (!renderer || color.a <= 0.f) return;
    const float height = LogicalHeight(renderer);
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    SDL_Vertex vertices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i].position = {corners[i].x, height - corners[i].y};
        vertices[i].color = c;
        vertices[i].tex_coord = {uv[i].x, uv[i].y};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (!texture) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Triangles may leave parts of their bounds uncovered: always blended.
    BlendedGeometry(renderer, texture, vertices, 4, kIndices, 6);
}

// Draws `src` of the texture into `dst` (logical pixels) from a copy made
// at the size it covers on the output; false when there is none to use.
bool CopyAsDrawn(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                 Color color) {
    float scaleX = 1.f, scaleY = 1.f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX <= 0.f || scaleY <= 0.f) return false;
    // Output pixels as the software renderer counts them (it truncates).
    const int width = static_cast<int>(dst.w * scaleX);
    const int height = static_cast<int>(dst.h * scaleY);
    const std::uint32_t tint = ColorBytes(color);
    // Drawn at its own size, untinted and upright, a texture needs no copy.
    if (width == src.w && height == src.h && flip == SDL_FLIP_NONE && tint == 0xffffffffu) return false;
    DrawnCopies* copies = texture.drawnCopies();
    const std::shared_ptr<const Image> picture = copies ? texture.picture() : nullptr;
    if (!picture) return false;
    const DrawnCopies::Drawing drawing{src, width, height, flip, tint};
    DrawnCopies::Copy* copy = copies->Find(renderer, *picture, texture.revision(), drawing);
    return copy && DrawnCopies::DrawTiles(renderer, *copy, dst.x, dst.y, scaleX, scaleY);
}

// Draws `src` of the texture turned clockwise by `angle` (radians) after
// `flip`, `width` x `height` logical pixels around `center`, from its copy
// turned to the nearest fixed angle; false when there is none to use.
bool DrawTurnedCopy(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& src, Vec2 center, float width,
                    float height, float angle, int flip, Color color) {
    // Turning commutes with even scaling only.
    const float aspect = static_cast<float>(src.w) / static_cast<float>(src.h);
    if (std::fabs(width / height - aspect) > 0.02f * aspect) return false;
    float scaleX = 1.f, scaleY = 1.f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX <= 0.f || std::fabs(scaleX - scaleY) > 1e-3f * scaleX) return false;
    TurnedCopies* turned = texture.turnedCopies();
    const std::shared_ptr<const Image> picture = turned ? texture.picture() : nullptr;
    if (!picture) return false;
    const TurnedCopies::Copy* copy = turned->Find(renderer, *picture, texture.revision(), src, flip,
                                                  TurnedCopies::StepOf(angle), std::max(width, height) * scaleX);
    if (!copy) return false;
    if (!copy->texture) return true;  // nothing visible
    // Output pixels per copy pixel, and the copy's place on the output in
    // whole pixels, from where the picture's centre falls.
    const float shrink = width * scaleX / (static_cast<float>(src.w) * copy->pixelsPerTexel);
    // SDL's software triangles cover the pixels whose top left corner (not
    // centre) falls inside them, half a pixel up and left of where a blit
    // puts the same rectangle: the copy goes where the triangles would put
    // the picture.
    const float cx = center.x * scaleX - 0.5f, cy = center.y * scaleY - 0.5f;
    const float left = std::round(cx + copy->left * shrink);
    const float top = std::round(cy + copy->top * shrink);
    const float right = std::round(cx + (copy->left + static_cast<float>(copy->width)) * shrink);
    const float bottom = std::round(cy + (copy->top + static_cast<float>(copy->height)) * shrink);
    if (right <= left || bottom <= top) return true;  // nothing to see
    // The software renderer truncates logical coordinates times the scale:
    // a quarter pixel towards the far side of zero keeps whole pixels whole.
    const auto logical = [](float pixels, float scale) { return (pixels + (pixels < 0.f ? -0.25f : 0.25f)) / scale; };
    const SDL_FRect at{logical(left, scaleX), logical(top, scaleY), (right - left + 0.25f) / scaleX,
                       (bottom - top + 0.25f) / scaleY};
    if (FrameDigest* digest = RehearsalOf(renderer)) {
        digest->Add(1);
        digest->AddPointer(copy->texture);
        digest->AddPlacement(at.x, at.y, at.w, at.h);
        digest->Add(ColorBytes(color));
        AddClip(*digest, renderer);
        return true;
    }
    SDL_SetTextureColorMod(copy->texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(copy->texture, ToByte(color.a));
    SDL_RenderCopyF(renderer, copy->texture, nullptr, &at);
    return true;
}

}  // namespace

void BlendedGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (texture) SDL_GetTextureBlendMode(texture, &mode);
    if (FrameDigest* digest = RehearsalOf(renderer)) {
        // Always blended; an untextured one with the renderer's blend mode.
        SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
        if (!texture) SDL_GetRenderDrawBlendMode(renderer, &drawMode);
        digest->Add(2);
        digest->AddPointer(texture);
        digest->Add(texture ? static_cast<std::uint64_t>(mode == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : mode)
                            : static_cast<std::uint64_t>(drawMode));
        digest->AddBytes(vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(std::max(vertexCount, 0)));
        if (indices) digest->AddBytes(indices, sizeof(int) * static_cast<std::size_t>(std::max(indexCount, 0)));
        AddClip(*digest, renderer);
        return;
    }
    if (mode == SDL_BLENDMODE_NONE) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
    if (mode == SDL_BLENDMODE_NONE) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

bool CopyTexturedRectangle(SDL_Renderer* renderer, SDL_Texture* texture, Vec2 texelSize,
                           const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color color,
                           const Texture* drawn) {
    if (!renderer || !texture) return false;
    // Texture coordinates must run along the quad's edges: u along 0->3, v along 0->1.
    if (uv[0].x != uv[1].x || uv[3].x != uv[2].x || uv[0].y != uv[3].y || uv[1].y != uv[2].y) return false;
    const Vec2 across = corners[3] - corners[0];
    const Vec2 down = corners[1] - corners[0];
    const float width = across.Length();
    const float height = down.Length();
    if (width < 1e-3f || height < 1e-3f) return true;  // nothing to see
    if (std::fabs(Vec2::Dot(across, down)) > 1e-3f * width * height) return false;
    if (std::fabs((corners[2] - corners[1] - across).Length()) > 1e-2f * (width + height)) return false;
    // Renderer coordinates have y downwards, so atan2 gives SDL's clockwise angle.
    const float angle = std::atan2(across.y, across.x);
    // Where the second edge points once the quad is turned back by `angle`.
    const float downInFrame = -std::sin(angle) * down.x + std::cos(angle) * down.y;
    int flip = SDL_FLIP_NONE;
    if (uv[3].x < uv[0].x) flip |= SDL_FLIP_HORIZONTAL;
    if ((downInFrame > 0.f) != (uv[1].y > uv[0].y)) flip |= SDL_FLIP_VERTICAL;
    const float u0 = std::min(uv[0].x, uv[3].x), u1 = std::max(uv[0].x, uv[3].x);
    const float v0 = std::min(uv[0].y, uv[1].y), v1 = std::max(uv[0].y, uv[1].y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * texelSize.x)), static_cast<int>(std::lround(v0 * texelSize.y)),
                       static_cast<int>(std::lround((u1 - u0) * texelSize.x)),
                       static_cast<int>(std::lround((v1 - v0) * texelSize.y))};
    if (src.w <= 0 || src.h <= 0) return true;
    const Vec2 center = (corners[0] + corners[2]) * 0.5f;
    const SDL_FRect dst{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
    // Turned half round is mirrored both ways: a picture mirrored by a
    // negative scale comes here turned by 180 degrees.
    const bool halfTurn = std::fabs(std::fabs(angle) - kPi) < 1e-4f;
    const float uprightAngle = halfTurn ? 0.f : angle;
    const int uprightFlip = halfTurn ? flip ^ (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL) : flip;
    // Small unmirrored drawings are drawn directly: SDL's scaled and tinted
    // blits are cheap for a few hundred pixels, and many small drawings of
    // changing sizes would only churn the copies.
    constexpr float kSmallDrawing = 32.f;
    const bool small = width <= kSmallDrawing && height <= kSmallDrawing && uprightFlip == SDL_FLIP_NONE;
    if (drawn && drawn->handle() == texture && uprightAngle == 0.f && !small &&
        CopyAsDrawn(renderer, *drawn, src, dst, uprightFlip, color))
        return true;
    // The software renderer turns a copy through a new surface for every
    // draw; small turned pictures (debris, sparks) are drawn upright from a
    // copy turned to the nearest of a few fixed angles, or else as two
    // textured triangles, which it draws in place.
    constexpr float kSmallTurned = 64.f;
    if (drawn && drawn->software() && angle != 0.f && width <= kSmallTurned && height <= kSmallTurned) {
        return drawn->handle() == texture &&
               DrawTurnedCopy(renderer, *drawn, src, center, width, height, angle, flip, color);
    }
    // An opaque texture is copied without blending unless it is drawn faded.
    // A turned copy leaves transparent corners around the picture, so only
    // upright ones are plain copies.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    const bool upright = angle == 0.f;
    const bool blendAnyway = mode == SDL_BLENDMODE_NONE && (ToByte(color.a) < 255 || !upright);
    if (FrameDigest* digest = RehearsalOf(renderer)) {
        digest->Add(3);
        digest->AddPointer(texture);
        digest->AddPair(src.x, src.y);
        digest->AddPair(src.w, src.h);
        digest->AddPlacement(dst.x, dst.y, dst.w, dst.h);
        // An upright, unmirrored copy is a plain copy of the placed
        // rectangle; any other is turned about its centre, which the exact
        // size places.
        if (angle != 0.f || flip != SDL_FLIP_NONE) {
            digest->AddFloat(dst.w);
            digest->AddFloat(dst.h);
            digest->AddFloat(angle);
        }
        digest->AddPair(flip, blendAnyway ? SDL_BLENDMODE_BLEND : mode);
        digest->Add(ColorBytes(color));
        AddClip(*digest, renderer);
        return true;
    }
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    if (blendAnyway) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer, texture, &src, &dst, angle * 180.0 / 3.14159265358979323846, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    if (blendAnyway) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void DrawTexturedQuad(SDL_Renderer* renderer, const Texture* texture, const Rect& sourcePixels,
                      const std::array<Vec2, 4>& screenCorners, Color color) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        DrawColoredQuad(renderer, screenCorners, color);
        return;
    }
    if (!renderer || color.a <= 0.f) return;
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const float u0 = sourcePixels.x / w, u1 = (sourcePixels.x + sourcePixels.width) / w;
    // Texture rows run from the top of the picture (see Texture.h).
    const float v0 = 1.f - sourcePixels.y / h, v1 = 1.f - (sourcePixels.y + sourcePixels.height) / h;
    const std::array<Vec2, 4> uv{Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}};
    const float height = LogicalHeight(renderer);
    std::array<Vec2, 4> flipped{};
    for (std::size_t i = 0; i < 4; ++i) flipped[i] = {screenCorners[i].x, height - screenCorners[i].y};
    if (CopyTexturedRectangle(renderer, texture->handle(), {w, h}, flipped, uv, color, texture)) return;
    DrawQuad(renderer, texture->handle(), screenCorners, uv, color);
}

void BlendedFill(SDL_Renderer* renderer, const SDL_FRect& rect, Color color) {
    if (!renderer) return;
    if (FrameDigest* digest = RehearsalOf(renderer)) {
        digest->Add(4);
        digest->AddFloat(rect.x);
        digest->AddFloat(rect.y);
        digest->AddFloat(rect.w);
        digest->AddFloat(rect.h);
        digest->Add(ColorBytes(color));
        AddClip(*digest, renderer);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderFillRectF(renderer, &rect);
}

void DrawColoredQuad(SDL_Renderer* renderer, const std::array<Vec2, 4>& screenCorners, Color color) {
    DrawQuad(renderer, nullptr, screenCorners, {}, color);
}

}  // namespace engine
