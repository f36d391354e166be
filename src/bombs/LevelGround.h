#pragma once
// Loads and checks the ground picture a level record names.

#include <memory>
#include <string>

#include "bombs/LevelContent.h"
#include "engine/graphics/Image.h"

namespace engine {
class Resources;
}

namespace zb {

// The picture `content.ground` under the asset root, or nullptr with the
// reason in `error` when it is missing, unreadable, beyond the picture limits
// or has no opaque pixel
// (a ground that cannot be destroyed, and whose destroyed share would divide
// by zero).
// Whether the picture `content.ground` exists and its header declares a size
// within the picture limits, read without decoding it (what the list of
// levels checks for every level at start-up; the pixels are read when the
// level is opened). `error` says why not.
bool CheckLevelGroundFile(const LevelContent& content, const engine::Resources& resources, std::string& error);

std::shared_ptr<const engine::Image> LoadLevelGround(const LevelContent& content, const engine::Resources& resources,
                                                     std::string& error);

}  // namespace zb
