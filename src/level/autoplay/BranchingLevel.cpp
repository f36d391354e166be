#include "level/autoplay/BranchingLevel.h"

#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/autoplay/ShotPlayer.h"

namespace zb {

namespace {

// What a copy sends back through its pipe (one write, far below the size a
// pipe writes atomically). A flight's drop plans travel in fixed arrays.
constexpr size_t kPlans = 2;
constexpr size_t kTaps = 3;

struct CopyAnswer {
    int32_t percent = 0;
    int32_t shotsFired = 0;
    int32_t levelOver = 0;
    float pendingPercent = 0.f;
    int32_t bombsWon = 0;
    float flightSeconds = 0.f;
    float dropPercent = 0.f;
    int32_t dropTaps[kPlans] = {};
    float drops[kPlans][kTaps] = {};
    float destroyedShare = 0.f;
    float closestApproach = -1.f;
};

CopyAnswer Packed(const ReplayOutcome& o) {
    CopyAnswer answer{o.percent, o.shotsFired, o.levelOver ? 1 : 0, o.pendingPercent, o.bombsWon};
    answer.flightSeconds = o.flight.seconds;
    answer.destroyedShare = o.destroyedShare;
    answer.closestApproach = o.closestApproach;
    answer.dropPercent = o.flight.dropPercent;
    for (size_t p = 0; p < kPlans && p < o.flight.dropPlans.size(); ++p) {
        const std::vector<float>& plan = o.flight.dropPlans[p];
        const size_t taps = std::min(plan.size(), kTaps);
        answer.dropTaps[p] = static_cast<int32_t>(taps);
        std::copy_n(plan.begin(), taps, answer.drops[p]);
    }
    return answer;
}

ReplayOutcome Unpacked(const CopyAnswer& answer, int32_t bombs) {
    ReplayOutcome o{answer.percent, answer.shotsFired, answer.levelOver != 0, bombs, answer.pendingPercent, {},
                    answer.bombsWon};
    o.flight.seconds = answer.flightSeconds;
    o.destroyedShare = answer.destroyedShare;
    o.closestApproach = answer.closestApproach;
    o.flight.dropPercent = answer.dropPercent;
    for (size_t p = 0; p < kPlans; ++p) {
        const auto taps = static_cast<size_t>(std::clamp<int32_t>(answer.dropTaps[p], 0, static_cast<int32_t>(kTaps)));
        if (taps > 0) o.flight.dropPlans.emplace_back(answer.drops[p], answer.drops[p] + taps);
    }
    return o;
}

// Threads of this process. Only the forking thread lives on in a copy: a
// lock another thread holds at that moment stays held in the copy for ever,
// so the copies' process must run no other thread.
size_t ThreadCount() {
    std::error_code ec;
    size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++count;
    return count;
}

struct RunningCopy {
    size_t index = 0;
    pid_t pid = -1;
    int fd = -1;
    std::chrono::steady_clock::time_point started;
};

// Waits for the copy to end and says how it ended, for the fault's log line.
std::string Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
    return "ended";
}

// Processors this process may run on (a CPU mask, as taskset or a
// container sets it, counts), at least 1.
int UsableProcessors() {
#ifdef __GLIBC__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string DescribePlan(const std::vector<PullCandidate>& plan) {
    std::string out = plan.size() == 1 ? "candidate" : "plan";
    for (size_t i = 0; i < plan.size(); ++i) out += (i ? ", " : " ") + Describe(plan[i]);
    return out;
}

}  // namespace

BranchingLevel::BranchingLevel(LevelSceneFactory factory, ReplaySettings settings, int32_t world, int32_t level,
                               int parallel)
    : factory_(std::move(factory)), settings_(std::move(settings)), world_(world), level_(level), parallel_(parallel) {
    if (parallel_ <= 0) parallel_ = std::clamp(UsableProcessors(), 1, 8);
    runtime_ = std::make_unique<engine::Runtime>(ReplayRuntimeOptions(settings_, data_.path()));
    factory_(*runtime_, world_, level_);
    here_ = PlayHere({});
    bombs_ = here_.bombs;
    powers_ = here_.powers;
}

BranchingLevel::~BranchingLevel() {
    if (runtime_) runtime_->Shutdown();
}

ReplayOutcome BranchingLevel::PlayHere(const std::vector<PullCandidate>& shots) {
    ShotPlayer player(shots);
    // The same frame a continuous player would act in: the previous player
    // stopped right after this frame, before pressing.
    player.AfterFrame(*runtime_);
    const auto maxFrames = static_cast<uint64_t>(settings_.maxSeconds / engine::Time::kDeterministicFrame);
    for (uint64_t frames = 0; !player.finished() && frames < maxFrames; ++frames) {
        runtime_->Step();
        player.AfterFrame(*runtime_);
    }
    ReplayOutcome outcome;
    outcome.percent = player.percent();
    outcome.destroyedShare = player.destroyedShare();
    outcome.closestApproach = player.closestApproach();
    outcome.shotsFired = here_.shotsFired + player.shotsFired();
    outcome.levelOver = here_.levelOver || player.levelEnded();
    outcome.bombs = bombs_ ? bombs_ : player.levelBombs();
    outcome.pendingPercent = player.pendingPercent();
    outcome.powers = here_.powers.empty() ? player.levelPowers() : here_.powers;
    outcome.bombsWon = player.bombsWon();
    outcome.flight = player.flightNotes();
    return outcome;
}

