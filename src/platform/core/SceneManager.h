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
// How hard a background load may press on the game: the niceness of its reading thread and the
// share of each frame the window spends taking up what it made.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

// A scene load in progress. Progress runs from 0 to 0.9 while the scene is read (on a thread of
// its own) and made ready to be shown; with activation held it stays at 0.9 until
// allowSceneActivation is set, then reaches 1.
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
    // What a failed read had built, handed back so that it is destroyed where the result goes
    // (the main thread): components leave the engine's lists as they go.
    std::unique_ptr<Scene> partial;
};
// How far a read has come, 0 to 1; called from the reading thread.
using ReadProgress = std::function<void(float)>;
// Reads a scene. Asynchronous loads call it on a thread of their own, so it builds the scene
// and touches nothing the main thread uses without a lock; component constructors likewise.
using SceneReader = std::function<SceneReadResult(const std::string& name, int buildIndex, const ReadProgress& progress)>;

// Work that a scene read in the background needs before it is shown, such as the window's
// pictures of it. Run goes on the reading thread once the scene is read (the scene is not alive
// and nothing else sees it); progress and Finished are asked on the main thread, which may have
// work of its own to do for it (the window takes the pictures up a slice a frame).
class SceneWarmup {
public:
    virtual ~SceneWarmup() = default;
    virtual void Run(const Scene& scene, ThreadPriority priority) = 0;
    // How far it has come, 0 to 1; 1 once Finished.
    virtual float progress() const = 0;
    // Everything it made has been taken up; true as well when Run found nothing to do.
    virtual bool Finished() const = 0;
};
using WarmupSource = std::function<std::unique_ptr<SceneWarmup>()>;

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
    // Loads asked for with LoadScene or LoadSceneAsync that failed (lastError says why).
    int failedLoads() const { return failedLoads_; }
    // Set by whoever loads scenes when a failed load leaves the game nothing to go on with (a
    // loading screen whose fallback failed too); the frame loop ends the game with it.
    void CannotGoOn(std::string why) { cannotGoOn_ = std::move(why); }
    const std::optional<std::string>& cannotGoOn() const { return cannotGoOn_; }

    ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;
    // Whether the load step waits for a background read to end. Headless runs wait, so that a
    // run repeats frame for frame; a window keeps drawing while the scene is read.
    bool waitsForReads = true;
    // Makes the warm-up of each background load (the window's pictures); none headless.
    void SetWarmupSource(WarmupSource source) { warmupSource_ = std::move(source); }
    // Told of each scene read at once, as it is about to come alive (the window's pictures).
    void SetArrivalHook(std::function<void(const Scene&)> hook) { arriving_ = std::move(hook); }
    // Told of each scene as it goes, once its objects are destroyed (the window's textures).
    void SetLeavingHook(std::function<void(const Scene&)> hook) { leaving_ = std::move(hook); }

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
    class BackgroundRead;
    struct Pending {
        std::string name;
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool unload = false;
        SceneReadResult read;
        bool readDone = false;
        std::shared_ptr<BackgroundRead> job;
        bool warmed = false;  // read in the background with a warm-up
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
    int failedLoads_ = 0;
    std::optional<std::string> cannotGoOn_;
    WarmupSource warmupSource_;
    std::function<void(const Scene&)> arriving_, leaving_;
};

}  // namespace hw
