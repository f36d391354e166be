#include "scenes/RewardDemo.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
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
    cl.seconds.reset();
    cl.frames.reset();
    cl.screenshots.clear();
    // A fixed seed unless one is given: the roulette's pick is the same on every run.
    if (!cl.seed) cl.seed = kRewardDemoSeed;
    const LevelArgument chosen = given.level.value_or(LevelArgument{1, 5});
    const std::filesystem::path dir = std::filesystem::absolute("out/demo");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    Step step = Step::WaitForHook;
    engine::Vec2 tapPoint{};
    size_t bombsBefore = 0;
    double rollStartedAt = 0.0;
    std::vector<std::string> written;
    const auto save = [&](engine::Runtime& runtime, const std::string& name) {
        engine::Display* display = runtime.display();
        const std::string path = (dir / name).string();
        if (display && display->SaveFrame(path)) {
            written.push_back(path);
        } else {
            engine::Log::Error("screenshot not written: " + path);
        }
    };
    // Asks for the next frame to be kept (a window reads frames back only on request).
    const auto wantFrame = [](engine::Runtime& runtime) {
        if (engine::Display* display = runtime.display()) display->RequestCapture();
    };

    engine::AppHooks hooks;
    hooks.setup = [&](engine::Runtime& runtime) { OpenLevel(runtime, chosen.world, chosen.level); };
    hooks.afterFrame = [&](engine::Runtime& runtime) {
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
                if (!gc->isBombOnTheHook || !rect || !rect->placement().valid) break;
                tapPoint = rect->placement().screenBounds.Center();
                bombsBefore = gc->levelBombs.size();
                runtime.input().InjectPointerDown(tapPoint);
                step = Step::Tapping;
                break;
            }
            case Step::Tapping:
                runtime.input().InjectPointerUp(tapPoint);
                std::printf("reward demo: the extra-bomb button tapped\n");
                step = Step::WaitForAd;
                break;
            case Step::WaitForAd:
            case Step::Watching: {
                HouseAdvertisement* ad = runtime.FindObjectOfType<HouseAdvertisement>();
                if (ad && ad->player()) {
                    step = Step::Watching;
                    if (ad->player()->time() + 1.0 / 60.0 >= kAdShotAt && written.empty()) {
                        save(runtime, "reward-ad.png");
                    } else if (ad->player()->time() + 2.0 / 60.0 >= kAdShotAt) {
                        wantFrame(runtime);
                    }
                }
                TweenyController* roulette = gc->extraBombEffect.Get();
                if (roulette && roulette->gameObject().activeInHierarchy()) {
                    rollStartedAt = runtime.time().unscaledTime;
                    step = Step::Rolling;
                }
                break;
            }
            case Step::Rolling: {
                const double rolled = runtime.time().unscaledTime - rollStartedAt;
                if (rolled + 1.0 / 60.0 >= kRouletteShotAt) wantFrame(runtime);
                if (rolled >= kRouletteShotAt && written.size() < 2) save(runtime, "reward-roulette.png");
                if (gc->levelBombs.size() > bombsBefore) step = Step::Arriving;
                break;
            }
            case Step::Arriving: {
                engine::GameObject* awarded = gc->awardedBomb.Get();
                wantFrame(runtime);
                if (gc->isBombOnTheHook && awarded && gc->levelBombs.front().Get() == awarded &&
                    awarded->transform().position() == gc->bombPositions.front()->transform().position()) {
                    save(runtime, "reward-bomb.png");
                    std::printf("reward demo: awarded %s, %zu bombs in the queue\n", awarded->name().c_str(),
                                gc->levelBombs.size());
                    step = Step::Done;
                }
                break;
            }
            case Step::Done: return false;
        }
        return true;
    };
    engine::RunApp(GameIdentity(), cl, hooks);
    std::printf("reward demo: screenshots in %s\n", dir.string().c_str());
    for (const std::string& path : written) std::printf("  %s\n", path.c_str());
    return step == Step::Done ? 0 : 1;
}

}  // namespace zb
