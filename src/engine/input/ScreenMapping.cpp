/*
 * Takes a snapshot of the main camera's view, so a mapping kept while the camera moves or zooms
 * goes stale.
 */
#include "engine/input/ScreenMapping.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Camera.h"

namespace engine {

ScreenMapping ScreenMapping::Main(Runtime& runtime) {
    ScreenMapping m;
    m.screenSize = Input::kReferenceSize;
    m.worldHeight = Input::kReferenceSize.y;
    if (const Camera* camera = Camera::Main(runtime)) {
        m.cameraPosition = camera->position();
        // A screen 720 high at 100 pixels per unit shows 7.2 units.
        m.worldHeight = m.screenSize.y / camera->PixelsPerUnit();
    }
    return m;
}

}  // namespace engine
