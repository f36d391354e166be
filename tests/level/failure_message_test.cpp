// The failure panel's line by how close the player came.

#include <gtest/gtest.h>

#include "level/FailureMessage.h"

namespace {

// Checks the line chosen for a destroyed percentage at both edges of each band: 0 to 49, 50 to 74
// and 75 to 89. The English text must match exactly, while the Spanish one only has to be present.
TEST(FailureMessage, TheLineFollowsHowCloseThePlayerCame) {
    const struct {
        int percent;
        const char* english;
    } cases[] = {
        {0, "Keep practising! Try again"},
        {49, "Keep practising! Try again"},
        {50, "Good try! A little more next time"},
        {74, "Good try! A little more next time"},
        {75, "So close! Try again"},
        {89, "So close! Try again"},
    };
    for (const auto& c : cases) {
        const zb::FailureMessage m = zb::FailureMessageFor(c.percent);
        EXPECT_EQ(m.english, c.english) << c.percent;
        EXPECT_FALSE(m.spanish.empty());
    }
}

}  // namespace
