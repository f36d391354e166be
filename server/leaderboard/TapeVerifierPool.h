#pragma once
// The verifier processes of the online leaderboard and the threads that
// feed them: each thread owns one process, takes the oldest queued
// submission of its version from the store, writes its tape to a private
// temporary folder, has it replayed and records the verdict. Submissions of
// versions no verifier has wait in the store until one has.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/BoardStore.h"

namespace zbserver {

class VerifierProcess;

struct Verdict {
    bool accepted = false;
    std::string reason;  // for a refusal: forged-score, edited-tape, other-level, modified-level, over-limits
    std::string detail;
};

// What the verifier's answer line means for `claim`.
Verdict JudgeReplay(const Claim& claim, const std::string& answerLine);

class TapeVerifierPool {
public:
    // `dailyDocument` names the document of a day's level the server made
    // (empty when it has none): a run of that day is replayed on it.
    using DailyDocumentOf = std::function<std::filesystem::path(const std::string& day)>;

    TapeVerifierPool(BoardStore& store, std::vector<std::filesystem::path> executables,
                     const std::vector<std::string>& arguments, int processesPerExecutable,
                     std::chrono::milliseconds limit, std::function<void(const std::string&)> log,
                     DailyDocumentOf dailyDocument = {});
    ~TapeVerifierPool();
    TapeVerifierPool(const TapeVerifierPool&) = delete;
    TapeVerifierPool& operator=(const TapeVerifierPool&) = delete;

    // The game versions some verifier has.
    const std::set<std::string>& versions() const { return versions_; }
    // Wakes the threads: a submission was queued.
    void Notify();
    // Waits until submission `id` is decided or `limit` passes; its record.
    std::optional<SubmissionRecord> WaitForVerdict(int64_t id, std::chrono::milliseconds limit);
    // Tapes verified so far.
    int64_t verified() const;

private:
    void Work(std::shared_ptr<VerifierProcess> process);

    BoardStore& store_;
    std::chrono::milliseconds limit_;
    std::function<void(const std::string&)> log_;
    DailyDocumentOf dailyDocument_;
    std::set<std::string> versions_;
    std::filesystem::path scratch_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable decided_;
    bool stopping_ = false;
    uint64_t wakeups_ = 0;
    int64_t verified_ = 0;
};

}  // namespace zbserver
