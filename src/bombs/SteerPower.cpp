/*
 * Turns a drag into pushes on a flying body. The begin event fixes the drag's starting point in
 * the world, and each later drag event measures from that point, so the begin event has to come
 * first.
 */
#include "bombs/SteerPower.h"

#include "bombs/Bomb.h"
#include "bombs/GhostSteering.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/Rigidbody2D.h"

namespace zb {

namespace {

// Without a main camera every point maps to the world's origin.
engine::Vec3 ScreenPointToWorld(const engine::Runtime& runtime, engine::Vec3 screen) {
    const engine::Camera* camera = engine::Camera::Main(runtime);
    if (!camera) return {};
    return engine::Vec3{camera->ScreenToWorld(screen.xy()), 0.f};
}

}  // namespace

void SteerPower::OnPlayAreaBeginDrag(Bomb&, const engine::PointerEvent& event) {
    ghostBombInitialPoint = {event.position, 0.f};
    ghostBombInitialPosition = ScreenPointToWorld(runtime(), ghostBombInitialPoint);
}

void SteerPower::OnPlayAreaDrag(Bomb& bomb, const engine::PointerEvent& event) {
    engine::Rigidbody2D* body = bomb.GetComponent<engine::Rigidbody2D>();
    if (!body || body->velocity().Length() == 0.f) return;  // a resting ghost bomb is not steered
    ghostBombCursorPoint = {event.position, 0.f};
    ghostBombCursorPosition = ScreenPointToWorld(runtime(), ghostBombCursorPoint);
    ghostBombDirection = ghostBombCursorPosition - ghostBombInitialPosition;
    // The force is worked out from the drag before this push raises it. A drag from (2, 1) to (5,
    // 3) passes the course (3, 2).
    const engine::Vec2 force = GhostSteering::Force(body->velocity(), ghostBombDirection.xy(), body->drag());
    ghostBombForce = {force, 0.f};
    body->SetDrag(body->drag() + GhostSteering::kDragPerUpdate);
    body->AddForce(force);
}

}  // namespace zb
