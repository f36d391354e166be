// Start-up of the game as a player meets it: the executable run headless
// straight into level 1-1 for one frame (`--level 1-1 --headless --frames 1`),
// from exec to exit. Reports the peak resident memory of the run (the
// child's high-water mark) next to the time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game once; the peak resident set in kilobytes, or -1 on failure.
long RunOnce(const fs::path& dataDir) {
    std::vector<std::string> args{ZB_GAME_EXECUTABLE, "--level", "1-1",        "--headless",
                                  "--frames",         "1",       "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    const fs::path dataDir = fs::temp_directory_path() / ("zb-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
    long peak = 0;
    for (auto _ : state) {
        const long kilobytes = RunOnce(dataDir);
        if (kilobytes < 0) {
            state.SkipWithError("the game did not start and exit cleanly");
            break;
        }
        peak = std::max(peak, kilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
