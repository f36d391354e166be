// Feeds arbitrary bytes to the level file reader's picture path: the header
// check and the bounded decode every level picture goes through. Nothing may
// crash, hang or allocate past the limits; a decoded picture has the size its
// header declared, within the limits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/graphics/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small limits keep each run quick; the checks are the same at any size.
    const engine::PictureLimits limits{.maxSide = 512, .maxPixelBytes = 512 * 256 * 4, .maxFileBytes = 1 << 20};
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    const std::optional<engine::PictureHeader> header = engine::ReadPictureHeader(bytes, &error);
    const std::optional<engine::Image> image = engine::DecodePicture(bytes, "fuzzed", limits, &error);
    if (!image) return 0;
    if (!header || image->Width() != header->width || image->Height() != header->height ||
        !engine::PictureFits(image->Width(), image->Height(), limits)) {
        std::fprintf(stderr, "a decoded picture is not what its header declared, or beyond the limits\n");
        std::abort();
    }
    return 0;
}
