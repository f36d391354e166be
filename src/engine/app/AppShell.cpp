#include "engine/app/AppShell.h"

#include <SDL2/SDL.h>

#include "engine/app/BrowserLoop.h"
#include "engine/app/Display.h"
#include "engine/app/StopSignals.h"
#include "engine/core/Log.h"

namespace engine {

RuntimeOptions OptionsFrom(const AppIdentity& identity, const CommandLine& cl) {
    RuntimeOptions o;
    o.identity = identity;
    o.headless = cl.headless || !DisplayAvailable();
    o.deterministic = o.headless || cl.fixedFrames;
#ifndef __EMSCRIPTEN__
    // A window shows fixed frames at their own speed (the browser's
    // animation frames pace themselves).
    o.paceToRealTime = cl.fixedFrames && !o.headless;
#endif
    o.createDisplay = true;
    o.seed = cl.seed;
    o.dataFolder = cl.dataDir;
    o.language = cl.language;
    o.pointerDevice = cl.pointer;
    o.assetRoot = cl.assetRoot;
    o.verboseLog = cl.verbose;
    return o;
}

int RunApp(const AppIdentity& identity, const CommandLine& cl, const AppHooks& hooks) {
#ifdef __EMSCRIPTEN__
    return RunAppInBrowser(identity, cl, hooks);
#endif
    // Before the runtime starts SDL, so that SDL leaves the signals to it.
    const StopSignalWatch stopSignals;
    RuntimeOptions options = OptionsFrom(identity, cl);
    if (hooks.options) hooks.options(options);
    Runtime runtime(options);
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

    // A stop signal quits between frames, the way closing the window does.
    bool stopReported = false;
    auto quitOnStopSignal = [&] {
        const std::optional<int> signal = stopSignals.Received();
        if (!signal || stopReported) return;
        stopReported = true;
        Log::Info(std::string(StopSignalWatch::NameOf(*signal)) + " received: quitting");
        runtime.app().Quit();
    };

    int frames = 0;
    while (quitOnStopSignal(), !runtime.app().quitRequested()) {
        if (cl.frames && frames >= *cl.frames) break;
        if (cl.seconds && runtime.time().unscaledTime + 1e-9 >= *cl.seconds) break;
        if (Display* display = runtime.display(); display && display->hidden()) {
            // A minimised or hidden window: nothing is simulated or drawn, the
            // process idles until the window comes back (or the player quits).
            constexpr int kHiddenWaitMilliseconds = 250;
            display->WaitWhileHidden(runtime.input(), runtime, kHiddenWaitMilliseconds);
            continue;
        }
        if (runtime.display() && !runtime.display()->headless() && !pending.empty())
            runtime.display()->RequestCapture();
        runtime.Step();
        ++frames;
        takeDue(false);
        if (hooks.afterFrame && !hooks.afterFrame(runtime)) break;
    }
    takeDue(true);
    runtime.Shutdown();
    return hooks.finished ? hooks.finished(0) : 0;
}

}  // namespace engine
