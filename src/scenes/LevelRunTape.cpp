/*
 * Ties a level's run to a known random seed and an input tape. When a level scene is built, a
 * queued tape goes first and is played back; otherwise, with recording switched on and no playback
 * under way, a new seed is drawn, the random source restarts from it and a recording begins.
 * ProofOfCurrentRun later joins that run's seed and file hash with the tape and the controller's
 * present result.
 */
#include "scenes/LevelRunTape.h"

#include <random>

#include "engine/core/Runtime.h"
#include "engine/input/InputTape.h"
#include "level/GameController.h"
#include "scenes/ReplayCommands.h"
#include "services/ScoreSignature.h"
#include "state/EstadoJuego.h"
#include "state/ScoreThresholds.h"

namespace zb {

LevelRunTape& LevelRunTape::Of(engine::Runtime& runtime) { return runtime.System<LevelRunTape>(); }

void LevelRunTape::RecordEveryLevel() { recordEveryLevel_ = true; }

void LevelRunTape::PlayAtLevelStart(engine::InputTapeFile tape, uint64_t seed) {
    toPlay_ = std::move(tape);
    playSeed_ = seed;
}

void LevelRunTape::OnLevelSceneBuilding(int32_t world, int32_t level) {
    engine::InputTape& tapes = runtime_.System<engine::InputTape>();
    // A queued tape serves one scene: `toPlay_` is emptied here, so the next scene built falls
    // through to the recording branch.
    if (toPlay_) {
        runtime_.random().Reseed(playSeed_);
        tapes.StartPlayback(std::move(*toPlay_));
        toPlay_.reset();
        return;
    }
    if (!recordEveryLevel_ || tapes.playing()) return;
    Run run{world, level, std::random_device{}(), LevelFilesHash(runtime_, world, level)};
    // The first draw moves to the upper 32 bits and the second is XORed in, filling the lower
    // ones.
    run.seed = (run.seed << 32) ^ std::random_device{}();
    runtime_.random().Reseed(run.seed);
    tapes.StartRecording();
    recordedLevel_ = run;
}

std::optional<ScoreProof> LevelRunTape::ProofOfCurrentRun() const {
    if (!recordedLevel_) return std::nullopt;
    const engine::InputTape& tapes = runtime_.System<engine::InputTape>();
    const GameController* controller = GameController::instance();
    if (!tapes.recording() || !controller) return std::nullopt;
    ScoreProof proof;
    proof.world = recordedLevel_->world;
    proof.level = recordedLevel_->level;
    proof.percent = controller->GetTargetSliderValue();
    // Asked for when the game state stores a win, before the success panel
    // shows.
    const bool won = score::Wins(proof.percent);
    // Short of a win, stars and score stay 0, while `percent` still tells how far the run got.
    proof.stars = won ? EstadoJuego::StarsFor(proof.percent) : 0;
    proof.score = won ? controller->score().levelScore() : 0;
    proof.tape = tapes.tape();
    DescribeRun(proof.tape, proof.world, proof.level, recordedLevel_->seed);
    proof.tape.SetMeta(kStartKey, kStartAtLevelScene);
    proof.tape.SetMeta(kLevelHashKey, recordedLevel_->levelHash);
    return proof;
}

std::string LevelFilesHash(engine::Runtime& runtime, int32_t world, int32_t level) {
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    const engine::Template* found = state ? state->GetLevel(world, level) : nullptr;
    if (!found) return {};
    // The record as parsed (the file's content, whatever its spacing), then
    // each picture it names, in the record's order.
    std::string content = found->fields.dump();
    auto addPicture = [&](const nlohmann::json& name) {
        if (!name.is_string()) return;
        // The name goes in before the bytes are read, so a picture that cannot be read still
        // counts by its name.
        content += "\n" + name.get<std::string>() + "\n";
        if (const std::optional<std::vector<uint8_t>> bytes = runtime.resources().ReadBytes(name.get<std::string>()))
            content += Sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    };
    addPicture(found->fields.value("ground", nlohmann::json()));
    if (const auto decorations = found->fields.find("decorations");
        decorations != found->fields.end() && decorations->is_array()) {
        for (const nlohmann::json& decoration : *decorations)
            if (decoration.is_object()) addPicture(decoration.value("image", nlohmann::json()));
    }
    return Sha256Hex(content);
}

}  // namespace zb
