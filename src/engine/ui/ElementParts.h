#pragma once
// The interface components on an element's object that the layout pass
// needs (graphics to draw, a layout group, a mask), found by one scan of the
// object's components and scanned again only when those change.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;
class LayoutGroup;
class RectMask;

class ElementParts {
public:
    // Brings the lists up to date with `object`'s components.
    void Refresh(const GameObject& object);

    std::vector<Ref<Graphic>> graphics;
    Ref<LayoutGroup> layoutGroup;
    Ref<RectMask> mask;

private:
    // Components are only ever appended, and removed at the end of a frame,
    // so their count and the id of the last one tell whether anything changed.
    size_t count_ = static_cast<size_t>(-1);
    uint64_t lastId_ = 0;
};

}  // namespace engine::ui
