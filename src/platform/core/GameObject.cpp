/*
 * Runs the life of scene objects: switching them on and off, attaching components, searching,
 * copying whole trees and queueing removal. An object is live only when its own flag and those of
 * its ancestors are on, and World does the switching once the object's scene has loaded. Copying
 * goes in two passes, first building every object and component with a map from originals to
 * copies, then copying fields through that map. Activation comes last, so Awake sees finished
 * fields.
 */
#include "platform/core/GameObject.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/util/Log.h"

namespace hw {

GameObject::GameObject(std::string name, Scene* scene, bool isTemplate)
    : name_(std::move(name)), isTemplate_(isTemplate), scene_(scene), transform_(this) {}

GameObject::~GameObject() {
    // Components go before the transform links, children are owned by the scene.
    components_.clear();
    transform_.Detach();
    // Children may outlive this object, so their back links are cut here; otherwise parent_ would
    // point into freed memory. Their world values depended on this transform and must be computed
    // afresh.
    for (Transform* child : transform_.children_) {
        child->parent_ = nullptr;
        child->ForceInvalidateWorld();
    }
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Pushes the flag down the whole subtree without calling any component hooks. A template always
// yields false, which its children then receive as parentActive.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = !isTemplate_ && activeSelf_ && parentActive;
    for (Transform* child : transform_.children()) child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A template only records the flag; CloneNode hands it on to the copies.
    if (isTemplate_) return;
    Transform* p = transform_.parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
    bool nowActive = active && parentActive;
    // Under an inactive parent, switching a child on changes activeSelf_ alone: nowActive is false
    // and so is activeInHierarchy_, leaving nothing to announce.
    if (nowActive == activeInHierarchy_) return;
    World* engine = World::CurrentOrNull();
    // Objects of a scene still being read come alive with the scene.
    if (!engine || !scene_ || !scene_->isLoaded()) return;
    if (nowActive)
        engine->Activate(this);
    else
        engine->Deactivate(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    components_.push_back(std::move(c));
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Error("cannot add the abstract component type " + type.name + " to '" + Path() + "'");
        return nullptr;
    }
    auto c = type.create();
    // Copying relies on type_ to create the same kind of component and to list its fields, so it
    // is set before the component is attached.
    c->type_ = &type;
    Component* raw = c.get();
    AttachComponent(std::move(c));
    if (!isTemplate_ && activeInHierarchy_ && scene_ && scene_->isLoaded()) {
        World& e = World::Current();
        // Set before Awake runs, so isActiveAndEnabled can already be true inside the hook.
        raw->awoken_ = true;
        e.OnComponentAwake(raw);
        raw->Awake();
        // Awake may have disabled or destroyed the component, switched the object off or caused
        // OnEnable already, so each condition is checked again after it.
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_ && !raw->enabledCalled_) e.CallOnEnable(raw);
    }
    return raw;
}

// Frees the marked components and keeps the order of the rest. Raw pointers to the freed ones
// dangle afterwards.
void GameObject::RemoveDestroyedComponents() {
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::unique_ptr<Component>& c) { return c->destroyed_; }),
                      components_.end());
}

namespace {
// Compares from the last name upwards. For "A/B" it checks o against "B", cuts the path to "A",
// moves to the parent and checks that. Running out of parents before names is a mismatch, and an
// empty path matches any object.
bool PathMatches(const GameObject* o, std::string_view path) {
    // "A/B" matches an object B whose parent is A, wherever that pair sits.
    while (!path.empty()) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!o || o->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        const Transform* p = o->transform().parent();
        o = p ? p->gameObject() : nullptr;
    }
    return true;
}

}  // namespace

