/*
 * Owns the game objects, systems and running coroutines, and advances them one frame at a time in
 * Step. Creation and activation changes go through Reconcile, which sends Awake, OnEnable and
 * OnDisable and queues Start; inside a BuildScope that work waits until the outermost scope
 * closes. Destroy only queues: DestroyNow ends lives, and ProcessDestroyQueue frees the memory at
 * the end of a frame or during a scene load or shutdown. Hooks may create, destroy or stop things
 * at nearly any point, so the loops here work on snapshots, indexes and Refs, and the sequence
 * list is compacted only while no sequence is being driven.
 */
#include "engine/core/Runtime.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/Display.h"
#include "engine/app/DisplaySettings.h"
#include "engine/core/Assert.h"

namespace engine {

namespace {
// One current runtime per thread; each Runtime remembers the one it displaced and puts it back
// when destroyed.
thread_local Runtime* t_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
// Slack for time comparisons, so that rounding in summed frame times does not push an event one
// frame or step later.
constexpr double kTimeEpsilon = 1e-9;

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the made-up file name makes parent_path() the working
    // directory, so assets are looked for there.
    return ec ? std::filesystem::current_path() / "unknown" : exe;
}

// A build tree keeps the assets beside the executable; an installed program
// (PREFIX/bin/NAME) keeps them in PREFIX/share/NAME/assets.
std::filesystem::path DefaultAssetRoot() {
    const std::filesystem::path exe = ExecutablePath();
    const std::filesystem::path beside = exe.parent_path() / "assets";
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return beside;
    // For /usr/bin/game this gives /usr/share/game/assets.
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / exe.filename() / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // With neither folder present the path beside the executable is returned, and later "asset
    // missing" lines name it.
    return beside;
}
}  // namespace

// ---------------------------------------------------------------- construction

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      previous_(t_current),
      app_(Application::Settings{options_.dataFolder, options_.language, options_.headless, options_.identity.name,
                                 options_.pointerDevice}),
      resources_(options_.assetRoot.empty() ? DefaultAssetRoot() : options_.assetRoot),
      random_(options_.seed),
      scenes_(*this) {
    // previous_ took the old value in the initializer list, before this line overwrites it.
    t_current = this;
    log_.SetTerminalLevel(!options_.echoLog ? LogLevel::Error
                                            : (options_.verboseLog ? LogLevel::Info : LogLevel::Warning));
    if (app_.dataFolderUsable()) log_.SetFile((app_.persistentDataPath() / (options_.identity.name + ".log")).string());
    if (options_.createDisplay) {
        display_ =
            Display::Create(options_.headless, options_.windowWidth, options_.windowHeight, options_.identity.title,
                            options_.outputWidth, options_.outputHeight);
        if (!display_) Log::Error("no display could be created; running without drawing");
        // The saved fullscreen choice is applied only to a real window, and only when the data
        // folder can be read from.
        if (display_ && !display_->headless() && app_.dataFolderUsable() &&
            DisplaySettings::Load(app_.persistentDataPath() / DisplaySettings::kFileName).fullscreen) {
            display_->SetFullscreen(true);
        }
    }
}

Runtime::~Runtime() {
    // Shutdown comes first because destroying objects still calls the systems' OnObjectDestroying;
    // the systems then go before the display.
    Shutdown();
    systems_.clear();
    display_.reset();
    // If another runtime has become current since, its pointer is left alone.
    if (t_current == this) t_current = previous_;
}

Runtime* Runtime::Current() { return t_current; }

void Runtime::Redraw() {
    if (!display_) return;
    display_->DrawFrame([this] { ForEachSystem([](EngineSystem& system) { system.OnRender(); }); });
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    // Set before any hook runs, so a hook that calls Shutdown again returns at once, as does the
    // destructor after an explicit call.
    shutDown_ = true;
    // The false also reaches components that are enabled but have not had Start yet.
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); }, false);
    // Roots marked with DontDestroyOnLoad are ended here too.
    for (GameObject* root : Roots()) DestroyNow(*root);
    ProcessDestroyQueue();
    // ProcessDestroyQueue has already removed the sequences whose owners died; this frees the
    // coroutine frames still left.
    for (auto& s : sequences_) {
        if (s.handle) s.handle.destroy();
    }
    sequences_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    // Outside a BuildScope the object goes live at once; inside one it is only marked, so nothing
    // wakes in a half-built hierarchy.
    if (buildDepth_ > 0) {
        MarkForReconcile(o);
    } else {
        Reconcile(o);
    }
    return o;
}

