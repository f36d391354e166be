/*
 * Serves the online leaderboard over HTTP: taking in runs, renaming players and reading the
 * overall and daily boards. A submission passes from field checks to the signature, the tape's
 * header and the day, then is stored, announced to the verifier pool and waited on for a limited
 * time; the answer carries the verdict or says it is pending. The handlers and the pool work on
 * the same store. Refusals are JSON with a status, a reason code and a detail.
 */
#include "leaderboard/LeaderboardEndpoint.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <sstream>

#include <nlohmann/json.hpp>

#include "leaderboard/PostgresBoardStore.h"
#include "leaderboard/SqliteBoardStore.h"
#include "leaderboard/TapeVerifierPool.h"
#include "services/ScoreSignature.h"

namespace zbserver {

namespace {

using nlohmann::json;

constexpr int kMaxTopCount = 100;
constexpr int kMaxSpan = 10;
constexpr size_t kPlayerIdDigits = 32;
// Both limits count code points, as NameLength does, not bytes; the refusal texts in Submit and
// Rename repeat the numbers.
constexpr size_t kMinNameLength = 3;
constexpr size_t kMaxNameLength = 16;
constexpr int kMaxWorld = 99;
constexpr int kMaxLevel = 99;

void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& reason, const std::string& detail) {
    Answer(response, status, {{"status", "refused"}, {"reason", reason}, {"detail", detail}});
}

// The whole text has to be a decimal number in range: "12x" stops early, an empty text or one too
// big for 32 bits sets `ec`, and from_chars takes no leading space or plus sign.
std::optional<int32_t> Number(const std::string& text, int32_t min, int32_t max) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

bool IsHexId(const std::string& text) {
    return text.size() == kPlayerIdDigits && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Code points of UTF-8 text, none when it holds control characters or is
// not UTF-8: the server's own check of a display name's length.
std::optional<size_t> NameLength(const std::string& name) {
    // Counts the bytes that start a code point; those of the form 10xxxxxx continue one. "é" is C3
    // A9, where C3 counts and A9 does not, giving 1.
    size_t points = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return std::nullopt;
        if ((c & 0xC0) != 0x80) ++points;
    }
    return points;
}

// The header of a tape: its "meta" lines, read as the game writes them.
std::map<std::string, std::string> TapeHeader(const std::string& tape) {
    std::map<std::string, std::string> meta;
    std::istringstream in(tape);
    std::string line;
    while (std::getline(in, line)) {
        // The header ends at the first "frames " line, so what follows is not searched.
        if (line.rfind("frames ", 0) == 0) break;
        if (line.rfind("meta ", 0) != 0) continue;
        // The key starts at 5, after "meta ". In "meta level 3-2" the next space is at 10, so the
        // key is "level" and the value "3-2"; a value may hold spaces itself. emplace keeps the
        // first value of a repeated key.
        const size_t keyEnd = line.find(' ', 5);
        if (keyEnd == std::string::npos) continue;
        meta.emplace(line.substr(5, keyEnd - 5), line.substr(keyEnd + 1));
    }
    return meta;
}

// "YYYY-MM-DD" with a month and a day that can be.
bool IsDayText(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // Digits are checked before std::stoi reads them, so it cannot throw here.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    const int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The day before a "YYYY-MM-DD" day.
std::string DayBefore(const std::string& day) {
    std::tm date{};
    date.tm_year = std::stoi(day.substr(0, 4)) - 1900;
    date.tm_mon = std::stoi(day.substr(5, 2)) - 1;
    // The day may become 0, which timegm normalises into the month before: 2027-03-01 gives March
    // 0, that is 2027-02-28. Both conversions are in UTC, so the machine's time zone plays no
    // part.
    date.tm_mday = std::stoi(day.substr(8, 2)) - 1;
    date.tm_hour = 12;
    const std::time_t seconds = timegm(&date);
    std::tm before{};
    gmtime_r(&seconds, &before);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", before.tm_year + 1900, before.tm_mon + 1, before.tm_mday);
    return text;
}

json RankedJson(const std::vector<RankedPlayer>& players) {
    json list = json::array();
    for (const RankedPlayer& p : players)
        list.push_back({{"rank", p.rank}, {"player", p.id}, {"name", p.name}, {"total", p.total}});
    return list;
}

}  // namespace

// Chooses PostgreSQL when its option is set, else SQLite. A store that fails to open is logged and
// kept; Submit then answers 503. The concrete type is held until lastError has been read, as
// BoardStore has no such method. The pool is made last because it is handed the store by
// reference, and its log callback captures `this`, so the endpoint must stay at its address while
// the pool may log.
LeaderboardEndpoint::LeaderboardEndpoint(LeaderboardOptions options) : options_(std::move(options)) {
    if (!options_.postgres.empty()) {
        auto store = std::make_unique<PostgresBoardStore>(options_.postgres);
        if (!store->open()) Log("leaderboard: the PostgreSQL store is unavailable: " + store->lastError());
        store_ = std::move(store);
    } else {
        auto store = std::make_unique<SqliteBoardStore>(options_.database);
        if (!store->open()) Log("leaderboard: the store is unavailable: " + store->lastError());
        store_ = std::move(store);
    }
    const auto limit = std::chrono::milliseconds(static_cast<int64_t>(options_.verifySecondsLimit * 1000.0));
    pool_ = std::make_unique<TapeVerifierPool>(
        *store_, options_.verifiers, options_.verifierArguments, options_.processesPerVerifier, limit,
        [this](const std::string& line) { Log(line); }, options_.dailyDocument);
}

LeaderboardEndpoint::~LeaderboardEndpoint() = default;

void LeaderboardEndpoint::Log(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
    } else {
        std::fprintf(stderr, "maker server: %s\n", line.c_str());
    }
}

