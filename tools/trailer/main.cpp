// zb_trailer: records the short trailers that the desktop build's house
// advertisement plays, one per language of the game. The autoplay player
// solves a level, the found shots are played once more with drawing on
// (headless, deterministic) in each language, and the frames from the first
// aim on are encoded into a small MPEG-4 video: the praise, the percentage
// and every word in it are the language's own.
//
//   zb_trailer --assets build/assets --out-es build/assets/video/trailer_es.mp4
//              --out-en build/assets/video/trailer_en.mp4

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppShell.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Display.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Image.h"
#include "engine/video/VideoEncoder.h"
#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotPlayer.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/GameScenes.h"

namespace {

// Solves one fixed level, then feeds the shots it found to a second, headless run of the app whose
// frames become the video. The afterFrame hook does the work of that run: it advances the shot
// player, hands pictures to the encoder and decides through its result how long to go on. The
// solve must come first, because the replay needs both its shots and its seed. Encoding goes to a
// temporary name that is renamed once the encoder has finished, and bad usage exits with 2, other
// reported failures with 1.
constexpr int kWorld = 1;
constexpr int kLevel = 6;
constexpr int kWidth = 480;  // a quarter of the screen's area: small, and sharp enough at 2x
constexpr int kHeight = 270;
constexpr int kFramesPerSecond = 30;   // every second frame of the game's 60
constexpr double kStartSeconds = 2.4;  // the loading overlay has faded
constexpr int kMaxFrames = 8 * kFramesPerSecond;

// Reverses the row order and forces every pixel opaque: at height 270, output row 0 is read from
// input row 269. rgba must hold width * height * 4 bytes, which is not checked here.
engine::Image FromTopRowFirst(const std::vector<uint8_t>& rgba, int width, int height) {
    engine::Image picture(width, height);
    std::vector<engine::Color32> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<size_t>(y) * width + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255};
        }
    }
    picture.SetPixels(pixels);
    return picture;
}

// Plays `shots` of the level in `language` and encodes them into `out`.
int Record(engine::CommandLine cl, const std::vector<zb::PullCandidate>& shots, const std::string& language,
           const std::filesystem::path& out) {
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    const zb::ScratchFolder data;
    cl.dataDir = data.path().string();
    cl.language = language;
    const std::filesystem::path partial = out.parent_path() / ("partial-" + out.filename().string());
    engine::video::VideoEncoder encoder(partial, kWidth, kHeight, kFramesPerSecond);
    if (!encoder.ok()) {
        std::fprintf(stderr, "zb_trailer: %s\n", encoder.error().c_str());
        return 1;
    }
    zb::ShotPlayer player(shots);
    int frames = 0;
    uint64_t stepped = 0;
    std::optional<double> endedAt;
    engine::AppHooks hooks;
    hooks.setup = [&](engine::Runtime& runtime) { zb::OpenLevel(runtime, kWorld, kLevel); };
    hooks.afterFrame = [&](engine::Runtime& runtime) {
        player.AfterFrame(runtime);
        if (player.finished() && !endedAt) endedAt = runtime.time().unscaledTime;
        if (runtime.time().unscaledTime >= kStartSeconds && stepped++ % 2 == 0) {
            if (engine::Display* display = runtime.display()) {
                const engine::Vec2 size = display->size();
                encoder.Add(
                    FromTopRowFirst(display->CaptureFrame(), static_cast<int>(size.x), static_cast<int>(size.y)));
                ++frames;
            }
        }
        return frames < kMaxFrames && !(endedAt && runtime.time().unscaledTime - *endedAt > 1.5);
    };
    engine::RunApp(zb::GameIdentity(), cl, hooks);
    if (!encoder.Finish() || frames == 0) {
        std::fprintf(stderr, "zb_trailer: %s\n", frames == 0 ? "no frame was drawn" : encoder.error().c_str());
        return 1;
    }
    std::filesystem::rename(partial, out, ec);
    if (ec) {
        std::fprintf(stderr, "zb_trailer: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("zb_trailer: %d frames (%.1f s) of level %d-%d in %s\n", frames,
                static_cast<double>(frames) / kFramesPerSecond, kWorld, kLevel, out.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets;
    std::filesystem::path outSpanish;
    std::filesystem::path outEnglish;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--assets") assets = argv[i + 1];
        if (flag == "--out-es") outSpanish = argv[i + 1];
        if (flag == "--out-en") outEnglish = argv[i + 1];
    }
    if (assets.empty() || outSpanish.empty() || outEnglish.empty()) {
        std::fprintf(stderr, "usage: zb_trailer --assets DIR --out-es FILE.mp4 --out-en FILE.mp4\n");
        return 2;
    }

    engine::CommandLine cl;
    cl.headless = true;
    cl.assetRoot = assets;
    const zb::AutoplaySettings settings = zb::AutoplaySettingsFrom(zb::GameOptions{.app = cl});
    const zb::LevelReport report = zb::AutoplayPlayer(zb::OpenLevel, settings).Solve(kWorld, kLevel);
    if (report.shots.empty()) {
        std::fprintf(stderr, "zb_trailer: level %d-%d could not be solved\n", kWorld, kLevel);
        return 1;
    }
    cl.seed = settings.replay.seed;
    if (const int failed = Record(cl, report.shots, "es", outSpanish)) return failed;
    return Record(cl, report.shots, "en", outEnglish);
}