GameObject& Runtime::Instantiate(const Template& t, const InstantiateParams& params) {
    GameObject* root = nullptr;
    {
        // The inner block closes the scope before the return. If no outer scope is open, Awake and
        // OnEnable have run by the time the caller gets the object, while Start waits for
        // RunPendingStarts.
        BuildScope scope(*this);
        root = &CreateObject(t.name, params.parent);
        if (!t.tag.empty()) root->SetTag(t.tag);
        // Written directly instead of through a setter, since the object is already marked for the
        // reconcile at the end of the scope.
        root->activeSelf_ = params.active.value_or(t.active);
        Transform& tr = root->transform();
        tr.SetLocalScale(t.localScale);
        tr.SetLocalEulerAngles(t.localEuler);
        // Under a parent the template's position is normally applied through SetPosition;
        // keepTemplateLocalPlacement keeps it relative to the parent.
        if (params.keepTemplateLocalPlacement || !params.parent) {
            tr.SetLocalPosition(t.localPosition);
        } else {
            tr.SetPosition(t.localPosition);
        }
        // Explicit placement is applied after the template's, so it wins.
        if (params.position) tr.SetPosition(*params.position);
        if (params.rotation) tr.SetRotation(*params.rotation);
        if (t.build) t.build(*root);
    }
    return *root;
}

void Runtime::Destroy(GameObject& object, float delay) {
    if (delay > 0.f) {
        // The deadline is in scaled time: a call at time 10 with a delay of 2.5 falls due at 12.5,
        // and does not come nearer while timeScale is 0. The entry holds a Ref, so an object that
        // dies earlier just drops out.
        delayedDestroys_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    if (object.destroyQueued_) return;
    // Repeated calls queue the object once. It stays alive until the queue is processed, but the
    // Find methods pass over it from now on.
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void Runtime::Destroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The mark goes on the root because LoadSceneNow looks at roots only, so the whole tree
    // survives with it.
    root->dontDestroyOnLoad_ = true;
}

GameObject* Runtime::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        // The first match in creation order wins; inactive objects and those queued for
        // destruction are not found.
        if (o->IsAlive() && !o->destroyQueued_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->IsAlive() && !o->destroyQueued_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->IsAlive() && !o->destroyQueued_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    }
    return out;
}

std::vector<GameObject*> Runtime::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        // Inactive objects and those already queued for destruction count as roots too.
        if (o->IsAlive() && !o->parent_) out.push_back(o.get());
    }
    return out;
}

template <typename F> void Runtime::ForEachLiveComponent(F&& f, bool startedOnly) {
    // The count is taken up front, so objects created by f are not visited in this pass. Indexes
    // are used because a push_back may move the list's storage, which would invalidate iterators.
    const size_t count = objects_.size();
    for (size_t i = 0; i < count && i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->IsAlive() || !o->liveDispatched_) continue;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->IsAlive() && c->enableDispatched_ && (c->started_ || !startedOnly)) f(*c);
        }
    }
}

// The same for one frame tick: objects and components whose classes do not
// override it are passed over without a call.
template <typename F> void Runtime::ForEachTicking(uint8_t tick, F&& f) {
    const size_t count = objects_.size();
    for (size_t i = 0; i < count && i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        // The object's own bits are tested first, so one with no component for this tick costs a
        // single check.
        if (!(o->frameCalls_ & tick) || !o->IsAlive() || !o->liveDispatched_) continue;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            // Requiring started_ means that no component gets a frame tick before its Start.
            if ((c->frameCalls_ & tick) && c->IsAlive() && c->enableDispatched_ && c->started_) f(*c);
        }
    }
}

// ---------------------------------------------------------------- lifecycle

Runtime::BuildScope::BuildScope(Runtime& runtime) : runtime_(runtime) { ++runtime_.buildDepth_; }

