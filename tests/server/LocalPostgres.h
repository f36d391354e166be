#pragma once
// A PostgreSQL server started by a test: a fresh cluster in a private
// temporary folder, listening only on a Unix socket in that folder, run as
// the unprivileged "postgres" user when the test runs as root, and stopped
// (and removed) with the object. Found through PATH or the Debian layout;
// `available()` is false (with `problem()`) when it cannot be started.

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zb::testing {

class LocalPostgres {
public:
    LocalPostgres() {
        const std::filesystem::path bin = FindBin();
        if (bin.empty()) {
            problem_ = "initdb and pg_ctl are not installed";
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "zb-postgres-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            problem_ = "no temporary folder";
            return;
        }
        folder_ = pattern;
        if (::getuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user) {
                problem_ = "running as root and there is no postgres user to run the server as";
                return;
            }
            runAs_ = "postgres";
            if (::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
                problem_ = "cannot hand the folder to the postgres user";
                return;
            }
        }
        const std::string data = (folder_ / "data").string();
        if (Run({(bin / "initdb").string(), "-D", data, "-A", "trust", "-U", "zb", "--no-sync", "-E", "UTF8"}) != 0) {
            problem_ = "initdb failed";
            return;
        }
        pgCtl_ = (bin / "pg_ctl").string();
        const std::string settings = "-k " + folder_.string() + " -c listen_addresses= -c fsync=off";
        if (Run({pgCtl_, "-D", data, "-o", settings, "-l", (folder_ / "log").string(), "-w", "start"}) != 0) {
            problem_ = "the server did not start";
            return;
        }
        started_ = true;
    }
    ~LocalPostgres() {
        if (started_) Run({pgCtl_, "-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"});
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    LocalPostgres(const LocalPostgres&) = delete;
    LocalPostgres& operator=(const LocalPostgres&) = delete;

    bool available() const { return started_; }
    const std::string& problem() const { return problem_; }
    // libpq's connection string for the cluster's own database.
    std::string conninfo() const { return "host=" + folder_.string() + " user=zb dbname=postgres"; }

private:
    static std::filesystem::path FindBin() {
        std::vector<std::filesystem::path> candidates;
        if (const char* path = std::getenv("PATH")) {
            std::string all = path;
            for (size_t start = 0; start <= all.size();) {
                const size_t end = all.find(':', start);
                candidates.emplace_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored))
            candidates.push_back(entry.path() / "bin");
        for (const auto& folder : candidates)
            if (std::filesystem::exists(folder / "initdb") && std::filesystem::exists(folder / "pg_ctl")) return folder;
        return {};
    }

    // Runs `argv` (as runAs_ when set), quietly; its exit status.
    int Run(std::vector<std::string> argv) const {
        if (!runAs_.empty()) argv.insert(argv.begin(), {"runuser", "-u", runAs_, "--"});
        const pid_t child = ::fork();
        if (child == 0) {
            std::vector<char*> args;
            for (std::string& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            ::freopen("/dev/null", "w", stdout);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
    std::string runAs_;
    std::string pgCtl_;
    std::string problem_;
    bool started_ = false;
};

}  // namespace zb::testing
