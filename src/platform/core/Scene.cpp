/*
 * Owns a scene's live objects and templates in two separate lists, and links new ones into the
 * transform tree. Both creation functions go through Adopt, which sets the owner and parent; the
 * other lists hold plain pointers into the owned objects. DestroyAllNow empties all of these
 * together, so no plain pointer in them outlives its target.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/World.h"

namespace hw {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// The order is spelled out because physics_ is declared last, and default member destruction would
// drop it first.
Scene::~Scene() {
    // Objects go before the physics world their bodies live in.
    objects_.clear();
    templates_.clear();
    physics_.reset();
}

// Templates are stored apart from live objects, and only one without a parent joins
// templateRoots_, so FindTemplate does not find a child by its object name.
GameObject* Scene::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    raw->scene_ = this;
    if (raw->isTemplate_)
        templates_.push_back(std::move(object));
    else
        objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->transform_.ForceInvalidateWorld();
    } else if (raw->isTemplate_) {
        templateRoots_.push_back(raw);
    }
    return raw;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    GameObject* o = Adopt(std::make_unique<GameObject>(std::move(name), this, false), parent);
    // Active only in a loaded scene under an active parent. Objects made while a scene is still
    // being read stay inactive until SceneManager::Activate reaches their roots.
    o->activeInHierarchy_ = loaded_ && (!parent || parent->gameObject()->activeInHierarchy());
    return o;
}

GameObject* Scene::CreateTemplate(std::string name, Transform* parent) {
    return Adopt(std::make_unique<GameObject>(std::move(name), this, true), parent);
}

GameObject* Scene::FindTemplate(std::string_view name) const {
    for (auto& [key, root] : templateKeys_)
        if (key == name) return root;
    for (GameObject* t : templateRoots_)
        if (t->name() == name) return t;
    return nullptr;
}

void Scene::NoteTemplateInUse(GameObject* root) {
    if (std::find(templatesInUse_.begin(), templatesInUse_.end(), root) == templatesInUse_.end())
        templatesInUse_.push_back(root);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

// Hands over ownership without destroying the object or touching its parent links. Null for an
// object not in objects_, templates included.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::DestroyAllNow() {
    World* e = World::CurrentOrNull();
    // GetRootGameObjects returns a separate list, so objects_ may shrink while the roots are
    // destroyed.
    for (GameObject* root : GetRootGameObjects()) {
        if (e)
            DestroyImmediate(root);
    }
    objects_.clear();
    templates_.clear();
    templateRoots_.clear();
    templateKeys_.clear();
    templatesInUse_.clear();
    loaded_ = false;
}

}  // namespace hw
