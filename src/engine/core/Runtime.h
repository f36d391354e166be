#pragma once
// The runtime: owner of every game object, the frame loop, time, input,
// engine systems, scenes, resources and application services.
//
// One frame (Step):
//   1. input events (SDL or injected) become this frame's input; systems' OnInput
//   2. pending first-frame calls (Start)
//   3. as many fixed steps as the scaled time asks (none at time scale 0), each:
//      behaviours' FixedUpdate, systems' OnFixedStep (physics step and contact
//      calls), then sequences waiting for a physics step
//   4. pending Start calls; behaviours' Update
//   5. sequences waiting for time, a frame, a condition or another sequence
//   6. systems' OnUpdate; behaviours' LateUpdate; systems' OnLateUpdate
//   7. drawing (systems' OnRender) when there is a display
//   8. sequences waiting for the end of the frame
//   9. deferred destruction, then a requested scene load
//
// Lifecycle of a component:
//   - Awake: once, when its object is first active in the hierarchy with the
//     component attached (at creation for an active object, at first
//     activation for an inactive one). Objects built inside a BuildScope
//     (scenes, templates) are woken together when the scope ends, depth
//     first, children in order, components in attachment order.
//   - OnEnable: right after Awake, and whenever the component becomes enabled
//     while its object is active (or its object becomes active while it is
//     enabled). For each object: Awake then OnEnable of each component in turn.
//   - Start: once, before its first Update, only while enabled.
//   - Update, LateUpdate, FixedUpdate: while enabled and active.
//   - OnDisable: when it stops being enabled-and-active; its object's
//     deactivation also stops every sequence its components own.
//   - OnDestroy: when destroyed (end of frame), after OnDisable, if it had
//     woken. Children are destroyed with their parent. After that every Ref
//     to it reads as absent.
//   - OnApplicationPause(bool), OnApplicationFocus(bool), OnApplicationQuit:
//     sent to every live component. In a window, pause(true) comes when the
//     window is minimised or hidden (nothing is simulated or drawn until it
//     comes back, then pause(false)); focus(false) when it loses the focus.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

class Display;

struct RuntimeOptions {
    bool deterministic = true;         // every frame exactly 1/60 s, no wall clock
    std::optional<uint64_t> seed;      // fixed seed for every random source
    std::filesystem::path assetRoot;   // empty: "assets" next to the executable, else PREFIX/share/NAME/assets
    std::filesystem::path dataFolder;  // empty: the XDG data folder of identity.name
    AppIdentity identity;              // window title, log file and data folder names
    std::string language;              // empty: from the locale
    PointerDevice pointerDevice = PointerDevice::Mouse;  // the pointer the person starts with
    bool headless = true;
    bool createDisplay = false;  // a window (or an offscreen surface when headless)
    bool echoLog = true;         // false: only errors reach stderr
    bool verboseLog = false;     // also informational lines on stderr
    // false: no audio device and no mixing thread. Clips are read for their
    // length and voices keep their game-time bookkeeping, but nothing is
    // mixed (processes that fork copies of themselves, such as the autoplay
    // search, must have no other thread that could hold a lock at the copy).
    bool audioDevice = true;
    // With deterministic frames: each frame waits until its 1/60 s of real
    // time has passed, so a window shows the deterministic game at its speed.
    bool paceToRealTime = false;
    // false, for a runtime without a display: the interface is laid out only
    // where this frame's input is routed, not again after the late ticks
    // (that second layout is for drawing). Code that reads an element's
    // placement between frames calls UiSystem::Layout first (the autoplay's
    // replays, which run nothing but frames and their own reads).
    bool layoutForDrawing = true;
    int windowWidth = 1280;
    int windowHeight = 720;
    // Headless only: the offscreen surface's size (0: the window's), the
    // reference screen letterboxed into it as into a window of that size.
    int outputWidth = 0;
    int outputHeight = 0;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this thread (the most recently constructed live one).
    static Runtime* Current();

