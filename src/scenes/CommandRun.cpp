/*
 * Runs a prepared command: any stored refusal status, even 0, is returned without starting the
 * app.
 */
#include "scenes/CommandRun.h"

#include "scenes/GameScenes.h"

namespace zb {

CommandRun CommandRun::Refused(int status) {
    CommandRun run;
    run.refused = status;
    return run;
}

int CommandRun::Run() const {
    if (refused) return *refused;
    return engine::RunApp(GameIdentity(), commandLine, hooks);
}

}  // namespace zb
