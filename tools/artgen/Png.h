#pragma once

#include <filesystem>
#include <string>

#include "Canvas.h"

namespace artgen {

// Writes the canvas as an 8-bit RGBA PNG, creating missing folders. Returns
// false and fills `error` when the file cannot be written.
bool savePng(const Canvas& canvas, const std::filesystem::path& file, std::string& error);

}  // namespace artgen
