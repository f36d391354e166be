// The watched autoplay run ended before its found shots were all played (the
// window closed, a stop signal, the frame budget spent) is the person's own
// quit: it ends with status 0, not as a run that missed its prediction.

#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "scenes/AutoplayCommands.h"

namespace zb {
namespace {

TEST(WatchAutoplayTest, ARunStoppedBeforeItsShotsAreAllPlayedIsACleanQuit) {
    LevelReport report;
    report.world = 1;
    report.level = 1;
    report.bombs = 6;
    report.percent = 100;
    report.shots = {{200.f, 1.f}, {210.f, 0.8f}};
    report.percentAfter = {91, 100};

    engine::CommandLine cl;
    cl.headless = true;
    cl.assetRoot = ZB_ASSET_ROOT;
    // One second: the level is still behind its loading overlay, no shot has
    // been fired, and the run stops the way a stop signal stops it.
    cl.frames = 60;
    EXPECT_EQ(WatchAutoplay(GameOptions{.app = cl}, report, 12345), 0);
}

}  // namespace
}  // namespace zb
