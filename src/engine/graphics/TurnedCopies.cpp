/*
 * Turns a picture's pixels by a stepped angle on the CPU and keeps the result as a texture for
 * later draws. StepOf rounds an angle to a step; Find checks the request, builds a key from it and
 * returns the stored copy, calling Paint when the key is new or the revision differs. Paint fills
 * the scratch buffer `pixels_`, which all paints share, and uploads just the visible rectangle.
 * Both places that destroy textures, Paint and the destructor, also call NoteTexturesChanged.
 */
#include "engine/graphics/FrameRehearsal.h"
#include "engine/graphics/TurnedCopies.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/Image.h"

namespace engine {

namespace {
constexpr float kTurn = 6.28318530717958647692f;
}

// SDL_Rect is a plain C struct without a comparison of its own, so its four fields are compared
// one by one.
bool TurnedCopies::Key::operator==(const Key& other) const {
    return source.x == other.source.x && source.y == other.source.y && source.w == other.source.w &&
           source.h == other.source.h && flip == other.flip && step == other.step && side == other.side;
}

// Folds in the same seven values that operator== compares, so equal keys hash equally. Multiplying
// before each xor makes the order count: swapping width and height gives another hash.
std::size_t TurnedCopies::KeyHash::operator()(const Key& key) const {
    std::size_t h = static_cast<std::size_t>(key.source.x);
    for (const int part : {key.source.y, key.source.w, key.source.h, key.flip, key.step, key.side})
        h = h * 1000003u ^ static_cast<std::size_t>(part);
    return h;
}

TurnedCopies::~TurnedCopies() {
    NoteTexturesChanged();
    for (const auto& entry : copies_) SDL_DestroyTexture(entry.second.texture);
}

// The remainder brings whole turns back to zero, and a negative one is lifted into 0..kSteps-1.
// With 64 steps, -0.1 radians rounds to -1 and becomes 63, while 6.27 rounds to 64 and becomes 0.
int TurnedCopies::StepOf(float radians) {
    const long step = std::lround(radians / kTurn * kSteps) % kSteps;
    return static_cast<int>(step < 0 ? step + kSteps : step);
}

const TurnedCopies::Copy* TurnedCopies::Find(SDL_Renderer* renderer, const Image& picture, std::uint64_t revision,
                                             const SDL_Rect& source, int flip, int step, float drawnSide) {
    // The last test is negated so that a NaN size is refused too. The limit on the drawing also
    // bounds the doubling below.
    if (!renderer || source.w <= 0 || source.h <= 0 || source.w > kLargestSide || source.h > kLargestSide ||
        source.x < 0 || source.y < 0 || source.x + source.w > picture.Width() ||
        source.y + source.h > picture.Height() || step < 0 || step >= kSteps || !(drawnSide <= kLargestSide))
        return nullptr;
    // A drawing 20 pixels long gets a side of 32; one of 16 or less gets 16.
    int side = kSmallestCopySide;
    while (static_cast<float>(side) < drawnSide) side *= 2;
    // Other flag bits are masked off, as they would store the same picture under several keys.
    const Key key{source, flip & (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL), step, side};
    if (const auto it = copies_.find(key); it != copies_.end()) {
        Copy& copy = it->second;
        if (copy.revision != revision) {
            copy.revision = revision;
            if (!Paint(renderer, picture, key, copy)) {
                // Paint has already destroyed the old texture by the time it can fail, so dropping
                // the entry loses nothing that is still held.
                copies_.erase(it);
                return nullptr;
            }
        }
        return &copy;
    }
    // Copies already stored are still found and repainted above when the map is full; just new
    // ones are refused.
    if (copies_.size() >= kMostCopies) return nullptr;
    Copy copy;
    copy.revision = revision;
    // An 8 by 4 source at side 16 gives 2 pixels per texel, for both directions.
    copy.pixelsPerTexel = static_cast<float>(side) / static_cast<float>(std::max(source.w, source.h));
    if (!Paint(renderer, picture, key, copy)) return nullptr;
    // Map elements keep their address when others are added, so the pointer holds until this entry
    // is erased or the map is destroyed.
    return &copies_.emplace(key, copy).first->second;
}

bool TurnedCopies::Paint(SDL_Renderer* renderer, const Image& picture, const Key& key, Copy& copy) {
    const SDL_Rect& source = key.source;
    const float angle = static_cast<float>(key.step) * kTurn / kSteps;
    const float c = std::cos(angle), s = std::sin(angle);
    const float w = static_cast<float>(source.w), h = static_cast<float>(source.h);
    // The turned picture's bounds with a pixel to spare each way, centred on
    // the picture's centre.
    const float pixelsWide = (w * std::fabs(c) + h * std::fabs(s)) * copy.pixelsPerTexel;
    const float pixelsHigh = (w * std::fabs(s) + h * std::fabs(c)) * copy.pixelsPerTexel;
    // An 8 by 8 source at 2 pixels per texel, turned by step 8 (an eighth of a turn), spans 22.6
    // pixels, so the box is 23 + 2 = 25 wide.
    const int boxWidth = static_cast<int>(std::ceil(pixelsWide)) + 2;
    const int boxHeight = static_cast<int>(std::ceil(pixelsHigh)) + 2;
    const float halfWidth = static_cast<float>(boxWidth) * 0.5f, halfHeight = static_cast<float>(boxHeight) * 0.5f;
    // The buffer still holds the previous picture, and the loop skips transparent pixels without
    // writing them, so it must be cleared first.
    pixels_.assign(static_cast<std::size_t>(boxWidth) * static_cast<std::size_t>(boxHeight), 0u);
    const float texelsPerPixel = 1.f / copy.pixelsPerTexel;
    const std::span<const Color32> pixels = picture.GetPixels();
    int left = boxWidth, right = -1, top = boxHeight, bottom = -1;  // visible pixels
    for (int j = 0; j < boxHeight; ++j) {
        for (int i = 0; i < boxWidth; ++i) {
            // The pixel's centre turned back into the picture, in texels
            // (y runs down the output, so a clockwise turn there is the
            // usual rotation matrix).
            const float x = (static_cast<float>(i) + 0.5f - halfWidth) * texelsPerPixel;
            const float y = (static_cast<float>(j) + 0.5f - halfHeight) * texelsPerPixel;
            const float u = c * x + s * y + w * 0.5f;
            const float v = -s * x + c * y + h * 0.5f;
            // Tested before the cast, which rounds toward zero and would take -0.5 for texel 0.
            if (u < 0.f || v < 0.f || u >= w || v >= h) continue;
            int tx = std::min(source.w - 1, static_cast<int>(u));
            int ty = std::min(source.h - 1, static_cast<int>(v));
            // The turn is already undone here, so mirroring the texel means the picture is flipped
            // first and turned afterwards.
            if (key.flip & SDL_FLIP_HORIZONTAL) tx = source.w - 1 - tx;
            if (key.flip & SDL_FLIP_VERTICAL) ty = source.h - 1 - ty;
            // Texture rows run from the top of the picture, image rows from its bottom.
            const std::size_t imageRow = static_cast<std::size_t>(picture.Height() - 1 - (source.y + ty));
            const Color32 p =
                pixels[imageRow * static_cast<std::size_t>(picture.Width()) + static_cast<std::size_t>(source.x + tx)];
            if (p.a == 0) continue;
            pixels_[static_cast<std::size_t>(j) * static_cast<std::size_t>(boxWidth) + static_cast<std::size_t>(i)] =
                ToArgb8888(p);
            left = std::min(left, i);
            right = std::max(right, i);
            top = std::min(top, j);
            bottom = std::max(bottom, j);
        }
    }
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    NoteTexturesChanged();
    if (right < 0) {  // nothing visible: nothing to draw
        // Counts as success, so the empty copy stays stored and is not sampled again until the
        // revision changes.
        copy.width = copy.height = 0;
        return true;
    }
    copy.width = right - left + 1;
    copy.height = bottom - top + 1;
    copy.left = static_cast<float>(left) - halfWidth;
    copy.top = static_cast<float>(top) - halfHeight;
    copy.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, copy.width, copy.height);
    if (!copy.texture) return false;
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    const std::size_t first =
        static_cast<std::size_t>(top) * static_cast<std::size_t>(boxWidth) + static_cast<std::size_t>(left);
    // The pitch is that of the whole box, so SDL steps over the cut-off pixels between rows.
    SDL_UpdateTexture(copy.texture, nullptr, pixels_.data() + first, boxWidth * 4);
    return true;
}

}  // namespace engine