Runtime::BuildScope::~BuildScope() {
    // Scopes nest: closing an inner one takes the depth from 2 to 1 and does nothing, and only the
    // step to 0 sends the delayed hooks.
    if (--runtime_.buildDepth_ == 0) runtime_.ReconcilePending();
}

void Runtime::OnComponentAttached(Component& component) {
    if (buildDepth_ == 0) {
        Reconcile(component.gameObject());
    } else {
        MarkForReconcile(component.gameObject());
    }
}

void Runtime::OnEnabledChanged(Component& component) {
    if (buildDepth_ == 0) {
        Reconcile(component.gameObject());
    } else {
        MarkForReconcile(component.gameObject());
    }
}

// Descendants need no marks of their own, since Reconcile visits the whole hierarchy below the
// object.
void Runtime::OnActiveChanged(GameObject& object) {
    if (buildDepth_ == 0) {
        Reconcile(object);
    } else {
        MarkForReconcile(object);
    }
}

void Runtime::MarkForReconcile(GameObject& object) {
    // The flag keeps an object in the list once, however many changes it sees within a scope.
    if (object.reconcilePending_) return;
    object.reconcilePending_ = true;
    pendingReconcile_.emplace_back(object);
}

void Runtime::ReconcilePending() {
    std::vector<Ref<GameObject>> pending;
    // The list is taken over whole, so marks made by hooks during the calls below go into a fresh
    // one, handled when their own scope closes.
    pending.swap(pendingReconcile_);
    // The topmost marked objects, in the order they were marked: each one's
    // visit covers its marked descendants. Flags are read before any call
    // below can change the hierarchy.
    std::vector<Ref<GameObject>> tops;
    for (const Ref<GameObject>& ref : pending) {
        GameObject* o = ref.Get();
        if (!o) continue;
        bool coveredByAncestor = false;
        for (const GameObject* a = o->parent_; a && !coveredByAncestor; a = a->parent_)
            coveredByAncestor = a->reconcilePending_;
        // If A, its child B and an unrelated C are marked, only A and C stay; visiting B
        // separately would repeat A's work.
        if (!coveredByAncestor) tops.push_back(ref);
    }
    // All flags are cleared before the first Reconcile, so a hook can mark any of these objects
    // again.
    for (const Ref<GameObject>& ref : pending) {
        if (GameObject* o = ref.Get()) o->reconcilePending_ = false;
    }
    for (const Ref<GameObject>& ref : tops) {
        if (GameObject* o = ref.Get()) Reconcile(*o);
    }
}

// Brings an object and its descendants in line with their activation: wakes
// components, sends OnEnable / OnDisable, and stops the sequences of objects
// that went inactive. Hooks may change the hierarchy while this runs, so every
// step re-reads the current state through Refs.
void Runtime::Reconcile(GameObject& start) {
    if (!start.IsAlive()) return;
    std::vector<Ref<GameObject>> order;
    // The visit only collects, since hooks called during it could change the child lists being
    // walked. Objects that hooks create are reconciled by their own creation call or scope.
    start.VisitHierarchy([&](GameObject& o) { order.emplace_back(o); });
    objectsReconciled_ += order.size();
    for (const Ref<GameObject>& ref : order) {
        GameObject* o = ref.Get();
        if (!o) continue;
        const bool active = o->activeInHierarchy() && !o->destroyQueued_;
        if (!active && o->liveDispatched_) {
            o->liveDispatched_ = false;
            // Sequences are stopped when the object goes inactive; disabling a single component
            // does not stop its sequences here.
            for (size_t j = 0; j < o->components_.size(); ++j) StopSequencesOf(*o->components_[j]);
        }
        if (active) o->liveDispatched_ = true;
        // The size is read again on each pass because Awake or OnEnable may attach further
        // components.
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Ref<Component> cref(o->components_[j].get());
            Component* c = cref.Get();
            // A component queued for destruction gets its OnDisable from ProcessDestroyQueue
            // instead.
            if (!c || c->destroyQueued_) continue;
            // Checked for each component, since the hook of an earlier one may have deactivated or
            // ended the object.
            if (!ref || !o->activeInHierarchy()) {
                if (c->enableDispatched_) {
                    c->enableDispatched_ = false;
                    c->OnDisable();
                }
                continue;
            }
            // Awake needs only an active object, so a disabled component gets it too. The flag is
            // set before the call so that a nested Reconcile does not wake the component twice.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                if (!cref || !ref) continue;
            }
            // Worked out after Awake, which may have disabled the component or deactivated its
            // object.
            const bool live = c->enabled_ && o->activeInHierarchy() && !o->destroyQueued_;
            if (live && !c->enableDispatched_) {
                c->enableDispatched_ = true;
                c->OnEnable();
                // Start is queued rather than called, so it runs after the whole hierarchy has
                // been reconciled. startQueued_ prevents a second entry when the component is
                // switched off and on before then.
                if (cref && !c->started_ && !c->startQueued_) {
                    c->startQueued_ = true;
                    pendingStarts_.push_back(cref);
                }
            } else if (!live && c->enableDispatched_) {
                c->enableDispatched_ = false;
                c->OnDisable();
            }
        }
    }
}

