// The noisy player models: what they mean to play and how their aim strays.

#include <gtest/gtest.h>

#include <cmath>

#include "level/autoplay/PlayerModel.h"

namespace zb {
namespace {

TEST(PlayerModel, MeantShotsRepeatTheUsefulOnesForBombsTheExpertHadNoUseFor) {
    const PullCandidate a{200.f, 1.f}, b{210.f, 0.9f}, dud{180.f, 0.35f}, c{230.f, 0.8f};
    // The third shot gained nothing; the expert stopped after four of six bombs.
    const std::vector<PullCandidate> meant = MeantShots({a, b, dud, c}, {30, 60, 60, 80}, 6);
    const std::vector<PullCandidate> expected{a, b, a, c, b, c};
    EXPECT_EQ(meant, expected);
    EXPECT_TRUE(MeantShots({dud}, {0}, 3).empty()) << "nothing useful to aim at";

    // Aimed again with a bomb of another kind, a shot keeps its pull but not
    // its power: a purple bomb's drops would split a green one.
    const PullCandidate drops{200.f, 1.f, {.taps = {0.5f, 0.6f}, .kind = BombPower::Drop}};
    const std::vector<BombPower> powers{BombPower::Drop, BombPower::None, BombPower::Split, BombPower::Drop};
    const std::vector<PullCandidate> again = MeantShots({drops, b}, {40, 70}, 4, powers);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_TRUE(again[2].power.none()) << Describe(again[2]);
    EXPECT_EQ(again[2].angleDegrees, drops.angleDegrees);
    EXPECT_EQ(again[3], b);
    EXPECT_EQ(MeantShots({drops}, {40}, 2, {BombPower::Drop, BombPower::Drop})[1], drops);

    // Three shots from two bombs and one won: all three are meant.
    EXPECT_EQ(MeantShots({a, b, c}, {30, 60, 90}, 2), (std::vector<PullCandidate>{a, b, c}));
}

TEST(PlayerModel, TheNoiseIsSeededAndHasTheModelsSpread) {
    AimNoise first(42), second(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first.Normal(), second.Normal());

    const PlayerModel novice = NovicePlayer();
    AimNoise noise(7);
    const PullCandidate meant{220.f, 0.8f};
    double angleSquares = 0.0, pullSquares = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const PullCandidate shot = Disturbed(meant, novice, noise);
        EXPECT_GE(shot.reach, 0.f);
        EXPECT_LE(shot.reach, 1.f);
        angleSquares += std::pow(shot.angleDegrees - meant.angleDegrees, 2.0);
        pullSquares += std::pow(shot.reach / meant.reach - 1.0, 2.0);
    }
    EXPECT_NEAR(std::sqrt(angleSquares / kDraws), 4.0, 0.1);
    EXPECT_NEAR(std::sqrt(pullSquares / kDraws), 0.08, 0.004);  // few draws reach the circle at 0.8

    const PlayerModel casual = CasualPlayer();
    EXPECT_NE(TrialSeed(1, 1, 3, casual, 0), TrialSeed(1, 1, 3, casual, 1));
    EXPECT_NE(TrialSeed(1, 1, 3, casual, 0), TrialSeed(1, 1, 3, novice, 0));
    EXPECT_EQ(TrialSeed(1, 1, 3, casual, 5), TrialSeed(1, 1, 3, casual, 5));
}

TEST(PlayerModel, PowerMovesStrayByTheModelsTimingAndAim) {
    const PlayerModel casual = CasualPlayer();
    const PullCandidate drops{220.f, 0.8f, {.taps = {0.05f, 0.4f, 0.45f}}};
    const PullCandidate steer{220.f, 0.8f, {.steerDegrees = 10.f, .steerSeconds = 0.5f}};
    AimNoise noise(11);
    double lastSquares = 0.0, directionSquares = 0.0, holdSquares = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const PowerMove move = Disturbed(drops, casual, noise).power;
        ASSERT_EQ(move.taps.size(), 3u);
        EXPECT_GE(move.taps[0], 0.f) << "no tap before the release";
        EXPECT_LE(move.taps[0], move.taps[1]);
        EXPECT_LE(move.taps[1], move.taps[2]);
        lastSquares += std::pow(move.taps[2] - 0.45, 2.0);
        const PowerMove steering = Disturbed(steer, casual, noise).power;
        directionSquares += std::pow(steering.steerDegrees - 10.0, 2.0);
        holdSquares += std::pow(steering.steerSeconds / 0.5 - 1.0, 2.0);
    }
    // The last tap rarely swaps with the middle one (50 ms apart, 60 ms spread):
    // its spread is a little below the model's.
    EXPECT_NEAR(std::sqrt(lastSquares / kDraws), 0.06, 0.01);
    EXPECT_NEAR(std::sqrt(directionSquares / kDraws), 2.0, 0.05);
    EXPECT_NEAR(std::sqrt(holdSquares / kDraws), 0.04, 0.002);

    // A plain shot draws only the aim's two numbers: what follows it is the
    // same as without powers in the level.
    AimNoise plain(5), reference(5);
    Disturbed({200.f, 1.f}, casual, plain);
    reference.Normal();
    reference.Normal();
    EXPECT_EQ(plain.Normal(), reference.Normal());
}

}  // namespace
}  // namespace zb
