#pragma once
// The online leaderboard on the maker's server, as the desktop client uses
// it: it turns the proof of a new level best into a signed submission,
// queues it in the durable outbox and sends it ("POST /leaderboard/submit"),
// retrying with a growing delay while the server cannot be reached or
// answers with a server error; an answered submission (accepted, pending at
// the server or refused) leaves the outbox. It fetches the board (the top
// ten, "GET /leaderboard/top", and the player's rank and neighbours,
// "GET /leaderboard/around") and keeps the last board fetched in
// "leaderboard_board.json", shown when the server cannot be reached.
// A won run of the daily level goes the same way to the board of its day
// ("day" in the submission), whose board is fetched from
// "GET /leaderboard/day".
//
// One long-lived object carries it; the client (DesktopGameServicesClient)
// makes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "services/PlayerProfile.h"
#include "services/ScoreOutbox.h"
#include "services/ScoreProof.h"

namespace zb {

struct BoardRow {
    int64_t rank = 0;
    std::string name;
    int64_t total = 0;
    bool isPlayer = false;
};

struct PendingScore {
    int32_t world = 0;
    int32_t level = 0;
    int32_t score = 0;
};

struct GlobalBoard {
    std::vector<BoardRow> top;     // best first
    std::vector<BoardRow> around;  // the player's rank and neighbours
    int64_t players = 0;           // players on the board
    int64_t playerRank = 0;        // 0: the player has no verified score
    int64_t playerTotal = 0;
    std::vector<PendingScore> pending;  // waiting for verification (server or outbox)
    bool fetched = false;               // false: nothing was ever fetched
    bool offline = false;               // the last fetch failed: this is the last board fetched
    std::string day;                    // a day's board ("YYYY-MM-DD"; totals are that day's scores), else empty
};

// Reads the answers of "/leaderboard/top" and "/leaderboard/around"; a
// malformed answer reads as none.
std::optional<GlobalBoard> ParseBoardAnswers(const std::string& topJson, const std::string& aroundJson,
                                             const std::string& playerId);
// Reads the answer of "/leaderboard/day" likewise.
std::optional<GlobalBoard> ParseDayBoardAnswer(const std::string& dayJson, const std::string& playerId);

class OnlineLeaderboard : public engine::Component {
public:
    static constexpr const char* kBoardFileName = "leaderboard_board.json";
    static constexpr const char* kSubmitPath = "/leaderboard/submit";
    static constexpr const char* kNamePath = "/leaderboard/name";
    static constexpr const char* kTopPath = "/leaderboard/top";
    static constexpr const char* kAroundPath = "/leaderboard/around";
    static constexpr const char* kDayPath = "/leaderboard/day";
    // The delay before the first retry, doubled after each unanswered
    // sending, up to the longest.
    static constexpr float kFirstRetrySeconds = 5.f;
    static constexpr float kLongestRetrySeconds = 600.f;

    void Configure(std::shared_ptr<PlayerProfile> profile, std::filesystem::path dataFolder);
    void Start() override;

    // Signs and queues the proof of a new level best (of a won run of the
    // daily level of `day`, for that day's board); false when it could not
    // be queued durably (it is still sent from memory).
    bool Queue(const ScoreProof& proof, const std::string& day = {});
    // Tells the board the player's new display name (signed). Not retried:
    // every later submission carries the name too.
    void SendName();
    // Fetches the board; `onBoard` gets it (or the last one fetched, marked
    // offline) on the main thread.
    void Refresh(std::function<void(const GlobalBoard&)> onBoard);
    // Fetches the board of `day` ("YYYY-MM-DD"); `onBoard` gets it, or an
    // empty board marked offline when it cannot be fetched.
    void RefreshDay(const std::string& day, std::function<void(const GlobalBoard&)> onBoard);

    const ScoreOutbox* outbox() const { return outbox_.get(); }
    const GlobalBoard& board() const { return board_; }
    // Sendings made so far (answered or not).
    int sendings() const { return sendings_; }
    // The delay before the next try after `attempts` unanswered sendings.
    static float RetryDelay(int32_t attempts);

private:
    engine::Sequence SendQueued();
    engine::Sequence PostName(std::string body);
    engine::Sequence FetchBoard(std::function<void(const GlobalBoard&)> onBoard);
    engine::Sequence FetchDayBoard(std::string day, std::function<void(const GlobalBoard&)> onBoard);
    void LoadCachedBoard();
    void AddOutboxPending(GlobalBoard& board) const;

    std::shared_ptr<PlayerProfile> profile_;
    std::unique_ptr<ScoreOutbox> outbox_;
    std::filesystem::path dataFolder_;
    GlobalBoard board_;
    int sendings_ = 0;
};

}  // namespace zb
