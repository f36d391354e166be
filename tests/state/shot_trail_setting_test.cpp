// The last-shot setting's own small file: read back as written, and a
// missing, damaged or foreign file gives the default (drawn) with a log line
// for anything but a missing file.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/testing/Harness.h"
#include "state/ShotTrailSetting.h"

namespace {

using zb::ShotTrailSetting;

TEST(ShotTrailSetting, ReadsWhatWasSavedAndFallsBackOnAnythingElse) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no file at all
        bool shown;
        bool logged;
    };
    const Case cases[] = {
        {"missing", std::nullopt, true, false},
        {"off", R"({"lastShotTrail": false})", false, false},
        {"on", R"({"lastShotTrail": true})", true, false},
        {"not json", "lastShotTrail=false", true, true},
        {"not a flag", R"({"lastShotTrail": "no"})", true, true},
        {"a list", "[false]", true, true},
        {"too large", std::string(8192, ' ') + R"({"lastShotTrail": false})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Harness h;
        if (c.file) std::ofstream(h.dataFolder() / ShotTrailSetting::kFileName) << *c.file;
        EXPECT_EQ(ShotTrailSetting::Load(h.dataFolder()).shown, c.shown);
        EXPECT_EQ(h.LogContains("last-shot setting"), c.logged);
    }
}

TEST(ShotTrailSetting, ASavedSettingIsReadBack) {
    engine::testing::Harness h;
    for (const bool shown : {false, true}) {
        ASSERT_TRUE(ShotTrailSetting{shown}.Save(h.dataFolder()));
        EXPECT_EQ(ShotTrailSetting::Load(h.dataFolder()).shown, shown);
    }
}

}  // namespace