void BranchingLevel::AdvanceTo(const std::vector<PullCandidate>& kept) {
    if (kept.size() <= played_.size()) return;
    const std::vector<PullCandidate> fresh(kept.begin() + static_cast<std::ptrdiff_t>(played_.size()), kept.end());
    here_ = PlayHere(fresh);
    played_ = kept;
}

std::vector<ReplayOutcome> BranchingLevel::Try(const std::vector<PullCandidate>& kept,
                                               const std::vector<PullCandidate>& candidates) {
    std::vector<std::vector<PullCandidate>> plans;
    plans.reserve(candidates.size());
    for (const PullCandidate& candidate : candidates) plans.push_back({candidate});
    return TryPlans(kept, plans);
}

std::vector<ReplayOutcome> BranchingLevel::TryPlans(const std::vector<PullCandidate>& kept,
                                                    const std::vector<std::vector<PullCandidate>>& plans) {
    AdvanceTo(kept);
    std::vector<ReplayOutcome> outcomes(plans.size());
    const std::vector<bool> first = TryInCopies(plans, outcomes);
    for (size_t i = 0; i < plans.size(); ++i) {
        if (first[i]) continue;
        // Tried once more on its own; a second failure is a fault.
        std::vector<ReplayOutcome> again(1);
        if (TryInCopies({plans[i]}, again).front()) {
            outcomes[i] = again.front();
            continue;
        }
        ++faults_;
        engine::Log::Error("autoplay: level " + std::to_string(world_) + "-" + std::to_string(level_) + ": " +
                           DescribePlan(plans[i]) + " after " + std::to_string(kept.size()) +
                           " shots could not be tried; it is left out and the result is not to be trusted");
        outcomes[i] = {here_.percent, here_.shotsFired, here_.levelOver, bombs_, here_.pendingPercent, {},
                       here_.bombsWon};
        outcomes[i].destroyedShare = here_.destroyedShare;
    }
    return outcomes;
}

std::vector<bool> BranchingLevel::TryInCopies(const std::vector<std::vector<PullCandidate>>& plans,
                                              std::vector<ReplayOutcome>& outcomes) {
    std::vector<bool> answered(plans.size(), false);
    if (const size_t threads = ThreadCount(); threads > 1) {
        engine::Log::Error("autoplay: " + std::to_string(threads) +
                           " threads run in the process that copies itself; a copy may hang on a lock one of "
                           "them held");
    }
    std::fflush(nullptr);  // nothing buffered may be written twice
#ifdef __GLIBC__
    ::malloc_trim(0);  // fewer pages for every copy to map
#endif
    std::vector<RunningCopy> running;
    size_t next = 0;
    auto startCopy = [&](size_t index) {
        int fds[2];
        if (::pipe(fds) != 0) {
            engine::Log::Error(std::string("autoplay: no pipe for a copy: ") + std::strerror(errno));
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const ReplayOutcome o = PlayHere(plans[index]);
            const CopyAnswer answer = Packed(o);
            const ssize_t written = ::write(fds[1], &answer, sizeof answer);
            ::_exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
        }
        ::close(fds[1]);
        if (pid < 0) {
            engine::Log::Error(std::string("autoplay: no copy could be made: ") + std::strerror(errno));
            ::close(fds[0]);
            return;
        }
        running.push_back({index, pid, fds[0], std::chrono::steady_clock::now()});
    };
    auto finish = [&](size_t slot, bool readable) {
        RunningCopy copy = running[slot];
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(slot));
        CopyAnswer answer;
        ssize_t n = -1;
        if (readable) {
            do {
                n = ::read(copy.fd, &answer, sizeof answer);
            } while (n < 0 && errno == EINTR);
        } else {
            ::kill(copy.pid, SIGKILL);
        }
        ::close(copy.fd);
        const std::string ended = Reap(copy.pid);
        if (n == static_cast<ssize_t>(sizeof answer)) {
            outcomes[copy.index] = Unpacked(answer, bombs_);
            answered[copy.index] = true;
            return;
        }
        engine::Log::Error("autoplay: the copy trying " + DescribePlan(plans[copy.index]) +
                           (readable ? " gave no answer (" + ended + ")"
                                     : " gave no answer in " + std::to_string(kSafetySeconds) + " s and was stopped"));
    };
    while (next < plans.size() || !running.empty()) {
        while (next < plans.size() && running.size() < static_cast<size_t>(parallel_)) startCopy(next++);
        if (running.empty()) continue;
        std::vector<pollfd> polled;
        for (const RunningCopy& copy : running) polled.push_back({copy.fd, POLLIN, 0});
        const int ready = ::poll(polled.data(), polled.size(), 1000);
        if (ready < 0 && errno != EINTR) {
            engine::Log::Error(std::string("autoplay: waiting for copies failed: ") + std::strerror(errno));
            while (!running.empty()) finish(0, false);
            break;
        }
        // From the last slot down, so erasing keeps the earlier slots' places.
        const auto now = std::chrono::steady_clock::now();
        for (size_t slot = running.size(); slot-- > 0;) {
            if (polled[slot].revents != 0) {
                finish(slot, true);
            } else if (now - running[slot].started > std::chrono::seconds(kSafetySeconds)) {
                finish(slot, false);
            }
        }
    }
    return answered;
}

CandidateTrial BranchingLevel::AsTrial() {
    return [this](const std::vector<PullCandidate>& kept, const std::vector<PullCandidate>& candidates) {
        return Try(kept, candidates);
    };
}

}  // namespace zb
