// Each world's backdrop: the table of looks, the sky records the art
// generator writes, and the sky as the scenes draw it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "scenes/SkyAndScenery.h"
#include "scenes/WorldBackdrops.h"
#include "support/SkyMotion.h"

namespace {

using engine::testing::Harness;

// The checks move from data to picture. BackdropOfWorld and ParseSkyRecord are called as plain
// functions, then LoadSkyRecord reads the shipped records through a Runtime and the pictures they
// name are looked up on disk. After that BuildSkyAndScenery builds the sky in a Harness, where
// pixels and SkyMotion components are read after frames have run. XAt and AlphaAt depend on the
// time passed in and the component's own fields, so they are also called on a SkyMotion that
// belongs to no object.
TEST(WorldBackdrops, EveryWorldHasALookAndOthersTakeTheFirstWorlds) {
    EXPECT_STREQ(zb::BackdropOfWorld(1).sky, "sky_1");
    EXPECT_STREQ(zb::BackdropOfWorld(2).sky, "sky_2");
    EXPECT_STREQ(zb::BackdropOfWorld(3).sky, "sky_3");
    for (const int world : {0, 4, 9, -1}) EXPECT_STREQ(zb::BackdropOfWorld(world).sky, "sky_1") << world;
}

TEST(WorldBackdrops, SkyRecordsKeepGoodMoversAndLeaveOutBrokenOnes) {
    std::string error;
    std::vector<std::string> problems;
    // Two of the seven movers are usable. The others break one rule each: no art name, a drift of
    // 1e9, a position with one number, a negative twinkle, and a plain string where an object
    // belongs.
    const std::optional<zb::SkyRecord> sky = zb::ParseSkyRecord(R"({"backdrop": "backdrop_2", "view": [1280, 720],
        "movers": [
          {"art": "cloud", "position": [100, 50], "drift": 6.5},
          {"art": "star", "position": [10, 20], "twinkle": 2, "phase": 0.25},
          {"position": [1, 2]},
          {"art": "fast", "position": [1, 2], "drift": 1e9},
          {"art": "nowhere", "position": [1]},
          {"art": "dark", "position": [1, 2], "twinkle": -3},
          "cloud"
        ]})",
                                                                error, problems);
    ASSERT_TRUE(sky) << error;
    EXPECT_EQ(sky->backdrop, "backdrop_2");
    EXPECT_EQ(sky->view.x, 1280.f);
    // Stops here on a wrong count, because the lines below index both movers.
    ASSERT_EQ(sky->movers.size(), 2u);
    EXPECT_EQ(sky->movers[0].art, "cloud");
    EXPECT_FLOAT_EQ(sky->movers[0].drift, 6.5f);
    // A field left out of a mover reads as zero.
    EXPECT_FLOAT_EQ(sky->movers[0].twinkle, 0.f);
    EXPECT_FLOAT_EQ(sky->movers[1].position.y, 20.f);
    EXPECT_FLOAT_EQ(sky->movers[1].phase, 0.25f);
    // One problem per mover left out, while the record as a whole still parses.
    EXPECT_EQ(problems.size(), 5u);

    struct Broken {
        const char* text;
        const char* error;
    };
    // These faults cost the whole record, not one mover. Broken JSON and a valid JSON array give
    // the same message, and so do a missing view and a view of zero width.
    for (const Broken& b : {Broken{"{", "not a JSON object"}, Broken{"[]", "not a JSON object"},
                            Broken{R"({"view": [1280, 720]})", "no backdrop picture"},
                            Broken{R"({"backdrop": "b", "view": [0, 720]})", "no view size"},
                            Broken{R"({"backdrop": "b"})", "no view size"}}) {
        // A message left from the previous case could otherwise pass for this one's.
        error.clear();
        EXPECT_FALSE(zb::ParseSkyRecord(b.text, error, problems)) << b.text;
        EXPECT_EQ(error, b.error) << b.text;
    }
}

TEST(WorldBackdrops, ShippedSkiesNameTheirPicturesAndHaveLife) {
    // The lambda is called on the spot to fill the options. The asset root is the build's own,
    // since the shipped files are what is tested.
    engine::Runtime rt([] {
        engine::RuntimeOptions o;
        o.echoLog = false;
        o.assetRoot = ZB_ASSET_ROOT;
        return o;
    }());
    for (const int world : {1, 2, 3}) {
        SCOPED_TRACE(world);
        const std::optional<zb::SkyRecord> sky = zb::LoadSkyRecord(rt.resources(), zb::BackdropOfWorld(world));
        ASSERT_TRUE(sky);
        EXPECT_EQ(sky->view.x, 1280.f);
        EXPECT_EQ(sky->view.y, 720.f);
        EXPECT_TRUE(std::filesystem::exists(rt.resources().PathOf("art/" + sky->backdrop + ".png")));
        int drifting = 0, twinkling = 0;
        for (const zb::SkyMover& m : sky->movers) {
            EXPECT_TRUE(std::filesystem::exists(rt.resources().PathOf("art/" + m.art + ".png"))) << m.art;
            // A comparison adds 0 or 1. Drift may be negative, for a mover going left, so it is
            // compared with zero for inequality; twinkle counts from above zero.
            drifting += m.drift != 0.f;
            twinkling += m.twinkle > 0.f;
        }
        EXPECT_GE(drifting, world == 3 ? 1 : 3) << "clouds drift";
        if (world == 3) {
            EXPECT_GE(twinkling, 10) << "the night sky's stars twinkle";
        }
    }
}

