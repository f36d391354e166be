/*
 * Lays interface elements out, paints them and hands input to them, all through one draw list.
 * Layout sorts the canvases and walks each element tree from the root down; Place computes an
 * element's corners, stores them on it and appends its graphics with their clip rectangle. Paint
 * reads that list forwards and Raycast backwards, so the graphic drawn last is the first to be
 * hit. Both work on the places of the latest Layout, which therefore has to run before events are
 * routed or a frame is painted.
 */
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/app/Display.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenMapping.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine::ui {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The upright box around the four corners; for a turned quad it is larger than the quad itself.
Rect Bounds(const std::array<Vec2, 4>& p) {
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Rectangles that do not meet give an empty one instead of a negative size: x ranges 0..10 and
// 20..30 give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

// World placement of an element's pivot, composed like Transform does.
struct UiSystem::Node {
    Vec2 position;
    float rotation;
    // The product of the scales from the root down to this element.
    Vec2 scale;
    // Before scaling; Place applies `scale` to the corners.
    Vec2 size;
    // As a fraction of `size`, measured from the lower-left corner.
    Vec2 pivot;
};

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    GraphicsSystem& graphics = runtime.System<GraphicsSystem>();
    overlay_ = graphics.AddOverlayPainter(kOverlayOrder, [this](SDL_Renderer* r) { Paint(r); });
    // Returning false reports that the object has no Graphic and nothing was changed.
    graphics.AddAlphaSetter([](GameObject& object, float alpha) {
        Graphic* g = object.GetComponent<Graphic>();
        if (!g) return false;
        Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
        return true;
    });
    graphics.AddSpriteSetter([](GameObject& object, std::shared_ptr<const Sprite> sprite) {
        Image* image = object.GetComponent<Image>();
        if (!image) return false;
        image->SetSprite(std::move(sprite));
        return true;
    });
}

UiSystem::~UiSystem() = default;

FontCache& UiSystem::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontCache>(runtime_.resources().root());
    return *fonts_;
}

// A canvas that registers again is ignored; a second entry would lay out and paint it twice.
void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.emplace_back(canvas);
}

void UiSystem::Layout() {
    // Destroyed canvases have to go first, because the sort and the loop below dereference every
    // entry.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // Stable, so canvases of equal order do not swap places from one layout to the next.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder() < b->sortingOrder(); });
    drawList_.clear();
    camera_ = ScreenMapping::Main(runtime_);
    for (const Ref<Canvas>& c : canvases_) {
        if (c->isActiveAndEnabled()) LayoutCanvas(*c, camera_);
    }
}

// The placement is applied before the root's transform and size are read, so the node starts from
// the result.
void UiSystem::LayoutCanvas(Canvas& canvas, const ScreenMapping& camera) {
    canvas.ApplyPlacement(camera);
    RectTransform& root = canvas.rectTransform();
    const Transform& t = root.transform();
    const Node node{t.position().xy(), t.rotation(), t.lossyScale().xy(), canvas.size(), root.pivot()};
    Place(root, node, std::nullopt, canvas, camera);
}

