#pragma once
// Templates ("prefabs"): named recipes that build an object hierarchy.
//
// A template builds its root object's components and children in `build`;
// its own `fields` can be read without instantiating it (a level controller
// reads the bomb list of a level template that way). `localPosition`,
// `localEuler`, `localScale` and `active` are the root's placement and
// activation as the template stores them.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    nlohmann::json fields = nlohmann::json::object();
    Vec3 localPosition{};
    Vec3 localEuler{};
    Vec3 localScale{1.f, 1.f, 1.f};
    bool active = true;
    std::string tag;
};

// How to place an instance. Empty fields keep the template's own values.
struct InstantiateParams {
    GameObject* parent = nullptr;
    std::optional<Vec3> position{};           // world position
    std::optional<float> rotation{};          // world z rotation, degrees
    std::optional<bool> active{};             // override the template's activation
    bool keepTemplateLocalPlacement = false;  // place with the template's local values under parent
};

}  // namespace engine
