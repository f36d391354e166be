#pragma once
// The three panels a level can end on once its last bomb is spent, by how
// much of the ground was destroyed, and the way a test brings each one up:
// the screens that every label check walks through.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/core/GameObject.h"
#include "level/GameController.h"
#include "tests/level/LevelSceneFixture.h"

namespace zbtest {

struct LevelEnding {
    const char* screen;
    int destroyed;  // percent of the ground when the last bomb is spent
    std::function<engine::GameObject*(zb::GameController&)> panel;
};

inline const std::array<LevelEnding, 3>& LevelEndings() {
    static const std::array<LevelEnding, 3> endings{{
        {"success", 100, [](zb::GameController& gc) { return gc.levelSuccessPanel.Get(); }},
        {"failure", 30, [](zb::GameController& gc) { return gc.levelFailedPanel.Get(); }},
        {"offer", 80, [](zb::GameController& gc) { return gc.menuExtraBomb.Get(); }},
    }};
    return endings;
}

// Spends every bomb left and waits until `ending`'s panel shows, then for its
// count-up, stars and buttons to settle.
inline ::testing::AssertionResult SpendEveryBombUntilShown(LevelScene& s, const LevelEnding& ending) {
    zb::GameController& gc = s.gc();
    while (!gc.levelBombs.empty()) {
        gc.IsBombOnTheHook(false);
        gc.RemoveBomb(*gc.levelBombs[0]);
    }
    if (!s.StepUntil([&] { return ending.panel(gc)->activeSelf(); }, 10.f))
        return ::testing::AssertionFailure() << "the " << ending.screen << " panel never showed";
    s.h().Seconds(3.f);
    return ::testing::AssertionSuccess();
}

}  // namespace zbtest
