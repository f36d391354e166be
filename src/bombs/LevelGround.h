#pragma once
// Loads and checks the ground picture a level record names.

#include <memory>
#include <string>

#include "bombs/LevelContent.h"
#include "engine/graphics/Image.h"

namespace engine {
class Resources;
class Runtime;
}  // namespace engine

namespace zb {

// Whether the picture `content.ground` exists and its header declares a size
// within the picture limits, read without decoding it (what the list of
// levels checks for every level at start-up; the pixels are read when the
// level is opened). `error` says why not.
bool CheckLevelGroundFile(const LevelContent& content, const engine::Resources& resources, std::string& error);

// The picture `content.ground` under the asset root, or nullptr with the
// reason in `error` when it is missing, unreadable, beyond the picture limits
// or has no opaque pixel (a ground that cannot be destroyed, and whose
// destroyed share would divide by zero).
std::shared_ptr<const engine::Image> LoadLevelGround(const LevelContent& content, const engine::Resources& resources,
                                                     std::string& error);

// The same, for the level being opened in `runtime`: the picture last loaded
// this way is kept, so opening a level (which checks its ground, then builds
// it) and restarting it decode the file once.
std::shared_ptr<const engine::Image> LoadLevelGround(const LevelContent& content, engine::Runtime& runtime,
                                                     std::string& error);

}  // namespace zb
