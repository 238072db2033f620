#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenService.h"
#include "platform/util/Log.h"

namespace hw {
namespace {
Engine* g_current = nullptr;

template <class T>
void RemoveFrom(std::vector<T*>& list, const void* p) {
    for (auto& e : list)
        if (e == p) e = nullptr;
}
}  // namespace

// Lets the engine reach a component's lifecycle flags without widening its public face.
struct ComponentAccess {
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& enabledCalled(Component& c) { return c.enabledCalled_; }
    static bool& startQueued(Component& c) { return c.startQueued_; }
    static bool& destroyed(Component& c) { return c.destroyed_; }
    static bool enabled(const Component& c) { return c.enabled_; }
};
using CA = ComponentAccess;

Engine::Engine(EngineOptions options)
    : options_(options),
      previous_(g_current),
      routines_(clock_),
      tweens_(std::make_unique<TweenService>()),
      input_(std::make_unique<Input>()) {
    g_current = this;
}

Engine::~Engine() {
    scenes_.UnloadAll();
    FlushDestroyed();
    g_current = previous_;
}

Engine& Engine::Current() { return *g_current; }
Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::SetScreenSize(int w, int h) {
    options_.screenWidth = w > 0 ? w : 1;
    options_.screenHeight = h > 0 ? h : 1;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i) RunFrame();
}

void Engine::RunSeconds(double seconds) {
    double end = clock_.time() + seconds;
    while (clock_.time() + 1e-9 < end && !quit_) RunFrame();
}

void Engine::OnComponentAwake(Component* c) {
    unsigned hooks = c->type().hooks;
    if (hooks & kHookFixedUpdate) fixedList_.push_back(c);
    if (hooks & kHookUpdate) updateList_.push_back(c);
    if (hooks & kHookLateUpdate) lateList_.push_back(c);
    if (auto* r = dynamic_cast<Renderer*>(c)) RegisterRenderer(r);
    if (auto* cam = dynamic_cast<Camera*>(c)) RegisterCamera(cam);
}

void Engine::OnComponentEnabled(Component* c) {
    if (!CA::started(*c) && !CA::startQueued(*c)) {
        CA::startQueued(*c) = true;
        startQueue_.push_back(c);
    }
}

void Engine::OnComponentDestroyed(Component* c) {
    if (!CA::awoken(*c)) return;
    RemoveFrom(fixedList_, c);
    RemoveFrom(updateList_, c);
    RemoveFrom(lateList_, c);
    RemoveFrom(startQueue_, c);
    RemoveFrom(renderers_, c);
    RemoveFrom(cameras_, c);
    routines_.StopAll(c);
    listsDirty_ = true;
}

void Engine::RegisterRenderer(Renderer* r) { renderers_.push_back(r); }
void Engine::UnregisterRenderer(Renderer* r) {
    RemoveFrom(renderers_, r);
    listsDirty_ = true;
}
void Engine::RegisterCamera(Camera* c) { cameras_.push_back(c); }
void Engine::UnregisterCamera(Camera* c) {
    RemoveFrom(cameras_, c);
    listsDirty_ = true;
}

void Engine::Activate(GameObject* root) {
    std::vector<GameObject*> nodes;
    // Flags first, so every hook sees the whole tree active.
    struct Walker {
        static void Run(GameObject* o, bool parentActive, std::vector<GameObject*>& out) {
            if (!o->activeSelf() || !parentActive || o->isTemplate()) return;
            if (!o->activeInHierarchy()) out.push_back(o);
            o->activeInHierarchy_ = true;
            for (Transform* c : o->transform().children()) Run(c->gameObject(), true, out);
        }
    };
    Transform* p = root->transform().parent();
    Walker::Run(root, p ? p->gameObject()->activeInHierarchy() : true, nodes);
    for (GameObject* o : nodes) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy()) break;
            Component* c = o->components_[i].get();
            if (CA::destroyed(*c)) continue;
            if (!CA::awoken(*c)) {
                CA::awoken(*c) = true;
                OnComponentAwake(c);
                c->Awake();
            }
            if (CA::enabled(*c) && !CA::enabledCalled(*c) && !CA::destroyed(*c) && o->activeInHierarchy()) {
                CA::enabledCalled(*c) = true;
                c->OnEnable();
                OnComponentEnabled(c);
            }
        }
    }
}

