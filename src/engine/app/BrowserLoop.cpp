#include "engine/app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "engine/app/Display.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct BrowserLoop {
    CommandLine cl;
    AppHooks hooks;
    std::unique_ptr<Runtime> runtime;
    int frames = 0;
};

// The page reads these: frames stepped, the runtime's unscaled time, and the
// milliseconds the steps took (input, simulation and drawing; not the
// browser's own compositing).
EM_JS(void, ReportFrame, (double stepMilliseconds, double gameSeconds), {
    var stats = Module.zbFrameStats || (Module.zbFrameStats = {frames : 0, totalMs : 0, maxMs : 0, samples : []});
    stats.frames++;
    stats.gameSeconds = gameSeconds;
    stats.totalMs += stepMilliseconds;
    if (stepMilliseconds > stats.maxMs) stats.maxMs = stepMilliseconds;
    if (stats.samples.length < 100000) stats.samples.push(stepMilliseconds);
});

EM_JS(void, ReportEnded, (int status), {
    if (Module.zbPersist) Module.zbPersist();
    Module.zbExitStatus = status;
    Module.zbEnded = true;
    if (Module.onGameEnded) Module.onGameEnded();
});

bool RunOut(const BrowserLoop& loop) {
    if (loop.runtime->app().quitRequested()) return true;
    if (loop.cl.frames && loop.frames >= *loop.cl.frames) return true;
    return loop.cl.seconds && loop.runtime->time().unscaledTime + 1e-9 >= *loop.cl.seconds;
}

void Frame(void* argument) {
    auto* loop = static_cast<BrowserLoop*>(argument);
    Runtime& runtime = *loop->runtime;
    bool ended = RunOut(*loop);
    if (!ended) {
        if (Display* display = runtime.display(); display && display->hidden()) {
            // A hidden tab: its events are still read (to see it come back),
            // nothing is simulated or drawn.
            display->WaitWhileHidden(runtime.input(), runtime, 0);
            return;
        }
        const double start = emscripten_get_now();
        try {
            runtime.Step();
        } catch (const std::exception& e) {
            Log::Error(std::string("a frame failed: ") + e.what());
            throw;
        }
        ReportFrame(emscripten_get_now() - start, runtime.time().unscaledTime);
        ++loop->frames;
        if (loop->hooks.afterFrame && !loop->hooks.afterFrame(runtime)) ended = true;
    }
    if (!ended) return;
    emscripten_cancel_main_loop();
    runtime.Shutdown();
    const int status = loop->hooks.finished ? loop->hooks.finished(0) : 0;
    Log::Info("the game has ended (status " + std::to_string(status) + ")");
    delete loop;
    ReportEnded(status);
}

}  // namespace

int RunAppInBrowser(const AppIdentity& identity, const CommandLine& cl, const AppHooks& hooks) {
    auto loop = std::make_unique<BrowserLoop>();
    loop->cl = cl;
    loop->hooks = hooks;
    RuntimeOptions options = OptionsFrom(identity, cl);
    if (loop->hooks.options) loop->hooks.options(options);
    try {
        loop->runtime = std::make_unique<Runtime>(options);
        if (loop->hooks.setup) loop->hooks.setup(*loop->runtime);
    } catch (const std::exception& e) {
        // The page only sees a number for an exception: its text goes to the log first.
        Log::Error(std::string("the game could not start: ") + e.what());
        throw;
    }
    // The page's animation frames drive it from here. The call does not
    // return (it unwinds to the browser), but the callers' stack is not kept
    // for the frames: hooks must own what they hold (by value or shared),
    // never refer to their caller's locals.
    emscripten_set_main_loop_arg(Frame, loop.release(), 0, 1);
    return 0;
}

}  // namespace engine

#endif
