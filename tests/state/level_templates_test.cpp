// Level templates from the "Levels" folder: which files become templates,
// what they hold, and how the level scene gives them their content.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "state/EstadoJuego.h"
#include "state/LevelTemplates.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

class LevelTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Level-1-2 is written before Level-1-1, so the order checked later cannot come from the
        // order of writing. Each of the other files fails in its own way: 1-3 is cut off, 1-4 is
        // valid JSON but an array, Level-2 has only two pieces in its name, and the picture shares
        // its name with a level but is no JSON file.
        testing::WriteFile(assets / "Levels/Level-1-2.json", std::string(R"({"levelBombs": ["Bomb", "Ghost"]})"));
        testing::WriteFile(assets / "Levels/Level-1-1.json", std::string(R"({"levelBombs": ["Bomb"]})"));
        testing::WriteFile(assets / "Levels/Level-1-3.json", std::string(R"({"levelBombs": [)"));
        testing::WriteFile(assets / "Levels/Level-1-4.json", std::string(R"(["not", "an", "object"])"));
        testing::WriteFile(assets / "Levels/Level-2.json", std::string("{}"));
        testing::WriteFile(assets / "Levels/Level-1-1.png", std::string("picture bytes"));
        h = std::make_unique<Harness>(HarnessOptions{.assetRoot = assets.path()});
    }

    testing::TempFolder assets{"level-assets"};
    std::unique_ptr<Harness> h;
};

TEST_F(LevelTemplatesTest, WellFormedFilesBecomeTemplatesInListingOrder) {
    const EstadoJuego& state = h->Create("EstadoJuego").AddComponent<EstadoJuego>();

    std::vector<std::string> names;
    for (const auto& level : state.resourceLevels) names.push_back(level.name);
    // The picture must not add a second "Level-1-1". Level-1-3 and Level-1-4 have proper names and
    // are left out for their content alone.
    EXPECT_EQ(names, (std::vector<std::string>{"Level-1-1", "Level-1-2"}));
    ASSERT_NE(state.GetLevel(1, 2), nullptr);
    EXPECT_EQ(state.GetLevel(1, 2)->fields["levelBombs"], (nlohmann::json{"Bomb", "Ghost"}));

    EXPECT_TRUE(h->LogContains("level template 'Level-1-3' skipped: it is not a JSON object"));
    EXPECT_TRUE(h->LogContains("level template 'Level-1-4' skipped: it is not a JSON object"));
    EXPECT_TRUE(h->LogContains("level template 'Level-2' skipped"));
}

TEST_F(LevelTemplatesTest, InstantiatingCallsTheLevelBuilderWithTheFields) {
    const EstadoJuego& state = h->Create("EstadoJuego").AddComponent<EstadoJuego>();
    const engine::Template* level = state.GetLevel(1, 1);
    ASSERT_NE(level, nullptr);

    // Without a builder only the root is made.
    const engine::GameObject& bare = h->rt().Instantiate(*level);
    EXPECT_EQ(bare.name(), "Level-1-1");
    EXPECT_EQ(bare.childCount(), 0u);

    nlohmann::json seen;
    // The builder applies to templates that were loaded before it was set: the same level that
    // gave a bare root above now gets its content. It captures local variables by reference, so it
    // must not be called after this test has ended.
    LevelTemplates::Of(h->rt()).SetBuilder([&](engine::GameObject& root, const nlohmann::json& fields) {
        seen = fields;
        h->rt().CreateObject("Ground", &root);
    });
    const engine::GameObject& built = h->rt().Instantiate(*level);
    EXPECT_EQ(seen, nlohmann::json::parse(R"({"levelBombs": ["Bomb"]})"));
    ASSERT_EQ(built.childCount(), 1u);
    EXPECT_EQ(built.GetChild(0)->name(), "Ground");
}

TEST(LevelFolderTest, AMissingLevelsFolderIsNamedInTheLog) {
    const testing::TempFolder assets("no-levels");
    // Uses a harness of its own, because the fixture above always fills the folder. A missing
    // folder leaves the list empty and does not stop the state from being created.
    Harness h(HarnessOptions{.assetRoot = assets.path()});
    const EstadoJuego& state = h.Create("EstadoJuego").AddComponent<EstadoJuego>();
    EXPECT_TRUE(state.resourceLevels.empty());
    EXPECT_TRUE(h.LogContains("asset folder missing: '" + (assets / "Levels").string() + "'"));
}

TEST(LevelTemplateNamesTest, PiecesAreSplitAtEveryDash) {
    struct Case {
        std::string name;
        bool threePieces;
        bool isWorld3Level5;
    };
    // The two checks are independent. "Level-3-5-b" has four pieces but still matches 3-5, since
    // only the second and third are compared, so a caller needs both answers. Empty pieces count:
    // "-3-5" has three, the first one empty, while "Level--3-5" has four, and its second piece is
    // empty instead of "3". A trailing space makes the last piece "5 ", which is not "5".
    const std::vector<Case> cases = {
        {"Level-3-5", true, true},   {"X-3-5", true, true},       {"-3-5", true, true},
        {"Level-3-05", true, false}, {"Level-03-5", true, false}, {"Level-3-5-b", false, true},
        {"Level-3", false, false},   {"Level35", false, false},   {"Level--3-5", false, false},
        {"Level-3-5 ", true, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelTemplates::HasThreePieces(c.name), c.threePieces) << "'" << c.name << "'";
        EXPECT_EQ(LevelTemplates::Matches(c.name, 3, 5), c.isWorld3Level5) << "'" << c.name << "'";
    }
}

}  // namespace
}  // namespace zb