void Runtime::RunPendingStarts() {
    // Start may create components that queue their own Start; they land in the emptied list and
    // are handled by the next round.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enableDispatched_) continue;  // queued again when next enabled
            // Set before the call, so the component counts as started even while its Start runs.
            c->started_ = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------- sequences

SequenceHandle Runtime::StartSequence(Component& owner, Sequence sequence) {
    ZB_ASSERT(sequence.Valid(), "a sequence without its coroutine (moved from, or started already)", {});
    // An owner that is dead or inactive gets a warning and an empty handle.
    if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("sequence not started: '" + owner.gameObject().name() + "' is inactive");
        return {};
    }
    // From here the coroutine frame belongs to sequences_, and CompactSequences or Shutdown
    // destroys it.
    Sequence::Handle h = sequence.Release();
    auto control = h.promise().control;
    // Listed before the first step runs, so that a step which stops its owner's sequences finds
    // itself here.
    sequences_.push_back({Ref<Component>(owner), &owner, h, control});
    SequenceHandle handle(control);
    // While the depth is above 0 nothing is compacted. Otherwise a step that stops its own
    // sequence would destroy the coroutine frame it is running in.
    ++driveDepth_;
    h.resume();  // the first step runs inside this call
    --driveDepth_;
    // A sequence that ended in its first step is removed right here; the returned handle shares
    // the control block, which outlives the frame.
    if (driveDepth_ == 0) CompactSequences();
    return handle;
}

void Runtime::StopSequencesOf(const Component& owner) {
    for (auto& s : sequences_) {
        // Stopping only sets a mark. The frame is destroyed by the next compaction, which is
        // immediate unless a sequence is running.
        if (s.ownerAddress == &owner && s.control) s.control->stopRequested = true;
    }
    if (driveDepth_ == 0) CompactSequences();
}

bool Runtime::WaitIsOver(const Sequence::promise_type& p, Phase phase) const {
    switch (p.wait) {
        case WaitKind::None: return phase == Phase::Update;
        // A wait requested when the count was 7 ends in the phase where it is 8, never in the step
        // that requested it.
        case WaitKind::FixedStep: return phase == Phase::FixedStep && time_.fixedStepCount > p.requestedFixedStep;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
        // DriveOne handles a nested sequence before it gets here.
        case WaitKind::Child: return false;
        default: break;
    }
    // The remaining kinds end only in the update phase of a later frame: a wait requested in frame
    // 10 ends in frame 11 at the earliest, even one of zero seconds.
    if (phase != Phase::Update || time_.frameCount <= p.requestedFrame) return false;
    switch (p.wait) {
        case WaitKind::Seconds: return time_.time + kTimeEpsilon >= p.until;
        case WaitKind::RealSeconds: return time_.unscaledTime + kTimeEpsilon >= p.until;
        case WaitKind::NextFrame: return true;
        // Strictly later, so this wait lasts as long as a timeScale of 0 holds the clock still.
        case WaitKind::ScaledFrame: return time_.time > p.until;
        // An empty condition counts as met.
        case WaitKind::Until: return !p.condition || p.condition();
        case WaitKind::OtherSequence: {
            const auto c = p.awaited.lock();
            // A sequence that was stopped or has disappeared releases its waiter just like one
            // that finished.
            return !c || c->finished || c->stopRequested;
        }
        default: return false;
    }
}

