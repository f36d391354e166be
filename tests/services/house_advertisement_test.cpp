// The desktop build's house advertisement: its trailer, countdown and close
// control, and what it reports.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/graphics/Image.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoPlayer.h"
#include "services/HouseAdvertisement.h"

namespace {

namespace fs = std::filesystem;

// A two-second trailer of flat colours.
fs::path Trailer(const fs::path& folder) {
    // Twenty frames at 10 per second make the two seconds that the countdown checks rely on. The
    // red value climbs from 0 to 190 and so fits a byte.
    const fs::path path = folder / "trailer.mp4";
    engine::video::VideoEncoder encoder(path, 64, 36, 10);
    for (int i = 0; i < 20; ++i) encoder.Add(engine::Image(64, 36, {static_cast<uint8_t>(10 * i), 120, 200, 255}));
    EXPECT_TRUE(encoder.Finish()) << encoder.error();
    return path;
}

struct Advert {
    Advert() {
        ad = &h.Create("HouseAdvertisement").AddComponent<zb::HouseAdvertisement>();
        // The callbacks hold this object's address, so an Advert must stay where it was made and
        // not be copied or moved.
        ad->onWatched = [this] { ++watched; };
        ad->onClosedEarly = [this] { ++closedEarly; };
    }
    engine::testing::Harness h;
    zb::HouseAdvertisement* ad = nullptr;
    int watched = 0;
    int closedEarly = 0;
};

TEST(HouseAdvertisement, WatchedToTheEndItCountsDownReportsOnceAndGoes) {
    Advert a;
    a.ad->Open(Trailer(a.h.dataFolder()).string());
    a.h.Frames(2);
    // The countdown rounds up: after 1.2 seconds 0.8 are left and it shows 1.
    EXPECT_EQ(a.ad->countdownText()->text(), "2");
    a.h.Seconds(1.2f);
    EXPECT_EQ(a.ad->countdownText()->text(), "1");
    EXPECT_EQ(a.watched, 0);
    a.h.Seconds(1.f);
    // At 2.2 seconds the trailer is over. The overlay has removed itself by then, so a.ad must not
    // be used after this point.
    EXPECT_EQ(a.watched, 1);
    EXPECT_EQ(a.closedEarly, 0);
    EXPECT_FALSE(a.h.rt().Find("HouseAdvertisement")) << "the overlay removes itself";
}

TEST(HouseAdvertisement, ClosedEarlyItReportsOnlyTheClose) {
    Advert a;
    a.ad->Open(Trailer(a.h.dataFolder()).string());
    // No frame has run yet, and such a press has no effect: the advertisement stays open and
    // reports nothing.
    a.ad->closeButton()->onClick.Invoke();  // a press from before the trailer showed
    EXPECT_EQ(a.closedEarly, 0);
    a.h.Seconds(1.f);
    a.ad->closeButton()->onClick.Invoke();
    EXPECT_EQ(a.closedEarly, 1);
    // Runs to three seconds, past where the trailer would have ended, so a late second report
    // would show.
    a.h.Seconds(2.f);
    EXPECT_EQ(a.watched, 0) << "closing early earns nothing";
    EXPECT_TRUE(a.h.LogContains("House advertisement: closed before its end"));
}

TEST(HouseAdvertisement, ATrailerThatCannotPlayIsNotWatched) {
    Advert a;
    a.ad->Open((a.h.dataFolder() / "missing.mp4").string());
    a.h.Frames(3);
    EXPECT_EQ(a.watched, 0);
    // A trailer that fails to play is reported through onClosedEarly, so whoever opened it still
    // hears that it is over.
    EXPECT_EQ(a.closedEarly, 1);
}

}  // namespace
