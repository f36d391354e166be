#pragma once
// Plays a list of pulls on a running level scene through the pointer, the
// way a person does: it waits until a bomb hangs on the hook, presses it at
// its screen point, drags to the pull point over a few frames, holds, lets
// go, and waits until the bomb has exploded and been removed before the next
// shot. On the first-levels guide it presses the guide's button.
//
// After a release it plays the shot's power move on the play area (taps,
// or a steering drag) at its moments in game time. A purple bomb flown
// without taps is watched for where drops would pay, for the search.
//
// It works between frames: after each frame the owner calls AfterFrame,
// which looks at the scene and queues the pointer events of the next frame.
// It never draws and never steps the runtime itself, so the same player
// drives a headless replay loop and the windowed game loop alike.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bombs/BombKind.h"
#include "bombs/PixelPoint.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/autoplay/DropPlan.h"
#include "level/autoplay/PullCandidate.h"

namespace engine {
class Runtime;
}

namespace zb {

class Bomb;
class GameController;
class GroundScript;

// Moments of a shot others may want to see (the demo takes screenshots).
enum class ShotMoment {
    Aiming,      // the bomb is held at the pull point, about to be let go
    Blast,       // the bomb's explosion has just been placed
    LevelEnded,  // the level scene has ended the level (an end panel follows)
};

class ShotPlayer {
public:
    // Frames of the drag from the hooked bomb to the pull point, and of the
    // hold before letting go (the bomb follows the finger at each frame).
    static constexpr int kDragFrames = 12;
    static constexpr int kHoldFrames = 4;
    // Frames after the explosion is placed before the Blast moment.
    static constexpr int kBlastMomentDelay = 9;
    // Game time a single shot may take before the player gives up on it.
    static constexpr float kShotTimeout = 20.f;

    explicit ShotPlayer(std::vector<PullCandidate> shots);

    // Inspects the scene after a frame and queues the next frame's input.
    void AfterFrame(engine::Runtime& runtime);

    // All given shots are played out, the level has ended, or play got stuck.
    bool finished() const { return state_ == State::Finished; }
    // Shots that went out and whose bomb has exploded.
    int32_t shotsFired() const { return shotsFired_; }
    // Bombs the level had when its first bomb was hooked (0 before that).
    int32_t levelBombs() const { return levelBombs_; }
    // Bombs won from floating extra bombs knocked out of the play area so far.
    int32_t bombsWon() const { return bombsWon_; }
    bool levelStarted() const { return levelBombs_ > 0; }
    bool levelEnded() const { return levelEnded_; }
    // The level's destroyed percentage as last seen.
    int32_t percent() const { return percent_; }
    // The destroyed share as last seen, in percent and not rounded: it still
    // grows when a blast clears a few of the last pixels and the percentage
    // stays at 99.
    float destroyedShare() const { return destroyedShare_; }
    // How close the last shot's bomb came, in picture pixels, to the ground
    // that was left when it was let go; -1 when not measured (the shot did
    // not go out, or too much ground was left for it to matter). It tells
    // apart the shots that all miss the last few crumbs.
    float closestApproach() const { return closestApproach_; }
    // Opaque pixels left up to which the last shot's approach is measured.
    static constexpr int32_t kApproachPixels = 4000;
    // The power of each bomb of the queue when the first was hooked.
    const std::vector<BombPower>& levelPowers() const { return levelPowers_; }
    // What the green mini bombs stuck on the ground and not yet set off when
    // the last shot ended would carve, in percentage points of the ground
    // (overlaps counted once): what a later blast may still gain.
    float pendingPercent() const { return pendingPercent_; }
    // What the last shot's flight tells about power moves: how long the bomb
    // flew from its release until it stopped on the ground or ran out of
    // spin (it explodes then) or went away, and, for a purple bomb played
    // without taps, where drops would have paid (DropPlan).
    const FlightNotes& flightNotes() const { return flight_; }
    // Where the player touches the play area for powers: open sky in the
    // middle of the screen (screen coordinates, origin bottom-left).
    static constexpr engine::Vec2 kPlayAreaPoint{640.f, 400.f};
    // How far from its start the steering finger is held, screen pixels.
    static constexpr float kSteerReach = 120.f;
    // Why play stopped early, empty when it did not.
    const std::string& problem() const { return problem_; }

    std::function<void(ShotMoment)> onMoment;

private:
    enum class State { WaitingForBomb, Pressing, Dragging, Flying, Finished };
    // How much earlier than the frame it was seen in a planned drop's moment is.
    static constexpr float kSampleLead = 0.001f;

    void WaitForBomb(engine::Runtime& runtime);
    void Drag(engine::Runtime& runtime);
    void Fly(engine::Runtime& runtime);
    // The power move of the shot in flight, one pointer event a frame at most.
    void PlayPower(engine::Runtime& runtime, float sinceRelease);
    void MeasurePendingMinis(engine::Runtime& runtime);
    GroundScript* Ground(engine::Runtime& runtime);
    void MeasureDestroyedShare(engine::Runtime& runtime, const GameController& controller);
    // At the release of the last shot: the pixels whose approach is measured.
    void StartApproach();
    void MeasureApproach(const Bomb& bomb);
    // Notes where the flying bomb would drop a mini now, when its drops are being planned.
    void SampleDrop(const Bomb& bomb, float sinceRelease);
    // At the moment the bomb comes down: its flight time and drop plans.
    void NoteLanding(const Bomb* bomb, float sinceRelease);
    void Stop(std::string problem);
    void Announce(ShotMoment moment);

    std::vector<PullCandidate> shots_;
    State state_ = State::WaitingForBomb;
    engine::Ref<Bomb> bomb_;
    engine::Vec2 pressPoint_{};
    engine::Vec2 pullPoint_{};
    int frame_ = 0;
    int blastFrames_ = -1;
    bool guidePressed_ = false;
    bool levelEnded_ = false;
    double waitStartedAt_ = -1.0;  // unscaled time the wait for a bomb began (-1: not yet)
    double releasedAt_ = 0.0;      // game time of the last release
    int32_t shotsFired_ = 0;
    int32_t levelBombs_ = 0;
    int32_t bombsWon_ = 0;
    int32_t percent_ = 0;
    float destroyedShare_ = 0.f;
    engine::Ref<GroundScript> ground_;  // through Ground()
    std::vector<PixelPoint> approachTargets_;
    float closestApproach_ = -1.f;
    std::vector<BombPower> levelPowers_;
    float pendingPercent_ = 0.f;
    FlightNotes flight_;
    bool flightMeasured_ = false;
    // A purple bomb's flight without taps: where a tap would drop a mini.
    std::vector<FlightSample> dropSamples_;
    // The power move of the shot in flight.
    size_t nextTap_ = 0;
    bool tapHeld_ = false;
    enum class Steer { Waiting, Pressed, Dragging, Done } steer_ = Steer::Waiting;
    engine::Vec2 steerOrigin_{};
    int steerFrame_ = 0;
    std::string problem_;
};

}  // namespace zb
