/*
 * Keeps unanswered score submissions in memory and mirrors them to a JSON file. The constructor
 * loads the file once; after that the list in memory leads, and Add, Remove and CountAttempt each
 * rewrite the whole file through Store when they change something. World, level and day together
 * identify a submission, and the score decides which of two is kept.
 */
#include "services/ScoreOutbox.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/DataFile.h"

namespace zb {

namespace {

using nlohmann::json;

// False for a missing key as well as for a wrong type; a number written as 3.0 is refused too.
bool IsInt(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_number_integer();
}

}  // namespace

ScoreOutbox::ScoreOutbox(std::filesystem::path dataFolder) : file_(std::move(dataFolder) / kFileName) { Load(); }

void ScoreOutbox::Load() {
    const DataFileRead read = ReadDataFile(file_, kMaxFileBytes);
    if (!read.bytes) {
        // A missing file is the normal first start and is not logged.
        if (!read.missing) engine::Log::Warning("leaderboard outbox: " + read.error + "; it starts empty");
        return;
    }
    // With exceptions off, unreadable text gives a discarded value that is not an object, so it
    // takes the same path as a document of the wrong shape.
    const nlohmann::json document = nlohmann::json::parse(*read.bytes, nullptr, false);
    if (!document.is_object() || !document.contains("submissions") || !document["submissions"].is_array()) {
        std::string error;
        // Put aside before anything else, since the next Store replaces whatever is at this path.
        const auto aside = KeepFileAside(file_, &error);
        engine::Log::Warning("leaderboard outbox: '" + file_.string() + "' is damaged; " +
                             (aside ? "kept as '" + aside->string() + "'" : "not kept aside (" + error + ")") +
                             ", the outbox starts empty");
        return;
    }
    for (const nlohmann::json& record : document["submissions"]) {
        // The object test comes first because value() throws on anything else. A missing text
        // field yields null, which is not a string, so it is refused like a wrong type.
        if (!record.is_object() || !IsInt(record, "world") || !IsInt(record, "level") || !IsInt(record, "percent") ||
            !IsInt(record, "stars") || !IsInt(record, "score") || !record.value("tape", nlohmann::json()).is_string() ||
            !record.value("signature", nlohmann::json()).is_string()) {
            engine::Log::Warning("leaderboard outbox: a submission that is not well formed is skipped");
            continue;
        }
        ScoreSubmission s;
        s.world = record["world"].get<int32_t>();
        s.level = record["level"].get<int32_t>();
        s.percent = record["percent"].get<int32_t>();
        s.stars = record["stars"].get<int32_t>();
        s.score = record["score"].get<int32_t>();
        s.name = record.value("name", json()).is_string() ? record["name"].get<std::string>() : std::string();
        s.tape = record["tape"].get<std::string>();
        s.signature = record["signature"].get<std::string>();
        // The name, attempts and day are optional: without them the record still loads, with empty
        // texts and a count of 0.
        s.attempts = IsInt(record, "attempts") ? record["attempts"].get<int32_t>() : 0;
        s.day = record.value("day", json()).is_string() ? record["day"].get<std::string>() : std::string();
        submissions_.push_back(std::move(s));
    }
}

bool ScoreOutbox::Store() const {
    nlohmann::json list = nlohmann::json::array();
    for (const ScoreSubmission& s : submissions_) {
        list.push_back({{"world", s.world},
                        {"level", s.level},
                        {"percent", s.percent},
                        {"stars", s.stars},
                        {"score", s.score},
                        {"name", s.name},
                        {"tape", s.tape},
                        {"signature", s.signature},
                        {"attempts", s.attempts}});
        // Left out for ordinary levels; Load turns the missing key back into an empty day.
        if (!s.day.empty()) list.back()["day"] = s.day;
    }
    const std::string bytes = nlohmann::json({{"submissions", list}}).dump();
    if (const std::optional<std::string> failed = ReplaceDataFile(file_, bytes)) {
        engine::Log::Warning("leaderboard outbox: not written: " + *failed);
        return false;
    }
    return true;
}

bool ScoreOutbox::Add(ScoreSubmission submission) {
    const auto same = std::find_if(submissions_.begin(), submissions_.end(), [&](const ScoreSubmission& s) {
        return s.world == submission.world && s.level == submission.level && s.day == submission.day;
    });
    if (same != submissions_.end()) {
        // An equal score keeps the queued one. With 101000 queued, another 101000 returns true
        // without a write, while 102000 takes its place, attempts included.
        if (same->score >= submission.score) return true;
        *same = std::move(submission);
    } else {
        submissions_.push_back(std::move(submission));
    }
    return Store();
}

bool ScoreOutbox::Remove(int32_t world, int32_t level, int32_t score, const std::string& day) {
    const auto removed = std::erase_if(submissions_, [&](const ScoreSubmission& s) {
        // The score must match too: if 101000 was sent and 102000 replaced it meanwhile, removing
        // 101000 erases nothing and the better one stays queued.
        return s.world == world && s.level == level && s.score == score && s.day == day;
    });
    // Nothing removed means the file is already right, so that counts as success without a write.
    return removed == 0 || Store();
}

bool ScoreOutbox::CountAttempt(int32_t world, int32_t level, const std::string& day) {
    for (ScoreSubmission& s : submissions_) {
        if (s.world == world && s.level == level && s.day == day) {
            ++s.attempts;
            return Store();
        }
    }
    return true;
}

}  // namespace zb
