#include "bombs/LineRendererAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/graphics/LineRenderer.h"

namespace zb {

void LineRendererAnim::Awake() { lineRenderer.Reset(GetComponent<engine::LineRenderer>()); }

void LineRendererAnim::Start() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line || line->positionCount() < 2 || !lineBall) return;
    startPos = line->GetPosition(0);
    endPos = line->GetPosition(1);
    engine::InstantiateParams params;
    params.parent = &gameObject();
    params.position = startPos;
    params.rotation = lineBall->localEuler.z;
    params.active = true;
    engine::GameObject& ball = runtime().Instantiate(*lineBall, params);
    myLineBall.Reset(&ball);
    // With no length to travel, every leg would end as soon as it began and
    // the shuttle would turn round endlessly within one frame.
    if ((endPos - startPos).Length() < kOnTarget) return;
    StartSequence(MovingBall());
}

// One leg per loop: toward the target at `moveSpeed`, one move per frame,
// then the next leg starts at once from where this one ended.
engine::Sequence LineRendererAnim::MovingBall() {
    for (;;) {
        const engine::Vec3 target = goToEnd ? endPos : startPos;
        for (;;) {
            engine::GameObject* ballObject = myLineBall.Get();
            if (!ballObject) co_return;
            engine::Transform* ball = &ballObject->transform();
            if ((ball->position() - target).Length() < kOnTarget) break;
            ball->SetPosition(
                engine::math::MoveTowards(ball->position(), target, moveSpeed * runtime().time().deltaTime));
            co_await engine::Wait::ScaledFrame();
        }
        goToEnd = !goToEnd;
    }
}

}  // namespace zb
