#pragma once
// The interface toolkit's part of the frame loop.
//
//   - input: lays every canvas out (so hit tests see this frame's places),
//     then routes this frame's pointer events to elements (UiPointerRouter)
//     and typed text to the focused input field;
//   - late update: lays every canvas out again after the behaviours' late
//     ticks, for drawing (not in a runtime without a display made with
//     RuntimeOptions::layoutForDrawing false);
//   - drawing: paints the canvases over the world, as the graphics system's
//     last overlay painter.
//
// Made on first use; every Canvas registers itself when it wakes. Interface
// graphics also answer the graphics system's alpha setter, so animators can
// fade them.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/ScreenMapping.h"
#include "engine/ui/UiPointerRouter.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class Canvas;
class FontCache;
class Graphic;
class InputField;
class RectTransform;
class UiPainter;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    // Drawn after every other overlay painter.
    static constexpr int kOverlayOrder = 1000;

    // After the systems that move the camera.
    int Order() const override { return 100; }
    void OnInput() override;
    void OnLateUpdate() override;

    void Register(Canvas& canvas);

    // Places every element of every active canvas and rebuilds the draw list.
    void Layout();

    // One graphic in drawing order, with the screen rectangle it is clipped to.
    struct DrawItem {
        Ref<Graphic> graphic;
        std::optional<Rect> clip;
    };
    const std::vector<DrawItem>& drawList() const { return drawList_; }

    // The topmost active graphic under the screen point that catches the
    // pointer, as of the last layout; nullptr when none.
    Graphic* Raycast(Vec2 screen) const;

    UiPointerRouter& router() { return router_; }

    InputField* focusedField() const { return focused_.Get(); }
    // Gives the keyboard to `field` (nullptr: to nobody).
    void Focus(InputField* field);

    FontCache& fonts();
    Runtime& runtime() const { return runtime_; }
    // The main camera's mapping as of the last layout.
    const ScreenMapping& camera() const { return camera_; }

private:
    struct Node;
    void LayoutCanvas(Canvas& canvas, const ScreenMapping& camera);
    void Place(RectTransform& rt, const Node& node, std::optional<Rect> clip, Canvas& canvas,
               const ScreenMapping& camera);
    void DeliverKey(int32_t key);
    void DeliverText(std::string_view text);
    void Paint(SDL_Renderer* renderer);

    Runtime& runtime_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<DrawItem> drawList_;
    UiPointerRouter router_;
    Ref<InputField> focused_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<UiPainter> painter_;
    ScreenMapping camera_;
    GraphicsSystem::OverlayHandle overlay_;
};

}  // namespace engine::ui
