#include "engine/input/ScreenMapping.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"

namespace engine {

ScreenMapping ScreenMapping::Main(Runtime& runtime) {
    (void)runtime;
    ScreenMapping m;
    m.screenSize = Input::kReferenceSize;
    m.worldHeight = Input::kReferenceSize.y;
    return m;
}

}  // namespace engine
