/*
 * Puts the steer, split and drop powers on one controller object, giving split and drop the mini
 * bomb template and sound they use.
 */
#include "scenes/templates/PowerTemplates.h"

#include "bombs/DropPower.h"
#include "bombs/SplitPower.h"
#include "bombs/SteerPower.h"
#include "engine/core/GameObject.h"
#include "scenes/templates/MiniBombTemplates.h"
#include "scenes/templates/SoundClips.h"

namespace zb {

void AddBombPowers(engine::GameObject& controllerObject) {
    engine::Runtime& runtime = controllerObject.runtime();

    controllerObject.AddComponent<SteerPower>();

    auto& split = controllerObject.AddComponent<SplitPower>();
    split.miniGreenBombPrefab = MakeMiniGreenBombTemplate();
    // The clip is null when its file is missing or there is no sound device.
    split.greenPowerSfx = SoundClip(runtime, "power_green");

    auto& drop = controllerObject.AddComponent<DropPower>();
    drop.miniPurpleBombPrefab = MakeMiniPurpleBombTemplate();
    drop.purplePowerSfx = SoundClip(runtime, "power_purple");
}

}  // namespace zb
