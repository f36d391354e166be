// The level the game opens on when no level is asked for: the first of world 1
// that has not been won yet.

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelArgument.h"
#include "scenes/LongLivedObjects.h"
#include "state/EstadoJuego.h"

namespace {

TEST(FirstLevelToPlay, IsTheFirstLevelOfWorldOneWithoutAResult) {
    engine::testing::Harness h;
    zb::EnsureLongLivedObjects(h.rt());
    zb::EstadoJuego* state = zb::EstadoJuego::estadoJuego();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->GetLevel(1, 3), nullptr) << "world 1 ships with the build's assets";

    EXPECT_EQ(zb::FirstLevelToPlay(*state).level, 1);
    state->levels.Add(zb::Level{1, 1, 2, 95000});
    state->levels.Add(zb::Level{2, 2, 3, 100000});  // other worlds do not count
    state->levels.Add(zb::Level{1, 2, 1, 90000});
    EXPECT_EQ(zb::FirstLevelToPlay(*state).level, 3);

    for (int32_t level = 3; state->GetLevel(1, level); ++level) state->levels.Add(zb::Level{1, level, 1, 90000});
    const zb::LevelArgument allWon = zb::FirstLevelToPlay(*state);
    EXPECT_EQ(allWon.world, 1);
    EXPECT_EQ(allWon.level, 1) << "with everything won the game starts over at 1-1";
}

}  // namespace
