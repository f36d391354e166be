#pragma once
// Every component of one class in a runtime, kept in a list as they are
// added, so that finding them walks the few of them instead of every object
// and every component with a cast. A class opts in by adding itself from its
// OnAttached hook:
//
//     void OnAttached() override { ComponentList<Camera>::Add(*this); }
//
// Find gives what Runtime::FindObjectsOfType<T> gives, in the same order
// (objects by creation, then components by their place on the object), so a
// caller may switch from one to the other without any change in behaviour.
// A destroyed component reads as absent and is dropped at the next Add.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

template <typename T> class ComponentList : public EngineSystem {
public:
    explicit ComponentList(Runtime&) {}

    static void Add(T& component) { component.runtime().template System<ComponentList<T>>().Insert(component); }

    static std::vector<T*> Find(const Runtime& runtime, bool includeInactive = false) {
        std::vector<T*> out;
        const ComponentList* list = runtime.FindSystem<ComponentList<T>>();
        if (!list) return out;
        for (const Ref<T>& ref : list->components_) {
            T* component = ref.Get();
            if (!component) continue;
            const GameObject& object = component->gameObject();
            if (!object.IsAlive() || object.destroyQueued()) continue;
            if (!includeInactive && !object.activeInHierarchy()) continue;
            out.push_back(component);
        }
        return out;
    }

private:
    // Ids grow with creation and the runtime keeps objects in creation order.
    static std::pair<uint64_t, uint64_t> KeyOf(const T& component) {
        return {component.gameObject().InstanceId(), component.InstanceId()};
    }

    void Insert(T& component) {
        std::erase_if(components_, [](const Ref<T>& c) { return !c; });
        const auto key = KeyOf(component);
        const auto at = std::upper_bound(components_.begin(), components_.end(), key,
                                         [](const auto& k, const Ref<T>& c) { return k < KeyOf(*c); });
        components_.insert(at, Ref<T>(component));
    }

    std::vector<Ref<T>> components_;
};

}  // namespace engine