// Advances one sequence (and the nested one it waits for) if its wait is over.
// Returns whether the sequence has ended.
bool Runtime::DriveOne(Sequence::Handle h, Phase phase) {
    auto& p = h.promise();
    if (p.done) return true;
    if (p.wait == WaitKind::Child) {
        // The innermost sequence is driven first, and its own wait decides which phase counts.
        // When it ends, its frame is destroyed and the outer one resumes in the same call, without
        // losing a frame.
        if (!DriveOne(p.child, phase)) return false;
        p.child.destroy();
        p.child = {};
        p.wait = WaitKind::None;
        h.resume();
        return p.done;
    }
    if (!WaitIsOver(p, phase)) return false;
    // Cleared before resuming, because the coroutine body sets its next wait during resume().
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
    return p.done;
}

void Runtime::DriveSequences(Phase phase) {
    ++driveDepth_;
    // Sequences started during this pass are left out, as they have already run their first step
    // in StartSequence.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
        // Copy what is needed: resuming may start sequences and grow the list.
        const Sequence::Handle h = sequences_[i].handle;
        const auto control = sequences_[i].control;
        // Stopped sequences and those whose owner died are skipped here and removed by the
        // compaction below.
        if (!h || !control || control->stopRequested || !sequences_[i].owner) continue;
        if (h.promise().done) continue;
        DriveOne(h, phase);
    }
    --driveDepth_;
    if (driveDepth_ == 0) CompactSequences();
}

void Runtime::CompactSequences() {
    // Destroying a frame may run destructors that stop other sequences, so
    // collect first and destroy afterwards.
    std::vector<Sequence::Handle> ended;
    // Entries leave the list before any frame is destroyed, so a nested compaction from a
    // destructor cannot find the same handle and destroy it twice.
    std::erase_if(sequences_, [&](RunningSequence& s) {
        const bool over = !s.handle || s.handle.promise().done || !s.control || s.control->stopRequested || !s.owner;
        if (over && s.handle) ended.push_back(s.handle);
        return over;
    });
    for (Sequence::Handle h : ended) {
        // Set for stopped sequences as well as completed ones. It must come before destroy(),
        // since the promise lives inside the frame.
        h.promise().control->finished = true;
        h.destroy();
    }
}

// ---------------------------------------------------------------- destruction

void Runtime::DestroyNow(GameObject& object) {
    if (!object.IsAlive()) return;
    // Plain pointers are enough: ending a life frees no memory, which happens only in
    // ProcessDestroyQueue.
    std::vector<GameObject*> order;
    object.VisitHierarchy([&](GameObject& o) { order.push_back(&o); });
    // Systems are told once, for the top object only, while the whole hierarchy is still alive.
    ForEachSystem([&object](EngineSystem& system) { system.OnObjectDestroying(object); });
    // Disable and destroy deepest first so parents outlive their children.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        o->destroyQueued_ = true;
        // All components of the object are disabled in a first pass, so an OnDestroy in the second
        // never sees a sibling still enabled by oversight of order.
        for (auto& c : o->components_) {
            if (!c->IsAlive()) continue;
            StopSequencesOf(*c);
            if (c->enableDispatched_) {
                c->enableDispatched_ = false;
                c->OnDisable();
            }
        }
        for (auto& c : o->components_) {
            // A component that never had Awake gets no OnDestroy, but its life ends all the same.
            if (c->IsAlive() && c->awoken_) c->OnDestroy();
            c->EndLife();
        }
        o->liveDispatched_ = false;
        o->EndLife();
        deadToFree_ = true;
    }
    // Only the top object is unlinked from its parent, which may live on; the links below it join
    // objects that have all ended.
    if (GameObject* p = object.parent_) std::erase(p->children_, &object);
    object.parent_ = nullptr;
}

void Runtime::ProcessDestroyQueue() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (time_.time + kTimeEpsilon >= it->at) {
            // A due object moves to destroyQueue_ and is ended by the loop below, in this same
            // call.
            Destroy(*it->object);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDisable and OnDestroy may queue more destruction, so the loop goes on until both queues
    // are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            StopSequencesOf(*c);
            if (c->enableDispatched_) {
                c->enableDispatched_ = false;
                c->OnDisable();
            }
            if (c->awoken_ && c->IsAlive()) c->OnDestroy();
            c->EndLife();
            deadToFree_ = true;
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* o = ref.Get()) DestroyNow(*o);
        }
    }
    // Free what has died. Components first (their owners may still live).
    // Only the runtime ends lives, so without a death nothing is to be freed.
    if (deadToFree_) {
        deadToFree_ = false;
        for (auto& o : objects_) {
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
    }
    CompactSequences();
}

