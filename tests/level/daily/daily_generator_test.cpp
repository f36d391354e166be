// The daily level's generator, its date and seeds, and the document it
// travels in: the same seed gives the same bytes, the bytes are a level the
// game reads, and a malformed document is refused.
#include <gtest/gtest.h>

#include <set>

#include "bombs/LevelContent.h"
#include "engine/graphics/Image.h"
#include "level/daily/DailyDocument.h"
#include "level/daily/DailyLevelGenerator.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

// Hashes with 64-bit FNV-1a: each byte is xored in before the multiply, and the unsigned product
// wraps by design. The cast to uint8_t keeps a byte above 127 from being sign-extended where char
// is signed, which would give other hashes on other machines. Passing an earlier result as `hash`
// continues that hash over more text.
uint64_t Fnv(const std::string& text, uint64_t hash = 0xcbf29ce484222325ull) {
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    return hash;
}

// The record's text is hashed first and its result seeds the hash of the picture, so one number
// covers both. Swapping the two would change every fingerprint, including the one pinned below.
uint64_t Fingerprint(const DailyCandidate& c) {
    return Fnv(std::string(c.picture.begin(), c.picture.end()), Fnv(c.record.dump()));
}

TEST(DailyGenerator, TheSameSeedGivesTheSameBytesAndOthersDiffer) {
    const DailyCandidate a = MakeDailyCandidate(7, "Daily/2027-01-04.png");
    const DailyCandidate b = MakeDailyCandidate(7, "Daily/2027-01-04.png");
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.record.dump(), b.record.dump());
    std::set<uint64_t> prints;
    // The asset path is the same for all twenty, so the seed alone must make them differ. The set
    // drops duplicates, so a size of 20 means that no two candidates share a fingerprint.
    for (uint64_t seed = 0; seed < 20; ++seed) prints.insert(Fingerprint(MakeDailyCandidate(seed, "Daily/x.png")));
    EXPECT_EQ(prints.size(), 20u);
}

// The bytes of a fixed seed, as every machine must make them: a change here
// means yesterday's levels would be made differently today.
TEST(DailyGenerator, AFixedSeedKeepsItsBytes) {
    // The seed comes from the date and attempt number 0, so this pins DailySeed as well as the
    // generator.
    const DailyCandidate c = MakeDailyCandidate(DailySeed(*ParseDailyDate("2027-01-04"), 0), "Daily/2027-01-04.png");
    EXPECT_EQ(Fingerprint(c), 3461427236971813364ull) << c.record.dump();
}

// Checks each of 60 seeds on its own inside the loop and adds up what they contain. The sums are
// judged after the loop, because a single candidate may well lack an extra bomb, an object or a
// special bomb.
TEST(DailyGenerator, EveryCandidateIsALevelTheGameReads) {
    testing::TempFolder folder("daily-generator");
    std::set<int32_t> worlds;
    int extras = 0, objects = 0, specials = 0;
    for (uint64_t seed = 100; seed < 160; ++seed) {
        const DailyCandidate c = MakeDailyCandidate(seed, "Daily/day.png");
        std::string error;
        // The record goes through text and back, so the parser gets what it would get from a
        // stored document, not the generator's in-memory value.
        const std::optional<LevelContent> content = ParseLevelContent(nlohmann::json::parse(c.record.dump()), error);
        ASSERT_TRUE(content) << error;
        worlds.insert(c.world);
        extras += content->extraBomb ? 1 : 0;
        objects += content->decorations.empty() ? 0 : 1;
        // Counts bombs, while the two sums above count levels: a level with three special bombs
        // adds 3 here but at most 1 to each of the others.
        for (const std::string& bomb : content->levelBombs) specials += bomb != "Bomb" ? 1 : 0;
        EXPECT_GE(content->levelBombs.size(), 4u);
        EXPECT_LE(content->levelBombs.size(), 12u);

        testing::WriteFile(folder / "day.png", c.picture);
        const std::optional<engine::Image> picture = engine::Image::LoadPng(folder / "day.png", &error);
        ASSERT_TRUE(picture) << error;
        int64_t opaque = 0;
        // A pixel counts as ground from alpha 50 upwards. The generator's own opaquePixels must
        // use the same threshold, or the two counts part on soft edges.
        for (const engine::Color32 p : picture->GetPixels()) opaque += p.a >= 50 ? 1 : 0;
        EXPECT_EQ(opaque, c.opaquePixels);
        EXPECT_GT(opaque, 3000);
        // The whole picture stands inside the view, right of the launcher, above the floor.
        const float halfWidth = static_cast<float>(picture->Width()) / 100.f;
        // Dividing by 100 halves the size and takes 50 pixels as one world unit: a picture 200
        // pixels high reaches 2 units above and below its position.
        const float halfHeight = static_cast<float>(picture->Height()) / 100.f;
        EXPECT_GT(content->position.x - halfWidth, -2.f);
        EXPECT_LT(content->position.x + halfWidth, 8.89f);
        EXPECT_LT(content->position.y + halfHeight, 5.f);
        EXPECT_GT(content->position.y + halfHeight, -2.8f);
    }
    // Equality of sets asks for two things at once: each of the three worlds turns up among the 60
    // seeds, and no other number does.
    EXPECT_EQ(worlds, (std::set<int32_t>{1, 2, 3}));
    EXPECT_GT(extras, 0);
    EXPECT_GT(objects, 0);
    EXPECT_GT(specials, 0);
}