// The handlers capture `this`, so the endpoint must outlive the server's use of them.
void LeaderboardEndpoint::Register(httplib::Server& server) {
    server.Post(kSubmitPath, [this](const httplib::Request& q, httplib::Response& r) { Submit(q, r); });
    server.Post(kNamePath, [this](const httplib::Request& q, httplib::Response& r) { Rename(q, r); });
    server.Get(kTopPath, [this](const httplib::Request& q, httplib::Response& r) { Top(q, r); });
    server.Get(kAroundPath, [this](const httplib::Request& q, httplib::Response& r) { Around(q, r); });
    server.Get(kDayPath, [this](const httplib::Request& q, httplib::Response& r) { Day(q, r); });
}

// Nothing is stored until every check on the request has passed. The handler then waits for the
// verdict and answers 200 when accepted, 422 when refused, and 202 when the verdict is not there
// in time or no verifier has the version.
void LeaderboardEndpoint::Submit(const httplib::Request& request, httplib::Response& response) {
    // A JSON object: form bodies are capped far below a tape's size.
    const json body = json::parse(request.body, nullptr, false);
    // Parsing does not throw: broken JSON gives a value that is not an object, so each text is
    // empty and the field check below answers 400.
    auto text = [&](const char* name) {
        const auto found = body.is_object() ? body.find(name) : body.end();
        return body.is_object() && found != body.end() && found->is_string() ? found->get<std::string>()
                                                                             : std::string();
    };
    // Read as 64 bits and compared before narrowing, so a value beyond int32_t is refused, not
    // wrapped. A number written as 3.0 is no integer to the parser and gives none.
    auto number = [&](const char* name, int32_t min, int32_t max) -> std::optional<int32_t> {
        const auto found = body.is_object() ? body.find(name) : body.end();
        if (!body.is_object() || found == body.end() || !found->is_number_integer()) return std::nullopt;
        const int64_t value = found->get<int64_t>();
        if (value < min || value > max) return std::nullopt;
        return static_cast<int32_t>(value);
    };
    const std::string playerId = text("player"), name = text("name"), publicKey = text("publickey");
    const std::string tape = text("tape"), signature = text("signature"), day = text("day");
    const std::optional<int32_t> world = number("world", 1, kMaxWorld);
    // The daily level is level 0 of its world.
    const std::optional<int32_t> level = number("level", day.empty() ? 1 : 0, day.empty() ? kMaxLevel : 0);
    const std::optional<int32_t> percent = number("percent", 0, 100);
    const std::optional<int32_t> stars = number("stars", 0, 3);
    const std::optional<int32_t> score = number("score", 0, 10'000'000);
    auto refuse = [&](int status, const std::string& reason, const std::string& detail) {
        Log("leaderboard: refused a submission of player " + (IsHexId(playerId) ? playerId : std::string("(bad id)")) +
            ": " + reason + " (" + detail + ")");
        Refuse(response, status, reason, detail);
    };
    if (!IsHexId(playerId) || !world || !level || !percent || !stars || !score || tape.empty() || signature.empty() ||
        (!day.empty() && !IsDayText(day)))
        return refuse(400, "bad-request", "a field is missing or not well formed");
    const std::optional<size_t> nameLength = NameLength(name);
    if (!nameLength || *nameLength < kMinNameLength || *nameLength > kMaxNameLength)
        return refuse(400, "bad-name", "the display name must have 3 to 16 characters");
    // Checked before the tape is hashed or its header read, so an oversized one costs neither.
    if (tape.size() > options_.maxTapeBytes)
        return refuse(413, "over-limits",
                      "the tape has " + std::to_string(tape.size()) + " bytes, more than " +
                          std::to_string(options_.maxTapeBytes));
    if (!store_->open()) return refuse(503, "unavailable", "the leaderboard's store is unavailable");

    // The key of a known player is the one their first submission brought.
    const std::optional<BoardPlayer> known = store_->Player(playerId);
    // For a known player the key in the request is ignored; a new player who sends none fails
    // below on the empty key.
    const std::string key = known ? known->publicKey : publicKey;
    // The tape enters as its SHA-256, so the signature holds for this very tape and this result.
    const zb::ScoreClaimFields signedFields{playerId, name,   *world, *level,
                                            *percent, *stars, *score, zb::Sha256Hex(tape)};
    if (key.empty() || !zb::VerifySignedText(key, zb::SignedScoreText(signedFields), signature))
        return refuse(403, "other-player", "the signature is not the player's");

    const std::map<std::string, std::string> header = TapeHeader(tape);
    auto meta = [&](const char* key) {
        const auto found = header.find(key);
        return found == header.end() ? std::string() : found->second;
    };
    if (meta("player") != playerId) return refuse(403, "other-player", "the tape was recorded by another player");
    // World 3 level 2 must read "3-2" in the tape; a daily run in world 3 reads "3-0".
    const std::string tapeLevel = std::to_string(*world) + "-" + std::to_string(*level);
    if (meta("level") != tapeLevel)
        return refuse(422, "other-level", "the tape is of level " + meta("level") + ", not " + tapeLevel);
    const std::string version = meta("version");
    if (version.empty()) return refuse(422, "edited-tape", "the tape names no game version");

    if (std::string closed; !day.empty() && !DayOpen(day, closed)) return refuse(422, "closed-day", closed);

    // The player is saved before the claim, so that the claim has a player to refer to. The name
    // is therefore refreshed even if the verifier later refuses the run.
    store_->SavePlayer(playerId, key, name);
    const Claim claim{playerId, *world, *level, *percent, *stars, *score, version, tape, day};
    const bool verifiable = pool_->versions().count(version) != 0;
    const std::optional<int64_t> id = store_->AddSubmission(claim, verifiable);
    if (!id) return refuse(503, "unavailable", "the submission could not be stored");
    // Stored all the same, but not waited on: no verdict can come until a verifier has this
    // version.
    if (!verifiable) {
        Log("leaderboard: submission " + std::to_string(*id) + " waits: no verifier has version " + version);
        return Answer(response, 202,
                      {{"status", "pending"},
                       {"reason", "unknown-version"},
                       {"id", *id},
                       {"detail", "no verifier has version " + version + " yet; it waits until one has"}});
    }
    // Called after the submission is stored, so that there is a job to find.
    pool_->Notify();
    const auto wait = std::chrono::milliseconds(static_cast<int64_t>(options_.verdictWaitSeconds * 1000.0));
    const std::optional<SubmissionRecord> record = pool_->WaitForVerdict(*id, wait);
    if (record && record->state == SubmissionState::Accepted && !day.empty()) {
        int64_t rank = 0;
        // Span 0 is enough, since only the rank is wanted. It is the rank of the player's best run
        // of the day, which an accepted but lower score does not replace.
        store_->DayAround(day, playerId, 0, rank);
        return Answer(response, 200, {{"status", "accepted"}, {"id", *id}, {"day", day}, {"rank", rank}});
    }
    if (record && record->state == SubmissionState::Accepted) {
        int64_t rank = 0;
        store_->Around(playerId, 0, rank);
        const std::optional<BoardPlayer> player = store_->Player(playerId);
        return Answer(response, 200,
                      {{"status", "accepted"}, {"id", *id}, {"rank", rank}, {"total", player ? player->total : 0}});
    }
    if (record && record->state == SubmissionState::Refused) {
        return Answer(response, 422,
                      {{"status", "refused"}, {"id", *id}, {"reason", record->reason}, {"detail", record->detail}});
    }
    // No verdict in time. The claim stays stored and shows in the pending list of Around or Day
    // until it is decided.
    return Answer(response, 202,
                  {{"status", "pending"}, {"id", *id}, {"reason", "queued"}, {"detail", "waiting for verification"}});
}

