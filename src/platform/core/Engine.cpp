/*
 * Carries components through their lives and keeps the engine's lists in step with them.
 * Activation walks an object tree, calls Awake and OnEnable and queues newcomers for Start;
 * deactivation stops routines and calls OnDisable; destruction deactivates first, then calls
 * OnDestroy and takes components off the lists. Requested destruction waits in a queue until a
 * flush, which repeats while hooks queue more and then compacts the lists. Flags on each component
 * tell which hooks are still due. The visibility step and the registry checks read the same lists.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"
#include "platform/util/Log.h"

namespace hw {
namespace {
// Each engine remembers the one before it and puts it back on destruction, so nested engines must
// go in reverse order of creation.
Engine* g_current = nullptr;

}  // namespace

// Lets the engine reach a component's lifecycle flags without widening its public face.
struct ComponentAccess {
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    // Set just before OnEnable and cleared just before OnDisable. The component's own switch,
    // enabled_, can be on while its object is inactive.
    static bool& enabledCalled(Component& c) { return c.enabledCalled_; }
    static bool& startQueued(Component& c) { return c.startQueued_; }
    static bool& destroyed(Component& c) { return c.destroyed_; }
    static bool enabled(const Component& c) { return c.enabled_; }
};
using CA = ComponentAccess;

// The members are built before the body makes this engine current, so their constructors cannot
// reach it through Current(). The UI gets a reference to a half-built engine: the scenes and the
// back end are constructed after it.
Engine::Engine(EngineOptions options)
    : options_(options),
      previous_(g_current),
      audio_(std::make_unique<AudioDevice>(
          options.audio == EngineOptions::Audio::Device ||
              (options.audio == EngineOptions::Audio::Auto && !options.headless),
          options.audioDevice)),
      routines_(clock_),
      tweens_(std::make_unique<TweenService>()),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiSystem>(*this)),
      nullBackend_(std::make_unique<NullRenderBackend>()),
      backend_(nullBackend_.get()) {
    g_current = this;
    Object::goneHook_ = &Engine::ForgetGone;
    hidden_.reserve(64);
    destroyQueue_.reserve(64);
    destroyBatch_.reserve(64);
}

void Engine::SetRenderBackend(RenderBackend* backend) {
    backend_ = backend ? backend : nullBackend_.get();
    // A window draws on while a scene is read in the background and warms up its pictures.
    const bool window = backend_ != nullBackend_.get();
    scenes_.waitsForReads = !window;
    if (window) {
        scenes_.SetWarmupSource([this] { return backend_->MakeSceneWarmup(*this); });
        scenes_.SetArrivalHook([this](const Scene& scene) { backend_->SceneArriving(*this, scene); });
        scenes_.SetLeavingHook([this](const Scene& scene) { backend_->SceneLeaving(*this, scene); });
    } else {
        // Hooks left from an earlier window would otherwise go on calling the null back end.
        scenes_.SetWarmupSource(nullptr);
        scenes_.SetArrivalHook(nullptr);
        scenes_.SetLeavingHook(nullptr);
    }
}

// The scenes unload while this engine is still current, because component hooks may use Time or
// DestroyImmediate, which go through Current(). The flush then works off the destruction still
// queued.
Engine::~Engine() {
    scenes_.UnloadAll();
    FlushDestroyed();
    g_current = previous_;
}

// Needs a living engine; code that may run without one asks CurrentOrNull.
Engine& Engine::Current() { return *g_current; }
Engine* Engine::CurrentOrNull() { return g_current; }

// A size of zero or less becomes 1, so 0 by 720 is kept as 1 by 720.
void Engine::SetScreenSize(int w, int h) {
    options_.screenWidth = w > 0 ? w : 1;
    options_.screenHeight = h > 0 ? h : 1;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i) RunFrame();
}

bool Engine::RunSeconds(double seconds) {
    const double end = clock_.time() + seconds;
    const double frame = clock_.HeadlessFrameTime();
    // The limit on frames: 2 seconds at 0.02 a frame allow (20 + 1) / 0.02 = 1050 frames, where
    // normal speed needs 100. A frame time of zero allows none.
    const double frames = frame > 0 ? (std::max(seconds, 0.0) * 10 + 1) / frame : 0;
    // The small margin keeps rounding in the summed time from costing an extra frame. A quit
    // request also ends the loop, and then the result is true.
    for (double n = 0; clock_.time() + 1e-9 < end && !quit_; ++n) {
        if (n >= frames) return false;
        RunFrame();
    }
    return true;
}

// Components join the step lists when they wake, not when they are enabled, so these lists also
// hold ones that are switched off.
void Engine::OnComponentAwake(Component* c) {
    unsigned hooks = c->type().hooks;
    if (hooks & kHookFixedUpdate) fixedList_.Add(c);
    if (hooks & kHookUpdate) updateList_.Add(c);
    if (hooks & kHookLateUpdate) lateList_.Add(c);
}

void Engine::CallOnEnable(Component* c) {
    // Set before the hook runs: an OnEnable that activates its tree again is not called a second
    // time, and one that switches itself off gets its OnDisable.
    CA::enabledCalled(*c) = true;
    c->JoinEngine();
    c->OnEnable();
    OnComponentEnabled(c);
}

void Engine::CallOnDisable(Component* c) {
    CA::enabledCalled(*c) = false;
    // One that has not started waits for its Start only while enabled; enabling it queues it
    // again. So the start step does not walk every sleeping pooled copy each frame.
    if (CA::startQueued(*c) && !CA::started(*c)) {
        // The slot is emptied, not erased, because CallStarts may be walking this queue by
        // position.
        for (auto& e : startQueue_)
            if (e == c) e = nullptr;
        CA::startQueued(*c) = false;
    }
    c->LeaveEngine();
    c->OnDisable();
}

void Engine::OnComponentEnabled(Component* c) {
    if (!CA::started(*c) && !CA::startQueued(*c)) {
        CA::startQueued(*c) = true;
        startQueue_.push_back(c);
    }
}

void Engine::OnComponentDestroyed(Component* c) {
    // A component that never woke has joined none of these lists.
    if (!CA::awoken(*c)) return;
    fixedList_.Remove(c);
    updateList_.Remove(c);
    lateList_.Remove(c);
    for (auto& e : startQueue_)
        if (e == c) e = nullptr;
    renderers_.Remove(c);
    std::erase(hidden_, c);
    cameras_.Remove(c);
    routines_.StopAll(c);
}

void Engine::RegisterRenderer(Renderer* r) { renderers_.Add(r); }
void Engine::UnregisterRenderer(Renderer* r, bool wasVisible) {
    renderers_.Remove(r);
    // Its object still hears that it became invisible, at the next visibility step; one that goes
    // (destroyed) hears nothing.
    if (wasVisible)
        hidden_.push_back(r);
    else
        std::erase(hidden_, r);
}
void Engine::RegisterCamera(Camera* c) { cameras_.Add(c); }
void Engine::UnregisterCamera(Camera* c) { cameras_.Remove(c); }

Engine::ScratchList::ScratchList(Engine& e) : engine_(e) {
    // Activation may nest (an OnEnable that activates another object): one list per depth, kept
    // between calls, so switching pooled objects on and off allocates nothing once warm.
    if (e.scratchDepth_ == e.scratch_.size()) e.scratch_.emplace_back();
    // Adding to the end of a deque does not move its elements, so the pointers held by outer
    // scopes stay valid while a nested one adds a list.
    list_ = &e.scratch_[e.scratchDepth_++];
    list_->clear();
}
Engine::ScratchList::~ScratchList() { --engine_.scratchDepth_; }

void Engine::Activate(GameObject* root) {
    ScratchList scratch(*this);
    std::vector<GameObject*>& nodes = scratch.get();
    // Flags first, so every hook sees the whole tree active.
    struct Walker {
        // Collects the objects that turn active, parents before children. An object switched off
        // itself ends the walk there: if A has children B (off) and C, the list is A, C. One that
        // is already active is not listed again, but its children are still visited.
        static void Run(GameObject* o, bool parentActive, std::vector<GameObject*>& out) {
            if (!o->activeSelf() || !parentActive || o->isTemplate()) return;
            if (!o->activeInHierarchy()) out.push_back(o);
            o->activeInHierarchy_ = true;
            for (Transform* c : o->transform().children()) Run(c->gameObject(), true, out);
        }
    };
    Transform* p = root->transform().parent();
    // A root without a parent counts as standing under an active one.
    Walker::Run(root, p ? p->gameObject()->activeInHierarchy() : true, nodes);
    for (GameObject* o : nodes) {
        // By position, with the size read afresh each time, since a hook may add components to
        // this object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // An earlier hook may have switched the object off; its remaining components then wait
            // for the next activation.
            if (!o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            if (CA::destroyed(*c)) continue;
            if (!CA::awoken(*c)) {
                // Marked before the hook, so a nested activation from inside Awake does not wake
                // it twice.
                CA::awoken(*c) = true;
                OnComponentAwake(c);
                c->Awake();
            }
            // Checked again after Awake, which may have disabled or destroyed the component,
            // switched off its object, or had it enabled already through a nested activation.
            if (CA::enabled(*c) && !CA::enabledCalled(*c) && !CA::destroyed(*c) && o->activeInHierarchy())
                CallOnEnable(c);
        }
    }
}

void Engine::Deactivate(GameObject* root) {
    ScratchList scratch(*this);
    std::vector<GameObject*>& nodes = scratch.get();
    struct Walker {
        static void Run(GameObject* o, std::vector<GameObject*>& out) {
            if (!o->activeInHierarchy()) return;
            o->activeInHierarchy_ = false;
            out.push_back(o);
            for (Transform* c : o->transform().children()) Run(c->gameObject(), out);
        }
    };
    // The whole tree is marked inactive before the first OnDisable runs. Branches that were
    // already inactive are skipped, as their components have had theirs.
    Walker::Run(root, nodes);
    for (GameObject* o : nodes)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Routines end with their object's deactivation, as tweens do not.
            routines_.StopAll(c);
            if (CA::enabledCalled(*c)) CallOnDisable(c);
        }
}

void Engine::CallStarts() {
    // The count is taken once, so components queued by a Start hook wait for the next call.
    size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        if (CA::started(*c)) {
            startQueue_[i] = nullptr;
            continue;
        }
        // The entry stays in the queue, with its flag still set, so enabling the component later
        // adds no duplicate.
        if (!c->isActiveAndEnabled()) continue;  // starts once it is enabled again
        CA::started(*c) = true;
        startQueue_[i] = nullptr;
        CA::startQueued(*c) = false;
        c->Start();
    }
    // Holes close only after the walk, because the loop goes by position. The order of those still
    // waiting is kept.
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

// Marks the target at once, and for an object its whole subtree, but leaves the destruction itself
// to FlushDestroyed. The isObject flag tells the flush which type to cast the target back to.
void Engine::QueueDestroy(Object* target, bool isObject) {
    if (isObject) {
        struct Mark {
            static void Run(GameObject* o) {
                o->destroyRequested_ = true;
                for (Transform* c : o->transform().children()) Run(c->gameObject());
            }
        };
        Mark::Run(static_cast<GameObject*>(target));
    } else {
        target->destroyRequested_ = true;
    }
    destroyQueue_.push_back({target, isObject});
}

// Empties the entries of an object that goes before its turn. When a parent and its child are both
// queued, destroying the parent takes the child along, and the child's entry must be null when the
// loop reaches it. The batch is searched too, since that is the list being worked through.
void Engine::ForgetGone(Object* gone) {
    Engine* e = CurrentOrNull();
    if (!e) return;
    for (auto* list : {&e->destroyQueue_, &e->destroyBatch_})
        for (DestroyEntry& entry : *list)
            if (entry.target == gone) entry.target = nullptr;
}

void Engine::FlushDestroyed() {
    // A flush asked for from inside one (a hook) leaves what it would do to the loop below.
    if (flushing_) return;
    flushing_ = true;
    while (!destroyQueue_.empty()) {
        // Both lists keep their room, so a frame that destroys things allocates nothing.
        std::vector<DestroyEntry>& batch = destroyBatch_;
        // The batch is empty here, so the swap leaves an empty queue for whatever the hooks ask to
        // destroy; the outer loop takes that up in the next round.
        batch.swap(destroyQueue_);
        for (size_t i = 0; i < batch.size(); ++i) {
            const DestroyEntry e = batch[i];
            Object* o = e.target;
            if (!o) continue;
            if (e.isObject) {
                DestroyImmediate(static_cast<GameObject*>(o));
            } else {
                auto* c = static_cast<Component*>(o);
                if (CA::destroyed(*c)) continue;
                // The same order as for whole objects: OnDisable, OnDestroy, then off the lists,
                // and only after that does the object drop the component.
                if (CA::enabledCalled(*c)) CallOnDisable(c);
                if (CA::awoken(*c)) c->OnDestroy();
                CA::destroyed(*c) = true;
                OnComponentDestroyed(c);
                c->gameObject()->RemoveDestroyedComponents();
            }
        }
        batch.clear();
    }
    flushing_ = false;
    CompactLists();
}

void Engine::CompactLists() {
    fixedList_.Compact();
    updateList_.Compact();
    lateList_.Compact();
    renderers_.Compact();
    cameras_.Compact();
    ui_->Compact();
}

namespace {
void SetVisible(Renderer* r, bool visible, bool& flag) {
    // The flag changes before the handlers run, so they find the new state. Every awake component
    // of the object hears the change, even a disabled one.
    flag = visible;
    GameObject* o = r->gameObject();
    for (size_t k = 0; k < o->components().size(); ++k) {
        Component* c = o->components()[k].get();
        if (!CA::awoken(*c) || CA::destroyed(*c)) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}
}  // namespace

// A renderer switched off and on again since the last step is back in the registry, so the first
// pass leaves it to the camera test below.
void Engine::UpdateVisibility() {
    // Renderers switched off while seen: they are no longer drawn, so no longer seen.
    // By position: a handler may switch off another renderer, which joins this pass.
    for (size_t i = 0; i < hidden_.size(); ++i)
        if (Renderer* r = hidden_[i]; r && r->IsAlive() && r->isVisible_ && !renderers_.Contains(r))
            SetVisible(r, false, r->isVisible_);
    hidden_.clear();
    // Each camera's view once per frame, not once per renderer.
    views_.clear();
    for (Camera* cam : cameras_)
        if (cam->isActiveAndEnabled()) views_.push_back(cam->ViewBounds());
    renderers_.ForEachPresent([&](Renderer* r) {
        bool visible = false;
        Bounds b;
        if (r->isActiveAndEnabled() && r->WorldBounds(b))
            for (const Bounds& view : views_)
                if (view.Intersects(b)) {
                    visible = true;
                    break;
                }
        // Handlers run only on a change: a renderer in view for three frames hears OnBecameVisible
        // once.
        if (visible != r->isVisible_) SetVisible(r, visible, r->isVisible_);
    });
}

std::vector<std::string> Engine::RegistryProblems() const {
    std::vector<std::string> problems;
    const auto& loaded = scenes_.LoadedScenes();
    auto inLoadedScene = [&](const Component* c) {
        return std::find(loaded.begin(), loaded.end(), c->gameObject()->scene()) != loaded.end();
    };
    auto check = [&](const Component* c, const char* list, bool mustBeEnabled) {
        std::string what = std::string("the ") + list + " list holds ";
        // Being gone is tested first, since the other tests follow the component to its object. An
        // entry gets at most one message per list.
        if (!c->IsAlive() || CA::destroyed(const_cast<Component&>(*c)))
            problems.push_back(what + "a component that is gone");
        else if (!inLoadedScene(c))
            problems.push_back(what + "'" + c->gameObject()->Path() + "' of a scene that is not loaded");
        else if (mustBeEnabled && !c->isActiveAndEnabled())
            problems.push_back(what + "'" + c->gameObject()->Path() + "', which is switched off");
    };
    for (const Camera* c : cameras_) check(c, "camera", true);
    for (const Renderer* r : renderers_) check(r, "renderer", true);
    // Being switched off is no problem here, as components stay in the step lists from waking
    // until destruction.
    for (const Component* c : fixedList_) check(c, "fixed-step", false);
    for (const Component* c : updateList_) check(c, "update", false);
    for (const Component* c : lateList_) check(c, "late-update", false);
    ui_->CheckRegistries(problems, inLoadedScene);
    for (const Scene* s : loaded)
        if (const PhysicsWorld* w = s->physicsIfAny()) w->CheckRegistries(problems);
    return problems;
}

void Engine::PostFocusChange(bool hasFocus) { focusEvents_.push_back(hasFocus); }

void DestroyImmediate(GameObject* object) {
    if (object) Engine::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Current().KeepOnLoad(object);
}

void Engine::DestroyNow(GameObject* object) {
    // Read up front, because the object is gone by the time the loop below ends.
    Scene* scene = object->scene();
    if (object->activeInHierarchy()) Deactivate(object);
    ScratchList scratch(*this);
    std::vector<GameObject*>& nodes = scratch.get();
    struct Walker {
        static void Run(GameObject* o, std::vector<GameObject*>& out) {
            out.push_back(o);
            for (Transform* c : o->transform().children()) Run(c->gameObject(), out);
        }
    };
    // Unlike the walk in Deactivate, this one includes inactive children, which must go as well.
    Walker::Run(object, nodes);
    for (GameObject* o : nodes)
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (CA::destroyed(*c)) continue;
            // A component that never woke gets no OnDestroy, but is still marked destroyed.
            if (CA::awoken(*c)) c->OnDestroy();
            CA::destroyed(*c) = true;
            OnComponentDestroyed(c);
        }
    object->transform().Detach();
    // Children first, so no object outlives the parent it points at.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* o = *it;
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        o->transform().ForceInvalidateWorld();
        if (scene) {
            // The returned pointer owns the object, which therefore dies at the end of this block.
            auto owned = scene->Release(o);
            if (!owned) {
                // A template: owned by the scene's template list.
                auto& t = scene->templates_;
                t.erase(std::remove_if(t.begin(), t.end(), [&](auto& p) { return p.get() == o; }), t.end());
                auto& roots = scene->templateRoots_;
                roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
                auto& keys = scene->templateKeys_;
                keys.erase(std::remove_if(keys.begin(), keys.end(), [&](auto& k) { return k.second == o; }), keys.end());
                std::erase(scene->templatesInUse_, o);
            }
        }
    }
}

// Moves the whole tree from its root, even when a child was passed in, so that unloading the old
// scene cannot take a kept object's parent. Only ownership and the scene pointer change; no
// lifecycle hooks run here.
void Engine::KeepOnLoad(GameObject* object) {
    GameObject* root = object->transform().root()->gameObject();
    Scene* from = root->scene();
    Scene* to = scenes_.dontDestroyScene();
    if (from == to) return;
    std::vector<GameObject*> nodes;
    struct Walker {
        static void Run(GameObject* o, std::vector<GameObject*>& out) {
            out.push_back(o);
            for (Transform* c : o->transform().children()) Run(c->gameObject(), out);
        }
    };
    Walker::Run(root, nodes);
    for (GameObject* o : nodes) {
        auto owned = from->Release(o);
        // An object the scene does not hand over stays where it is, without the keep flag.
        if (!owned) continue;
        o->keepOnLoad_ = true;
        to->objects_.push_back(std::move(owned));
        o->scene_ = to;
    }
}

}  // namespace hw
