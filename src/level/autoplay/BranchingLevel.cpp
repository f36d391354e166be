#include "level/autoplay/BranchingLevel.h"

#include <malloc.h>
#include <poll.h>
#ifdef __GLIBC__
#include <sys/prctl.h>
#endif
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

#include "engine/app/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/autoplay/ShotPlayer.h"

namespace zb {

namespace {

// A flight's drop plans travel in fixed arrays.
constexpr size_t kPlans = 2;
// Taps or plans beyond these limits are dropped when packing; raising a limit enlarges the answer.
constexpr size_t kTaps = 3;

}  // namespace

struct BranchingLevel::CopyAnswer {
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

namespace {

using CopyAnswer = BranchingLevel::CopyAnswer;

// What a copy playing a batch sends back for each of its plans (one write,
// far below the size a pipe writes atomically).
struct CopyRecord {
    uint32_t index = 0;  // the plan's place in the batch
    uint32_t ok = 0;     // 0: the plan's own copy failed; the answer is empty
    CopyAnswer answer;
};

CopyAnswer Packed(const ReplayOutcome& o) {
    // Filled by position, so this line and its counterpart in Unpacked depend on the order of the
    // fields.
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

// The number of bombs is not sent, since the original knows it already.
ReplayOutcome Unpacked(const CopyAnswer& answer, int32_t bombs) {
    ReplayOutcome o{answer.percent, answer.shotsFired, answer.levelOver != 0, bombs, answer.pendingPercent, {},
                    answer.bombsWon};
    o.flight.seconds = answer.flightSeconds;
    o.destroyedShare = answer.destroyedShare;
    o.closestApproach = answer.closestApproach;
    o.flight.dropPercent = answer.dropPercent;
    for (size_t p = 0; p < kPlans; ++p) {
        // Clamped so that the count can never reach past the array. A plan with 0 taps is left
        // out, so counts of 0 and 2 give one plan of two taps.
        const auto taps = static_cast<size_t>(std::clamp<int32_t>(answer.dropTaps[p], 0, static_cast<int32_t>(kTaps)));
        if (taps > 0) o.flight.dropPlans.emplace_back(answer.drops[p], answer.drops[p] + taps);
    }
    return o;
}

// A stop signal came (SIGINT, SIGTERM): no copy is started any more, the
// running ones are ended, and what is left of the search runs on nothing.
bool StopRequested() { return engine::StopSignalWatch::ReceivedSignal().has_value(); }

// Threads of this process. Only the forking thread lives on in a copy: a
// lock another thread holds at that moment stays held in the copy for ever,
// so the copies' process must run no other thread.
size_t ThreadCount() {
    // If the folder cannot be read the count is 0, and the caller then logs no warning.
    std::error_code ec;
    size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++count;
    return count;
}

// A copy playing the plans slot, slot + slots, ...
struct RunningCopy {
    size_t slot = 0;
    pid_t pid = -1;
    int fd = -1;
    std::chrono::steady_clock::time_point started;  // of its current plan
};

// Waits for the copy to end and says how it ended, for the fault's log line.
std::string Reap(pid_t pid) {
    int status = 0;
    // A signal may interrupt the wait, which is then repeated. Without waiting, each ended copy
    // would stay behind as a zombie process.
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
    // Only the automatic choice is limited to 8: 16 processors give 8 copies, while an explicit 12
    // stays 12.
    if (parallel_ <= 0) parallel_ = std::clamp(UsableProcessors(), 1, 8);
    runtime_ = std::make_unique<engine::Runtime>(ReplayRuntimeOptions(settings_, data_.path()));
    factory_(*runtime_, world_, level_);
    // Without shots this plays up to the first bomb. bombs_ is still 0 here, so PlayHere takes the
    // number from the player; later calls reuse the stored one.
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
    for (uint64_t frames = 0; !player.finished() && frames < maxFrames && !StopRequested(); ++frames) {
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
    // Only the lengths are compared; the shots already played are taken to be the same. With 2
    // played and 3 kept, just the third is played. The runtime cannot go back, so a shorter list
    // changes nothing.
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
        if (StopRequested()) {
            // Not a fault: the run is ending.
            outcomes[i] = {here_.percent, here_.shotsFired, here_.levelOver, bombs_, here_.pendingPercent, {},
                           here_.bombsWon};
            continue;
        }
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
    if (plans.empty()) return answered;
    if (const size_t threads = ThreadCount(); threads > 1) {
        engine::Log::Error("autoplay: " + std::to_string(threads) +
                           " threads run in the process that copies itself; a copy may hang on a lock one of "
                           "them held");
    }
    std::fflush(nullptr);  // nothing buffered may be written twice
#ifdef __GLIBC__
    ::malloc_trim(0);  // fewer pages for every copy to map
#endif
    // One copy per slot plays its share of the plans: plan i goes to copy
    // i mod slots. A copy tries each plan but its last in a copy of its own
    // (forked from it, so it starts where this process stands) and plays
    // the last itself: the copies' forks run side by side instead of one
    // after another here, and a batch of n plans costs n forks, not n + 1.
    const size_t slots = std::min(plans.size(), static_cast<size_t>(std::max(1, parallel_)));
    std::vector<RunningCopy> running;
    for (size_t slot = 0; slot < slots; ++slot) {
        int fds[2];
        if (::pipe(fds) != 0) {
            engine::Log::Error(std::string("autoplay: no pipe for a copy: ") + std::strerror(errno));
            continue;
        }
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Ends with this process: a copy left behind would run on alone.
#ifdef __GLIBC__
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
            if (::getppid() != parent) ::_exit(1);
            for (size_t index = slot; index < plans.size(); index += slots) {
                const bool last = index + slots >= plans.size();
                CopyRecord record{static_cast<uint32_t>(index), 0, {}};
                if (last) {
                    record.answer = Packed(PlayHere(plans[index]));
                    record.ok = 1;
                } else {
                    record.ok = PlayInOwnCopy(plans[index], record.answer) ? 1 : 0;
                }
                if (::write(fds[1], &record, sizeof record) != static_cast<ssize_t>(sizeof record)) ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            engine::Log::Error(std::string("autoplay: no copy could be made: ") + std::strerror(errno));
            ::close(fds[0]);
            continue;
        }
        running.push_back({slot, pid, fds[0], std::chrono::steady_clock::now()});
    }
    // The plans of a copy that ended (or was stopped) before answering them.
    std::vector<bool> told(plans.size(), false);
    auto reportUnanswered = [&](const RunningCopy& copy, const std::string& why) {
        for (size_t index = copy.slot; index < plans.size(); index += slots) {
            if (answered[index] || told[index]) continue;
            engine::Log::Error("autoplay: the copy trying " + DescribePlan(plans[index]) + " gave no answer (" + why +
                               ")");
        }
    };
    while (!running.empty()) {
        if (StopRequested()) {
            // Not a fault: the run is ending. A copy's own copies end with it.
            for (const RunningCopy& copy : running) {
                ::kill(copy.pid, SIGKILL);
                ::close(copy.fd);
                Reap(copy.pid);
            }
            break;
        }
        std::vector<pollfd> polled;
        for (const RunningCopy& copy : running) polled.push_back({copy.fd, POLLIN, 0});
        const int ready = ::poll(polled.data(), polled.size(), 1000);
        if (ready < 0 && errno != EINTR) {
            engine::Log::Error(std::string("autoplay: waiting for copies failed: ") + std::strerror(errno));
            for (RunningCopy& copy : running) {
                ::kill(copy.pid, SIGKILL);
                ::close(copy.fd);
                reportUnanswered(copy, Reap(copy.pid));
            }
            break;
        }
        // From the last slot down, so erasing keeps the earlier slots' places.
        const auto now = std::chrono::steady_clock::now();
        for (size_t slot = running.size(); slot-- > 0;) {
            RunningCopy& copy = running[slot];
            if (polled[slot].revents != 0) {
                CopyRecord record;
                ssize_t n = 0;
                do {
                    n = ::read(copy.fd, &record, sizeof record);
                } while (n < 0 && errno == EINTR);
                if (n == static_cast<ssize_t>(sizeof record) && record.index < plans.size() &&
                    record.index % slots == copy.slot) {
                    if (record.ok) {
                        outcomes[record.index] = Unpacked(record.answer, bombs_);
                        answered[record.index] = true;
                    } else {
                        told[record.index] = true;
                        engine::Log::Error("autoplay: the copy trying " + DescribePlan(plans[record.index]) +
                                           " could not be made or gave no answer");
                    }
                    copy.started = now;  // the safety time is per plan
                    continue;
                }
                // The end of its answers: it has exited (or broke off).
                ::close(copy.fd);
                const std::string ended = Reap(copy.pid);
                reportUnanswered(copy, ended);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(slot));
            } else if (now - copy.started > std::chrono::seconds(kSafetySeconds)) {
                // Its own copy ends with it.
                ::kill(copy.pid, SIGKILL);
                ::close(copy.fd);
                Reap(copy.pid);
                reportUnanswered(copy, "no answer in " + std::to_string(kSafetySeconds) + " s; stopped");
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(slot));
            }
        }
    }
    return answered;
}

bool BranchingLevel::PlayInOwnCopy(const std::vector<PullCandidate>& plan, CopyAnswer& answer) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
#ifdef __GLIBC__
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (::getppid() != parent) ::_exit(1);
        const CopyAnswer played = Packed(PlayHere(plan));
        const ssize_t written = ::write(fds[1], &played, sizeof played);
        ::_exit(written == static_cast<ssize_t>(sizeof played) ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    ssize_t n = -1;
    do {
        n = ::read(fds[0], &answer, sizeof answer);
    } while (n < 0 && errno == EINTR);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return n == static_cast<ssize_t>(sizeof answer);
}

// The function holds a pointer to this object and must not outlive it. Successive calls have to
// extend kept, as AdvanceTo only moves forward.
CandidateTrial BranchingLevel::AsTrial() {
    return [this](const std::vector<PullCandidate>& kept, const std::vector<PullCandidate>& candidates) {
        return Try(kept, candidates);
    };
}

}  // namespace zb