void LeaderboardEndpoint::Rename(const httplib::Request& request, httplib::Response& response) {
    const json body = json::parse(request.body, nullptr, false);
    auto text = [&](const char* name) {
        const auto found = body.is_object() ? body.find(name) : body.end();
        return body.is_object() && found != body.end() && found->is_string() ? found->get<std::string>()
                                                                             : std::string();
    };
    const std::string playerId = text("player"), name = text("name"), signature = text("signature");
    const std::optional<size_t> nameLength = NameLength(name);
    if (!IsHexId(playerId) || !nameLength || *nameLength < kMinNameLength || *nameLength > kMaxNameLength)
        return Refuse(response, 400, "bad-name", "the display name must have 3 to 16 characters");
    // Only a player the board knows, with the key their first submission brought.
    const std::optional<BoardPlayer> known = store_->Player(playerId);
    if (!known) return Refuse(response, 404, "unknown-player", "the board has no such player yet");
    if (!zb::VerifySignedText(known->publicKey, zb::SignedNameText(playerId, name), signature)) {
        Log("leaderboard: refused a new name of player " + playerId + ": other-player (the signature is not theirs)");
        return Refuse(response, 403, "other-player", "the signature is not the player's");
    }
    // Passing the stored key back leaves it as it was; only the name is new.
    store_->SavePlayer(playerId, known->publicKey, name);
    Answer(response, 200, {{"status", "accepted"}});
}

