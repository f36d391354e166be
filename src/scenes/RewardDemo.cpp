/*
 * Plays one level by itself through a single extra-bomb award and saves three pictures of it: the
 * advert, the roulette and the awarded bomb in place. A Step value in a shared struct drives it:
 * afterFrame looks at the scene once a frame, does the current step's work and moves on when the
 * scene shows what the step awaits. The finished hook turns the step reached into the exit code. A
 * window's frames must be requested before they can be saved, so the steps ask ahead of each
 * picture.
 */
#include "scenes/RewardDemo.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppShell.h"
#include "engine/app/Display.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "level/GameController.h"
#include "level/ObjectSwitches.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/CommandRun.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelArgument.h"
#include "services/HouseAdvertisement.h"
#include "support/TweenyController.h"

namespace zb {

namespace {

constexpr double kGiveUpSeconds = 60.0;
constexpr uint64_t kRewardDemoSeed = 18;
constexpr double kAdShotAt = 3.0;        // seconds into the trailer
constexpr double kRouletteShotAt = 0.7;  // seconds into the roll

enum class Step { WaitForHook, Tapping, WaitForAd, Watching, Rolling, Arriving, Done };

}  // namespace

int RunRewardDemo(const GameOptions& given) {
    engine::CommandLine cl = given.app;
    // Limits and screenshots from the command line are dropped, leaving the hooks to decide when
    // the run ends and which pictures it takes.
    cl.seconds.reset();
    cl.frames.reset();
    cl.screenshots.clear();
    // A fixed seed unless one is given: the roulette's pick is the same on every run.
    if (!cl.seed) cl.seed = kRewardDemoSeed;
    const LevelArgument chosen = given.level.value_or(LevelArgument{1, 5});
    const std::filesystem::path dir = std::filesystem::absolute("out/demo");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    // What the run's hooks share.
    struct Demo {
        std::filesystem::path dir;
        LevelArgument level;
        Step step = Step::WaitForHook;
        engine::Vec2 tapPoint{};
        size_t bombsBefore = 0;
        double rollStartedAt = 0.0;
        std::vector<std::string> written;

        // Adds a path to `written` only when the picture was saved. The steps also use that list's
        // length to see which pictures are done, so nothing else should be added to it.
        void Save(engine::Runtime& runtime, const std::string& name) {
            engine::Display* display = runtime.display();
            const std::string path = (dir / name).string();
            if (display && display->SaveFrame(path)) {
                written.push_back(path);
            } else {
                engine::Log::Error("screenshot not written: " + path);
            }
        }
    };
    const auto demo = std::make_shared<Demo>();
    demo->dir = dir;
    demo->level = chosen;
    // Asks for the next frame to be kept (a window reads frames back only on request).
    const auto wantFrame = [](engine::Runtime& runtime) {
        if (engine::Display* display = runtime.display()) display->RequestCapture();
    };

    CommandRun run;
    run.commandLine = cl;
    run.hooks.setup = [demo](engine::Runtime& runtime) { OpenLevel(runtime, demo->level.world, demo->level.level); };
    run.hooks.afterFrame = [demo, wantFrame](engine::Runtime& runtime) {
        Demo& d = *demo;
        Step& step = d.step;
        // Checked before the controller is looked up, so a level scene that never appears also
        // ends the run. The step is then not Done, which gives exit code 1.
        if (runtime.time().unscaledTime > kGiveUpSeconds) {
            engine::Log::Error("reward demo: gave up at step " + std::to_string(static_cast<int>(step)));
            return false;
        }
        GameController* gc = GameController::instance();
        if (!gc) return true;
        switch (step) {
            case Step::WaitForHook: {
                engine::GameObject* button = gc->extraBombButton.Get();
                const auto* rect = button ? engine::ui::RectTransform::Of(*button) : nullptr;
                // Tries again next frame until a bomb hangs on the hook and the button has a valid
                // placement, as the tap point is taken from that placement.
                if (!gc->isBombOnTheHook || !rect || !rect->placement().valid) break;
                d.tapPoint = rect->placement().screenBounds.Center();
                d.bombsBefore = gc->levelBombs.size();
                runtime.input().InjectPointerDown(d.tapPoint);
                step = Step::Tapping;
                break;
            }
            case Step::Tapping:
                // The release comes one frame after the press, at the same point.
                runtime.input().InjectPointerUp(d.tapPoint);
                std::printf("reward demo: the extra-bomb button tapped\n");
                step = Step::WaitForAd;
                break;
            case Step::WaitForAd:
            case Step::Watching: {
                HouseAdvertisement* ad = runtime.FindObjectOfType<HouseAdvertisement>();
                if (ad && ad->player()) {
                    step = Step::Watching;
                    // At 60 frames a second the request starts at about 2.967 s (3.0 - 2/60) and
                    // the picture is saved at about 2.983 s (3.0 - 1/60), one frame later. The
                    // empty list keeps it to one saved picture.
                    if (ad->player()->time() + 1.0 / 60.0 >= kAdShotAt && d.written.empty()) {
                        d.Save(runtime, "reward-ad.png");
                    } else if (ad->player()->time() + 2.0 / 60.0 >= kAdShotAt) {
                        wantFrame(runtime);
                    }
                }
                // The move to Rolling depends on the roulette alone, so it also works from
                // WaitForAd when no advert was seen.
                TweenyController* roulette = gc->extraBombEffect.Get();
                if (roulette && roulette->gameObject().activeInHierarchy()) {
                    d.rollStartedAt = runtime.time().unscaledTime;
                    step = Step::Rolling;
                }
                break;
            }
            case Step::Rolling: {
                const double rolled = runtime.time().unscaledTime - d.rollStartedAt;
                // Requests begin one frame early, near 0.683 s, so that a captured frame is ready
                // at 0.7 s.
                if (rolled + 1.0 / 60.0 >= kRouletteShotAt) wantFrame(runtime);
                if (rolled >= kRouletteShotAt && d.written.size() < 2) d.Save(runtime, "reward-roulette.png");
                // More bombs than before the tap means the award has joined the queue: 5 before, 6
                // now.
                if (gc->levelBombs.size() > d.bombsBefore) step = Step::Arriving;
                break;
            }
            case Step::Arriving: {
                engine::GameObject* awarded = gc->awardedBomb.Get();
                // Asked for on each frame, because the frame of arrival cannot be told in advance.
                wantFrame(runtime);
                // The awarded bomb must be first in the queue and stand exactly at the first
                // position, so the picture is not taken while it is still on its way.
                if (gc->isBombOnTheHook && awarded && gc->levelBombs.front().Get() == awarded &&
                    awarded->transform().position() == gc->bombPositions.front()->transform().position()) {
                    d.Save(runtime, "reward-bomb.png");
                    std::printf("reward demo: awarded %s, %zu bombs in the queue\n", awarded->name().c_str(),
                                gc->levelBombs.size());
                    // This frame still returns true; the Done case ends the run on the next one.
                    step = Step::Done;
                }
                break;
            }
            case Step::Done: return false;
        }
        return true;
    };
    run.hooks.finished = [demo](int) {
        std::printf("reward demo: screenshots in %s\n", demo->dir.string().c_str());
        for (const std::string& path : demo->written) std::printf("  %s\n", path.c_str());
        std::fflush(stdout);
        // The run's own code is ignored: only reaching Done counts as success.
        return demo->step == Step::Done ? 0 : 1;
    };
    return run.Run();
}

}  // namespace zb
