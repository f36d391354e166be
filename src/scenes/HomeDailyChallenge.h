#pragma once
// The home screen's "Daily challenge" button at its top left, under the keys: the day's
// level with its difficulty and the player's streak below the title
// (DailyChallengeController), opening the level scene on it when pressed.

namespace engine {
class GameObject;
}  // namespace engine

namespace zb {

class UiBuilder;

void BuildDailyChallenge(UiBuilder& ui, engine::GameObject& parent);

}  // namespace zb
