#pragma once
// World drawing. Each frame with a display it clears the view to the main
// camera's background, draws every enabled renderer of an active object
// through Camera::Main() (sorted by sorting layer, sorting order, then
// hierarchy order; see Renderer.h), and then runs the overlay painters in
// screen space, lowest order first. It runs before the interface toolkit,
// which draws over all of it.
//
// A runtime without a display has no renderer and no textures: nothing is
// drawn, everything else (animators, particles, trails, bounds, outlines)
// works the same.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/graphics/TextureCache.h"

struct SDL_Renderer;

namespace engine {

class GameObject;
class Image;
class Renderer;
class Sprite;
class Runtime;
class Texture;

class GraphicsSystem : public EngineSystem {
public:
    using OverlayPainter = std::function<void(SDL_Renderer*)>;

    // Removes its painter when destroyed or reset; safe to outlive the system.
    class OverlayHandle {
    public:
        OverlayHandle() = default;
        ~OverlayHandle() { Reset(); }
        OverlayHandle(OverlayHandle&& other) noexcept = default;
        OverlayHandle& operator=(OverlayHandle&& other) noexcept;
        OverlayHandle(const OverlayHandle&) = delete;
        OverlayHandle& operator=(const OverlayHandle&) = delete;
        void Reset();
        explicit operator bool() const { return !registry_.expired(); }

    private:
        friend class GraphicsSystem;
        struct Registry;
        OverlayHandle(std::weak_ptr<Registry> registry, unsigned long id) : registry_(std::move(registry)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        unsigned long id_ = 0;
    };

    // Counts of the last drawn frame.
    struct FrameStats {
        std::size_t renderers = 0;
        std::size_t drawCalls = 0;
        std::size_t triangles = 0;
    };

    explicit GraphicsSystem(Runtime& runtime);
    ~GraphicsSystem() override;

    int Order() const override { return 0; }
    // Tells the display whether this frame's drawing will cover its whole
    // output (a camera filling a view without letterbox bars), so that it
    // need not be cleared first.
    void OnLateUpdate() override;
    void OnRender() override;

    // Draws the world into the display's renderer now (OnRender does this
    // every frame); nothing without a display.
    void DrawWorld();

    // --- textures ----------------------------------------------------------
    // The image's texture on this display, uploaded once and then kept up
    // to date by sending only changed rectangles; nullptr without a display.
    Texture* TextureFor(const std::shared_ptr<Image>& image);
    // The texture the image already has, without uploading; nullptr if none.
    Texture* FindTexture(const Image& image) const;

    // --- screen-space drawing after the world -------------------------------
    // `painter` runs every drawn frame after the world, lower `order` first
    // (equal orders in the order added), until the handle is dropped.
    [[nodiscard]] OverlayHandle AddOverlayPainter(int order, OverlayPainter painter);

    // --- sorting layers -----------------------------------------------------
    void DefineSortingLayer(std::string name, int value);
    // The value of a named layer, if the name is known.
    std::optional<int> SortingLayerValue(std::string_view name) const;

    // --- colour alpha of non-renderer graphics --------------------------------
    // Animators set the alpha of a sprite renderer directly; other graphics
    // (interface images and texts) are reached through setters registered
    // here, tried in order until one returns true.
    using AlphaSetter = std::function<bool(GameObject&, float alpha)>;
    void AddAlphaSetter(AlphaSetter setter);
    bool SetAlpha(GameObject& object, float alpha) const;
    // The same for the sprite of non-renderer graphics (interface images).
    using SpriteSetter = std::function<bool(GameObject&, std::shared_ptr<const Sprite>)>;
    void AddSpriteSetter(SpriteSetter setter);
    bool SetSprite(GameObject& object, std::shared_ptr<const Sprite> sprite) const;

    const FrameStats& stats() const { return stats_; }

    // The renderers a frame drawn now would draw, in drawing order. The
    // pointers are valid until objects are next destroyed.
    std::vector<Renderer*> CollectRenderers() const;

private:
    void PaintOverlays(SDL_Renderer* renderer);

    Runtime& runtime_;
    std::unique_ptr<TextureCache> textures_;
    std::shared_ptr<OverlayHandle::Registry> overlays_;
    std::map<std::string, int, std::less<>> sortingLayers_;
    std::vector<AlphaSetter> alphaSetters_;
    std::vector<SpriteSetter> spriteSetters_;
    FrameStats stats_;
    bool warnedNoCamera_ = false;
};

}  // namespace engine