// ---------------------------------------------------------------- scenes

void SceneManager::LoadScene(const std::string& name) {
    // Checked here because LoadSceneNow looks the builder up with at(), which throws for an
    // unknown name.
    if (!Has(name)) {
        Log::Warning("scene '" + name + "' is not available; load ignored");
        return;
    }
    if (runtime_.inFrame()) {
        // A load in mid-frame would destroy objects that are still being ticked, so it waits for
        // the end of Step. Of several requests in one frame the last wins.
        pending_ = name;
    } else {
        runtime_.LoadSceneNow(name);
    }
}

void Runtime::LoadPendingScene() {
    if (!scenes_.pending_) return;
    // Copied out because the reset on the next line destroys the stored string.
    const std::string name = *scenes_.pending_;
    scenes_.pending_.reset();
    LoadSceneNow(name);
}

void Runtime::LoadSceneNow(const std::string& name) {
    for (GameObject* root : Roots()) {
        if (!root->dontDestroyOnLoad_) DestroyNow(*root);
    }
    // Runs before the new scene is built, so the old objects are already freed and leftover
    // destroy requests are dealt with.
    ProcessDestroyQueue();
    scenes_.previous_ = scenes_.active_;
    scenes_.active_ = name;
    ++scenes_.loadCount_;
    {
        // The builder fills the whole scene before any of its objects wakes; closing the scope
        // sends Awake and OnEnable.
        BuildScope scope(*this);
        scenes_.builders_.at(name)(*this);
    }
    // Systems hear of the scene after its objects have woken, but their Start calls wait for the
    // next Step.
    ForEachSystem([](EngineSystem& system) { system.OnSceneLoaded(); });
}

// ---------------------------------------------------------------- frame loop

template <typename Hook> void Runtime::ForEachSystem(Hook hook) {
    // The systems as they are now: one made by a hook (its first use) joins
    // from the next hook on, so no system is called twice or skipped when the
    // list grows and is re-sorted under the loop.
    std::vector<EngineSystem*> systems;
    systems.reserve(systems_.size());
    for (const SystemEntry& e : systems_) systems.push_back(e.system.get());
    for (EngineSystem* system : systems) hook(*system);
}

void Runtime::SortSystems() {
    // Lower Order() runs first; equal ones keep their present sequence.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.system->Order() < b.system->Order(); });
}

