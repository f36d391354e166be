#include "scenes/GameScenes.h"

#include <filesystem>

#include "engine/app/AppShell.h"
#include "engine/core/Runtime.h"
#include "scenes/DemoScene.h"

namespace zb {

std::vector<std::string> GameFlags() { return {"--demo"}; }
std::vector<std::string> GameFlagsWithValue() { return {}; }
std::string GameUsage() {
    return "  --demo                the headless demo: plays on its own and writes screenshots\n";
}

void RegisterGame(engine::Runtime& runtime) { RegisterDemoScene(runtime); }

int RunGame(const engine::CommandLine& given) {
    engine::CommandLine cl = given;
    const bool demo = cl.HasExtra("--demo") || !engine::DisplayAvailable();
    if (demo && !engine::DisplayAvailable()) cl.headless = true;
    if (demo && cl.headless) {
        // The headless demo plays for a while and leaves screenshots behind.
        if (!cl.seconds && !cl.frames) cl.seconds = 8.f;
        if (cl.screenshots.empty()) {
            const std::filesystem::path dir = std::filesystem::absolute("out/demo");
            std::filesystem::create_directories(dir);
            for (float at : {1.f, 4.f, 7.5f}) {
                cl.screenshots.push_back({(dir / ("demo-" + std::to_string(static_cast<int>(at * 10)) + ".png")).string(), at});
            }
            std::printf("headless demo: screenshots go to %s\n", dir.string().c_str());
        }
    }
    engine::AppHooks hooks;
    hooks.setup = [](engine::Runtime& rt) {
        RegisterGame(rt);
        rt.app().SetTargetFrameRate(60);
        rt.scenes().LoadScene(kDemoSceneName);
    };
    return engine::RunApp(cl, hooks);
}

}  // namespace zb
