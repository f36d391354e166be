/*
 * Registers a level record as a playable template in a running game and, for a fresh runtime, does
 * the start-up around it as well, ending in the level scene.
 */
#include "scenes/DailyLevelScene.h"

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "level/daily/DailyProof.h"
#include "scenes/GameScenes.h"
#include "scenes/LongLivedObjects.h"
#include "scenes/templates/LevelTemplates.h"
#include "state/EstadoJuego.h"
#include "state/LevelTemplates.h"
#include "support/SceneNames.h"

namespace zb {

void PlaceDailyLevel(engine::Runtime& runtime, const std::filesystem::path& folder, const nlohmann::json& record,
                     int32_t world) {
    runtime.resources().Mount(kDailyFolder, folder);
    engine::Template level;
    level.name = "Daily-" + std::to_string(world) + "-" + std::to_string(kDailyLevelNumber);
    level.fields = record;
    // The builder keeps its own copy of the record, so it can run after the caller's JSON is gone.
    level.build = [record](engine::GameObject& root) { BuildLevelFromJson(root, record); };
    runtime.resources().RegisterTemplate(LevelTemplates::kFolder, std::move(level));
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->ReloadLevelTemplates();
}

void OpenDailyLevel(engine::Runtime& runtime, const std::filesystem::path& folder, const nlohmann::json& record,
                    int32_t world) {
    RegisterGame(runtime);
    // Placed before the long-lived objects are ensured, so the template is already registered when
    // they are set up.
    PlaceDailyLevel(runtime, folder, record, world);
    EnsureLongLivedObjects(runtime);
    // Chosen before the scene is loaded, the same order RunGame uses for --level.
    if (EstadoJuego* state = EstadoJuego::estadoJuego()) state->ChooseLevel(world, kDailyLevelNumber);
    runtime.scenes().LoadScene(scene_names::kLevel);
}

}  // namespace zb
