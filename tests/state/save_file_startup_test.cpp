// The save file as the player's disk sees it across a start of the game:
// every reference file survives a start-up byte for byte, and a file the game
// cannot read is kept aside while a fresh one takes its place.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "state/EstadoJuego.h"
#include "tests/state/StateTestFolders.h"
#include "tests/state/save/SaveTestFiles.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// Starts the game state on a data folder holding `saveBytes` as "datos.dat"
// and runs a few frames, as the game does at start-up.
std::unique_ptr<Harness> StartGameOn(const testing::TempFolder& data, const std::vector<uint8_t>& saveBytes) {
    // The save must be on the disk before the component is created, since start-up is when it is
    // read.
    testing::WriteFile(data / "datos.dat", saveBytes);
    auto h = std::make_unique<Harness>(HarnessOptions{.dataFolder = data.path()});
    h->Create("EstadoJuego").AddComponent<EstadoJuego>();
    h->Frames(3);
    return h;
}

// The parameter is the name of a reference file.
class ReferenceStartupTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceStartupTest, StartingTheGameLeavesTheFileByteIdentical) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const testing::TempFolder data("startup-reference");
    const std::vector<uint8_t> original = testing::ReadReferenceSave(GetParam());
    // An empty file counts as damaged, so a failed read of the reference would test the wrong
    // path; it is ruled out first.
    ASSERT_FALSE(original.empty());
    const auto h = StartGameOn(data, original);

    EXPECT_EQ(testing::ReadFile(data / "datos.dat"), original);
    // Equal bytes alone would not show that the file was accepted; the missing aside copy does.
    EXPECT_TRUE(testing::FilesStartingWith(data.path(), "datos.dat.").empty());
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, ReferenceStartupTest,
                         ::testing::Values("defaults.dat", "progress.dat", "five-levels.dat",
                                           "progress-reloaded-plus-two.dat", "cleared-list.dat"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension and the hyphens go: "five-levels.dat" becomes
                             // "fivelevels". Names that differ only in those would clash.
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

TEST(SaveFileStartupTest, LoadedProgressIsWhatTheFileHolds) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const testing::TempFolder data("startup-progress");
    const auto h = StartGameOn(data, testing::ReadReferenceSave("progress.dat"));
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->muteMusic);
    EXPECT_EQ(state->nextPromo, 5);
    EXPECT_EQ(state->levelKeys, 2);
    EXPECT_EQ(state->concurrentDays, 1);
    EXPECT_EQ(state->lastConnection.Ticks(), 639334944000000000);
    // The scores of the three levels below added up: 100000 + 92000 + 97000.
    EXPECT_EQ(state->totalScore, 289000);
    EXPECT_EQ(state->levels.items(), (std::vector<Level>{{1, 1, 3, 100000}, {1, 2, 1, 92000}, {1, 3, 2, 97000}}));
    EXPECT_EQ(state->keyLevelsUnlocked.items(), (std::vector<Level>{{1, 17, 0, 0}}));
}

// The damaged bytes are made inside the test: the suite must be listable
// (and the rest of it run) without the reference files.
struct DamagedCase {
    std::string label;
    // Called in the test body, after the skip check. A plain function pointer, so the lambdas
    // given for it cannot capture anything.
    std::vector<uint8_t> (*bytes)();
};

class DamagedStartupTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStartupTest, KeepsTheFileAsideAndStartsWithAFreshDefaultFile) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const testing::TempFolder data("startup-damaged");
    const std::vector<uint8_t> damaged = GetParam().bytes();
    const auto h = StartGameOn(data, damaged);

    // The fresh file stands at the old name, byte for byte the default save, while the damaged
    // bytes are found only in the copy put aside.
    EXPECT_EQ(testing::ReadFile(data / "datos.dat"), testing::ReadReferenceSave("defaults.dat"));
    const auto aside = testing::FilesStartingWith(data.path(), "datos.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testing::ReadFile(aside[0]), damaged);
    // The text stops after the path because the reason that follows it depends on the kind of
    // damage.
    EXPECT_TRUE(h->LogContains("the saved game could not be loaded (" + (data / "datos.dat").string()));
    EXPECT_TRUE(h->LogContains("the unreadable file is kept as " + aside[0].string()));
    const EstadoJuego* state = EstadoJuego::estadoJuego();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->totalScore, 0);
    EXPECT_EQ(state->actualLevel, 1);
}

// Runs when the tests are registered, so it hands over labels and functions and reads no file
// itself.
std::vector<DamagedCase> DamagedFiles() {
    return {{"Empty", [] { return std::vector<uint8_t>{}; }},
            {"Truncated",
             [] {
                 std::vector<uint8_t> truncated = testing::ReadReferenceSave("progress.dat");
                 // Cuts the save off before its end. The file has to be longer than 7 bytes, as
                 // the subtraction is unsigned and would wrap.
                 truncated.resize(truncated.size() - 7);
                 return truncated;
             }},
            {"ForeignClass",
             [] {
                 std::vector<uint8_t> foreignClass = testing::ReadReferenceSave("progress.dat");
                 const std::string name = "DatosAGuardar";
                 const auto at = std::search(foreignClass.begin(), foreignClass.end(), name.begin(), name.end());
                 // One letter is changed and the length kept, so the name alone is wrong and
                 // everything after it stays where it was. Were the name not found, the bytes
                 // would still be a valid save and the test would fail for want of an aside copy.
                 if (at != foreignClass.end()) *at = 'X';
                 return foreignClass;
             }},
            {"PlainText", [] {
                 const std::string text = "muteMusic=true\n";
                 return std::vector<uint8_t>(text.begin(), text.end());
             }}};
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStartupTest, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) { return info.param.label; });

// Needs no reference files, since its damaged bytes are written out here.
TEST(SaveFileStartupTest, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
    const testing::TempFolder data("startup-twice");
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second = {4, 5, 6, 7};
    for (const auto& bytes : {first, second}) {
        // The returned harness is dropped at once, so each round is a whole run of the game. The
        // second round overwrites the default save that the first one left.
        StartGameOn(data, bytes);
    }
    const auto aside = testing::FilesStartingWith(data.path(), "datos.dat.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::vector<uint8_t>> kept = {testing::ReadFile(aside[0]), testing::ReadFile(aside[1])};
    // The two aside names say nothing here about which came first, so the files are told apart by
    // length, 3 bytes and 4.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    EXPECT_EQ(kept[0], first);
    EXPECT_EQ(kept[1], second);
}

}  // namespace
}  // namespace zb
