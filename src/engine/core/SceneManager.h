#pragma once
// Scenes registered by name, each built by a function. Loading one happens at
// the end of the frame: every object not marked to survive scene changes is
// destroyed, then the new scene is built.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Assert.h"

namespace engine {

class Runtime;

class SceneManager {
public:
    using Builder = std::function<void(Runtime&)>;

    void Register(const std::string& name, Builder builder) {
        ZB_ASSERT(static_cast<bool>(builder), "a scene registered without a builder");
        builders_[name] = std::move(builder);
    }
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    // Asks for `name` to be loaded at the end of this frame (at once when no
    // frame is running). An unknown name is logged and ignored.
    void LoadScene(const std::string& name);
    void ReloadActiveScene() { LoadScene(active_); }
    const std::string& activeSceneName() const { return active_; }
    // The scene shown before the active one ("" for the first).
    const std::string& previousSceneName() const { return previous_; }
    // The number of scenes loaded so far (tests use it to see a reload).
    int loadCount() const { return loadCount_; }

private:
    friend class Runtime;
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}
    Runtime& runtime_;
    std::map<std::string, Builder> builders_;
    std::optional<std::string> pending_;
    std::string active_;
    std::string previous_;
    int loadCount_ = 0;
};

}  // namespace engine
