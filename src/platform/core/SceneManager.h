#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace hw {

enum class LoadSceneMode { Single, Additive };
enum class ThreadPriority { Low, BelowNormal, Normal, High };

// A scene load in progress. Progress runs from 0 to 0.9 while the scene is read; with
// activation held it stays at 0.9 until allowSceneActivation is set, then reaches 1.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    int priority = 0;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// What a scene file reader makes of a file: a scene with its objects built and their fields
// read, not yet alive, or a message that names the file and what is wrong.
struct SceneReadResult {
    std::unique_ptr<Scene> scene;
    std::string error;
};
using SceneReader = std::function<SceneReadResult(const std::string& name, int buildIndex)>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // The reader of scene files (installed by the scene-file layer).
    static void SetReader(SceneReader reader);
    // Letters, digits, '_' and '-': a scene's name, not a path.
    static bool IsSceneName(std::string_view name);
    // The build order: resources/scenes/build.json.
    const std::vector<std::string>& buildOrder();
    int BuildIndexOf(std::string_view name);

    // Loads at the next frame's load phase. False (with a log line) if the scene is unknown.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads now, outside the frame loop (start-up, tools, tests).
    bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    bool UnloadSceneNow(std::string_view name);

    // An empty scene, loaded and made active if it is the only one (tests and tools).
    Scene* CreateScene(std::string name);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    int sceneCount() const { return int(scenes_.size()); }
    Scene* GetSceneAt(int i) const { return scenes_[size_t(i)].get(); }
    // Objects kept across loads live here.
    Scene* dontDestroyScene();
    const std::string& lastError() const { return lastError_; }

    ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;

    // Frame step 2.
    void AdvancePending();
    // Every scene goes (engine teardown).
    void UnloadAll();

    // The loaded scenes, the kept-on-load one last. Kept up to date, so the frame loop reads it
    // without making a list each step.
    const std::vector<Scene*>& LoadedScenes() const { return loaded_; }
    // Goes up whenever a scene is loaded or unloaded, for work done once per set of scenes.
    std::uint64_t loadedChanges() const { return loadedChanges_; }

private:
    struct Pending {
        std::string name;
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool unload = false;
        SceneReadResult read;
        bool readDone = false;
    };

    std::optional<std::string> NameOf(int buildIndex);
    bool Known(std::string_view name);
    SceneReadResult Read(const std::string& name);
    void Activate(Pending& p);
    void Unload(Scene* scene);
    void Fail(const std::string& message);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    std::optional<std::vector<std::string>> buildOrder_;
    std::vector<Scene*> loaded_;
    std::uint64_t loadedChanges_ = 0;
    void RefreshLoaded();
    std::string lastError_;
};

}  // namespace hw
