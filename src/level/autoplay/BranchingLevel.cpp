#include "level/autoplay/BranchingLevel.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <SDL2/SDL_audio.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/autoplay/ShotPlayer.h"

namespace zb {

namespace {

// Real seconds a copy may take for one candidate before it is given up and
// the candidate replayed from the start instead.
constexpr int kCopyTimeoutMs = 5000;

// What a copy sends back through its pipe.
struct CopyAnswer {
    int32_t percent = 0;
    int32_t shotsFired = 0;
    int32_t levelOver = 0;
};

// Pauses every open audio device. A paused device's mixing thread no longer
// takes the device lock, and only the forking thread survives in a copy: a
// lock held by the mixing thread at the moment of the copy would otherwise
// stay held in the copy forever and stop its first sound. (Ids that name no
// open device are ignored.)
void PauseAudioDevices() {
    constexpr SDL_AudioDeviceID kHighestId = 16;
    for (SDL_AudioDeviceID id = 1; id <= kHighestId; ++id) SDL_PauseAudioDevice(id, 1);
}

bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kCopyTimeoutMs);
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

BranchingLevel::BranchingLevel(LevelSceneFactory factory, ReplaySettings settings, int32_t world, int32_t level,
                               int parallel)
    : factory_(std::move(factory)), settings_(std::move(settings)), world_(world), level_(level), parallel_(parallel) {
    if (parallel_ <= 0) parallel_ = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    runtime_ = std::make_unique<engine::Runtime>(ReplayRuntimeOptions(settings_, data_.path()));
    factory_(*runtime_, world_, level_);
    here_ = PlayHere({});
    bombs_ = here_.bombs;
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
    outcome.shotsFired = here_.shotsFired + player.shotsFired();
    outcome.levelOver = here_.levelOver || player.levelEnded();
    outcome.bombs = bombs_ ? bombs_ : player.levelBombs();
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
    AdvanceTo(kept);
    std::vector<ReplayOutcome> outcomes;
    outcomes.reserve(candidates.size());
    for (size_t start = 0; start < candidates.size(); start += static_cast<size_t>(parallel_)) {
        const size_t end = std::min(candidates.size(), start + static_cast<size_t>(parallel_));
        const std::vector<PullCandidate> batch(candidates.begin() + static_cast<std::ptrdiff_t>(start),
                                               candidates.begin() + static_cast<std::ptrdiff_t>(end));
        for (const ReplayOutcome& o : TryBatch(kept, batch, true)) outcomes.push_back(o);
    }
    return outcomes;
}

std::vector<ReplayOutcome> BranchingLevel::TryBatch(const std::vector<PullCandidate>& kept,
                                                    const std::vector<PullCandidate>& candidates, bool retry) {
    struct Copy {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Copy> copies(candidates.size());
    PauseAudioDevices();
    std::fflush(nullptr);  // nothing buffered may be written twice
    for (size_t i = 0; i < candidates.size(); ++i) {
        int fds[2];
        if (::pipe(fds) != 0) continue;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const ReplayOutcome o = PlayHere({candidates[i]});
            const CopyAnswer answer{o.percent, o.shotsFired, o.levelOver ? 1 : 0};
            const ssize_t written = ::write(fds[1], &answer, sizeof answer);
            ::_exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            continue;
        }
        copies[i] = {pid, fds[0]};
    }
    std::vector<ReplayOutcome> outcomes(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        Copy& copy = copies[i];
        CopyAnswer answer;
        bool answered = false;
        if (copy.pid > 0) {
            answered = ReadAll(copy.fd, &answer, sizeof answer);
            if (!answered) ::kill(copy.pid, SIGKILL);
            ::close(copy.fd);
            int status = 0;
            ::waitpid(copy.pid, &status, 0);
        }
        if (answered) {
            outcomes[i] = {answer.percent, answer.shotsFired, answer.levelOver != 0, bombs_};
        } else if (retry) {
            // A copy that could not be made or did not answer is tried once
            // more on its own; a second failure leaves the candidate out
            // (counted as a shot that did not go out).
            outcomes[i] = TryBatch(kept, {candidates[i]}, false).front();
        } else {
            engine::Log::Warning("autoplay: candidate " + Describe(candidates[i]) + " could not be tried");
            outcomes[i] = {here_.percent, here_.shotsFired, here_.levelOver, bombs_};
        }
    }
    return outcomes;
}

CandidateTrial BranchingLevel::AsTrial() {
    return [this](const std::vector<PullCandidate>& kept, const std::vector<PullCandidate>& candidates) {
        return Try(kept, candidates);
    };
}

}  // namespace zb
