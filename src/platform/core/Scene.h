#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneState.h"

namespace hw {

// One loaded scene: its objects in creation order, its templates (prefabs) and its physics world.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::string& sourceFile() const { return sourceFile_; }
    void SetSourceFile(std::string f) { sourceFile_ = std::move(f); }

    // A new live object (active, no components yet) at the root or under a parent.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A template object: kept by the scene, never alive itself, copied with Instantiate.
    GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
    // A template by the name the scene file gave it, else by its object name.
    GameObject* FindTemplate(std::string_view name) const;
    void NameTemplate(std::string key, GameObject* root) { templateKeys_.emplace_back(std::move(key), root); }

    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Every object of its templates, roots and children.
    const std::vector<std::unique_ptr<GameObject>>& templateObjects() const { return templates_; }
    // The templates that fields of the scene point at (a pool's object, a car): the ones the game
    // copies as it runs, unlike a prefab that the file only copies into the scene.
    void NoteTemplateInUse(GameObject* root);
    const std::vector<GameObject*>& templatesInUse() const { return templatesInUse_; }
    int objectCount() const { return int(objects_.size()); }

    // The scene's physics world (PhysicsWorld::Of makes it on first use).
    SceneState* physicsState() const { return physics_.get(); }
    void SetPhysicsState(std::unique_ptr<SceneState> state) { physics_ = std::move(state); }

private:
    friend class SceneManager;
    friend class World;
    friend class GameObject;
    friend class Instantiator;

    GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void DestroyAllNow();

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::string sourceFile_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<GameObject*> templateRoots_;
    std::vector<std::pair<std::string, GameObject*>> templateKeys_;
    std::vector<GameObject*> templatesInUse_;
    std::unique_ptr<SceneState> physics_;
};

}  // namespace hw
