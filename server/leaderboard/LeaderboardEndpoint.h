#pragma once
// The online leaderboard of the maker's server:
//
//   POST /leaderboard/submit   a JSON object: player, name, publickey, tape,
//                              signature (texts), world, level, percent,
//                              stars, score (whole numbers)
//   POST /leaderboard/name     a JSON object: player, name, signature (of
//                              the new name, by the player's key)
//   GET  /leaderboard/top?count=N
//   GET  /leaderboard/around?player=ID&span=N
//   GET  /leaderboard/day?day=YYYY-MM-DD[&player=ID&span=N&count=N]
//
// A submission with "day" ("YYYY-MM-DD") is a run of that day's daily
// level (level 0 of the world the day's level is played in): it is
// replayed on the day's level this server made itself, and counts on that
// day's board only (the player's best of the day). Runs are taken for the
// server's own day and the day before (a player west of the server still
// plays yesterday's level), and only when the server has that day's level.
//
// A submission counts only once its tape, replayed by a verifier process of
// the same game build (TapeVerifierPool), reaches the claimed result. Before
// that it is checked as it arrives: the player's signature (Ed25519, the key
// the player's first submission brought), the tape's player, level and
// size, and whether a verifier has the tape's game version (if none has, it
// waits until one has). Every answer is JSON with "status" ("accepted",
// "pending" or "refused") and, when not accepted, "reason" and "detail";
// refusals are also logged. The submit answer waits for the verdict for at
// most `verdictWaitSeconds`, then says "pending".
//
// A player's total is the sum of their verified level bests; the board
// ranks totals, equal totals by who reached theirs first.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Endpoint.h"

namespace zbserver {

class BoardStore;
class TapeVerifierPool;

struct LeaderboardOptions {
    // The SQLite database (":memory:" keeps the board while the server runs).
    std::string database = ":memory:";
    // A libpq connection string: the board in PostgreSQL, shared by several
    // server processes and verifier machines (instead of `database`). It may
    // hold a password: it is never logged.
    std::string postgres;
    // Game builds that verify tapes (each started with --verify-tapes); the
    // versions they report are the versions whose tapes can count.
    std::vector<std::filesystem::path> verifiers;
    // Given to every verifier after --verify-tapes (e.g. --assets FOLDER).
    std::vector<std::string> verifierArguments;
    int processesPerVerifier = 2;
    double verdictWaitSeconds = 10.0;
    // A safety net against a verifier that hangs; the frame limit of the
    // replay itself is what bounds an honest tape.
    double verifySecondsLimit = 120.0;
    // Below the server's body limit (ServerOptions::maxRequestBodyBytes),
    // which must leave room for the rest of the submission.
    size_t maxTapeBytes = 56 * 1024;
    // Where log lines go; empty: standard error.
    std::function<void(const std::string&)> log;
    // The document of a day's level this server made ("YYYY-MM-DD" to its
    // file), and the server's own day; without them no day's run is taken.
    std::function<std::filesystem::path(const std::string& day)> dailyDocument;
    std::function<std::string()> today;
};

class LeaderboardEndpoint : public Endpoint {
public:
    static constexpr const char* kSubmitPath = "/leaderboard/submit";
    static constexpr const char* kNamePath = "/leaderboard/name";
    static constexpr const char* kTopPath = "/leaderboard/top";
    static constexpr const char* kAroundPath = "/leaderboard/around";
    static constexpr const char* kDayPath = "/leaderboard/day";

    explicit LeaderboardEndpoint(LeaderboardOptions options);
    ~LeaderboardEndpoint() override;

    void Register(httplib::Server& server) override;
    std::string AllowedMethods(const std::string& path) const override {
        if (path == kSubmitPath || path == kNamePath) return "POST";
        if (path == kTopPath || path == kAroundPath || path == kDayPath) return "GET, HEAD";
        return std::string();
    }

    BoardStore& store() { return *store_; }
    TapeVerifierPool& verifiers() { return *pool_; }

private:
    void Submit(const httplib::Request& request, httplib::Response& response);
    void Rename(const httplib::Request& request, httplib::Response& response);
    void Top(const httplib::Request& request, httplib::Response& response);
    void Around(const httplib::Request& request, httplib::Response& response);
    void Day(const httplib::Request& request, httplib::Response& response);
    // Whether runs of `day` are taken now (with why not in `detail`).
    bool DayOpen(const std::string& day, std::string& detail) const;
    void Log(const std::string& line) const;

    LeaderboardOptions options_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<TapeVerifierPool> pool_;
};

}  // namespace zbserver
