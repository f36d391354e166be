/*
 * Turns score proofs into signed submissions, sends them from the outbox, and fetches the global
 * and daily boards for display. Configure has to run before Start, because Start launches the
 * sending loop only when an outbox exists; Queue merely adds to that outbox and the loop notices
 * the entry by itself. Server answers go through parsers that give a whole board or none. A global
 * board lands in board_ and in the cache file, from which Configure restores it, while a day's
 * board goes straight to the callback. Outbox scores are merged into the copy shown, so board_
 * never lists them.
 */
#include "services/OnlineLeaderboard.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/DataFile.h"
#include "services/MakerWebServer.h"
#include "services/ScoreSignature.h"

namespace zb {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxBoardFileBytes = 1024 * 1024;

// All or nothing: one malformed entry rejects the whole list, while an empty array is a valid list
// of no rows. A missing key reads as a null value, which fails the type test, so the get calls
// below run only on checked types.
std::optional<std::vector<BoardRow>> ParseRows(const json& list, const std::string& playerId) {
    if (!list.is_array()) return std::nullopt;
    std::vector<BoardRow> rows;
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.value("rank", json()).is_number_integer() ||
            !entry.value("name", json()).is_string() || !entry.value("total", json()).is_number_integer()) {
            return std::nullopt;
        }
        rows.push_back({entry["rank"].get<int64_t>(), entry["name"].get<std::string>(), entry["total"].get<int64_t>(),
                        entry.value("player", std::string()) == playerId});
    }
    return rows;
}

}  // namespace

std::optional<GlobalBoard> ParseBoardAnswers(const std::string& topJson, const std::string& aroundJson,
                                             const std::string& playerId) {
    // With exceptions turned off, text that is not JSON parses to a discarded value, which the
    // object test below rejects.
    const json top = json::parse(topJson, nullptr, false);
    const json around = json::parse(aroundJson, nullptr, false);
    if (!top.is_object() || !around.is_object()) return std::nullopt;
    GlobalBoard board;
    std::optional<std::vector<BoardRow>> topRows = ParseRows(top.value("players", json()), playerId);
    std::optional<std::vector<BoardRow>> aroundRows = ParseRows(around.value("players", json()), playerId);
    if (!topRows || !aroundRows) return std::nullopt;
    board.top = std::move(*topRows);
    board.around = std::move(*aroundRows);
    // Unlike the rows, these numbers may be absent and then read as 0.
    board.players = top.value("count", int64_t{0});
    board.playerRank = around.value("rank", int64_t{0});
    board.playerTotal = around.value("total", int64_t{0});
    // Pending entries are judged one by one: a malformed one is skipped and the rest of the board
    // stays, whereas a malformed row discards the board.
    if (const json pending = around.value("pending", json()); pending.is_array()) {
        for (const json& p : pending) {
            if (p.is_object() && p.value("world", json()).is_number_integer() &&
                p.value("level", json()).is_number_integer() && p.value("score", json()).is_number_integer())
                board.pending.push_back({p["world"].get<int32_t>(), p["level"].get<int32_t>(), p["score"].get<int32_t>()});
        }
    }
    board.fetched = true;
    return board;
}