// The colour of a spot of open sky in each world's first frame.
TEST(SkyAndScenery, EachWorldDrawsItsOwnSkyOverTheWholeView) {
    struct Case {
        int world;
        // A lambda without captures converts to this plain function pointer. The cases test colour
        // ranges, so small changes to the art still pass.
        bool (*looks)(Harness::Rgba);
    };
    const Case cases[] = {
        {1, [](Harness::Rgba p) { return p.b > 200 && p.b > p.r + 60; }},  // blue day
        {2, [](Harness::Rgba p) { return p.r > 220 && p.r > p.b + 20; }},  // warm near the horizon
        {3, [](Harness::Rgba p) { return p.b < 120 && p.r < 80; }},        // night
        {7, [](Harness::Rgba p) { return p.b > 200 && p.b > p.r + 60; }},  // no look of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        // A fresh Harness per case keeps one world's sky from lying over the next. PixelAt needs
        // the display switched on.
        Harness h{{.display = true}};
        zb::BuildSkyAndScenery(h.rt(), 0.f, c.world);
        h.Frames(1);
        // Near the left edge, above the scenery: the world 2 spot sits low in
        // its sky, where it turns to sand colours.
        const Harness::Rgba p = h.PixelAt(20, c.world == 2 ? 380 : 260);
        EXPECT_TRUE(c.looks(p)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
        // The last pixel of a 1280 by 720 view: full alpha there shows that the picture reaches
        // the far corner.
        EXPECT_EQ(h.PixelAt(1279, 719).a, 255);
    }
}

TEST(SkyAndScenery, CloudsDriftInGameTimeAndComeBackOnTheOtherSide) {
    Harness h;
    zb::BuildSkyAndScenery(h.rt(), 0.f, 1);
    h.Frames(1);
    std::vector<zb::SkyMotion*> clouds;
    // Children without a SkyMotion stand still and are passed over.
    for (engine::GameObject* o : h.rt().Find("Sky")->children())
        if (auto* m = o->GetComponent<zb::SkyMotion>()) clouds.push_back(m);
    ASSERT_GE(clouds.size(), 3u);
    zb::SkyMotion& cloud = *clouds.front();
    const float x0 = cloud.gameObject().transform().position().x;
    h.Seconds(2.f);
    const float x2 = cloud.gameObject().transform().position().x;
    // The tolerance is 0.05 seconds of drift. It is scaled by the drift itself, so the first cloud
    // has to move right: a negative drift would give a negative tolerance.
    EXPECT_NEAR(x2 - x0, cloud.drift * 2.f, cloud.drift * 0.05f);

    // Frames go on running for a second, but game time stands still, so the position has to equal
    // x2.
    h.rt().time().timeScale = 0.f;
    h.Seconds(1.f);
    EXPECT_FLOAT_EQ(cloud.gameObject().transform().position().x, x2) << "a paused game holds its sky";

    // Past the right edge it comes in from the left, and drifting left the
    // other way round; it never leaves the band it wraps in.
    zb::SkyMotion m;
    m.startX = 0.f;
    m.wrapLeft = -10.f;
    m.wrapRight = 10.f;
    m.drift = 3.f;
    // The band is 20 wide. After 2 seconds x is 6, still inside; after 4 seconds it would be 12,
    // and 12 - 20 gives -8. With the drift reversed, -12 + 20 gives 8.
    EXPECT_FLOAT_EQ(m.XAt(2.f), 6.f);
    EXPECT_FLOAT_EQ(m.XAt(4.f), -8.f);
    m.drift = -3.f;
    EXPECT_FLOAT_EQ(m.XAt(4.f), 8.f);
    // One trip through the band takes 20 / 3 seconds. Steps of 7.3 do not match that, so the
    // samples fall on different places in the band.
    for (float t = 0.f; t < 200.f; t += 7.3f) {
        EXPECT_GE(m.XAt(t), -10.f);
        EXPECT_LE(m.XAt(t), 10.f);
    }
}

TEST(SkyAndScenery, StarsTwinkleBetweenDimAndBright) {
    zb::SkyMotion star;
    star.twinklePeriod = 2.f;
    star.twinklePhase = 0.f;
    // With phase 0 the cycle starts at full brightness, reaches 0.25 half way through the 2 second
    // period and is back at 1 at its end.
    EXPECT_FLOAT_EQ(star.AlphaAt(0.f), 1.f);
    EXPECT_NEAR(star.AlphaAt(1.f), 0.25f, 1e-5f);
    EXPECT_NEAR(star.AlphaAt(2.f), 1.f, 1e-5f);
    star.twinklePeriod = 0.f;
    EXPECT_FLOAT_EQ(star.AlphaAt(1.f), 1.f) << "a steady picture stays opaque";
}

}  // namespace
