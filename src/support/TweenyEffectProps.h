#pragma once
// The property records of the tween effects, embedded in TweenyController.
// Fields marked "state" are written by the effects while they run; the
// others are set on the scene object.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace zb {

struct CommonEffectProps {
    bool loop = false;
    bool onStart = false;   // play on the first frame
    bool onEnable = false;  // play whenever the behaviour becomes active
};

struct MoveEffectProps {
    engine::Vec2 startPosition;  // local position at the start
    engine::Vec2 endPosition;    // local position at the end
    float speed = 0.f;           // local units per second
    float interval = 0.f;        // seconds of game time between two runs when looping
    float step = 0.f;            // state: increment of t per physics step
    float t = 0.f;               // state: progress
};

struct ScaleEffectProps {
    engine::Vec2 minScale;                // rest scale
    engine::Vec2 maxScale;                // nominal peak scale
    float offsetMaxScale = 0.f;           // half-width of the random offset added to both peak components
    float speed = 0.f;                    // scale units per second
    float offsetSpeed = 0.f;              // half-width of the random offset added to the speed
    bool returnToMinScale = false;        // shrink back after the peak
    float delayToReturnToMinScale = 0.f;  // seconds of game time held at the peak
    float timeToRestart = 0.f;            // seconds of game time between two runs when looping
    float step = 0.f;                     // state
    float t = 0.f;                        // state
    float randomMaxScale = 0.f;           // state: the random offset of this run
    engine::Vec2 finalMaxScale;           // state: the peak of this run
    float finalSpeed = 0.f;               // state: the speed of this run
};

struct RotateEffectProps {
    // Local Euler angles in degrees, whatever the field names say.
    engine::Vec3 startQuaternion;
    engine::Vec3 endQuaternion;
    float speed = 0.f;        // degrees per second
    float offsetSpeed = 0.f;  // half-width of the random offset added to the speed
    float step = 0.f;         // state
    float t = 0.f;            // state
    float finalSpeed = 0.f;   // state
};

// The image roll: the interface image on the same object shows the
// candidates in turn, faster and faster, holds the fastest pace a while,
// slows down and stops.
struct ChangeImagesEffectProps {
    std::vector<std::shared_ptr<engine::Sprite>> images;  // the candidates; must not be empty
    float maxTimeToChange = 0.f;  // slowest interval; the roll stops when the interval is back there
    float decrementalTime = 0.f;  // change of the interval per image change; must be positive
    float minTimeToChange = 0.f;  // fastest interval
    float minTimeDuration = 0.f;  // how long the fastest pace lasts, in units of minTimeToChange
    std::shared_ptr<const engine::AudioClip> changesImagesSfx;       // at each change
    std::shared_ptr<const engine::AudioClip> changesImagesFinalSfx;  // when the roll stops
    int32_t indexImage = 0;                            // state: index of the next image to show (modulo the count)
    int32_t indexNextImage = 0;                        // state: the last raw random draw
    float actualTimeAtMinTime = 0.f;                   // state: time spent at the fastest interval
    float actualTimeToChange = 0.f;                    // state: current interval; the real wait is a third of it
    std::shared_ptr<const engine::Sprite> resultBomb;  // output: the sprite shown when the roll stopped
};

}  // namespace zb