void LeaderboardEndpoint::Top(const httplib::Request& request, httplib::Response& response) {
    // Absent means 10; a value that is unreadable or out of range, such as 0 or 101, is refused,
    // not clamped.
    const std::optional<int32_t> count =
        request.has_param("count") ? Number(request.get_param_value("count"), 1, kMaxTopCount) : 10;
    if (!count) return Refuse(response, 400, "bad-request", "count must be 1 to 100");
    // `count` in the answer is how many players are ranked in all, not how many are listed.
    Answer(response, 200, {{"count", store_->RankedPlayers()}, {"players", RankedJson(store_->Top(*count))}});
}

// An id the board does not know is no error: rank and total are then 0 and the answer is still
// 200.
void LeaderboardEndpoint::Around(const httplib::Request& request, httplib::Response& response) {
    const std::string playerId = request.has_param("player") ? request.get_param_value("player") : std::string();
    const std::optional<int32_t> span =
        request.has_param("span") ? Number(request.get_param_value("span"), 0, kMaxSpan) : 2;
    if (!IsHexId(playerId) || !span) return Refuse(response, 400, "bad-request", "player id or span not well formed");
    int64_t rank = 0;
    const std::vector<RankedPlayer> around = store_->Around(playerId, *span, rank);
    const std::optional<BoardPlayer> player = store_->Player(playerId);
    json pending = json::array();
    // Claims of a daily level are left out; Day lists them under their own day.
    for (const SubmissionRecord& s : store_->Undecided(playerId))
        if (s.claim.day.empty())
            pending.push_back({{"world", s.claim.world}, {"level", s.claim.level}, {"score", s.claim.score}});
    Answer(
        response, 200,
        {{"rank", rank}, {"total", player ? player->total : 0}, {"players", RankedJson(around)}, {"pending", pending}});
}

