/*
 * Runs one child program over two pipes and trades single text lines with it. Start forks the
 * child and accepts it only once its first line is a JSON object with a string version; each
 * Verify then writes one request line and waits for one answer line. ReadLine serves both and
 * keeps bytes past a line's end in buffered_ for the next call. A timeout or a broken pipe ends in
 * Stop, after which Verify refuses until Start is called again.
 */
#include "leaderboard/VerifierProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <nlohmann/json.hpp>

namespace zbserver {

namespace {

// A pipe may take only part of the text in one write, so the loop goes on from the bytes already
// taken; a signal interruption is retried.
bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

VerifierProcess::VerifierProcess(std::filesystem::path executable, std::vector<std::string> arguments)
    : executable_(std::move(executable)), arguments_(std::move(arguments)) {}

VerifierProcess::~VerifierProcess() { Stop(); }

bool VerifierProcess::Start(std::chrono::milliseconds limit, std::string& error) {
    Stop();
    int input[2], output[2];
    // Close-on-exec keeps these descriptors out of other programs started by this server; a stray
    // copy of the output's write end would hide the child's exit from ReadLine. The copies dup2
    // makes in the child lack the flag and survive exec.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        error = "no pipe";
        return false;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        error = "no pipe";
        return false;
    }
    const std::string program = executable_.string();
    // Built before the fork, because the child of a threaded process may not safely allocate
    // memory before exec.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--verify-tapes"),
                               const_cast<char*>("--headless")};
    for (const std::string& argument : arguments_) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) ::dup2(devNull, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    if (pid_ < 0) {
        ::close(input[1]);
        ::close(output[0]);
        error = "cannot start " + program;
        return false;
    }
    toChild_ = input[1];
    fromChild_ = output[0];
    const std::optional<std::string> greeting = ReadLine(limit, error);
    // Parsing with exceptions off turns malformed text into a value that is no object, so one test
    // covers bad JSON and a missing greeting.
    const nlohmann::json hello = greeting ? nlohmann::json::parse(*greeting, nullptr, false) : nlohmann::json();
    if (!hello.is_object() || !hello.value("version", nlohmann::json()).is_string()) {
        if (error.empty()) error = program + " did not greet as a tape verifier";
        Stop();
        return false;
    }
    version_ = hello["version"].get<std::string>();
    return true;
}

std::optional<std::string> VerifierProcess::ReadLine(std::chrono::milliseconds limit, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Looked for before the clock is checked, so a line that has already arrived is returned
        // even when the time is up.
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "the verifier took longer than " + std::to_string(limit.count() / 1000) + " s";
            return std::nullopt;
        }
        pollfd wait{fromChild_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A poll that ran out goes round again and ends at the deadline test above.
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "the verifier stopped";
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<std::string> VerifierProcess::Verify(const std::filesystem::path& tapeFile,
                                                   const std::filesystem::path& dailyDocument,
                                                   std::chrono::milliseconds limit, std::string& error) {
    if (pid_ <= 0) {
        error = "the verifier is not running";
        return std::nullopt;
    }
    const std::string request =
        tapeFile.string() + (dailyDocument.empty() ? std::string() : "\t" + dailyDocument.string()) + "\n";
    if (!WriteAll(toChild_, request)) {
        error = "the verifier does not read";
        Stop();
        return std::nullopt;
    }
    std::optional<std::string> line = ReadLine(limit, error);
    // A late answer left in the pipe would be taken for the next tape's, so the process cannot be
    // kept after a timeout.
    if (!line) Stop();
    return line;
}

void VerifierProcess::Stop() {
    if (toChild_ >= 0) ::close(toChild_);
    if (fromChild_ >= 0) ::close(fromChild_);
    toChild_ = fromChild_ = -1;
    buffered_.clear();
    // The guard matters: kill with pid -1 would signal every process this user may signal. Waiting
    // afterwards reaps the child, so no zombie stays.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }
    pid_ = -1;
}

}  // namespace zbserver
