/*
 * Serves a JSON file named after the current UTC date and, when it is absent, has a child program
 * write it while clients get a 503 with Retry-After. Register starts a run early, and each request
 * that finds no file asks for one through MakeInBackground, which allows one worker at a time. The
 * worker runs RunMaker, which spawns the program, waits and checks for the file. The mutex guards
 * making_, failures_ and child_; a non-empty making_ means a run is under way.
 */
#include "DailyLevelEndpoint.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

extern char** environ;

namespace zbserver {

namespace {

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string, which
// counts as a document.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

DailyLevelEndpoint::DailyLevelEndpoint(ServerClock clock, DailyLevelOptions options)
    : clock_(std::move(clock)), options_(std::move(options)) {}

DailyLevelEndpoint::~DailyLevelEndpoint() {
    // Set before the lock is taken: RunMaker then either sees it and starts nothing, or has
    // already stored child_, which gets the signal. The lock is released before the join because
    // the worker needs it to finish.
    stopping_ = true;
    {
        const std::lock_guard lock(mutex_);
        if (child_ > 0) kill(child_, SIGTERM);
    }
    if (worker_.joinable()) worker_.join();
}

std::string DailyLevelEndpoint::DateOf(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[48];
    // tm counts years from 1900 and months from 0, so tm_mon 0 prints as "01"; the zero padding
    // keeps the file names at a fixed width.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return text;
}

std::filesystem::path DailyLevelEndpoint::DocumentOf(const std::string& date) const {
    return options_.folder / (date + ".json");
}

void DailyLevelEndpoint::Register(httplib::Server& server) {
    if (!options_.maker.empty()) MakeInBackground(DateOf(clock_()));
    server.Get(kPath, [this](const httplib::Request&, httplib::Response& response) {
        const std::string date = DateOf(clock_());
        response.set_header("Cache-Control", "no-store");
        if (options_.maker.empty()) {
            response.status = 503;
            response.set_content("the daily level is not made on this server", "text/plain; charset=utf-8");
            return;
        }
        if (const std::optional<std::string> document = ReadWhole(DocumentOf(date))) {
            response.set_content(*document, "application/json");
            return;
        }
        // Returns without waiting for the maker, and starts nothing while a run is under way or
        // once this date has failed too often; the client gets the same 503 either way.
        MakeInBackground(date);
        response.status = 503;
        response.set_header("Retry-After", std::to_string(kRetryAfterSeconds));
        response.set_content("the daily level of " + date + " is being made", "text/plain; charset=utf-8");
    });
}

void DailyLevelEndpoint::MakeInBackground(const std::string& date) {
    const std::lock_guard lock(mutex_);
    if (!making_.empty() || stopping_) return;
    // Failures are counted by date, so a maker that keeps failing is not started on every request,
    // and the next day begins again at zero.
    if (const auto runs = failures_.find(date); runs != failures_.end() && runs->second >= kMostMakerRuns) return;
    std::error_code error;
    if (std::filesystem::exists(DocumentOf(date), error)) return;
    // Assigning over a joinable thread would end the process. Joining under the lock cannot
    // deadlock: the worker clears making_ in its last locked section and takes no lock after it.
    if (worker_.joinable()) worker_.join();  // the last one is done: making_ is empty
    making_ = date;
    // The date is captured by copy, as the caller's string may be gone before the run ends. The
    // maker runs without the lock, so requests are not held up.
    worker_ = std::thread([this, date] {
        const bool made = RunMaker(date);
        const std::lock_guard done(mutex_);
        if (!made) ++failures_[date];
        making_.clear();
        makerDone_.notify_all();
    });
}

void DailyLevelEndpoint::WaitForMaker() {
    std::unique_lock lock(mutex_);
    makerDone_.wait(lock, [this] { return making_.empty(); });
}

bool DailyLevelEndpoint::RunMaker(const std::string& date) {
    std::error_code error;
    std::filesystem::create_directories(options_.folder, error);
    const std::string out = DocumentOf(date).string();
    std::vector<std::string> args{options_.maker.string(), "--daily-level", date, "--out", out, "--headless"};
    if (!options_.assetRoot.empty()) args.insert(args.end(), {"--assets", options_.assetRoot.string()});
    // These pointers lead into the strings of args, so args must be complete by now and stay
    // unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The maker's own output goes to the server's log; its document is the file.
    pid_t pid = -1;
    {
        // The check, the spawn and the storing of child_ share one lock, so the destructor cannot
        // slip in between and miss a child just started.
        const std::lock_guard lock(mutex_);
        if (stopping_) return false;
        // The server's sockets and files stay the server's.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        // posix_spawn returns its error number instead of setting errno, hence strerror(failed).
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            std::fprintf(stderr, "daily level: the maker '%s' cannot be started (%s)\n", argv[0], std::strerror(failed));
            return false;
        }
        child_ = pid;
    }
    int status = 0;
    // A signal to this process can interrupt the wait while the child still runs, so it is taken
    // up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    {
        const std::lock_guard lock(mutex_);
        child_ = -1;
    }
    // An end by signal, a non-zero exit code, or an exit code of 0 without the file each count as
    // a failed run.
    const bool made = WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(out, error);
    if (!made) std::fprintf(stderr, "daily level: the maker could not make the level of %s\n", date.c_str());
    return made;
}

}  // namespace zbserver
