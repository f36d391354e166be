#pragma once
// One posted notification: who posted it, its name (which is also the name
// of the handler that receives it) and an optional payload.
//
// The payload is any value; posters of the game put in what their observers
// read (a bomb's game object, the name of a reward), and handlers read it
// back with DataAs<T>(), which gives nullptr when there is no payload or it
// holds another type.

#include <any>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zb {

struct Notification {
    Notification(engine::Component& aSender, std::string aName) : sender(aSender), name(std::move(aName)) {}
    Notification(engine::Component& aSender, std::string aName, std::any aData)
        : sender(aSender), name(std::move(aName)), data(std::move(aData)) {}

    template <typename T> const T* DataAs() const { return std::any_cast<T>(&data); }
    bool HasData() const { return data.has_value(); }

    engine::Ref<engine::Component> sender;
    std::string name;
    std::any data;  // empty when the poster gives none
};

}  // namespace zb
