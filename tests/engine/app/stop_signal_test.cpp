// SIGINT and SIGTERM end a run through the app's quit path: the frame loop
// stops between frames, every component's quit call runs and the run ends
// with status 0.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/app/AppShell.h"
#include "engine/app/StopSignals.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct QuitWitness : Component {
    static inline int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

TEST(StopSignalTest, SigintAndSigtermQuitTheRunCleanlyBetweenFrames) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zb-stop-signal-" + std::to_string(::getpid()));
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(StopSignalWatch::NameOf(signal));
        CommandLine cl;
        cl.headless = true;
        cl.frames = 600;  // the run would end here if the signal were lost
        cl.dataDir = data.string();
        QuitWitness::quits = 0;
        int frames = 0;
        AppHooks hooks;
        hooks.setup = [](Runtime& runtime) { runtime.CreateObject("Witness").AddComponent<QuitWitness>(); };
        hooks.afterFrame = [&](Runtime&) {
            if (++frames == 3) std::raise(signal);
            return true;
        };
        EXPECT_EQ(RunApp(engine::AppIdentity{}, cl, hooks), 0);
        EXPECT_EQ(frames, 3) << "no frame runs after the signal";
        EXPECT_EQ(QuitWitness::quits, 1) << "the quit path ran";

        // Outside the run the signal has its usual handler again.
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL);
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace engine