    // --- objects ---------------------------------------------------------
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const Template& t, const InstantiateParams& params = {});
    // Destroys at the end of this frame (or after `delay` seconds of scaled time).
    void Destroy(GameObject& object, float delay = 0.f);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Find(std::string_view name) const;        // active objects only
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;
    // How many objects the runtime has brought up to date with their
    // activation so far (one count per object per visit): what building
    // costs, for tests and benchmarks.
    uint64_t objectsReconciled() const { return objectsReconciled_; }

    // While a BuildScope lives, lifecycle calls of new or changed objects wait;
    // at its end those objects are brought up to date (Awake, OnEnable) at
    // once. Only what changed is visited, so building n objects one scope
    // after another costs in proportion to n, not to n times all objects.
    class BuildScope {
    public:
        explicit BuildScope(Runtime& runtime);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& runtime_;
    };

    // --- frame loop ------------------------------------------------------
    void Step();
    void StepFrames(int frames);
    // Steps frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    bool inFrame() const { return inFrame_; }
    // Draws everything as it is now once more, advancing nothing (no time,
    // input or sequences): tests compare drawings of one moment.
    void Redraw();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Real-time runs: the next frame measures its time from now, so time
    // spent idle (a hidden window) is not taken as one long frame.
    void ResetFrameClock() { lastFrameTicks_ = 0; }
    // Switches the window between fullscreen and windowed and remembers the
    // choice in the data folder's display settings.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen();
    // Sends OnApplicationQuit and destroys every object.
    void Shutdown();

    // --- services --------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Logger& log() { return log_; }
    RandomService& random() { return random_; }
    Resources& resources() { return resources_; }
    Application& app() { return app_; }
    SceneManager& scenes() { return scenes_; }
    Display* display() { return display_.get(); }
    const RuntimeOptions& options() const { return options_; }

    template <typename T> T& System();
    template <typename T> T* FindSystem() const;

    // --- used by components and systems ----------------------------------
    void OnComponentAttached(Component& component);
    void OnEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequencesOf(const Component& owner);

private:
    friend class SceneManager;
    enum class Phase { FixedStep, Update, EndOfFrame };

    void Reconcile(GameObject& object);
    // Inside a build scope: `object` (and its descendants) wait for its end.
    void MarkForReconcile(GameObject& object);
    void ReconcilePending();
    void RunPendingStarts();
    void DriveSequences(Phase phase);
    bool DriveOne(Sequence::Handle handle, Phase phase);
    bool WaitIsOver(const Sequence::promise_type& p, Phase phase) const;
    void CompactSequences();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void LoadPendingScene();
    void LoadSceneNow(const std::string& name);
    template <typename F> void ForEachLiveComponent(F&& f, bool startedOnly = true);
    template <typename F> void ForEachTicking(uint8_t tick, F&& f);
    void SortSystems();
    template <typename Hook> void ForEachSystem(Hook hook);

    RuntimeOptions options_;
    Runtime* previous_ = nullptr;
    Logger log_;
    Application app_;
    Resources resources_;
    RandomService random_;
    Time time_;
    Input input_;
    SceneManager scenes_;
    std::unique_ptr<Display> display_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingStarts_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    struct RunningSequence {
        Ref<Component> owner;
        const Component* ownerAddress;
        Sequence::Handle handle;
        std::shared_ptr<SequenceControl> control;
    };
    std::vector<RunningSequence> sequences_;
    int driveDepth_ = 0;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    std::vector<SystemEntry> systems_;

    int buildDepth_ = 0;
    uint64_t objectsReconciled_ = 0;
    std::vector<Ref<GameObject>> pendingReconcile_;  // marked inside the current build scope, in order
    bool inFrame_ = false;
    bool shutDown_ = false;
    bool deadToFree_ = false;  // an object or component has died since the last freeing
    double fixedAccumulator_ = 0.0;
    uint64_t lastFrameTicks_ = 0;
    uint64_t pacedUntil_ = 0;  // performance-counter time the current paced frame ends
};

// ---------------------------------------------------------------- templates

template <typename T> T& Runtime::System() {
    for (auto& e : systems_) {
        if (e.type == std::type_index(typeid(T))) return static_cast<T&>(*e.system);
    }
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systems_.push_back({std::type_index(typeid(T)), std::move(sys)});
    SortSystems();
    return ref;
}

template <typename T> T* Runtime::FindSystem() const {
    for (auto& e : systems_) {
        if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
    }
    return nullptr;
}

template <typename T> T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!o->IsAlive() || o->destroyQueued_) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T> std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!o->IsAlive() || o->destroyQueued_) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