TEST(DailyDateText, ReadsOnlyRealDays) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"2027-01-04", true}, {"2028-02-29", true},   {"2027-02-29", false}, {"2027-13-01", false},
                 {"2027-1-04", false}, {"2027-01-04 ", false}, {"1999-12-31", false}, {"2027/01/04", false},
                 {"", false},          {"2027-04-31", false},  {"2000-02-29", true},  {"2100-02-29", false}};
    // The table covers form as well as calendar: a missing zero, a trailing space and slashes are
    // refused. 2000 is a leap year because 400 divides it, 2100 is not, and 1999-12-31 is refused
    // although the day exists.
    for (const auto& c : cases) EXPECT_EQ(ParseDailyDate(c.text).has_value(), c.valid) << c.text;
    EXPECT_EQ(ParseDailyDate("2027-01-04")->Text(), "2027-01-04");
}

TEST(DailyDateText, DaysFollowEachOtherAcrossMonthsAndYears) {
    EXPECT_EQ(ParseDailyDate("2027-12-31")->Next().Text(), "2028-01-01");
    EXPECT_EQ(ParseDailyDate("2028-02-28")->Next().Text(), "2028-02-29");
    EXPECT_EQ(ParseDailyDate("2027-02-28")->Next().Text(), "2027-03-01");
    EXPECT_EQ(DailyDate({1970, 1, 1}).DayNumber(), 0);
    // Thirty years of 365 days are 10950, and the seven leap days from 1972 to 1996 make 10957.
    EXPECT_EQ(DailyDate({2000, 1, 1}).DayNumber(), 10957);
    // Goes from number to date and back for 82 days, 37 apart, which reach into 2008 and so pass
    // several leap days.
    for (int64_t day = 10957; day < 10957 + 3000; day += 37) EXPECT_EQ(DailyDate::FromDayNumber(day).DayNumber(), day);
    const DailyDate day = *ParseDailyDate("2027-01-04");
    // Both the attempt and the date must enter the seed; otherwise a second attempt would repeat
    // the candidate just turned down.
    EXPECT_NE(DailySeed(day, 0), DailySeed(day, 1));
    EXPECT_NE(DailySeed(day, 0), DailySeed(day.Next(), 0));
}

// A level filled in by hand, without any play to prove it. The date and attempt 2 are used for the
// seed and the ground's name too, so that the parts agree with each other as the document's reader
// demands.
DailyLevel ProvenLevel() {
    DailyLevel level;
    level.date = *ParseDailyDate("2027-01-04");
    level.proven = true;
    level.attempt = 2;
    level.candidate = MakeDailyCandidate(DailySeed(level.date, 2), DailyGroundAsset(level.date));
    // The values are positional: expertPercent is second, then casualWins, noviceWins, trials and
    // faults are the last four. Reordering the fields of DailyFigures would silently change what
    // these tests say.
    level.figures = {7, 100, 6, 4, 24, 9, 40, 0};
    return level;
}

TEST(DailyDocumentText, ReadsBackWhatItWrote) {
    const DailyLevel level = ProvenLevel();
    const std::string text = *DailyDocumentText(level);
    std::string error;
    const std::optional<DailyDocument> doc = ParseDailyDocument(text, level.date, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->attempt, 2);
    EXPECT_EQ(doc->world, level.candidate.world);
    EXPECT_EQ(doc->picture, level.candidate.picture);
    // The expected record is dumped and parsed again, so both sides have been through the same
    // parser before their texts are compared.
    EXPECT_EQ(doc->level.dump(), nlohmann::json::parse(level.candidate.record.dump()).dump());
    EXPECT_EQ(doc->figures.casualWins, 24);
    EXPECT_EQ(doc->figures.noviceWins, 9);
    EXPECT_EQ(doc->figures.trials, 40);
    DailyLevel unproven = level;
    unproven.proven = false;
    // An unproven level yields no text at all, so a caller must test the result before
    // dereferencing it.
    EXPECT_FALSE(DailyDocumentText(unproven));
}

