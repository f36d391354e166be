// A stop signal (SIGINT, SIGTERM) in the middle of the autoplay's search ends
// it the ordinary way: its copies are ended and reaped, the world is not
// played on, and its scratch folders go with it; folders that killed runs
// left behind are cleaned at the next start.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/StopSignals.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "level/autoplay/AutoplayPlayer.h"
#include "level/autoplay/ScratchFolder.h"
#include "scenes/AutoplayCommands.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// In a copy of the searching process (never in that process itself), sends
// SIGTERM to the searching process a few frames in: the signal comes while
// the search waits for its copies.
class StopTheSearchFromACopy : public engine::Component {
public:
    explicit StopTheSearchFromACopy(pid_t searching) : searching_(searching) {}
    void Update() override {
        if (::getpid() != searching_ && ++frames_ == kFramesBeforeTheSignal) ::kill(searching_, SIGTERM);
    }

private:
    static constexpr int kFramesBeforeTheSignal = 5;
    pid_t searching_;
    int frames_ = 0;
};

size_t ScratchFoldersOf(pid_t pid) {
    size_t count = 0;
    const std::string prefix = "zb-autoplay-" + std::to_string(pid) + "-";
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        count += entry.path().filename().string().starts_with(prefix);
    return count;
}

TEST(AutoplayStopTest, AStopSignalDuringTheSearchEndsItsCopiesAndTheWorld) {
    AutoplaySettings settings;
    settings.grid.refineRounds = 0;
    settings.parallel = 2;
    settings.replay.seed = 12345;
    settings.replay.assetRoot = ZB_ASSET_ROOT;
    const pid_t searching = ::getpid();
    auto withTheStopper = [searching](engine::Runtime& runtime, int32_t world, int32_t level) {
        OpenLevel(runtime, world, level);
        engine::GameObject& stopper = runtime.CreateObject("StopTheSearch");
        stopper.AddComponent<StopTheSearchFromACopy>(searching);
        runtime.DontDestroyOnLoad(stopper);
    };
    const engine::StopSignalWatch stopSignals;
    const std::vector<LevelReport> reports = AutoplayPlayer(withTheStopper, settings).SolveWorld(1, 3, nullptr);

    EXPECT_EQ(stopSignals.Received(), std::optional<int>(SIGTERM));
    EXPECT_EQ(reports.size(), 1u) << "no level after the one the signal came in";
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "every copy was ended and reaped";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(ScratchFoldersOf(searching), 0u);
}

TEST(AutoplayStopTest, FoldersOfKilledRunsAreRemovedAndOthersKept) {
    // The id of a process that has ended: a child that exits at once, reaped.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

    const fs::path temporary = fs::temp_directory_path();
    const fs::path killedRun = temporary / ("zb-autoplay-" + std::to_string(dead) + "-0");
    const fs::path liveRun = temporary / ("zb-autoplay-" + std::to_string(::getppid()) + "-7");
    const fs::path notOurs = temporary / ("zb-autoplay-" + std::to_string(dead) + "-notes");
    const fs::path linked = temporary / ("zb-autoplay-" + std::to_string(dead) + "-1");
    const fs::path linkTarget = temporary / ("zb-autoplay-test-target-" + std::to_string(::getpid()));
    for (const fs::path& folder : {killedRun, liveRun, notOurs, linkTarget}) fs::create_directories(folder);
    std::ofstream(killedRun / "datos.dat") << "x";
    std::ofstream(linkTarget / "keep.txt") << "x";
    fs::create_directory_symlink(linkTarget, linked);

    EXPECT_GE(ScratchFolder::RemoveLeftByDeadRuns(), 1);
    EXPECT_FALSE(fs::exists(killedRun));
    EXPECT_TRUE(fs::exists(liveRun)) << "its process still runs";
    EXPECT_TRUE(fs::exists(notOurs)) << "not a name of ours";
    EXPECT_TRUE(fs::is_symlink(linked)) << "a link is not a folder of ours";
    EXPECT_TRUE(fs::exists(linkTarget / "keep.txt"));
    for (const fs::path& path : {liveRun, notOurs, linked, linkTarget}) fs::remove_all(path);
}

}  // namespace
}  // namespace zb
