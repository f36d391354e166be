#pragma once
// Sprites of the game's packaged art ("art/<name>.png" under the asset
// root), whole picture, pivot at its centre. Each picture is read once per
// runtime and shared by every sprite made of it.

#include <memory>
#include <string>

namespace engine {
class Runtime;
class Sprite;
}  // namespace engine

namespace zb {

// nullptr (logged once per name) when the picture is missing or broken.
std::shared_ptr<engine::Sprite> ArtSprite(engine::Runtime& runtime, const std::string& name, float pixelsPerUnit);

// The name of a picture that has words or figures on it, in the game's
// language: each comes as "<name>_es" and "<name>_en".
std::string ArtInGameLanguage(const std::string& name);

}  // namespace zb