TEST(DailyDocumentText, RefusesWhatIsNotTheDaysLevel) {
    const DailyLevel level = ProvenLevel();
    const nlohmann::json good = nlohmann::json::parse(*DailyDocumentText(level));
    const struct {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    } cases[] = {
        {"another day", [](nlohmann::json& d) { d["date"] = "2027-01-05"; }},
        {"no day", [](nlohmann::json& d) { d["date"] = "tomorrow"; }},
        {"a picture elsewhere", [](nlohmann::json& d) { d["level"]["ground"] = "Levels/Level-1-1.png"; }},
        {"a path out of the folder", [](nlohmann::json& d) { d["level"]["ground"] = "../../etc/passwd"; }},
        {"no bombs", [](nlohmann::json& d) { d["level"]["levelBombs"] = nlohmann::json::array(); }},
        {"wins beyond the trials", [](nlohmann::json& d) { d["figures"]["casualWins"] = 41; }},
        {"a negative figure", [](nlohmann::json& d) { d["figures"]["bombs"] = -1; }},
        {"a text figure", [](nlohmann::json& d) { d["figures"]["trials"] = "40"; }},
        {"a world of its own", [](nlohmann::json& d) { d["world"] = 9; }},
        {"a picture that is not PNG", [](nlohmann::json& d) { d["picture"] = "aGVsbG8gd29ybGQh"; }},
        {"a picture that is not base64", [](nlohmann::json& d) { d["picture"] = "not base64!"; }},
        {"no picture", [](nlohmann::json& d) { d.erase("picture"); }},
    };
    for (const auto& c : cases) {
        // Each case spoils a fresh copy in one respect. Since the unspoilt document is accepted at
        // the end of the test, a refusal can only come from that one change.
        nlohmann::json spoilt = good;
        c.spoil(spoilt);
        std::string error;
        EXPECT_FALSE(ParseDailyDocument(spoilt.dump(), level.date, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // Text cut off in the middle must come back as a refusal; an exception escaping the parser
    // would fail the test.
    EXPECT_FALSE(ParseDailyDocument("{\"date\": ", level.date, error));
    // Without an expected day the date is not compared with one, and the untouched document is
    // read.
    EXPECT_TRUE(ParseDailyDocument(good.dump(), std::nullopt, error)) << error;
}

TEST(DailyVerdictOfFigures, TurnsDownWhatFallsOutsideTheBand) {
    const DailyRules rules;  // casual 40..85 %, novice at least 15 %, of 40 trials
    // With 40 trials one win is worth 2.5 points, so the rows on either side of a limit are
    // neighbours: 15 casual wins fail and 16 pass, 34 pass and 35 fail. The limits themselves are
    // inside the band. Zero trials must be turned down without a division by zero.
    const struct {
        DailyFigures figures;
        bool passes;
    } cases[] = {
        {{7, 100, 6, 4, 24, 9, 40, 0}, true},  {{7, 99, 7, 4, 24, 9, 40, 0}, false},  // the expert leaves a crumb
        {{7, 100, 6, 4, 15, 9, 40, 0}, false},                                        // casual 37.5 %
        {{7, 100, 6, 4, 16, 9, 40, 0}, true},                                         // casual 40 %
        {{7, 100, 6, 4, 34, 9, 40, 0}, true},                                         // casual 85 %
        {{7, 100, 6, 4, 35, 9, 40, 0}, false},                                        // casual 87.5 %
        {{7, 100, 6, 4, 24, 5, 40, 0}, false},                                        // novice 12.5 %
        {{7, 100, 6, 4, 24, 6, 40, 0}, true},                                         // novice 15 %
        {{7, 100, 6, 4, 24, 9, 40, 1}, false},                                        // a fault
        {{7, 100, 6, 4, 0, 0, 0, 0}, false},                                          // never rated
    };
    // The verdict is a reason for refusal, so an empty one means that the figures pass.
    for (const auto& c : cases) {
        EXPECT_EQ(DailyVerdict(c.figures, rules).empty(), c.passes)
            << c.figures.expertPercent << " " << c.figures.casualWins << " " << c.figures.noviceWins;
    }
}

TEST(DailyDifficultyOfFigures, HarderAsThePlayersWinLess) {
    EXPECT_EQ(DailyDifficulty({7, 100, 6, 4, 34, 30, 40, 0}), 1);
    EXPECT_EQ(DailyDifficulty({7, 100, 6, 4, 24, 16, 40, 0}), 3);
    EXPECT_EQ(DailyDifficulty({7, 100, 6, 4, 16, 6, 40, 0}), 4);
    // Only the casual wins differ from the row above, 10 instead of 16, and that alone lifts the
    // grade from 4 to 5. At 25 % casual wins the default rules would turn this level down, yet it
    // still gets a grade.
    EXPECT_EQ(DailyDifficulty({7, 100, 6, 4, 10, 6, 40, 0}), 5);
}

}  // namespace
}  // namespace zb