// A run counts for the server's today or the day before, so one sent shortly after midnight still
// finds its board open. On 2027-03-01 that admits 2027-03-01 and 2027-02-28. `detail` is set only
// when the answer is false, and Submit passes it on to the client.
bool LeaderboardEndpoint::DayOpen(const std::string& day, std::string& detail) const {
    const std::string today = options_.today ? options_.today() : std::string();
    if (today.empty() || !options_.dailyDocument) {
        detail = "this server has no daily levels";
        return false;
    }
    if (day != today && day != DayBefore(today)) {
        detail = "the board of " + day + " takes no more runs (the server's day is " + today + ")";
        return false;
    }
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined counts as absent.
    if (!std::filesystem::exists(options_.dailyDocument(day), error)) {
        detail = "this server has no daily level of " + day;
        return false;
    }
    return true;
}

// The player is optional: without one the answer has the day, its count and the top list, with one
// also rank, total, around and pending. Unlike in Submit, an old day is accepted; one without
// scores gives an empty board.
void LeaderboardEndpoint::Day(const httplib::Request& request, httplib::Response& response) {
    const std::string day = request.has_param("day") ? request.get_param_value("day") : std::string();
    const std::string playerId = request.has_param("player") ? request.get_param_value("player") : std::string();
    const std::optional<int32_t> span =
        request.has_param("span") ? Number(request.get_param_value("span"), 0, kMaxSpan) : 2;
    const std::optional<int32_t> count =
        request.has_param("count") ? Number(request.get_param_value("count"), 1, kMaxTopCount) : 10;
    if (!IsDayText(day) || (!playerId.empty() && !IsHexId(playerId)) || !span || !count)
        return Refuse(response, 400, "bad-request", "day, player id, span or count not well formed");
    json answer = {
        {"day", day}, {"count", store_->DayPlayers(day)}, {"players", RankedJson(store_->DayTop(day, *count))}};
    if (!playerId.empty()) {
        int64_t rank = 0;
        const std::vector<RankedPlayer> around = store_->DayAround(day, playerId, *span, rank);
        // DayAround returns no separate score, so it is taken from the player's own row, which is
        // in the list even at span 0. It stays 0 when the player has no rank that day.
        int64_t score = 0;
        for (const RankedPlayer& p : around)
            if (p.id == playerId) score = p.total;
        json pending = json::array();
        for (const SubmissionRecord& s : store_->Undecided(playerId))
            if (s.claim.day == day)
                pending.push_back({{"world", s.claim.world}, {"level", s.claim.level}, {"score", s.claim.score}});
        answer["rank"] = rank;
        answer["total"] = score;
        answer["around"] = RankedJson(around);
        answer["pending"] = pending;
    }
    Answer(response, 200, answer);
}

}  // namespace zbserver
