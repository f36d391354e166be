/*
 * Resolves sorting layer names to the integers used for ordering through the runtime's graphics
 * system; Awake asks for that same system only so that it exists, and ignores the result.
 */
#include "engine/graphics/Renderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/GraphicsSystem.h"

namespace engine {

void Renderer::SetSortingLayer(std::string_view name) {
    if (const std::optional<int> value = runtime().System<GraphicsSystem>().SortingLayerValue(name)) {
        sortingLayer_ = *value;
        return;
    }
    Log::Warning("unknown sorting layer '" + std::string(name) + "' on '" + gameObject().name() +
                 "'; the layer stays " + std::to_string(sortingLayer_));
}

void Renderer::Awake() { runtime().System<GraphicsSystem>(); }

}  // namespace engine
