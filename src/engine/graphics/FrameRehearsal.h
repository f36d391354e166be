#pragma once
// A rehearsal of one frame's drawing. While a rehearsal runs for a
// renderer, the drawing calls on that renderer (QuadDrawing.h, DrawnCopies,
// the view's fill and the display's clear) add what decides their pixels to
// the rehearsal's digest and draw nothing. Two rehearsals with the same
// digest would draw the same pixels, so a window whose next frame rehearses
// like the one it shows need not draw or present it again.
//
// A call adds the texture it reads (its handle), where it lands, how it is
// turned, mirrored, tinted and blended, and the clip rectangle. The
// textures' pixels are covered by one revision shared by every texture,
// which each creation, upload, repaint and removal of a texture moves on
// (NoteTexturesChanged), so a handle freed and made again is never taken
// for the texture it was.
//
// Placement is added as the software renderer will use it: it truncates a
// copy's rectangle to whole pixels, so a picture that moves by less than a
// pixel there rehearses the same; everything else is added exactly.

#include <cstdint>
#include <cstring>
#include <type_traits>

struct SDL_Renderer;

namespace engine {

class FrameDigest {
public:
    void Add(std::uint64_t value) {
        // A multiply-rotate mix: every bit of `value` reaches every bit.
        value_ ^= value * 0x9E3779B97F4A7C15ull;
        value_ = ((value_ << 29) | (value_ >> 35)) * 0xBF58476D1CE4E5B9ull;
    }
    void AddFloat(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void AddPointer(const void* pointer) { Add(reinterpret_cast<std::uintptr_t>(pointer)); }
    void AddPair(int a, int b) {
        Add((static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b));
    }
    // A copy's rectangle on the output (logical pixels), as the renderer
    // will place it: whole pixels where it truncates them (a software
    // renderer drawing unscaled from the output's corner), exactly otherwise.
    void AddPlacement(float x, float y, float w, float h);
    // Plain bytes (vertex arrays): whole words, then the rest.
    void AddBytes(const void* data, std::size_t size);
    std::uint64_t value() const { return value_; }

private:
    friend class FrameRehearsal;
    std::uint64_t value_ = 0x6A09E667F3BCC909ull;
    bool truncates_ = false;
};

// The digest drawing calls on `renderer` add to now, or null when they draw.
FrameDigest* RehearsalOf(SDL_Renderer* renderer);

// Adds the clip rectangle `renderer` draws with now.
void AddClip(FrameDigest& digest, SDL_Renderer* renderer);

class FrameRehearsal {
public:
    explicit FrameRehearsal(SDL_Renderer* renderer);
    ~FrameRehearsal();
    FrameRehearsal(const FrameRehearsal&) = delete;
    FrameRehearsal& operator=(const FrameRehearsal&) = delete;

    FrameDigest& digest() { return digest_; }

private:
    SDL_Renderer* renderer_;
    SDL_Renderer* outer_;
    FrameDigest* outerDigest_;
    FrameDigest digest_;
};

// Every texture's pixels: moved on by any change to any texture.
void NoteTexturesChanged();
std::uint64_t TexturesRevision();

}  // namespace engine
