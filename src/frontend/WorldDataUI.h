#pragma once
// One world as the level selection shows it: its picture and the stars
// needed to open it. The world's number is its position in the list + 1.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace zb {

struct WorldDataUI {
    std::string spanishName;  // kept for whoever edits the worlds; not shown
    std::string englishName;
    std::shared_ptr<engine::Image> image;
    int32_t necessaryStars = 0;
};

}  // namespace zb
