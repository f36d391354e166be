/*
 * Turns pointer input into calls on the components of the object under the press. Down picks the
 * target by an overlap test, and later moves and the release go to that same object wherever the
 * pointer is, until Up clears it. Send delivers each event and relies on `pressed_` to notice a
 * target that has gone.
 */
#include "engine/input/ColliderPointerRouter.h"

#include "engine/core/Runtime.h"
#include "engine/input/ScreenMapping.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ColliderPointerRouter::OnInput() {
    for (const InputEvent& e : runtime_.input().Events()) {
        switch (e.type) {
            case InputEventType::PointerDown: Down(e.position); break;
            case InputEventType::PointerMove:
                if (held_) {
                    const Vec2 delta = e.position - lastPosition_;
                    lastPosition_ = e.position;
                    // Stays set until the release, so the Up event still tells a drag from a click
                    // even if the pointer came back.
                    if (delta != Vec2{}) dragging_ = true;
                    Send(Kind::Drag, e.position, delta);
                }
                break;
            case InputEventType::PointerUp:
                if (held_) {
                    const Vec2 delta = e.position - lastPosition_;
                    lastPosition_ = e.position;
                    held_ = false;
                    // Sent before the resets below, because Send needs both the target and the
                    // drag flag.
                    Send(Kind::Up, e.position, delta);
                    pressed_.Reset();
                    dragging_ = false;
                }
                break;
            default: break;
        }
    }
}

void ColliderPointerRouter::Down(Vec2 screen) {
    held_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = screen;
    // Cleared before the search, so a press that hits nothing can't send its moves to the previous
    // target.
    pressed_.Reset();
    PhysicsWorld* physics = runtime_.FindSystem<PhysicsWorld>();
    if (!physics) return;
    const Vec2 world = ScreenMapping::Main(runtime_).ScreenToWorld(screen);
    if (Collider* hit = physics->OverlapPoint(world, layerMask)) {
        pressed_.Reset(&hit->gameObject());
        Send(Kind::Down, screen, {});
    }
}

void ColliderPointerRouter::Send(Kind kind, Vec2 screen, Vec2 delta) {
    GameObject* target = pressed_.Get();
    if (!target || !target->activeInHierarchy()) return;
    PointerEvent e;
    e.position = screen;
    e.worldPosition = ScreenMapping::Main(runtime_).ScreenToWorld(screen);
    e.delta = delta;
    e.pressPosition = pressPosition_;
    e.dragging = dragging_;
    // Handlers may add or remove components: walk by index, checking each.
    const auto& components = target->components();
    // The size is read again on each pass because a handler may change the list.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case Kind::Down: c->OnPointerDown(e); break;
            case Kind::Drag: c->OnPointerDrag(e); break;
            case Kind::Up: c->OnPointerUp(e); break;
        }
        if (!pressed_) break;  // the object was destroyed by a handler
    }
}

}  // namespace engine
