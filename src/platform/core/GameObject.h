#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Tags.h"
#include "platform/core/Transform.h"

namespace hw {

class Scene;

// Something a transform change must reach at once: the physics body of the object.
class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void OnTransformChanged() = 0;
};

// A scene object: a name, a tag, a physics layer, an active flag, a place in the hierarchy,
// a transform and its components. Templates (prefabs) are scene objects that never come alive
// themselves; copies made of them do.
class GameObject : public Object {
public:
    GameObject(std::string name, Scene* scene, bool isTemplate = false);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return isTemplate_; }
    bool isPendingDestroy() const { return destroyRequested_; }
    // Slash-separated names from the root ("Level/Car/Body").
    std::string Path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
        GetComponents(out);
        for (Transform* child : transform_.children())
            child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform_.parent() ? o->transform_.parent()->gameObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const ComponentType& type);

    // Engine hooks.
    void SetTransformListener(TransformListener* l) { transformListener_ = l; }
    TransformListener* transformListener() const { return transformListener_; }

    // Lookups over the live objects of every loaded scene, in creation order.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The first active, enabled component of a type on any live object; and all of them.
    template <class T>
    static T* FindObjectOfType() {
        T* found = nullptr;
        ForEachLive([&](GameObject* o) {
            for (auto& c : o->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) {
                    found = t;
                    return true;
                }
            return false;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        ForEachLive([&](GameObject* o) {
            for (auto& c : o->components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) out.push_back(t);
            return false;
        });
        return out;
    }
    // Calls fn for every active object of every loaded scene in creation order until it returns true.
    static void ForEachLive(const std::function<bool(GameObject*)>& fn);

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend class SceneBuilder;
    friend class Instantiator;
    friend class Component;

    void UpdateActiveInHierarchy(bool parentActive);
    void AttachComponent(std::unique_ptr<Component> c);
    void RemoveDestroyedComponents();

    std::string name_;
    std::string tag_{Tags::kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool keepOnLoad_ = false;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    TransformListener* transformListener_ = nullptr;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && gameObject_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// Copies a template or a live object with all its children and components; references inside
// the copied tree point at the copies. The copy comes alive at once (Awake, OnEnable).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vec3 position, float rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(component->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
// Copies into a given scene without bringing the copy alive (scene files build with this); as a
// template when the copy is part of another prefab.
GameObject* CopyInto(const GameObject* original, Scene* scene, Transform* parent, bool asTemplate = false);
// Removes an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Removes at once; only for tools and teardown, never from inside a frame's hooks.
void DestroyImmediate(GameObject* object);
// Keeps a root object alive across single scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace hw
