#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ComponentWatcher.h"
#include "platform/core/Input.h"
#include "platform/core/Installed.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"

namespace hw {

class Component;
class GameObject;

// The objects of every loaded scene and the life of their components: the lists of per-frame
// hooks, Awake and OnEnable as objects come alive, the starts still due, deferred destruction.
// Also what every subsystem asks of the run: headless or not, the screen's size, input, quit.
// The engine is a world with the subsystems that run it frame by frame.
class World {
public:
    World(bool headless, int screenWidth, int screenHeight, bool drawQueries);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() { return *Installed<World>::Get(); }
    static World* CurrentOrNull() { return Installed<World>::Get(); }

    bool headless() const { return headless_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    bool drawQueries() const { return drawQueries_; }
    void SetScreenSize(int w, int h);

    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }
    Input& input() { return *input_; }

    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Focus events of the platform layer, delivered in the next frame's first step.
    void PostFocusChange(bool hasFocus) { focusEvents_.push_back(hasFocus); }

    // Subsystems with lists of components of their own; told in the order they were added.
    void AddWatcher(ComponentWatcher* watcher) { watchers_.push_back(watcher); }

    // Components with a per-step or per-frame hook, for checks.
    const Registry<Component>& fixedUpdateList() const { return fixedList_; }
    const Registry<Component>& updateList() const { return updateList_; }
    const Registry<Component>& lateUpdateList() const { return lateList_; }
    // Adds what is wrong with the hook lists: an entry that is gone or of a scene that is not
    // loaded (and, for lists of enabled components, one switched off).
    void CheckLists(std::vector<std::string>& problems) const;
    void CheckEntry(std::vector<std::string>& problems, const Component* c, const char* list, bool mustBeEnabled) const;

    // Component bookkeeping (engine-internal).
    void OnComponentAwake(Component* c);
    void OnComponentEnabled(Component* c);
    void OnComponentDestroyed(Component* c);
    // Sets the flag, lets the component join or leave its subsystem's lists, calls its hook.
    void CallOnEnable(Component* c);
    void CallOnDisable(Component* c);
    void QueueDestroy(Object* target, bool isObject);
    void FlushDestroyed();
    // Runs Awake and OnEnable over a tree that has just become active.
    void Activate(GameObject* root);
    void Deactivate(GameObject* root);
    void CallStarts();
    void DestroyNow(GameObject* object);
    void KeepOnLoad(GameObject* object);

protected:
    // Ahead of the scenes, as before: the input outlives every control that reads it.
    std::unique_ptr<Input> input_;
    SceneManager scenes_;
    Registry<Component> fixedList_, updateList_, lateList_;
    bool hadFocus_ = true;
    std::vector<bool> focusEvents_;

private:
    void CompactLists();

    bool headless_;
    int screenWidth_;
    int screenHeight_;
    bool drawQueries_;
    bool quit_ = false;
    std::vector<ComponentWatcher*> watchers_;
    std::vector<Component*> startQueue_;
    // Lists for walking object trees, one per nesting depth (see Activate).
    class ScratchList {
    public:
        explicit ScratchList(World& w);
        ~ScratchList();
        std::vector<GameObject*>& get() { return *list_; }

    private:
        World& world_;
        std::vector<GameObject*>* list_;
    };
    std::deque<std::vector<GameObject*>> scratch_;
    std::size_t scratchDepth_ = 0;
    struct DestroyEntry {
        Object* target;  // null once it went some other way
        bool isObject;
    };
    static void ForgetGone(Object* gone);
    std::vector<DestroyEntry> destroyQueue_, destroyBatch_;
    bool flushing_ = false;
};

}  // namespace hw
