#pragma once
// GET "/DailyLevel.json": the day's level by the server's own date (UTC), as
// the document the game's maker command writes (the date, the figures, the
// level record and its picture). The server makes each day's level once: at
// start and at the first request of a new day it runs the maker program
// (the game's own executable: "--daily-level DATE --out FILE --headless",
// an argument list, no shell) on a thread of its own and keeps the document
// in its folder. Until it is ready the answer is 503 with "Retry-After"; a
// day the maker fails is tried again at later requests, at most
// kMostMakerRuns times; without a maker program it is 503 for good.

#include <sys/types.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <map>
#include <string>
#include <thread>

#include "Endpoint.h"
#include "ServerClock.h"

namespace zbserver {

struct DailyLevelOptions {
    std::filesystem::path maker;      // the game's executable; empty: no daily level
    std::filesystem::path folder;     // where the days' documents are kept
    std::filesystem::path assetRoot;  // passed to the maker as --assets when given
};

class DailyLevelEndpoint : public Endpoint {
public:
    static constexpr const char* kPath = "/DailyLevel.json";
    static constexpr int kRetryAfterSeconds = 30;
    static constexpr int kMostMakerRuns = 3;

    DailyLevelEndpoint(ServerClock clock, DailyLevelOptions options);
    ~DailyLevelEndpoint() override;
    void Register(httplib::Server& server) override;
    std::string AllowedMethods(const std::string& path) const override {
        return path == kPath ? "GET, HEAD" : std::string();
    }

    // The UTC date of `when` as "YYYY-MM-DD".
    static std::string DateOf(std::chrono::system_clock::time_point when);
    // Returns once no maker is running (the one being run has ended).
    void WaitForMaker();
    // Where the document of `date` is kept.
    std::filesystem::path DocumentOf(const std::string& date) const;

private:
    // Starts making `date`'s level unless it is there or being made.
    void MakeInBackground(const std::string& date);
    bool RunMaker(const std::string& date);

    ServerClock clock_;
    DailyLevelOptions options_;
    std::mutex mutex_;
    std::condition_variable makerDone_;
    std::thread worker_;
    std::string making_;            // the date being made ("" when none)
    std::map<std::string, int> failures_;  // the maker's failed runs per date
    pid_t child_ = -1;
    std::atomic<bool> stopping_{false};
};

}  // namespace zbserver
