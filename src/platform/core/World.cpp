/*
 * Runs the life of components: Awake, OnEnable, Start, OnDisable and OnDestroy, with the lists
 * that say which of them take part in each frame step. Activate wakes and enables a tree and
 * queues its components for CallStarts; Deactivate undoes the enabling. Destruction is either
 * queued and carried out by FlushDestroyed or done at once by DestroyNow. Flags on each component
 * record which hooks have run, so Awake and Start come once and OnDisable answers an earlier
 * OnEnable. Hooks may call back in here, so flags are set before the hooks run and loops go by
 * index.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/ComponentAccess.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hw {
using CA = ComponentAccess;

World::World(bool headless, int screenWidth, int screenHeight, bool drawQueries)
    : input_(std::make_unique<Input>()),
      headless_(headless),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      drawQueries_(drawQueries) {
    // The hook is shared by all objects, not held per world; ForgetGone looks up the current world
    // itself.
    Object::goneHook_ = &World::ForgetGone;
    destroyQueue_.reserve(64);
    destroyBatch_.reserve(64);
}

World::~World() = default;

// A width or height of 0 or less becomes 1, so the size set here is never zero.
void World::SetScreenSize(int w, int h) {
    screenWidth_ = w > 0 ? w : 1;
    screenHeight_ = h > 0 ? h : 1;
}

// The type's hook bits choose the lists, so a component without an Update is never walked in that
// step. It joins once, at Awake, and stays listed while disabled.
void World::OnComponentAwake(Component* c) {
    unsigned hooks = c->type().hooks;
    if (hooks & kHookFixedUpdate) fixedList_.Add(c);
    if (hooks & kHookUpdate) updateList_.Add(c);
    if (hooks & kHookLateUpdate) lateList_.Add(c);
}

void World::CallOnEnable(Component* c) {
    // Set before OnEnable runs: if that hook switches its own object off, Deactivate sees the flag
    // and gives the matching OnDisable.
    CA::enabledCalled(*c) = true;
    c->JoinEngine();
    c->OnEnable();
    OnComponentEnabled(c);
}

void World::CallOnDisable(Component* c) {
    CA::enabledCalled(*c) = false;
    // One that has not started waits for its Start only while enabled; enabling it queues it
    // again. So the start step does not walk every sleeping pooled copy each frame.
    if (CA::startQueued(*c) && !CA::started(*c)) {
        // The entry is emptied, not erased, because CallStarts may be going through the queue by
        // index; it sweeps the empty ones out at its end.
        for (auto& e : startQueue_)
            if (e == c) e = nullptr;
        CA::startQueued(*c) = false;
    }
    c->LeaveEngine();
    c->OnDisable();
}

void World::OnComponentEnabled(Component* c) {
    // The two flags keep a component from being queued twice, and from starting again when it is
    // re-enabled later.
    if (!CA::started(*c) && !CA::startQueued(*c)) {
        CA::startQueued(*c) = true;
        startQueue_.push_back(c);
    }
}

void World::OnComponentDestroyed(Component* c) {
    // One that never woke joined no list and was never queued, so there is nothing to take it out
    // of.
    if (!CA::awoken(*c)) return;
    fixedList_.Remove(c);
    updateList_.Remove(c);
    lateList_.Remove(c);
    for (auto& e : startQueue_)
        if (e == c) e = nullptr;
    for (ComponentWatcher* w : watchers_) w->ComponentDestroyed(*c);
}

World::ScratchList::ScratchList(World& w) : world_(w) {
    // Activation may nest (an OnEnable that activates another object): one list per depth, kept
    // between calls, so switching pooled objects on and off allocates nothing once warm.
    if (w.scratchDepth_ == w.scratch_.size()) w.scratch_.emplace_back();
    list_ = &w.scratch_[w.scratchDepth_++];
    list_->clear();
}
World::ScratchList::~ScratchList() { --world_.scratchDepth_; }

void World::Activate(GameObject* root) {
    ScratchList scratch(*this);
    std::vector<GameObject*>& nodes = scratch.get();
    // Flags first, so every hook sees the whole tree active.
    struct Walker {
        static void Run(GameObject* o, bool parentActive, std::vector<GameObject*>& out) {
            if (!o->activeSelf() || !parentActive || o->isTemplate()) return;
            // Only objects that were off are collected, but the walk goes on below active ones
            // too. A child that is itself switched off, or a template, ends the walk on its
            // branch.
            if (!o->activeInHierarchy()) out.push_back(o);
            o->activeInHierarchy_ = true;
            for (Transform* c : o->transform().children()) Run(c->gameObject(), true, out);
        }
    };
    Transform* p = root->transform().parent();
    Walker::Run(root, p ? p->gameObject()->activeInHierarchy() : true, nodes);
    for (GameObject* o : nodes) {
        // The size is read again each time round, since a hook may add components to the object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            if (CA::destroyed(*c)) continue;
            if (!CA::awoken(*c)) {
                // Marked before Awake is called, so an activation nested inside it does not wake
                // the component twice.
                CA::awoken(*c) = true;
                OnComponentAwake(c);
                c->Awake();
            }
            // Everything is asked again because Awake may have disabled or destroyed the component
            // or switched off its object, and a nested activation may already have enabled it.
            if (CA::enabled(*c) && !CA::enabledCalled(*c) && !CA::destroyed(*c) && o->activeInHierarchy())
                CallOnEnable(c);
        }
    }
}

void World::Deactivate(GameObject* root) {
    ScratchList scratch(*this);
    std::vector<GameObject*>& nodes = scratch.get();
    struct Walker {
        static void Run(GameObject* o, std::vector<GameObject*>& out) {
            // Nothing below an inactive object is active, so the walk can stop here. As in
            // Activate, the flags of the whole tree change before a hook runs.
            if (!o->activeInHierarchy()) return;
            o->activeInHierarchy_ = false;
            out.push_back(o);
            for (Transform* c : o->transform().children()) Run(c->gameObject(), out);
        }
    };
    Walker::Run(root, nodes);
    for (GameObject* o : nodes)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Routines end with their object's deactivation, as tweens do not.
            for (ComponentWatcher* w : watchers_) w->ComponentDeactivated(*c);
            if (CA::enabledCalled(*c)) CallOnDisable(c);
        }
}

void World::CallStarts() {
    // The count is taken once: a component queued by another's Start waits for the next call.
    size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        if (CA::started(*c)) {
            startQueue_[i] = nullptr;
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;  // starts once it is enabled again
        // Flags go first, so a Start that switches its own component off and on does not queue it
        // again.
        CA::started(*c) = true;
        startQueue_[i] = nullptr;
        CA::startQueued(*c) = false;
        c->Start();
    }
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

// The whole tree is marked as going, but only its top is queued; the rest is destroyed along with
// it.
void World::QueueDestroy(Object* target, bool isObject) {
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

// Empties queue entries whose target has gone by another way. With a parent and its child both
// queued, the parent's turn takes the child too, and the child's entry must not be followed. Only
// the address is compared; the object itself is not read.
void World::ForgetGone(Object* gone) {
    World* w = CurrentOrNull();
    if (!w) return;
    for (auto* list : {&w->destroyQueue_, &w->destroyBatch_})
        for (DestroyEntry& entry : *list)
            if (entry.target == gone) entry.target = nullptr;
}

void World::FlushDestroyed() {
    // A flush asked for from inside one (a hook) leaves what it would do to the loop below.
    if (flushing_) return;
    flushing_ = true;
    while (!destroyQueue_.empty()) {
        // Both lists keep their room, so a frame that destroys things allocates nothing.
        std::vector<DestroyEntry>& batch = destroyBatch_;
        // After the swap, what hooks destroy lands in the other list and is handled by the next
        // round of the loop, within this same flush.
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
                if (CA::enabledCalled(*c)) CallOnDisable(c);
                // OnDestroy goes only to components that had Awake, and after their OnDisable.
                // Removal from the object comes last, since the component is used until then.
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

void World::CompactLists() {
    fixedList_.Compact();
    updateList_.Compact();
    lateList_.Compact();
    for (ComponentWatcher* w : watchers_) w->CompactLists();
}

void World::CheckEntry(std::vector<std::string>& problems, const Component* c, const char* list,
                       bool mustBeEnabled) const {
    const auto& loaded = scenes_.LoadedScenes();
    std::string what = std::string("the ") + list + " list holds ";
    // The test for a gone component has to come first, as the later ones reach through it to its
    // object. An entry reports one problem at most.
    if (!c->IsAlive() || CA::destroyed(const_cast<Component&>(*c)))
        problems.push_back(what + "a component that is gone");
    else if (std::find(loaded.begin(), loaded.end(), c->gameObject()->scene()) == loaded.end())
        problems.push_back(what + "'" + c->gameObject()->Path() + "' of a scene that is not loaded");
    else if (mustBeEnabled && !c->isActiveAndEnabled())
        problems.push_back(what + "'" + c->gameObject()->Path() + "', which is switched off");
}

void World::CheckLists(std::vector<std::string>& problems) const {
    // Being switched off is no problem in these lists, as components stay in them from Awake until
    // they are destroyed.
    for (const Component* c : fixedList_) CheckEntry(problems, c, "fixed-step", false);
    for (const Component* c : updateList_) CheckEntry(problems, c, "update", false);
    for (const Component* c : lateList_) CheckEntry(problems, c, "late-update", false);
}

void DestroyImmediate(GameObject* object) {
    if (object) World::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().KeepOnLoad(object);
}

namespace {
// The object and everything below it, parents before children.
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().children()) CollectTree(c->gameObject(), out);
}
}  // namespace

void World::DestroyNow(GameObject* object) {
    Scene* scene = object->scene();
    // Comes first so that each OnDisable runs before any OnDestroy, and so that the tree is
    // collected as those hooks leave it.
    if (object->activeInHierarchy()) Deactivate(object);
    ScratchList scratch(*this);
    std::vector<GameObject*>& nodes = scratch.get();
    CollectTree(object, nodes);
    // All the OnDestroy hooks run before the first object is freed, so a hook can still reach the
    // rest of the tree.
    for (GameObject* o : nodes)
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (CA::destroyed(*c)) continue;
            if (CA::awoken(*c)) c->OnDestroy();
            CA::destroyed(*c) = true;
            OnComponentDestroyed(c);
        }
    object->transform().Detach();
    // Children first, so no object outlives the parent it points at.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* o = *it;
        // The children have been freed by now, so these pointers must be cleared before
        // ForceInvalidateWorld, which would walk them.
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        o->transform().ForceInvalidateWorld();
        if (scene) {
            // Takes ownership out of the scene; the object is freed when this pointer goes out of
            // scope.
            auto owned = scene->Release(o);
            if (!owned) {
                // A template: owned by the scene's template list.
                auto& t = scene->templates_;
                // This erase frees the template. The ones after it only compare its address to
                // drop what else the scene keeps about it.
                t.erase(std::remove_if(t.begin(), t.end(), [&](auto& p) { return p.get() == o; }), t.end());
                auto& roots = scene->templateRoots_;
                roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
                auto& keys = scene->templateKeys_;
                keys.erase(std::remove_if(keys.begin(), keys.end(), [&](auto& k) { return k.second == o; }),
                           keys.end());
                std::erase(scene->templatesInUse_, o);
            }
        }
    }
}

void World::KeepOnLoad(GameObject* object) {
    // The whole tree moves, even when asked for a child, so parent and children stay in one scene.
    // The root must belong to a scene.
    GameObject* root = object->transform().root()->gameObject();
    Scene* from = root->scene();
    Scene* to = scenes_.dontDestroyScene();
    if (from == to) return;
    std::vector<GameObject*> nodes;
    CollectTree(root, nodes);
    for (GameObject* o : nodes) {
        auto owned = from->Release(o);
        // What the scene does not hand over, such as a template, stays where it was.
        if (!owned) continue;
        o->keepOnLoad_ = true;
        // Only the owner changes: the object keeps its address and its links, and no hook is
        // called.
        to->objects_.push_back(std::move(owned));
        o->scene_ = to;
    }
}

}  // namespace hw