// Splits the single day answer into the two that ParseBoardAnswers expects. The answer itself
// serves as the top part, since it carries "players" and "count"; the second part is rebuilt from
// its other keys. For example {"players":[A,B],"around":[B],"rank":2,"total":90} gives a second
// part with players [B], rank 2, total 90 and nothing pending. A missing "around" means no
// neighbours, but a missing "players" still fails.
std::optional<GlobalBoard> ParseDayBoardAnswer(const std::string& dayJson, const std::string& playerId) {
    const json answer = json::parse(dayJson, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    // The same rows as the global board's: the top in "players", the player's neighbours in "around".
    const json around = {{"players", answer.value("around", json::array())},
                         {"rank", answer.value("rank", json(0))},
                         {"total", answer.value("total", json(0))},
                         {"pending", answer.value("pending", json::array())}};
    std::optional<GlobalBoard> board = ParseBoardAnswers(dayJson, around.dump(), playerId);
    if (board) board->day = answer.value("day", std::string());
    return board;
}

// The order matters: the outbox and the cached board both use dataFolder_, and reading the cached
// board needs the profile's id to mark the player's own rows.
void OnlineLeaderboard::Configure(std::shared_ptr<PlayerProfile> profile, std::filesystem::path dataFolder) {
    profile_ = std::move(profile);
    dataFolder_ = std::move(dataFolder);
    outbox_ = std::make_unique<ScoreOutbox>(dataFolder_);
    LoadCachedBoard();
}

// This loop is meant to run once per component: a second one would read the same front entry and
// send it twice.
void OnlineLeaderboard::Start() {
    if (outbox_) StartSequence(SendQueued());
}

// Doubles from 5 s: attempts 1, 2 and 3 give 5, 10 and 20 s, attempt 7 gives 320 s, and attempt 8
// would give 640 s but is held at 600. Zero attempts count as one.
float OnlineLeaderboard::RetryDelay(int32_t attempts) {
    const float delay = kFirstRetrySeconds * std::pow(2.f, static_cast<float>(std::max(0, attempts - 1)));
    return std::min(delay, kLongestRetrySeconds);
}

bool OnlineLeaderboard::Queue(const ScoreProof& proof, const std::string& day) {
    // Before Configure, or without a profile, nothing is queued at all, not even in memory.
    if (!profile_ || !outbox_) return false;
    ScoreSubmission submission;
    submission.world = proof.world;
    submission.level = proof.level;
    submission.percent = proof.percent;
    submission.stars = proof.stars;
    submission.score = proof.score;
    // A copy is sealed, so the caller's proof stays as it was. Sealing comes before ToText, and
    // the hash in the claim is taken from that exact text; changing the tape text afterwards would
    // leave it at odds with the signed hash.
    engine::InputTapeFile tape = proof.tape;
    SealTape(tape, profile_->id());
    submission.tape = tape.ToText();
    const ScoreClaimFields claim{profile_->id(), profile_->displayName(), proof.world,  proof.level,
                                 proof.percent,  proof.stars,      proof.score, Sha256Hex(submission.tape)};
    // The name is stored as it stood when the claim was signed. SendQueued sends this copy and not
    // the profile's current name, so a rename in between does not separate the name from its
    // signature.
    submission.name = claim.playerName;
    submission.signature = SignText(profile_->secret(), SignedScoreText(claim));
    submission.day = day;
    engine::Log::Info("leaderboard: the score " + std::to_string(proof.score) + " of level " +
                      std::to_string(proof.world) + "-" + std::to_string(proof.level) +
                      (day.empty() ? std::string() : " of " + day) + " is queued for the server");
    return outbox_->Add(std::move(submission));
}

// Runs for as long as the component's sequence does, with one request out at a time. While it
// waits for an answer or a retry delay, newly queued scores wait too.
engine::Sequence OnlineLeaderboard::SendQueued() {
    for (;;) {
        // The condition keeps a plain pointer, so the outbox must remain the same object while the
        // loop waits.
        const ScoreOutbox* outbox = outbox_.get();
        auto queued = [outbox] { return !outbox->empty(); };
        co_await engine::Wait::Until(queued);
        // Taken as a copy because Queue may change the outbox while this sequence is suspended,
        // which could invalidate a reference to its first entry.
        const ScoreSubmission submission = outbox_->submissions().front();
        json body = {
            {"player", profile_->id()},       {"name", submission.name},       {"publickey", profile_->publicKey()},
            {"world", submission.world},      {"level", submission.level},     {"percent", submission.percent},
            {"stars", submission.stars},      {"score", submission.score},     {"tape", submission.tape},
            {"signature", submission.signature},
        };
        // The key is left out for the global board; its presence sends the score to that day's
        // board.
        if (!submission.day.empty()) body["day"] = submission.day;
        const MakerWebServer& server = MakerWebServer::Of(runtime());
        engine::web::WebRequest request = engine::web::WebRequest::PostBody(
            server.Url(kSubmitPath), "application/json", body.dump(), server.requestOptions());
        request.Send(runtime());
        ++sendings_;
        const engine::web::WebRequest* pending = &request;
        auto answered = [pending] { return pending->isDone(); };
        co_await engine::Wait::Until(answered);

        const engine::web::WebResult& result = request.result();
        const json answer = json::parse(result.text, nullptr, false);
        // Any answer but a server error is final (a refusal by a web server
        // in front, such as a body too large, included): sending it again
        // would be refused again.
        const bool isAnswer = result.status >= 200 && result.status < 500;
        const std::string level = std::to_string(submission.world) + "-" + std::to_string(submission.level) +
                                  (submission.day.empty() ? std::string() : " of " + submission.day);
        if (isAnswer) {
            // Tells an answer of the leaderboard service from one by something in front of it. A
            // 413 with an HTML page has no "status" text, so it is logged as "refused (status
            // 413)" and leaves the outbox like any other answer.
            const bool ours = answer.is_object() && answer.value("status", json()).is_string();
            const std::string status = ours ? answer["status"].get<std::string>() : "refused";
            const std::string reason =
                ours ? answer.value("reason", std::string()) : "status " + std::to_string(result.status);
            engine::Log::Info("leaderboard: the score of level " + level + " was " + status +
                              (reason.empty() ? "" : " (" + reason + ")"));
            // The score is passed as well, so that another score for the same level, queued while
            // the request was out, can be told apart from the one answered.
            outbox_->Remove(submission.world, submission.level, submission.score, submission.day);
            continue;
        }
        outbox_->CountAttempt(submission.world, submission.level, submission.day);
        // The copy was taken before CountAttempt, hence the + 1: the first unanswered sending has
        // attempts 0 and waits RetryDelay(1), 5 s.
        const float delay = RetryDelay(submission.attempts + 1);
        engine::Log::Info("leaderboard: the score of level " + level + " was not answered (" +
                          (result.error.empty() ? "status " + std::to_string(result.status) : result.error) +
                          "); next try in " + std::to_string(static_cast<int>(delay)) + " s");
        co_await engine::Wait::RealSeconds(delay);
    }
}

// Only a name the player has chosen is sent; the generated "Player-" name is not.
void OnlineLeaderboard::SendName() {
    if (!profile_ || !profile_->hasName()) return;
    const json body = {{"player", profile_->id()},
                       {"name", profile_->name()},
                       {"signature", SignText(profile_->secret(), SignedNameText(profile_->id(), profile_->name()))}};
    StartSequence(PostName(body.dump()));
}

// The body is taken by value so that the sequence owns it: SendName's own string is gone by the
// time the answer arrives.
engine::Sequence OnlineLeaderboard::PostName(std::string body) {
    const MakerWebServer& server = MakerWebServer::Of(runtime());
    engine::web::WebRequest request = engine::web::WebRequest::PostBody(server.Url(kNamePath), "application/json",
                                                                        std::move(body), server.requestOptions());
    request.Send(runtime());
    const engine::web::WebRequest* pending = &request;
    auto answered = [pending] { return pending->isDone(); };
    co_await engine::Wait::Until(answered);
    const engine::web::WebResult& result = request.result();
    engine::Log::Info(result.status == 200 ? std::string("leaderboard: the new name is on the board")
                                           : "leaderboard: the new name goes with the next score (" +
                                                 (result.error.empty() ? "status " + std::to_string(result.status)
                                                                       : result.error) +
                                                 ")");
}

void OnlineLeaderboard::Refresh(std::function<void(const GlobalBoard&)> onBoard) {
    StartSequence(FetchBoard(std::move(onBoard)));
}

// Both requests run in parallel and both must succeed, since one board is built from the two
// answers. The player's id is copied first, so the rows are matched against the id that was asked
// for.
engine::Sequence OnlineLeaderboard::FetchBoard(std::function<void(const GlobalBoard&)> onBoard) {
    const MakerWebServer& server = MakerWebServer::Of(runtime());
    const std::string player = profile_ ? profile_->id() : std::string();
    engine::web::WebRequest top = server.Get(std::string(kTopPath) + "?count=10");
    engine::web::WebRequest around = server.Get(std::string(kAroundPath) + "?player=" + player + "&span=2");
    top.Send(runtime());
    around.Send(runtime());
    const engine::web::WebRequest* first = &top;
    const engine::web::WebRequest* second = &around;
    auto both = [first, second] { return first->isDone() && second->isDone(); };
    co_await engine::Wait::Until(both);

    std::optional<GlobalBoard> fresh;
    if (top.result().succeeded() && around.result().succeeded())
        fresh = ParseBoardAnswers(top.result().text, around.result().text, player);
    if (fresh) {
        // Replacing the whole board also clears an offline mark left by an earlier failure.
        board_ = std::move(*fresh);
        // The two answers are cached as raw text inside one object, so LoadCachedBoard can pass
        // them through the same parser. A failed write only logs; the fresh board is still shown.
        const std::string cached = json({{"top", top.result().text}, {"around", around.result().text}}).dump();
        if (const std::optional<std::string> failed = ReplaceDataFile(dataFolder_ / kBoardFileName, cached))
            engine::Log::Warning("leaderboard: the board fetched is not kept: " + *failed);
    } else {
        engine::Log::Info("leaderboard: the board could not be fetched; showing the last one fetched");
        // Only the mark changes and the old rows stay. If nothing was ever fetched, this is an
        // empty board with fetched still false.
        board_.offline = true;
    }
    // Merging into board_ itself would keep listing scores as pending after they had left the
    // outbox.
    GlobalBoard shown = board_;
    AddOutboxPending(shown);
    if (onBoard) onBoard(shown);
}

void OnlineLeaderboard::RefreshDay(const std::string& day, std::function<void(const GlobalBoard&)> onBoard) {
    StartSequence(FetchDayBoard(day, std::move(onBoard)));
}

// The day is held by value because the caller's string may be gone before the answer comes.
engine::Sequence OnlineLeaderboard::FetchDayBoard(std::string day, std::function<void(const GlobalBoard&)> onBoard) {
    const MakerWebServer& server = MakerWebServer::Of(runtime());
    const std::string player = profile_ ? profile_->id() : std::string();
    engine::web::WebRequest request =
        server.Get(std::string(kDayPath) + "?day=" + day + (player.empty() ? "" : "&player=" + player) + "&span=2");
    request.Send(runtime());
    const engine::web::WebRequest* pending = &request;
    auto answered = [pending] { return pending->isDone(); };
    co_await engine::Wait::Until(answered);
    std::optional<GlobalBoard> board;
    if (request.result().succeeded()) board = ParseDayBoardAnswer(request.result().text, player);
    // Covers a failed request and an unreadable answer alike. The day is set by hand here, as no
    // answer supplied it.
    if (!board) {
        engine::Log::Info("leaderboard: the board of " + day + " could not be fetched");
        board = GlobalBoard{};
        board->offline = true;
        board->day = day;
    }
    // Runs for the empty offline board too, so scores still waiting to be sent show up even
    // without the server.
    if (outbox_) {
        for (const ScoreSubmission& s : outbox_->submissions())
            if (s.day == day) board->pending.push_back({s.world, s.level, s.score});
    }
    if (onBoard) onBoard(*board);
}

void OnlineLeaderboard::AddOutboxPending(GlobalBoard& board) const {
    if (!outbox_) return;
    for (const ScoreSubmission& s : outbox_->submissions()) {
        if (!s.day.empty()) continue;  // on its day's board, not the global one
        // A level is listed once: an entry already there, usually the server's, wins over the
        // outbox whatever the two scores are.
        const bool listed = std::any_of(board.pending.begin(), board.pending.end(), [&](const PendingScore& p) {
            return p.world == s.world && p.level == s.level;
        });
        if (!listed) board.pending.push_back({s.world, s.level, s.score});
    }
}

void OnlineLeaderboard::LoadCachedBoard() {
    const DataFileRead read = ReadDataFile(dataFolder_ / kBoardFileName, kMaxBoardFileBytes);
    // Normal on a first run: with no bytes to read, board_ stays empty with fetched false.
    if (!read.bytes) return;
    const json cached = json::parse(*read.bytes, nullptr, false);
    std::optional<GlobalBoard> board;
    if (cached.is_object() && cached.value("top", json()).is_string() && cached.value("around", json()).is_string())
        board = ParseBoardAnswers(cached["top"].get<std::string>(), cached["around"].get<std::string>(),
                                  profile_ ? profile_->id() : std::string());
    if (!board) {
        engine::Log::Warning("leaderboard: the last board fetched is damaged and not shown");
        return;
    }
    // The restored board counts as fetched and is not marked offline until a refresh fails.
    board_ = std::move(*board);
}

}  // namespace zb
