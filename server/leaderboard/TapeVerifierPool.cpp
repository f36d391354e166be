/*
 * Checks submitted tapes by replaying them in verifier processes, one thread per process, and
 * records whether the result matches the claim. Each thread takes a job from the store, writes its
 * tape to a scratch folder, has the process replay it, lets JudgeReplay compare the answer and
 * stores the verdict. Notify wakes idle threads after new work has been stored, and WaitForVerdict
 * lets a caller wait for one submission. The mutex guards the wakeup count, the stop flag and the
 * count of finished jobs; it is not held during store calls or replays.
 */
#include "leaderboard/TapeVerifierPool.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "leaderboard/VerifierProcess.h"

namespace zbserver {

namespace {

// Bounds each start of a verifier, the restart after a failed replay included; a replay itself has
// the separate limit_.
constexpr std::chrono::milliseconds kStartLimit{30'000};

std::string ResultText(int percent, int stars, int score) {
    return std::to_string(percent) + " %, " + std::to_string(stars) + (stars == 1 ? " star" : " stars") + ", score " +
           std::to_string(score);
}

// mkdtemp replaces the X's in the string's own buffer and creates the folder under that unique
// name, readable by its owner only. An empty path means it failed, and the destructor then removes
// nothing.
std::filesystem::path MakeScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zb-verify-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

// Turns a verifier's answer into a verdict; the first check that fails gives the reason. Parsing
// is told not to throw, so text that isn't JSON yields a discarded value, which is no object and
// is refused like any other malformed answer.
Verdict JudgeReplay(const Claim& claim, const std::string& answerLine) {
    const nlohmann::json answer = nlohmann::json::parse(answerLine, nullptr, false);
    if (!answer.is_object()) return {false, "over-limits", "the verifier gave no verdict"};
    const std::string refused = answer.value("refused", std::string());
    const std::string detail = answer.value("detail", std::string());
    if (refused == "bad-tape" || refused == "edited-tape") return {false, "edited-tape", detail};
    if (refused == "unknown-level") return {false, "other-level", detail};
    if (refused == "unknown-version") return {false, "unknown-version", detail};
    // Refusals without a mapping above pass on under the verifier's own word.
    if (!refused.empty()) return {false, refused, detail};
    const int world = answer.value("world", 0), level = answer.value("level", 0);
    if (world != claim.world || level != claim.level)
        return {false, "other-level", "the tape is of level " + std::to_string(world) + "-" + std::to_string(level)};
    // Missing numbers read as -1, so an answer without stars fails the next check instead of
    // counting as a win.
    const int percent = answer.value("percent", -1), stars = answer.value("stars", -1),
              score = answer.value("score", -1);
    const bool ended = answer.value("ended", false);
    if (!ended || stars < 1)
        return {false, "forged-score",
                "the tape does not win the level (it reaches " + std::to_string(percent) + " %)"};
    // All three numbers must match exactly, in either direction. A claim of 100 %, 3 stars and
    // 52000 whose tape gives 51000 is refused with "the tape replays to 100 %, 3 stars, score
    // 51000, not 100 %, 3 stars, score 52000".
    if (percent != claim.percent || stars != claim.stars || score != claim.score)
        return {false, "forged-score",
                "the tape replays to " + ResultText(percent, stars, score) + ", not " +
                    ResultText(claim.percent, claim.stars, claim.score)};
    return {true, "", ""};
}

TapeVerifierPool::TapeVerifierPool(BoardStore& store, std::vector<std::filesystem::path> executables,
                                   const std::vector<std::string>& arguments, int processesPerExecutable,
                                   std::chrono::milliseconds limit, std::function<void(const std::string&)> log,
                                   DailyDocumentOf dailyDocument)
    : store_(store),
      limit_(limit),
      log_(std::move(log)),
      dailyDocument_(std::move(dailyDocument)),
      scratch_(MakeScratchFolder()) {
    // Must come before the first thread starts: later it would put jobs these threads have just
    // taken back into the queue.
    store_.RequeueUnfinished();
    for (const std::filesystem::path& executable : executables) {
        for (int i = 0; i < processesPerExecutable; ++i) {
            auto process = std::make_shared<VerifierProcess>(executable, arguments);
            std::string error;
            if (!process->Start(kStartLimit, error)) {
                log_("leaderboard: verifier " + executable.string() + " not started: " + error);
                // Gives up on this executable's remaining processes but goes on with the next
                // executable; processes already started keep working.
                break;
            }
            if (i == 0)
                log_("leaderboard: verifier " + executable.string() + " verifies version " + process->version());
            versions_.insert(process->version());
            threads_.emplace_back([this, process] { Work(process); });
        }
    }
    // Only now are the versions of all started verifiers known, so submissions parked for one of
    // them can return to the queue.
    store_.RequeueVersions(versions_);
}

// Threads finish the job they are on before they see stopping_, so this can take as long as a
// replay. The flag is set under the mutex so that a thread about to wait can't miss it, and the
// folder goes last because the threads write their tapes there.
TapeVerifierPool::~TapeVerifierPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    decided_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
}

// Call it after the submission is in the store: a thread woken earlier could find the queue empty
// and go back to sleep.
void TapeVerifierPool::Notify() {
    {
        std::lock_guard lock(mutex_);
        ++wakeups_;
    }
    queued_.notify_all();
}

int64_t TapeVerifierPool::verified() const {
    std::lock_guard lock(mutex_);
    return verified_;
}

// Returns the record once it is accepted, refused or waiting for a version, since no running
// verifier may ever settle the last. On timeout or shutdown the record may still be undecided, and
// it is nullopt if the store has none for the id.
std::optional<SubmissionRecord> TapeVerifierPool::WaitForVerdict(int64_t id, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The store has its own locking and may be slow, so the pool's mutex is released while it
        // is read.
        lock.unlock();
        std::optional<SubmissionRecord> record = store_.Submission(id);
        lock.lock();
        const bool decided =
            record && (record->state == SubmissionState::Accepted || record->state == SubmissionState::Refused ||
                       record->state == SubmissionState::WaitingForVersion);
        if (decided || stopping_ || decided_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // Reads once more, so that a verdict stored during the final wait is still returned.
            if (!decided) {
                lock.unlock();
                record = store_.Submission(id);
            }
            return record;
        }
    }
}

// Loop of one thread, which alone uses its process.
void TapeVerifierPool::Work(std::shared_ptr<VerifierProcess> process) {
    const std::set<std::string> versions{process->version()};
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (stopping_) return;
            // Read before TakeJob so that no wakeup is lost. If seen is 4, the queue is empty and
            // Notify then raises wakeups_ to 5, the wait below returns at once and the store is
            // asked again.
            seen = wakeups_;
        }
        std::optional<SubmissionRecord> job = store_.TakeJob(versions);
        if (!job) {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || wakeups_ != seen; });
            continue;
        }
        // The submission's id keeps the files of threads working at the same time apart.
        const std::filesystem::path tapeFile = scratch_ / ("submission-" + std::to_string(job->id) + ".tape");
        Verdict verdict;
        {
            // The inner block closes the stream, so the whole tape is on disk before the verifier
            // opens it.
            std::ofstream out(tapeFile, std::ios::binary | std::ios::trunc);
            out << job->claim.tape;
        }
        std::string error;
        std::filesystem::path document;
        if (!job->claim.day.empty() && dailyDocument_) document = dailyDocument_(job->claim.day);
        std::optional<std::string> answer;
        if (!job->claim.day.empty() && (document.empty() || !std::filesystem::exists(document))) {
            // Only a day whose level this server made itself is verified.
            answer = nlohmann::json({{"refused", "unknown-level"},
                                     {"detail", "this server has no daily level of " + job->claim.day}})
                         .dump();
        } else {
            answer = process->Verify(tapeFile, document, limit_, error);
        }
        std::error_code ignored;
        std::filesystem::remove(tapeFile, ignored);
        if (answer) {
            verdict = JudgeReplay(job->claim, *answer);
        } else {
            // No answer means the replay failed or overran its limit. The submission is refused
            // and the process started afresh, so the next job doesn't meet one in an unknown
            // state.
            verdict = {false, "over-limits", error};
            std::string restartError;
            if (!process->Start(kStartLimit, restartError))
                log_("leaderboard: verifier not restarted: " + restartError);
        }
        // The verdict must be stored before decided_ is notified below, because waiting callers
        // read it from the store.
        store_.Finish(job->id, verdict.accepted, verdict.reason, verdict.detail);
        if (verdict.accepted) {
            log_("leaderboard: submission " + std::to_string(job->id) + " of player " + job->claim.playerId +
                 " for level " + std::to_string(job->claim.world) + "-" + std::to_string(job->claim.level) +
                 (job->claim.day.empty() ? std::string() : " of " + job->claim.day) + " verified: score " +
                 std::to_string(job->claim.score));
        } else {
            log_("leaderboard: submission " + std::to_string(job->id) + " of player " + job->claim.playerId +
                 " for level " + std::to_string(job->claim.world) + "-" + std::to_string(job->claim.level) +
                 (job->claim.day.empty() ? std::string() : " of " + job->claim.day) + " refused: " + verdict.reason +
                 " (" + verdict.detail + ")");
        }
        {
            std::lock_guard lock(mutex_);
            // Counts refused jobs as well as accepted ones.
            ++verified_;
        }
        decided_.notify_all();
    }
}

}  // namespace zbserver
