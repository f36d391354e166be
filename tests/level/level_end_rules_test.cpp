// Which last seconds and which panel end a level, by the share destroyed and
// the extra-bomb reward's state: the boundaries of the table.

#include "level/LevelEnd.h"

#include <gtest/gtest.h>

#include "level/ExtraBombOffer.h"
#include "level/LevelScore.h"

namespace zb {
namespace {

using level_end::LastSeconds;
using level_end::Panel;

struct EndCase {
    int32_t percent;
    int32_t grants;      // bombs already granted for videos
    bool grantAfterEnd;  // a video's bomb came after the last bomb, below the winning share
    LastSeconds last;
    Panel panel;
};

TEST(LevelEndRules, TheShareAndTheGrantsDecideTheLastSecondsAndThePanel) {
    const EndCase cases[] = {
        {100, 0, false, LastSeconds::Perfect, Panel::Success},
        {100, 5, false, LastSeconds::Perfect, Panel::Success},
        {99, 0, false, LastSeconds::LastChance, Panel::Success},
        {90, 4, false, LastSeconds::LastChance, Panel::Success},
        {90, 5, false, LastSeconds::Failed, Panel::Success},  // no grant left: no last chance, still won
        {89, 0, false, LastSeconds::Failed, Panel::Offer},
        {50, 0, false, LastSeconds::Failed, Panel::Offer},
        {49, 0, false, LastSeconds::Failed, Panel::Failed},
        {70, 1, true, LastSeconds::Failed, Panel::Failed},  // one offer per level
        {0, 0, false, LastSeconds::Failed, Panel::Failed},
    };
    for (const EndCase& c : cases) {
        LevelScore score;
        score.SetNumOriginalPixels(100);
        ASSERT_TRUE(score.Record(100 - c.percent));
        ASSERT_EQ(score.targetSliderValue(), c.percent);
        ExtraBombOffer offer;
        for (int32_t i = 0; i < c.grants; ++i) offer.Grant();
        if (c.grantAfterEnd) offer.Earned(/*afterLastBomb=*/true, /*won=*/false);
        EXPECT_EQ(level_end::LastSecondsOf(score, offer), c.last) << c.percent << " % after " << c.grants;
        EXPECT_EQ(level_end::PanelOf(score, offer), c.panel) << c.percent << " % after " << c.grants;
    }
}

TEST(LevelEndRules, AVideoAnsweredWithoutItsRewardOnlyLeadsToTheFailurePanelFromTheOffer) {
    ExtraBombOffer offer;
    EXPECT_FALSE(offer.NotEarned()) << "no video was asked for";
    ASSERT_TRUE(offer.Ask(/*fromOffer=*/false));
    EXPECT_FALSE(offer.Ask(/*fromOffer=*/true)) << "one video at a time";
    EXPECT_FALSE(offer.NotEarned()) << "asked during play: play goes on";
    EXPECT_FALSE(offer.extraBombRequested());
    ASSERT_TRUE(offer.Ask(/*fromOffer=*/true));
    EXPECT_TRUE(offer.NotEarned());
    EXPECT_FALSE(offer.NotEarned()) << "answered once";

    ASSERT_TRUE(offer.Ask(/*fromOffer=*/false));
    offer.Earned(/*afterLastBomb=*/true, /*won=*/true);
    EXPECT_FALSE(offer.extraBombRequested());
    EXPECT_TRUE(offer.TakeEndWithoutPanel()) << "the won level's pending end shows no panel";
    EXPECT_FALSE(offer.TakeEndWithoutPanel()) << "only that one end";
}

}  // namespace
}  // namespace zb
