/*
 * Draws the world and its overlays, and keeps the textures, sorting layers and setters that other
 * code asks for. OnLateUpdate tells the display whether the frame covers the whole output.
 * OnRender fills the camera's view, draws the sorted renderers through one DrawList and then runs
 * the overlay painters on top. The texture cache is made at first need and shared by drawing and
 * TextureFor. Overlay painters live in a registry that their handles refer to weakly.
 */
#include "engine/graphics/GraphicsSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/app/Display.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/FrameRehearsal.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"

namespace engine {

// Ids are handed out in rising order and not reused, so an old handle cannot remove a later
// painter. Entries stay in the order they were added; sorting happens on a copy.
struct GraphicsSystem::OverlayHandle::Registry {
    struct Entry {
        unsigned long id;
        int order;
        OverlayPainter painter;
    };
    std::vector<Entry> entries;
    unsigned long nextId = 1;
};

GraphicsSystem::OverlayHandle& GraphicsSystem::OverlayHandle::operator=(OverlayHandle&& other) noexcept {
    // Assigning a handle to itself must not reach Reset, which would remove its own painter.
    if (this != &other) {
        Reset();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        // Without a registry the moved-from handle removes nothing, although it still holds the
        // same id.
        other.registry_.reset();
    }
    return *this;
}

// Does nothing if the system and its registry are already gone, and a second call finds no
// registry to search.
void GraphicsSystem::OverlayHandle::Reset() {
    if (const std::shared_ptr<Registry> registry = registry_.lock()) {
        std::erase_if(registry->entries, [this](const Registry::Entry& e) { return e.id == id_; });
    }
    registry_.reset();
}

GraphicsSystem::GraphicsSystem(Runtime& runtime)
    : runtime_(runtime), overlays_(std::make_shared<OverlayHandle::Registry>()) {
    sortingLayers_.emplace("Default", 0);
}

GraphicsSystem::~GraphicsSystem() = default;

void GraphicsSystem::OnLateUpdate() {
    Display* display = runtime_.display();
    if (!display || !display->renderer()) return;
    bool covered = false;
    // Without a camera nothing fills the view, so the output does not count as covered. The
    // viewport is in scaled units and is multiplied back to compare: 640 at scale 2 matches an
    // output width of 1280. A 1280 x 720 viewport centred on 1280 x 800 starts at y 40 and is not
    // covering.
    if (Camera::Main(runtime_)) {
        int width = 0, height = 0;
        SDL_Rect viewport{};
        SDL_GetRendererOutputSize(display->renderer(), &width, &height);
        SDL_RenderGetViewport(display->renderer(), &viewport);
        float scaleX = 1.f, scaleY = 1.f;
        SDL_RenderGetScale(display->renderer(), &scaleX, &scaleY);
        // The view's fill covers the viewport, which then has no bars around it.
        covered = viewport.x == 0 && viewport.y == 0 &&
                  static_cast<int>(static_cast<float>(viewport.w) * scaleX) == width &&
                  static_cast<int>(static_cast<float>(viewport.h) * scaleY) == height;
    }
    display->SetOutputCoveredByFrame(covered);
}

void GraphicsSystem::OnRender() { DrawWorld(); }

// The pointers are borrowed from the components, so the list is good only while those live;
// DrawWorld collects it anew for each frame.
std::vector<Renderer*> GraphicsSystem::CollectRenderers() const {
    std::vector<Renderer*> found;
    for (GameObject* root : runtime_.Roots()) {
        root->VisitHierarchy(
            [&found](GameObject& object) {
                for (const auto& component : object.components()) {
                    if (!component->IsAlive() || !component->enabled()) continue;
                    if (auto* renderer = dynamic_cast<Renderer*>(component.get())) found.push_back(renderer);
                }
            },
            false);
    }
    // The layer decides before the order, so layer 0 with order 5 is drawn before layer 1 with
    // order -3. The sort is stable, so equal renderers keep the order of the hierarchy walk.
    std::stable_sort(found.begin(), found.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
        return a->sortingOrder() < b->sortingOrder();
    });
    return found;
}

