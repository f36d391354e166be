#pragma once
// A PNG encoder whose bytes depend on nothing but the pixels: 8-bit RGBA,
// no filter, the image data in stored (uncompressed) deflate blocks, no
// optional chunks. Unlike a compressing encoder, no library version or
// setting can change its output, so a picture made from a seed has the same
// bytes on every machine. The files are larger than compressed ones.

#include <cstdint>
#include <vector>

namespace engine {

// `rgba` holds width x height pixels, four bytes each, the top row first.
// Returns an empty vector when the sizes do not match or are zero.
std::vector<uint8_t> EncodeStoredPng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