void Engine::Deactivate(GameObject* root) {
    std::vector<GameObject*> nodes;
    struct Walker {
        static void Run(GameObject* o, std::vector<GameObject*>& out) {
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
            routines_.StopAll(c);
            if (CA::enabledCalled(*c)) {
                CA::enabledCalled(*c) = false;
                c->OnDisable();
            }
        }
}

void Engine::CallStarts() {
    size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        if (CA::started(*c)) {
            startQueue_[i] = nullptr;
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;  // starts once it is enabled again
        CA::started(*c) = true;
        startQueue_[i] = nullptr;
        CA::startQueued(*c) = false;
        c->Start();
    }
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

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
    destroyQueue_.push_back({WeakRef<Object>(target), target, isObject});
}


void Engine::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<DestroyEntry> batch;
        batch.swap(destroyQueue_);
        for (auto& e : batch) {
            Object* o = e.target.getEvenIfDestroying();
            if (!o) continue;
            if (e.isObject) {
                DestroyImmediate(static_cast<GameObject*>(o));
            } else {
                auto* c = static_cast<Component*>(o);
                if (CA::destroyed(*c)) continue;
                if (CA::enabledCalled(*c)) {
                    CA::enabledCalled(*c) = false;
                    c->OnDisable();
                }
                if (CA::awoken(*c)) c->OnDestroy();
                CA::destroyed(*c) = true;
                OnComponentDestroyed(c);
                c->gameObject()->RemoveDestroyedComponents();
            }
        }
    }
    CompactLists();
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    for (auto* list : {&fixedList_, &updateList_, &lateList_})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), nullptr), renderers_.end());
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), nullptr), cameras_.end());
    listsDirty_ = false;
}

void Engine::UpdateVisibility() {
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        if (!r) continue;
        bool visible = false;
        Bounds b;
        if (r->isActiveAndEnabled() && r->WorldBounds(b))
            for (Camera* cam : cameras_)
                if (cam && cam->isActiveAndEnabled() && cam->ViewBounds().Intersects(b)) {
                    visible = true;
                    break;
                }
        if (visible == r->isVisible_) continue;
        r->isVisible_ = visible;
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
}

void Engine::PostFocusChange(bool hasFocus) { focusEvents_.push_back(hasFocus); }

void DestroyImmediate(GameObject* object) {
    if (object) Engine::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Current().KeepOnLoad(object);
}

void Engine::DestroyNow(GameObject* object) {
    Scene* scene = object->scene();
    if (object->activeInHierarchy()) Deactivate(object);
    std::vector<GameObject*> nodes;
    struct Walker {
        static void Run(GameObject* o, std::vector<GameObject*>& out) {
            out.push_back(o);
            for (Transform* c : o->transform().children()) Run(c->gameObject(), out);
        }
    };
    Walker::Run(object, nodes);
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
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        if (scene) {
            auto owned = scene->Release(o);
            if (!owned) {
                // A template: owned by the scene's template list.
                auto& t = scene->templates_;
                t.erase(std::remove_if(t.begin(), t.end(), [&](auto& p) { return p.get() == o; }), t.end());
                auto& roots = scene->templateRoots_;
                roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
                auto& keys = scene->templateKeys_;
                keys.erase(std::remove_if(keys.begin(), keys.end(), [&](auto& k) { return k.second == o; }), keys.end());
            }
        }
    }
}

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
        if (!owned) continue;
        o->keepOnLoad_ = true;
        to->objects_.push_back(std::move(owned));
        o->scene_ = to;
    }
}

}  // namespace hw