void GraphicsSystem::DrawWorld() {
    Display* display = runtime_.display();
    if (!display || !display->renderer()) return;
    SDL_Renderer* renderer = display->renderer();
    // The cache needs a renderer, which may not exist when the system is constructed.
    if (!textures_) textures_ = std::make_unique<TextureCache>(renderer);
    textures_->Prune();
    // Cleared before the camera is looked up, so a frame without one does not report the last
    // frame's figures.
    stats_ = {};

    if (const Camera* camera = Camera::Main(runtime_)) {
        // Only the view is filled, so letterbox bars keep the display's colour.
        const Color bg = camera->background;
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The clamp keeps the result
        // within a byte.
        const auto byte = [](float channel) { return static_cast<Uint8>(math::Clamp01(channel) * 255.f + 0.5f); };
        if (FrameDigest* digest = RehearsalOf(renderer)) {
            digest->Add(6);
            digest->Add((std::uint32_t{byte(bg.r)} << 24) | (std::uint32_t{byte(bg.g)} << 16) |
                        (std::uint32_t{byte(bg.b)} << 8) | byte(bg.a));
        } else {
            // Blending is off for the fill, so a background that is not opaque replaces the old
            // pixels instead of mixing with them; it is turned on again for what follows.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, byte(bg.r), byte(bg.g), byte(bg.b), byte(bg.a));
            SDL_RenderFillRect(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }

        const std::vector<Renderer*> renderers = CollectRenderers();
        DrawList list(renderer, textures_.get(), camera->position(), camera->PixelsPerUnit(), Camera::kScreenSize);
        for (Renderer* r : renderers) r->Draw(list);
        // Whatever the list still holds must be sent before its counters are read.
        list.Flush();
        stats_.renderers = renderers.size();
        stats_.drawCalls = list.drawCalls();
        stats_.triangles = list.triangles();
    } else if (!warnedNoCamera_) {
        Log::Info("no enabled camera: the world is not drawn");
        // Keeps the message from being logged on every frame without a camera.
        warnedNoCamera_ = true;
    }
    PaintOverlays(renderer);
}

void GraphicsSystem::PaintOverlays(SDL_Renderer* renderer) {
    // A snapshot, so that painters may add or drop painters while they run.
    std::vector<OverlayHandle::Registry::Entry> entries = overlays_->entries;
    // Higher orders paint later and so on top; painters of equal order run in the order they were
    // added.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const auto& entry : entries) {
        // A painter removed by an earlier one in this pass is skipped, while one added during the
        // pass waits for the next. Each runs from the snapshot's own copy, so it may even remove
        // itself.
        const bool stillThere = std::any_of(overlays_->entries.begin(), overlays_->entries.end(),
                                            [&entry](const auto& e) { return e.id == entry.id; });
        if (!stillThere) continue;
        // Set before each painter, as the one before may have left another blend mode.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        entry.painter(renderer);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Works before the first frame is drawn, since it makes the cache itself; null when there is no
// renderer.
Texture* GraphicsSystem::TextureFor(const std::shared_ptr<Image>& image) {
    Display* display = runtime_.display();
    if (!display || !display->renderer()) return nullptr;
    if (!textures_) textures_ = std::make_unique<TextureCache>(display->renderer());
    return textures_->TextureFor(image);
}

Texture* GraphicsSystem::FindTexture(const Image& image) const { return textures_ ? textures_->Peek(image) : nullptr; }

GraphicsSystem::OverlayHandle GraphicsSystem::AddOverlayPainter(int order, OverlayPainter painter) {
    ZB_ASSERT(static_cast<bool>(painter), "an overlay painter that paints nothing", {});
    const unsigned long id = overlays_->nextId++;
    overlays_->entries.push_back({id, order, std::move(painter)});
    return OverlayHandle(overlays_, id);
}

void GraphicsSystem::DefineSortingLayer(std::string name, int value) { sortingLayers_[std::move(name)] = value; }

// Uses find, so asking for an unknown name does not define it.
std::optional<int> GraphicsSystem::SortingLayerValue(std::string_view name) const {
    const auto it = sortingLayers_.find(name);
    if (it == sortingLayers_.end()) return std::nullopt;
    return it->second;
}

void GraphicsSystem::AddAlphaSetter(AlphaSetter setter) { alphaSetters_.push_back(std::move(setter)); }

// Setters are tried in the order they were added, and the first to return true ends the search;
// false means none took the object.
bool GraphicsSystem::SetAlpha(GameObject& object, float alpha) const {
    for (const AlphaSetter& setter : alphaSetters_) {
        if (setter(object, alpha)) return true;
    }
    return false;
}

void GraphicsSystem::AddSpriteSetter(SpriteSetter setter) { spriteSetters_.push_back(std::move(setter)); }

bool GraphicsSystem::SetSprite(GameObject& object, std::shared_ptr<const Sprite> sprite) const {
    for (const SpriteSetter& setter : spriteSetters_) {
        // The sprite is not moved into the call, because a setter that declines must leave it
        // intact for the next.
        if (setter(object, sprite)) return true;
    }
    return false;
}

}  // namespace engine
