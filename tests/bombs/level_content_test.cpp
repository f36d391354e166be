/*
 * Feeds JSON records to ParseLevelContent and checks both ways it can end. A good record comes
 * back as a filled optional whose fields are compared one by one, including those the record
 * leaves out. A bad record comes back as an empty optional, with the reason written into the
 * caller's error string.
 */
#include "bombs/LevelContent.h"

#include <gtest/gtest.h>

#include <string>

namespace zb {
namespace {

TEST(LevelContent, ReadsAGeneratedRecord) {
    const auto record = nlohmann::json::parse(R"({
        "ground": "Levels/Level-1-1.png", "position": [2.0, -1.58],
        "levelBombs": ["GhostBomb", "Bomb", "PurpleBomb"],
        "decorations": [{"image": "art/deco_flower.png", "position": [-0.52, -2.4], "scale": 1.5, "solid": true},
                        {"image": "art/deco_sign.png", "position": [4.52, -2.2]},
                        {"image": "art/deco_beam.png", "position": [1, 0], "solid": true, "rotation": -30,
                         "stretch": 1.5}]})");
    std::string error;
    const auto content = ParseLevelContent(record, error);
    // Stops here on a refusal, since the lines below dereference the optional; the parser's reason
    // is printed with the failure.
    ASSERT_TRUE(content.has_value()) << error;
    EXPECT_EQ(content->ground, "Levels/Level-1-1.png");
    EXPECT_FLOAT_EQ(content->position.y, -1.58f);
    // Comparing vectors also pins the order of the bombs, not just which ones are present.
    EXPECT_EQ(content->levelBombs, (std::vector<std::string>{"GhostBomb", "Bomb", "PurpleBomb"}));
    ASSERT_EQ(content->decorations.size(), 3u);
    EXPECT_TRUE(content->decorations[0].solid);
    EXPECT_FLOAT_EQ(content->decorations[0].scale, 1.5f);
    // The second decoration gives only an image and a position, so these four checks pin the
    // defaults: not solid, scale 1, rotation 0 and stretch 1.
    EXPECT_FALSE(content->decorations[1].solid);
    EXPECT_FLOAT_EQ(content->decorations[1].scale, 1.f);
    EXPECT_FLOAT_EQ(content->decorations[1].rotation, 0.f);
    EXPECT_FLOAT_EQ(content->decorations[1].stretch, 1.f);
    EXPECT_FLOAT_EQ(content->decorations[2].rotation, -30.f);
    EXPECT_FLOAT_EQ(content->decorations[2].stretch, 1.5f);
}

class BrokenLevelRecord : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenLevelRecord, IsRefusedWithAReason) {
    // A syntax error would make parse throw before ParseLevelContent is reached, so each case has
    // to be well-formed JSON that is wrong only in its shape or values.
    const auto record = nlohmann::json::parse(GetParam());
    std::string error;
    EXPECT_FALSE(ParseLevelContent(record, error).has_value());
    EXPECT_FALSE(error.empty());
}

// Each record is aimed at one mistake, such as a missing key, a wrong type, a ground path that
// climbs out of its folder or starts at the root, or an empty bomb list. 1e300 is a valid finite
// double but lies far beyond the float range of about 3.4e38. Scale -1 and stretch 0 have the
// right type and are refused for their value.
INSTANTIATE_TEST_SUITE_P(
    Records, BrokenLevelRecord,
    ::testing::Values(
        R"([1, 2])", R"({"position": [0, 0], "levelBombs": ["Bomb"]})",
        R"({"ground": 7, "position": [0, 0], "levelBombs": ["Bomb"]})",
        R"({"ground": "../../secret.png", "position": [0, 0], "levelBombs": ["Bomb"]})",
        R"({"ground": "/etc/ground.png", "position": [0, 0], "levelBombs": ["Bomb"]})",
        R"({"ground": "g.png", "levelBombs": ["Bomb"]})",
        R"({"ground": "g.png", "position": [0], "levelBombs": ["Bomb"]})",
        R"({"ground": "g.png", "position": [0, "up"], "levelBombs": ["Bomb"]})",
        R"({"ground": "g.png", "position": [0, 1e300], "levelBombs": ["Bomb"]})",
        R"({"ground": "g.png", "position": [0, 0]})", R"({"ground": "g.png", "position": [0, 0], "levelBombs": []})",
        R"({"ground": "g.png", "position": [0, 0], "levelBombs": ["Bomb", 3]})",
        R"({"ground": "g.png", "position": [0, 0], "levelBombs": ["Bomb"], "decorations": {}})",
        R"({"ground": "g.png", "position": [0, 0], "levelBombs": ["Bomb"], "decorations": [{"position": [0, 0]}]})",
        R"({"ground": "g.png", "position": [0, 0], "levelBombs": ["Bomb"],
                          "decorations": [{"image": "d.png", "position": [0, 0], "scale": -1}]})",
        R"({"ground": "g.png", "position": [0, 0], "levelBombs": ["Bomb"],
                          "decorations": [{"image": "d.png", "position": [0, 0], "solid": "yes"}]})",
        R"({"ground": "g.png", "position": [0, 0], "levelBombs": ["Bomb"],
                          "decorations": [{"image": "d.png", "position": [0, 0], "rotation": "left"}]})",
        R"({"ground": "g.png", "position": [0, 0], "levelBombs": ["Bomb"],
                          "decorations": [{"image": "d.png", "position": [0, 0], "stretch": 0}]})"));

}  // namespace
}  // namespace zb
