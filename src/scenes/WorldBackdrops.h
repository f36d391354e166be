#pragma once
// How each world looks behind its levels, read from the world table
// (support/WorldTable.h). A world names its sky record (art/<sky>.json,
// written by the art generator beside the pictures it names): the opaque
// backdrop picture that covers the view (sky and scenery in one) and the
// small pictures that move over it, clouds drifting or stars twinkling. A
// world the table does not have looks like world 1.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Resources;
}

namespace zb {

struct WorldBackdrop {
    int world = 1;
    const char* sky = "";      // art/<sky>.json
    engine::Color background;  // the camera's colour, seen only without the picture
};

// The row of `world`, or world 1's.
const WorldBackdrop& BackdropOfWorld(int world);

// One moving picture of a sky: its centre at the start in view pixels
// (x from the left, y down from the top of the view), its drift in pixels
// per second (positive to the right) and the length of one twinkle in
// seconds (0: steady), with the twinkle's phase at the start (0..1).
struct SkyMover {
    std::string art;
    engine::Vec2 position;
    float drift = 0.f;
    float twinkle = 0.f;
    float phase = 0.f;
};

struct SkyRecord {
    std::string backdrop;  // art name of the picture covering the view
    engine::Vec2 view;     // the view's size in pixels the positions refer to
    std::vector<SkyMover> movers;
};

// Reads a sky record. A record that is not valid JSON, has no backdrop or a
// bad view size yields no record; a malformed mover is left out with a note
// in `problems`, the others are kept.
std::optional<SkyRecord> ParseSkyRecord(const std::string& text, std::string& error,
                                        std::vector<std::string>& problems);

// The sky record of a world from the game's assets; no record (and a logged
// error) when it is missing or broken.
std::optional<SkyRecord> LoadSkyRecord(const engine::Resources& resources, const WorldBackdrop& look);

}  // namespace zb
