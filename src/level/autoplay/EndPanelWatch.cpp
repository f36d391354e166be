#include "level/autoplay/EndPanelWatch.h"

#include "engine/core/GameObject.h"
#include "level/GameController.h"

namespace zb {

namespace {

bool Shown(const GameController::ObjectRef& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

}  // namespace

bool EndPanelFinished(const GameController& controller) {
    if (Shown(controller.levelFailedPanel) || Shown(controller.menuExtraBomb)) return true;
    if (!Shown(controller.levelSuccessPanel)) return false;
    // The buttons come last; the next-level button only when a next level exists.
    return Shown(controller.activeNextLevelButton ? controller.nextLevelButton : controller.restartLevelButton);
}

}  // namespace zb
