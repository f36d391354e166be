/*
 * Writes a proven daily level as JSON text, reads such text back, and grades its difficulty from
 * the trial figures. Reading checks the fields one after another and stops at the first that
 * fails, with the reason in the error string and no document returned, so a caller never gets a
 * half-filled one. The writer and the reader share their key names only by spelling, so a key
 * renamed on one side must be renamed on the other.
 */
#include "level/daily/DailyDocument.h"

#include "bombs/LevelContent.h"
#include "engine/core/Base64.h"

namespace zb {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Win rates (the mean of the two players', percent) at which each step of
// difficulty begins, easiest first.
constexpr int32_t kDifficultySteps[4] = {70, 55, 40, 25};

nlohmann::ordered_json FiguresJson(const DailyFigures& f) {
    nlohmann::ordered_json out;
    out["bombs"] = f.bombs;
    out["expertPercent"] = f.expertPercent;
    out["expertShots"] = f.expertShots;
    out["expertShotsToWin"] = f.expertShotsToWin;
    out["trials"] = f.trials;
    out["casualWins"] = f.casualWins;
    out["noviceWins"] = f.noviceWins;
    return out;
}

// Accepts whole numbers from 0 to 1000000 and leaves the target untouched on failure. A number
// written as 5.0 is refused, since the JSON library stores it as floating point.
bool ReadCount(const nlohmann::json& object, const char* key, int32_t& into, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    const int64_t value = it->get<int64_t>();
    if (value < 0 || value > 1000000) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    into = static_cast<int32_t>(value);
    return true;
}

// Compares the exact stored type, which suits strings and objects. Counts go through ReadCount
// instead, because the library gives signed and unsigned integers different types. The pointer
// returned points into the given object and is good only while that object lives.
const nlohmann::json* Field(const nlohmann::json& object, const char* key, nlohmann::json::value_t type,
                            std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || it->type() != type) {
        error = std::string("\"") + key + "\" is missing or of the wrong type";
        return nullptr;
    }
    return &*it;
}

}  // namespace

std::optional<std::string> DailyDocumentText(const DailyLevel& level) {
    if (!level.proven) return std::nullopt;
    // The ordered variant keeps keys in the order they are set here, where the plain one would
    // sort them.
    nlohmann::ordered_json doc;
    doc["date"] = level.date.Text();
    doc["attempt"] = level.attempt;
    doc["world"] = level.candidate.world;
    doc["idea"] = level.candidate.idea;
    doc["figures"] = FiguresJson(level.figures);
    doc["level"] = level.candidate.record;
    doc["picture"] = engine::EncodeBase64(level.candidate.picture);
    return doc.dump(1) + "\n";
}

std::optional<DailyDocument> ParseDailyDocument(const std::string& text, const std::optional<DailyDate>& expected,
                                                std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    using T = nlohmann::json::value_t;
    DailyDocument out;
    const nlohmann::json* date = Field(doc, "date", T::string, error);
    if (!date) return std::nullopt;
    const std::optional<DailyDate> day = ParseDailyDate(date->get<std::string>());
    if (!day) {
        error = "\"date\" is not a day (YYYY-MM-DD)";
        return std::nullopt;
    }
    // Without an expected day, any valid date passes.
    if (expected && *day != *expected) {
        error = "it is the level of " + day->Text() + ", not of " + expected->Text();
        return std::nullopt;
    }
    out.date = *day;
    if (!ReadCount(doc, "attempt", out.attempt, error) || !ReadCount(doc, "world", out.world, error))
        return std::nullopt;
    if (out.world < 1 || out.world > 3) {
        error = "\"world\" is not one of the three worlds";
        return std::nullopt;
    }
    // The idea is optional: when it is missing or not a string, the field keeps its default and
    // reading goes on.
    if (const auto idea = doc.find("idea"); idea != doc.end() && idea->is_string()) out.idea = idea->get<std::string>();
    const nlohmann::json* figures = Field(doc, "figures", T::object, error);
    if (!figures) return std::nullopt;
    DailyFigures& f = out.figures;
    for (const auto& [key, into] : {std::pair<const char*, int32_t*>{"bombs", &f.bombs},
                                    {"expertPercent", &f.expertPercent},
                                    {"expertShots", &f.expertShots},
                                    {"expertShotsToWin", &f.expertShotsToWin},
                                    {"trials", &f.trials},
                                    {"casualWins", &f.casualWins},
                                    {"noviceWins", &f.noviceWins}}) {
        if (!ReadCount(*figures, key, *into, error)) return std::nullopt;
    }
    // Neither player can win more often than was tried, so with 0 trials both win counts must be
    // 0.
    if (f.casualWins > f.trials || f.noviceWins > f.trials || f.expertPercent > 100) {
        error = "the figures do not add up";
        return std::nullopt;
    }
    const nlohmann::json* level = Field(doc, "level", T::object, error);
    if (!level) return std::nullopt;
    std::string levelError;
    // The parsed content serves only to check the record and its picture name; the document keeps
    // the JSON itself.
    const std::optional<LevelContent> content = ParseLevelContent(*level, levelError);
    if (!content) {
        error = "its level record is refused (" + levelError + ")";
        return std::nullopt;
    }
    // The record may only name the day's own picture.
    if (content->ground != DailyGroundAsset(out.date)) {
        error = "its level names the picture \"" + content->ground + "\", not the day's";
        return std::nullopt;
    }
    out.level = *level;
    const nlohmann::json* picture = Field(doc, "picture", T::string, error);
    if (!picture) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes =
        engine::DecodeBase64(picture->get<std::string>(), kDailyPictureMaxBytes);
    // The size test must come first, because the comparison reads eight bytes from the start of
    // the data. Only the signature is checked here, not whether the picture decodes.
    if (!bytes || bytes->size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes->begin())) {
        error = "\"picture\" is not a PNG picture in base64 within " + std::to_string(kDailyPictureMaxBytes) + " bytes";
        return std::nullopt;
    }
    out.picture = std::move(*bytes);
    return out;
}

// Returns 1 (easiest) to 5, or the middle step 3 when there were no trials. Multiplying by 50
// averages the two players and turns the result into percent: 12 and 7 wins in 20 trials give 19 *
// 50 / 20 = 47, which is below 70 and 55 but reaches 40, so step 3.
int32_t DailyDifficulty(const DailyFigures& f) {
    if (f.trials <= 0) return 3;
    const int32_t mean = (f.casualWins + f.noviceWins) * 50 / f.trials;
    int32_t step = 1;
    for (const int32_t begins : kDifficultySteps) {
        if (mean >= begins) return step;
        ++step;
    }
    // A mean below the last threshold falls through the loop with step at 5.
    return step;
}

}  // namespace zb
