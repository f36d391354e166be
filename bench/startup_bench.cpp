// Start-up of the game as a player meets it: the executable run headless
// straight into level 1-1 for one frame (`--level 1-1 --headless --frames 1`),
// from exec to exit, beside its reference: a minimal SDL program that opens a
// renderer on an offscreen surface and draws one frame
// (bench/minimal/first_frame.cpp). Reports the peak resident memory of each
// run and the processor time it took (user and system, which the machine's
// load moves far less than the wall time) next to the time.
//
// The peak is read through GNU time when it is installed: a process started
// straight from this one would carry this benchmark's own peak (Linux keeps
// the largest of the old and the new image's at exec, and the new process
// starts as a copy of this one), so its figure would be this program's size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kGnuTime = "/usr/bin/time";

struct Run {
    long peakKilobytes = -1;  // -1: the run failed
    double cpuSeconds = 0.0;
};

// Runs `command` once, through GNU time when it is there.
Run RunOnce(const std::vector<std::string>& command, const fs::path& peakFile) {
    const bool viaTime = ::access(kGnuTime, X_OK) == 0;
    std::vector<std::string> args;
    if (viaTime) args = {kGnuTime, "-f", "%M", "-o", peakFile.string()};
    args.insert(args.end(), command.begin(), command.end());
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
    Run run;
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakKilobytes = usage.ru_maxrss;
    if (viaTime) {
        std::ifstream in(peakFile);
        long kilobytes = -1;
        if (!(in >> kilobytes)) return {};
        run.peakKilobytes = kilobytes;
    }
    return run;
}

// Times runs of `command` (its data folder appended when `withDataDir`).
void StartUps(benchmark::State& state, std::vector<std::string> command, bool withDataDir) {
    const fs::path dataDir = fs::temp_directory_path() / ("zb-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
    const fs::path peakFile = dataDir.string() + ".peak";
    if (withDataDir) {
        command.emplace_back("--data-dir");
        command.push_back(dataDir.string());
    }
    long peak = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        const Run run = RunOnce(command, peakFile);
        if (run.peakKilobytes < 0) {
            state.SkipWithError("the program did not start and exit cleanly");
            break;
        }
        peak = std::max(peak, run.peakKilobytes);
        cpu += run.cpuSeconds;
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["cpu_ms"] = state.iterations() ? 1000.0 * cpu / static_cast<double>(state.iterations()) : 0.0;
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    fs::remove(peakFile, ignored);
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    StartUps(state, {ZB_GAME_EXECUTABLE, "--level", "1-1", "--headless", "--frames", "1"}, true);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_MinimalSdlFirstFrame(benchmark::State& state) { StartUps(state, {ZB_MINIMAL_FIRST_FRAME}, false); }
BENCHMARK(BM_MinimalSdlFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
