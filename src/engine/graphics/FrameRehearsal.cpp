/*
 * Lets drawing calls feed a digest while a rehearsal is running. The constructor puts its renderer
 * and digest into two file-wide variables, RehearsalOf hands that digest to calls on the same
 * renderer, and the destructor puts the previous pair back. The textures' revision is a separate
 * counter that is not mixed into the digest here.
 */
#include "engine/graphics/FrameRehearsal.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
// One display draws at a time: at most one rehearsal runs.
SDL_Renderer* rehearsed = nullptr;
FrameDigest* rehearsedDigest = nullptr;
std::uint64_t texturesRevision = 0;
}  // namespace

void FrameDigest::AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        Add(word);
    }
    // The length starts the last word, which is added even when no bytes are left: 11 bytes give
    // one whole word, then 11 followed by the last three bytes.
    std::uint64_t rest = size;
    for (; i < size; ++i) rest = (rest << 8) | bytes[i];
    Add(rest);
}

void FrameDigest::AddPlacement(float x, float y, float w, float h) {
    // A copy at x = 10.2 and one at 10.9 both add 10.
    if (truncates_) {
        AddPair(static_cast<int>(x), static_cast<int>(y));
        AddPair(static_cast<int>(w), static_cast<int>(h));
        return;
    }
    AddFloat(x);
    AddFloat(y);
    AddFloat(w);
    AddFloat(h);
}

// The null check matters: a rehearsal made with a null renderer would otherwise match calls that
// have none.
FrameDigest* RehearsalOf(SDL_Renderer* renderer) {
    return renderer && renderer == rehearsed ? rehearsedDigest : nullptr;
}

void AddClip(FrameDigest& digest, SDL_Renderer* renderer) {
    if (!SDL_RenderIsClipEnabled(renderer)) {
        digest.Add(0);
        return;
    }
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    digest.Add(1);
    digest.AddPair(clip.x, clip.y);
    digest.AddPair(clip.w, clip.h);
}

// Rehearsals may nest, but must end in the reverse order of their start, since each restores the
// pair it found.
FrameRehearsal::FrameRehearsal(SDL_Renderer* renderer)
    : renderer_(renderer), outer_(rehearsed), outerDigest_(rehearsedDigest) {
    rehearsed = renderer_;
    rehearsedDigest = &digest_;
    if (!renderer_) return;
    // Where the drawing lands on the output decides every pixel of it.
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    float scaleX = 0.f, scaleY = 0.f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    digest_.truncates_ = software && scaleX == 1.f && scaleY == 1.f && viewport.x == 0 && viewport.y == 0;
    digest_.AddFloat(scaleX);
    digest_.AddFloat(scaleY);
    digest_.AddPair(viewport.x, viewport.y);
    digest_.AddPair(viewport.w, viewport.h);
    digest_.AddPair(width, height);
}

FrameRehearsal::~FrameRehearsal() {
    rehearsed = outer_;
    rehearsedDigest = outerDigest_;
}

void NoteTexturesChanged() { ++texturesRevision; }

std::uint64_t TexturesRevision() { return texturesRevision; }

}  // namespace engine
