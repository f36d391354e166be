// Build settings: values by key, logged defaults for whatever is missing or
// malformed (values themselves never reach the log), and the shipped file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/Harness.h"
#include "services/Settings.h"
#include "tests/state/StateTestFolders.h"

namespace zb {
namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// Reads settings through a real runtime whose asset root is a temporary folder, so each test
// decides what the settings file holds or whether it exists. Open writes the file, builds the
// harness and returns that runtime's Settings; the tests then compare the values returned with the
// lines logged. The last test uses no fixture and reads the file that ships with the build.
class SettingsTest : public ::testing::Test {
protected:
    // Writes the file before the harness exists, so the settings find it on first use. With
    // nullopt nothing is written, but a file from an earlier call stays. Each call replaces h,
    // which ends any Settings reference returned before.
    Settings& Open(const std::optional<std::string>& file) {
        if (file) testing::WriteFile(assets / "config/settings.json", *file);
        h = std::make_unique<Harness>(HarnessOptions{.assetRoot = assets.path()});
        return Settings::Get(h->rt());
    }
    testing::TempFolder assets{"settings-assets"};
    // Declared after assets, so the runtime is destroyed before its folder is removed.
    std::unique_ptr<Harness> h;
};

TEST_F(SettingsTest, ValuesAreReadByKeyAndMissingOnesTakeTheDefaultLoggedOnce) {
    Settings& settings = Open(R"({"leaderboardId": "board-7", "gameServicesSignIn": false, "retries": 3})");
    EXPECT_TRUE(settings.loaded());
    EXPECT_EQ(settings.String("leaderboardId", "x"), "board-7");
    EXPECT_FALSE(settings.Bool("gameServicesSignIn", true));
    EXPECT_EQ(settings.Integer("retries", 0), 3);

    EXPECT_EQ(settings.String("webServerHost", "https://fallback"), "https://fallback");
    EXPECT_EQ(settings.String("webServerHost", "https://fallback"), "https://fallback");
    // Two reads of the missing key, one line in the log.
    EXPECT_EQ(h->LogCount("setting 'webServerHost' missing from config/settings.json; using its default"), 1u);
    EXPECT_EQ(&Settings::Get(h->rt()), &settings);
}

TEST_F(SettingsTest, AValueOfTheWrongTypeTakesTheDefaultAndIsNotLogged) {
    // Each value has a wrong type: a number for a string, a string for a boolean, and 1.5 for an
    // integer. The number and the "yes" are also searched for in the log below, where only the key
    // may appear.
    Settings& settings = Open(R"({"newsletterApiKey": 982451653, "gameServicesSignIn": "yes", "retries": 1.5})");
    EXPECT_EQ(settings.String("newsletterApiKey", ""), "");
    EXPECT_TRUE(settings.Bool("gameServicesSignIn", true));
    EXPECT_EQ(settings.Integer("retries", 2), 2);
    EXPECT_TRUE(h->LogContains("setting 'newsletterApiKey' in config/settings.json is not a string"));
    EXPECT_TRUE(h->LogContains("setting 'gameServicesSignIn' in config/settings.json is not true or false"));
    EXPECT_FALSE(h->LogContains("982451653"));
    EXPECT_FALSE(h->LogContains("yes"));
}

TEST_F(SettingsTest, AMissingOrMalformedFileGivesDefaultsEverywhere) {
    struct Case {
        std::optional<std::string> file;
        std::string logged;
    };
    // The case without a file has to come first, since the folder is shared by all three and the
    // later cases leave a file in it.
    for (const Case& c : {Case{std::nullopt, "settings file config/settings.json not found"},
                          Case{std::string(R"({"leaderboardId": )"), "is not a JSON object"},
                          Case{std::string(R"(["leaderboardId"])"), "is not a JSON object"}}) {
        Settings& settings = Open(c.file);
        EXPECT_FALSE(settings.loaded());
        EXPECT_EQ(settings.String("leaderboardId", "default-board"), "default-board");
        EXPECT_TRUE(h->LogContains(c.logged)) << c.logged;
        // Ends the old runtime before the next pass writes its file and builds a new harness.
        h.reset();
    }
}

TEST(ShippedSettingsTest, EveryKeyTheGameReadsIsPresentWithItsType) {
    Harness h;  // the build's own asset root
    const Settings& settings = Settings::Get(h.rt());
    ASSERT_TRUE(settings.loaded());
    for (const char* key : {"leaderboardId", "rewardedAdUnitId", "webServerHost", "packageId", "storePageGame",
                            "storePageMakerGames", "makerWebSite", "newsletterApiKey"}) {
        // The result is ignored; the read is made for the log line that a missing or mistyped key
        // would leave, which the check after the loop looks for.
        settings.String(key, "");
    }
    settings.Bool("gameServicesSignIn", false);
    EXPECT_FALSE(h.LogContains("setting '"));
    EXPECT_FALSE(settings.String("leaderboardId", "").empty());
    EXPECT_TRUE(settings.Bool("gameServicesSignIn", false));
}

}  // namespace
}  // namespace zb