// Handles one element and then its children. A parent's graphics enter the draw list before its
// children's, so children appear on top.
void UiSystem::Place(RectTransform& rt, const Node& node, std::optional<Rect> clip, Canvas& canvas,
                     const ScreenMapping& camera) {
    GameObject& object = rt.gameObject();
    ElementPlacement p;
    // The lower-left corner relative to the pivot: pivot (0.5, 0.5) and size (100, 40) give (-50,
    // -20), and the opposite corner is (50, 20). The corner order is the one UiPainter expects.
    const Vec2 lower = Mul(node.pivot, node.size) * -1.f;
    const Vec2 local[4] = {
        lower, {lower.x, lower.y + node.size.y}, lower + node.size, {lower.x + node.size.x, lower.y}};
    for (size_t i = 0; i < 4; ++i) {
        // Scaled before being turned, so the scale acts along the element's own axes.
        p.world[i] = node.position + math::Rotate(Mul(local[i], node.scale), node.rotation);
        p.screen[i] = camera.WorldToScreen(p.world[i]);
    }
    p.screenBounds = Bounds(p.screen);
    p.valid = true;
    rt.SetPlacement(p, &canvas);

    const ElementParts& parts = rt.parts();
    for (const Ref<Graphic>& g : parts.graphics) {
        if (g && g->enabled()) drawList_.push_back({g, clip});
    }
    // The clip narrows only after the element's own graphics were listed, so a mask cuts its
    // descendants and not itself. Nested masks intersect. A turned mask clips to its bounding box,
    // not to its turned outline.
    if (const RectMask* mask = parts.mask.Get(); mask && mask->enabled()) {
        clip = clip ? Intersect(*clip, p.screenBounds) : p.screenBounds;
    }
    // Has to run before the loop, which reads the children's positions and sizes.
    if (LayoutGroup* group = parts.layoutGroup.Get(); group && group->enabled()) group->Arrange(rt, node.size);

    for (size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.GetChild(i);
        if (!child->activeSelf()) continue;
        RectTransform* crt = RectTransform::Of(*child);
        // Ends this branch: elements below an object without a RectTransform are not placed
        // either.
        if (!crt) continue;
        // Brings the child's transform in line with the parent's size before its local position is
        // read below.
        crt->SyncTransform(node.size, node.pivot);
        const Transform& ct = child->transform();
        const Vec3 ls = ct.localScale();
        // With the parent at (100, 100), scale 2 and no rotation, a child at local (10, 0) lands
        // at (120, 100). The size stays unscaled because the scale travels separately.
        const Node childNode{node.position + math::Rotate(Mul(ct.localPosition().xy(), node.scale), node.rotation),
                             node.rotation + ct.localRotation(), Mul(node.scale, ls.xy()), crt->SizeIn(node.size),
                             crt->pivot()};
        Place(*crt, childNode, clip, canvas, camera);
    }
}

Graphic* UiSystem::Raycast(Vec2 screen) const {
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        // The list may be older than the current state, so activity is checked again here. A
        // skipped graphic lets the search go on to those beneath it.
        if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
        if (it->clip && !it->clip->Contains(screen)) continue;
        if (g->rectTransform().ContainsScreenPoint(screen)) return g;
    }
    return nullptr;
}

// The reference changes before the callbacks run, so a field that asks for the focused one gets
// the new answer. Without SDL video only the callbacks happen.
void UiSystem::Focus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    focused_.Reset(field);
    if (old) old->OnFocusChanged(false);
    if (field) field->OnFocusChanged(true);
    // The on-screen keyboard and SDL's text events follow the focus.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (field) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

void UiSystem::DeliverKey(int32_t key) {
    if (InputField* f = focused_.Get(); f && f->isActiveAndEnabled()) f->OnKey(key);
}

void UiSystem::DeliverText(std::string_view text) {
    if (InputField* f = focused_.Get(); f && f->isActiveAndEnabled()) f->OnTextTyped(text);
}

void UiSystem::OnInput() {
    // Done once, before the loop: an element moved by one event's handler is hit at its old place
    // by the next event unless Layout runs again.
    Layout();
    for (const InputEvent& e : runtime_.input().Events()) {
        switch (e.type) {
            case InputEventType::PointerDown: router_.Down(*this, e.position); break;
            case InputEventType::PointerMove: router_.Move(*this, e.position); break;
            case InputEventType::PointerUp: router_.Up(*this, e.position); break;
            case InputEventType::KeyDown: DeliverKey(e.key); break;
            case InputEventType::Text: DeliverText(e.Text()); break;
            case InputEventType::KeyUp: break;
        }
    }
}

void UiSystem::OnLateUpdate() {
    if (!runtime_.display() && !runtime_.options().layoutForDrawing) return;
    Layout();
}

void UiSystem::Paint(SDL_Renderer* renderer) {
    Display* display = runtime_.display();
    if (!display || !renderer) return;
    // Made here and not in the constructor because it needs a renderer and the display's height.
    if (!painter_) {
        painter_ = std::make_unique<UiPainter>(renderer, fonts(), runtime_.System<GraphicsSystem>(), display->size().y);
    }
    fonts().Trim();
    for (const DrawItem& item : drawList_) {
        Graphic* g = item.graphic.Get();
        // A graphic may have been destroyed or switched off since the layout that listed it.
        if (!g || !g->isActiveAndEnabled()) continue;
        painter_->SetClip(item.clip);
        g->Paint(*painter_);
    }
    // Otherwise the last item's clip would still apply to later drawing.
    painter_->SetClip(std::nullopt);
}

}  // namespace engine::ui