void Runtime::Step() {
    inFrame_ = true;
    float dt = Time::kDeterministicFrame;
    if (!options_.deterministic) {
        const uint64_t now = SDL_GetPerformanceCounter();
        // The first frame has no earlier reading to measure from and uses the deterministic
        // length.
        if (lastFrameTicks_ != 0) {
            dt = static_cast<float>(static_cast<double>(now - lastFrameTicks_) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
            dt = std::clamp(dt, 0.f, 0.1f);  // a stalled frame does not make physics leap
        }
        lastFrameTicks_ = now;
    }
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    // Only deltaTime is scaled, so with a timeScale of 0 frames and unscaledTime go on while game
    // time stands still.
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;

    // 1. input
    if (display_) display_->PumpEvents(input_, *this);
    input_.BeginFrame();
    ForEachSystem([](EngineSystem& system) { system.OnInput(); });

    // 2-3. fixed steps
    RunPendingStarts();
    // Frame time is saved up and spent in whole fixed steps. If a step were 0.02 s, a frame of
    // 0.05 s would run two and carry 0.01 s over to the next frame.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kTimeEpsilon >= Time::kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += Time::kFixedDeltaTime;
        ++time_.fixedStepCount;
        ForEachTicking(kFixedUpdateCall, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([](EngineSystem& system) { system.OnFixedStep(Time::kFixedDeltaTime); });
        time_.inFixedStep = false;
        DriveSequences(Phase::FixedStep);
        // Components created in this step get Start before the next step's FixedUpdate.
        RunPendingStarts();
    }
    // When the cap is reached, the backlog is cut to one step at most. Otherwise slow frames would
    // pile up steps that make later frames slower still.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double{Time::kFixedDeltaTime});
    // Advanced after the fixed steps, so FixedUpdate still reads the previous frame's time.
    time_.time += time_.deltaTime;

    // 4-6. frame ticks
    RunPendingStarts();
    ForEachTicking(kUpdateCall, [](Component& c) { c.Update(); });
    // Sequences run between Update and LateUpdate, so LateUpdate sees what both have moved.
    DriveSequences(Phase::Update);
    ForEachSystem([](EngineSystem& system) { system.OnUpdate(); });
    ForEachTicking(kLateUpdateCall, [](Component& c) { c.LateUpdate(); });
    ForEachSystem([](EngineSystem& system) { system.OnLateUpdate(); });

    // 7-8. drawing and end of frame
    Redraw();
    // Sequences waiting for the end of the frame resume after drawing but before queued
    // destruction.
    DriveSequences(Phase::EndOfFrame);

    // 9. destruction and scene loads
    ProcessDestroyQueue();
    // Cleared only after destruction, so a LoadScene call from OnDestroy is still deferred, and
    // then carried out on the next line.
    inFrame_ = false;
    LoadPendingScene();

#ifdef __EMSCRIPTEN__
    // The page's animation frames pace the browser build; a wait here would
    // only spin (the browser cannot sleep inside a frame).
    return;
#endif
    if (options_.deterministic && options_.paceToRealTime) {
        // Each deterministic frame stands for 1/60 s: wait for it to pass in
        // real time; a frame that ran late moves the schedule, never skips.
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // With a counter of 1,000,000,000 ticks per second, a frame of 1/60 s is about 16,666,666
        // ticks.
        const auto frameTicks = static_cast<uint64_t>(frequency * Time::kDeterministicFrame);
        const uint64_t now = SDL_GetPerformanceCounter();
        // A frame more than one length behind restarts the schedule from now; a smaller delay is
        // made up by shorter waits.
        if (pacedUntil_ == 0 || now > pacedUntil_ + frameTicks) pacedUntil_ = now;
        pacedUntil_ += frameTicks;
        const uint64_t after = SDL_GetPerformanceCounter();
        if (after < pacedUntil_)
            SDL_Delay(static_cast<Uint32>(static_cast<double>(pacedUntil_ - after) * 1000.0 / frequency));
    } else if (!options_.deterministic && app_.targetFrameRate() > 0) {
        const double frameSeconds = 1.0 / app_.targetFrameRate();
        // lastFrameTicks_ was read at the start of this Step, so the work already done counts. At
        // a target of 50, a frame that took 5 ms of its 20 waits about 15 ms.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastFrameTicks_) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
    }
}

void Runtime::StepFrames(int frames) {
    // A quit request ends the run early, after the frame that raised it.
    for (int i = 0; i < frames && !app_.quitRequested(); ++i) Step();
}

void Runtime::StepSeconds(float seconds) {
    // Measured in unscaled time, so the loop also ends when timeScale is 0. Whole frames are run,
    // so the time reached may lie slightly past the target.
    const double end = time_.unscaledTime + seconds - kTimeEpsilon;
    while (time_.unscaledTime < end && !app_.quitRequested()) Step();
}

void Runtime::SendApplicationPause(bool paused) {
    // Sent to enabled components on active objects, including those still waiting for Start.
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); }, false);
}

void Runtime::SendApplicationFocus(bool focused) {
    ForEachLiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); }, false);
}

void Runtime::SetFullscreen(bool fullscreen) {
    if (!display_ || display_->headless()) return;
    // A failed switch leaves the saved setting as it was.
    if (!display_->SetFullscreen(fullscreen)) return;
    if (!app_.dataFolderUsable()) return;
    DisplaySettings settings;
    // The display's actual state is saved, not the requested one, and the constructor reads it
    // back on the next run.
    settings.fullscreen = display_->fullscreen();
    settings.Save(app_.persistentDataPath() / DisplaySettings::kFileName);
}

void Runtime::ToggleFullscreen() {
    if (display_) SetFullscreen(!display_->fullscreen());
}

}  // namespace engine
