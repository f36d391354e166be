#pragma once
// One verifier process: a game build started with --verify-tapes, fed one
// tape file name a line (followed by a tab and the day's document for a
// run of the daily level), answering one JSON line a tape (see the game's
// scenes/TapeVerifier.h). The process is started with an argument list
// (no shell) and its own standard input and output pipes; a process that
// does not answer within the time limit is killed and started again.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zbserver {

class VerifierProcess {
public:
    VerifierProcess(std::filesystem::path executable, std::vector<std::string> arguments);
    ~VerifierProcess();
    VerifierProcess(const VerifierProcess&) = delete;
    VerifierProcess& operator=(const VerifierProcess&) = delete;

    // Starts the process and reads its greeting; false (with `error`) when
    // it does not start or does not greet as a verifier.
    bool Start(std::chrono::milliseconds limit, std::string& error);
    // The game version the process verifies for (after Start).
    const std::string& version() const { return version_; }
    // The answer line for `tapeFile` (a run of the level of
    // `dailyDocument` when one is given), or none (with `error`) when the
    // process died or took longer than `limit` (it is then stopped).
    std::optional<std::string> Verify(const std::filesystem::path& tapeFile, const std::filesystem::path& dailyDocument,
                                      std::chrono::milliseconds limit, std::string& error);
    void Stop();

private:
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit, std::string& error);

    std::filesystem::path executable_;
    std::vector<std::string> arguments_;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffered_;
    std::string version_;
};

}  // namespace zbserver
