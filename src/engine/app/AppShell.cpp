#include "engine/app/AppShell.h"

#include <SDL2/SDL.h>

#include "engine/app/Display.h"

namespace engine {

RuntimeOptions OptionsFrom(const AppIdentity& identity, const CommandLine& cl) {
    RuntimeOptions o;
    o.identity = identity;
    o.headless = cl.headless || !DisplayAvailable();
    o.deterministic = o.headless;
    o.createDisplay = true;
    o.seed = cl.seed;
    o.dataFolder = cl.dataDir;
    o.language = cl.language;
    o.assetRoot = cl.assetRoot;
    o.verboseLog = cl.verbose;
    return o;
}

int RunApp(const AppIdentity& identity, const CommandLine& cl, const AppHooks& hooks) {
    Runtime runtime(OptionsFrom(identity, cl));
    if (hooks.setup) hooks.setup(runtime);

    std::vector<ScreenshotRequest> pending = cl.screenshots;
    auto takeDue = [&](bool atEnd) {
        for (auto it = pending.begin(); it != pending.end();) {
            const bool due = it->atSeconds ? runtime.time().unscaledTime + 1e-9 >= *it->atSeconds : atEnd;
            if (!due) {
                ++it;
                continue;
            }
            if (runtime.display() && runtime.display()->SaveFrame(it->path)) {
                Log::Info("screenshot written: " + it->path);
            } else {
                Log::Error("screenshot not written: " + it->path);
            }
            it = pending.erase(it);
        }
    };

    int frames = 0;
    while (!runtime.app().quitRequested()) {
        if (cl.frames && frames >= *cl.frames) break;
        if (cl.seconds && runtime.time().unscaledTime + 1e-9 >= *cl.seconds) break;
        if (runtime.display() && !runtime.display()->headless() && !pending.empty()) runtime.display()->RequestCapture();
        runtime.Step();
        ++frames;
        takeDue(false);
        if (hooks.afterFrame && !hooks.afterFrame(runtime)) break;
    }
    takeDue(true);
    runtime.Shutdown();
    return 0;
}

}  // namespace engine