// Looks up sizes and elements by index at each step instead of holding iterators, since fn may
// create objects and make the list grow.
void GameObject::ForEachLive(const std::function<bool(GameObject*)>& fn) {
    World* e = World::CurrentOrNull();
    if (!e) return;
    const auto& loaded = e->scenes().LoadedScenes();
    for (size_t si = 0; si < loaded.size(); ++si)
        for (size_t i = 0; i < loaded[si]->objects().size(); ++i) {
            GameObject* o = loaded[si]->objects()[i].get();
            if (o->activeInHierarchy() && !o->isPendingDestroy() && fn(o)) return;
        }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    ForEachLive([&](GameObject* o) {
        if (PathMatches(o, nameOrPath)) found = o;
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachLive([&](GameObject* o) {
        if (o->tag_ == tag) found = o;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLive([&](GameObject* o) {
        if (o->tag_ == tag) out.push_back(o);
        return false;
    });
    return out;
}

// Copies trees of objects; references into the copied tree are moved over to the copies.
class Instantiator {
public:
    // An explicit scene wins over the parent's scene, which wins over the active one. Passing into
    // also keeps the original name and leaves the copy inactive.
    static GameObject* Copy(const GameObject* original, Transform* parent, const Vec3* position, const float* rotation,
                            Scene* into = nullptr, bool asTemplate = false) {
        World& engine = World::Current();
        Scene* target = into ? into : parent ? parent->gameObject()->scene() : engine.scenes().GetActiveScene();
        if (!target) {
            Log::Error("cannot copy '" + original->Path() + "': no scene is loaded");
            return nullptr;
        }
        CopyContext ctx;
        std::vector<std::pair<const GameObject*, GameObject*>> pairs;
        GameObject* root = CloneNode(*original, target, parent, asTemplate, ctx, pairs);
        if (!into) root->name_ = original->name_ + "(Clone)";
        if (!parent) {
            // Without a parent the copy stands where the original stands in the world.
            Vec3 e = original->transform_.eulerAngles();
            Vec2 s = original->transform_.lossyScale();
            root->transform_.localPosition_ = original->transform_.position();
            root->transform_.localEuler_ = {e.x, e.y, original->transform_.rotation()};
            root->transform_.localScale_ = {s.x, s.y, original->transform_.localScale_.z};
            root->transform_.ForceInvalidateWorld();
        }
        // Applied after the world placement above, so a given position or rotation overrides the
        // original's.
        if (position) root->transform_.SetPosition(*position);
        if (rotation) root->transform_.SetRotation(*rotation);
        // Fields wait until the whole tree exists: a root component may refer to a child that is
        // cloned after it. Index i pairs the components because CloneNode attaches one copy per
        // source component, in the same order.
        for (auto& [src, dst] : pairs)
            for (size_t i = 0; i < src->components_.size(); ++i) {
                const Component& sc = *src->components_[i];
                Component& dc = *dst->components_[i];
                dc.enabled_ = sc.enabled_;
                for (const FieldInfo& f : sc.type_->fields) f.copy(dc, sc, ctx);
            }
        // Every flag is still off; a copy in a live scene comes alive at once under an active parent.
        Transform* p = root->transform_.parent();
        if (!into && target->isLoaded() && root->activeSelf_ && (!p || p->gameObject()->activeInHierarchy()))
            engine.Activate(root);
        return root;
    }

private:
    // Clones the node before its children, so each child finds its new parent ready. Fills ctx.map
    // and pairs for the field pass.
    static GameObject* CloneNode(const GameObject& src, Scene* target, Transform* parent, bool asTemplate,
                                 CopyContext& ctx, std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
        GameObject* dst = asTemplate ? target->CreateTemplate(src.name_, parent) : target->CreateObject(src.name_, parent);
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        // Stays off until Activate, so no object counts as live while its fields are still unset.
        dst->activeInHierarchy_ = false;
        dst->transform_.localPosition_ = src.transform_.localPosition_;
        dst->transform_.localEuler_ = src.transform_.localEuler_;
        dst->transform_.localScale_ = src.transform_.localScale_;
        dst->transform_.ForceInvalidateWorld();
        ctx.map[&src] = dst;
        for (auto& c : src.components_) {
            auto copy = c->type_->create();
            copy->type_ = c->type_;
            ctx.map[c.get()] = copy.get();
            dst->AttachComponent(std::move(copy));
        }
        pairs.emplace_back(&src, dst);
        for (Transform* child : src.transform_.children())
            CloneNode(*child->gameObject(), target, &dst->transform_, asTemplate, ctx, pairs);
        return dst;
    }
};

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return original ? Instantiator::Copy(original, parent, nullptr, nullptr) : nullptr;
}

GameObject* Instantiate(const GameObject* original, Vec3 position, float rotation, Transform* parent) {
    return original ? Instantiator::Copy(original, parent, &position, &rotation) : nullptr;
}

// Counts only accepted components, from zero: if the second and third are accepted, index 1 gives
// the third. A negative or too large index gives null.
Component* FindComponentAt(GameObject* object, int index, bool (*accepts)(Component*)) {
    int seen = 0;
    for (auto& c : object->components())
        if (accepts(c.get()) && seen++ == index) return c.get();
    return nullptr;
}

// An explicit null is a valid value and succeeds; a reference that does not resolve leaves out
// null and reports failure.
bool FieldTraits<GameObject*>::Read(GameObject*& out, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    out = ctx.ResolveObject(j);
    return out != nullptr;
}

void FieldTraits<GameObject*>::Copy(GameObject*& dst, GameObject* const& src, const CopyContext& c) { dst = c.Remap(src); }

// The scene must not be null, or Copy treats the call as a plain Instantiate, with the "(Clone)"
// suffix and possible activation.
GameObject* CopyInto(const GameObject* original, Scene* scene, Transform* parent, bool asTemplate) {
    return original ? Instantiator::Copy(original, parent, nullptr, nullptr, scene, asTemplate) : nullptr;
}

// Null or already dead objects are ignored, so repeating the call on one that is no longer alive
// does nothing.
void Destroy(GameObject* object) {
    if (object && object->IsAlive()) World::Current().QueueDestroy(object, true);
}

void Destroy(Component* component) {
    if (component && component->IsAlive()) World::Current().QueueDestroy(component, false);
}

}  // namespace hw
