// Where a purple bomb's drops pay: a strip of ground under a level flight,
// the bomb coming down at its right end.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/graphics/Image.h"
#include "level/autoplay/DropPlan.h"

namespace zb {
namespace {

constexpr engine::Color32 kGround{120, 90, 60, 255};

// A strip 10 pixels high along the bottom of a 200 x 40 picture, and a
// flight along row `row` sampled every 4 pixels, 0.01 s per pixel.
struct Strip {
    engine::Image ground{200, 40};
    std::vector<FlightSample> samples;
    explicit Strip(int row) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 200; ++x) ground.SetPixel(x, y, kGround);
        for (int x = 0; x < 200; x += 4) samples.push_back({static_cast<float>(x) / 100.f, {x, row}});
    }
};

constexpr DropPlanLimits kLimits{.blastRadius = 20, .miniRadius = 15, .drops = 3, .minGap = 2, .chainReach = 30};

TEST(DropPlan, ChainedDropsReachBackFromTheBlastAlongTheStrip) {
    const Strip strip(20);  // the minis' blasts bite 5 rows into the strip
    const DropPlan plan = PlanDrops(strip.ground, strip.samples, {196, 20}, kLimits);
    // A mini 10 rows above the strip bites 10 pixels either way of it. Each
    // pick is the earliest whole bite the chain allows: within 30 pixels of
    // the blast, then of a pick.
    EXPECT_EQ(plan.taps, (std::vector<float>{1.12f, 1.40f, 1.68f}));
    EXPECT_GT(plan.pixels, 0);

    // Free to float anywhere, they take the first whole bites from the start
    // of the strip (ties go to the earliest moment), just apart.
    DropPlanLimits anywhere = kLimits;
    anywhere.chainReach = 0;
    const DropPlan spread = PlanDrops(strip.ground, strip.samples, {196, 20}, anywhere);
    EXPECT_EQ(spread.taps, (std::vector<float>{0.12f, 0.36f, 0.60f}));
    EXPECT_EQ(spread.pixels, plan.pixels) << "three whole bites either way";
}

TEST(DropPlan, NoDropWhereTheFlightPassesTooHighOrTheGroundIsGone) {
    const Strip high(35);
    EXPECT_TRUE(PlanDrops(high.ground, high.samples, {196, 35}, kLimits).taps.empty());
    const Strip gone(20);
    EXPECT_TRUE(PlanDrops(engine::Image(200, 40), gone.samples, {196, 20}, kLimits).taps.empty());
    EXPECT_TRUE(PlanDrops(gone.ground, {}, {196, 20}, kLimits).taps.empty());
}

// A dropped mini falls straight down and rests with its rim on the ground
// below; with no ground under it, it is lost.
TEST(DropPlan, AMiniRestsOnTheGroundStraightBelowWhereItWasDropped) {
    Strip strip(20);
    for (int y = 0; y < 10; ++y)
        for (int x = 100; x < 140; ++x) strip.ground.SetPixel(x, y, {0, 0, 0, 0});  // a gap in the strip
    struct Row {
        PixelPoint drop;
        std::optional<PixelPoint> rest;
    };
    const Row rows[] = {
        {{50, 35}, PixelPoint{50, 14}},  // the strip's top row is 9, the mini's radius 5
        {{50, 90}, PixelPoint{50, 14}},  // from above the picture
        {{50, 12}, PixelPoint{50, 12}},  // already touching: it stays
        {{120, 35}, std::nullopt},       // over the gap: nothing below
        {{260, 35}, std::nullopt},       // beside the picture
        {{103, 35}, PixelPoint{103, 12}},  // over the gap's edge: its rim rests on the strip's last column
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.drop.x) + "," + std::to_string(row.drop.y));
        const std::optional<PixelPoint> rest = RestingPlace(strip.ground, row.drop, 5);
        ASSERT_EQ(rest.has_value(), row.rest.has_value());
        if (rest) {
            EXPECT_EQ(rest->y, row.rest->y);
        }
    }
}

}  // namespace
}  // namespace zb
