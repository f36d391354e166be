// Zimble Bombs: the executable.

#include <cstdio>
#include <filesystem>

#include "BuildInfo.h"
#include "engine/app/AppShell.h"
#include "engine/app/CommandLine.h"
#include "engine/app/StopSignals.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    // Outside the frame loop (which quits cleanly on them) SIGINT and SIGTERM
    // keep their usual effect, instead of being swallowed by SDL.
    engine::LeaveStopSignalsToTheApp();
    const engine::CommandLine cl = engine::CommandLine::Parse(argc, argv, zb::GameFlags(), zb::GameFlagsWithValue());
    if (cl.help) {
        std::printf("%s", engine::CommandLine::Usage(zb::GameUsage()).c_str());
        return 0;
    }
    if (cl.version) {
        std::printf("zimblebombs %s (commit %s)\n", ZB_VERSION, ZB_BUILD_COMMIT);
        return 0;
    }
    if (!cl.errors.empty()) {
        for (const auto& e : cl.errors) std::fprintf(stderr, "zimblebombs: %s\n", e.c_str());
        std::fprintf(stderr, "%s", engine::CommandLine::Usage(zb::GameUsage()).c_str());
        return 2;
    }
    return zb::RunGame(cl);
}
