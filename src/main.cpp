// Zimble Bombs: the executable.

#include <cstdio>
#include <string>

#include "BuildInfo.h"
#include "engine/app/AppShell.h"
#include "engine/app/CommandLine.h"
#include "engine/app/StopSignals.h"
#include "scenes/GameOptions.h"
#include "scenes/GameScenes.h"

// Answers help and version first, then parse errors, then options the game refuses. Only a command
// line that passes all of these reaches RunGame, whose result becomes the exit status.
int main(int argc, char** argv) {
    // Outside the frame loop (which quits cleanly on them) SIGINT and SIGTERM
    // keep their usual effect, instead of being swallowed by SDL.
    engine::LeaveStopSignalsToTheApp();
    const engine::CommandLine cl = engine::CommandLine::Parse(argc, argv, zb::GameFlags(), zb::GameFlagsWithValue());
    const engine::AppIdentity identity = zb::GameIdentity();
    // Checked before the errors, so a command line that holds both the help flag and a mistake
    // still gets the usage on stdout and status 0.
    if (cl.help) {
        std::printf("%s", engine::CommandLine::Usage(identity.name, zb::GameUsage()).c_str());
        return 0;
    }
    if (cl.version) {
        std::printf("%s %s (commit %s)\n", identity.name.c_str(), ZB_VERSION, ZB_BUILD_COMMIT);
        return 0;
    }
    if (!cl.errors.empty()) {
        for (const auto& e : cl.errors) std::fprintf(stderr, "%s: %s\n", identity.name.c_str(), e.c_str());
        std::fprintf(stderr, "%s", engine::CommandLine::Usage(identity.name, zb::GameUsage()).c_str());
        return 2;
    }
    zb::GameOptions options;
    // An empty string means accepted. Otherwise it is the reason, printed without the usage text,
    // with status 2 as for parse errors.
    if (const std::string refused = zb::ReadGameOptions(cl, engine::DisplayAvailable(), options); !refused.empty()) {
        std::fprintf(stderr, "%s: %s\n", identity.name.c_str(), refused.c_str());
        return 2;
    }
    return zb::RunGame(options);
}
