#pragma once
// Base of everything the world drawing shows: sprites, lines, trails and
// particles. Renderers are drawn each frame, enabled ones on active objects
// only, ordered by sorting layer, then sorting order (lower first, so higher
// values are drawn on top), then by their place in the hierarchy (depth
// first, children in order, components in attachment order).
//
// Sorting layers are plain integers; names can be given to them per runtime
// with GraphicsSystem::DefineSortingLayer ("Default" is 0).

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DrawList;

class Renderer : public Component {
public:
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    // A named layer of this runtime; an unknown name is logged and leaves
    // the layer unchanged.
    void SetSortingLayer(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Appends this renderer's geometry for the current frame.
    virtual void Draw(DrawList& list) = 0;
    // World-space axis-aligned box of what it draws (empty when nothing).
    virtual Rect bounds() const = 0;

    // Makes sure the runtime's graphics system exists (renderers that
    // override Awake call this first).
    void Awake() override;

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine
