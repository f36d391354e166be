#pragma once
// The online leaderboard's benchmark tape: eight shots at level 1-14 (eight
// plain bombs) through the pointer, recorded as the game records every
// level and sealed for a player. Shared by the verification benchmark and
// the tool that writes a signed submission for the load tool.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotPlayer.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelRunTape.h"
#include "services/ScoreProof.h"

namespace zbbench {

inline constexpr int32_t kWorld = 1;
inline constexpr int32_t kLevel = 14;  // eight plain bombs

// Eight shots at level 1-14 through the pointer, recorded as the game
// records every level, sealed for a player.
inline const engine::InputTapeFile& EightShotTape() {
    static const engine::InputTapeFile tape = [] {
        const zb::ScratchFolder data;
        engine::RuntimeOptions options;
        options.headless = true;
        options.seed = 7;
        options.assetRoot = ZB_ASSET_ROOT;
        options.dataFolder = data.path();
        options.echoLog = false;
        options.audioDevice = false;
        engine::Runtime runtime(options);
        zb::RegisterGame(runtime);
        zb::RecordLevelsForTheLeaderboard(runtime);
        zb::OpenLevel(runtime, kWorld, kLevel);
        std::vector<zb::PullCandidate> shots;
        for (int i = 0; i < 8; ++i) shots.push_back({200.f + 6.f * static_cast<float>(i), 0.7f + 0.04f * static_cast<float>(i)});
        zb::ShotPlayer player(shots);
        for (int frame = 0; frame < 60 * 60 * 5 && !player.finished(); ++frame) {
            runtime.Step();
            player.AfterFrame(runtime);
        }
        std::optional<zb::ScoreProof> proof = zb::LevelRunTape::Of(runtime).ProofOfCurrentRun();
        runtime.Shutdown();
        engine::InputTapeFile sealed = proof ? proof->tape : engine::InputTapeFile{};
        zb::SealTape(sealed, std::string(32, 'b'));
        return sealed;
    }();
    return tape;
}

}  // namespace zbbench
