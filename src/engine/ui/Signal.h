#pragma once
// A list of listeners an interface element calls when something happens
// (a click, a new value). Listeners run in the order they were added; one may
// add or remove listeners while it runs, which takes effect from the next call.

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Listener> current = listeners_;
        for (const Listener& l : current) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine::ui
