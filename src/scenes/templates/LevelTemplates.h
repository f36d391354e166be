#pragma once
// The content of a level template, built from its data file
// ("Levels/<prefix>-<world>-<level>.json", see bombs/LevelContent.h):
//
//   root (at the record's position)  GroundScript, SpriteRenderer (the ground)
//     "Shadow"                       SpriteRenderer: visibleTexture; with a
//                                    display it draws the ground over its
//                                    soft shadow, lying where this object is
//     "BlurredStars"                 the ground's local frame; pooled stars
//       "BlurredStar" x4             SpriteRenderer, TweenyController (inactive)
//     "Decoration ..."               pictures of the record; solid ones carry
//                                    a collider on the "LevelImage" layer
//
// Adding a level means adding its files; no code names a level.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Resources;
class Runtime;
}  // namespace engine

namespace zb {

inline constexpr int kBlurredStarsPerGround = 4;

// Whether a level record can be played: it reads as a level record (see
// ParseLevelContent), its ground picture exists with a header within the
// picture limits, and every bomb it lists is a known bomb template. The
// reason goes to `error`. The picture itself is decoded (and its opaque
// pixels counted) only when the level is opened.
bool CheckLevelRecord(const nlohmann::json& record, const engine::Resources& resources, std::string& error);

// Builds the level under `root` from its record. A broken record is logged
// with the template's name and leaves the root empty (no ground).
void BuildLevelFromJson(engine::GameObject& root, const nlohmann::json& record);

// Makes the runtime's level templates build their content with
// BuildLevelFromJson, and leaves level files that CheckLevelRecord refuses out
// of the game's levels.
void InstallLevelBuilder(engine::Runtime& runtime);

}  // namespace zb
