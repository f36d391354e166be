#pragma once
// The front-end scenes on a deterministic harness: the game registered, the
// long-lived objects made, analytics kept in memory, and helpers to find the
// scene's objects and tap them like a player.

#include <SDL2/SDL_keycode.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/LongLivedObjects.h"
#include "services/Analytics.h"
#include "services/MemoryAnalyticsRecorder.h"
#include "state/EstadoJuego.h"

namespace zbtest {

class FrontEnd {
public:
    explicit FrontEnd(engine::testing::HarnessOptions options = {}) : h(options) {
        zb::RegisterGame(h.rt());
        zb::EnsureLongLivedObjects(h.rt());
        analytics = &zb::Analytics::Of(h.rt()).Install<zb::MemoryAnalyticsRecorder>();
    }

    engine::Runtime& rt() { return h.rt(); }
    zb::EstadoJuego& state() { return *zb::EstadoJuego::estadoJuego(); }
    const std::string& scene() { return h.rt().scenes().activeSceneName(); }

    // Loads `name` and lets its first frames run.
    void Load(const std::string& name) {
        h.rt().scenes().LoadScene(name);
        h.Frames(2);
    }

    template <typename T> T& Controller(const std::string& objectName) {
        engine::GameObject* object = h.rt().Find(objectName);
        if (!object) throw std::runtime_error("no object " + objectName);
        return *object->GetComponent<T>();
    }

    // An active object found by its path of names from a root ("Canvas/Buttons/PlayButton").
    engine::GameObject& Object(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* node = h.rt().Find(path.substr(0, slash));
        size_t start = slash == std::string::npos ? path.size() : slash + 1;
        while (node && start < path.size()) {
            const size_t next = std::min(path.find('/', start), path.size());
            node = node->FindChild(path.substr(start, next - start));
            start = next + 1;
        }
        if (!node) throw std::runtime_error("no object at " + path);
        return *node;
    }

    void Tap(engine::GameObject& object) {
        h.Tap(engine::ui::RectTransform::Of(object)->placement().screenBounds.Center());
    }
    // The back key, and the frame in which what it started has acted.
    void Back() {
        h.PressKey(SDLK_ESCAPE);
        h.Frames(1);
    }

    engine::testing::Harness h;
    zb::MemoryAnalyticsRecorder* analytics = nullptr;
};

}  // namespace zbtest
