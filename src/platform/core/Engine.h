#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/FrameStats.h"
#include "platform/time/GameClock.h"

namespace hw {

class TweenService;
class Renderer;
class Camera;
class Input;
class RenderBackend;
class UiSystem;
class AudioDevice;

struct EngineOptions {
    bool headless = true;
    int screenWidth = 1280;
    int screenHeight = 720;
    // Sound: by default a window plays through OpenAL's output and headless runs open none.
    // Tests ask for a device headless to record through OpenAL Soft's wave writer.
    enum class Audio { Auto, Silent, Device };
    Audio audio = Audio::Auto;
    std::string audioDevice{};  // OpenAL's name for the output; empty for its default
    // Headless, each frame asks what the window would draw (renderers, the UI's layout) so
    // tests see what a player would. A run that only plays the world (simulate) leaves that
    // out; the UI still lays itself out when input needs it.
    bool drawQueries = true;
};

// The engine of one process: the clock, the scenes, the routines, the tweens, input and the
// renderers. Everything runs on the main thread; one frame runs in a fixed order (RunFrame).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    bool headless() const { return options_.headless; }
    int screenWidth() const { return options_.screenWidth; }
    int screenHeight() const { return options_.screenHeight; }
    bool drawQueries() const { return options_.drawQueries; }
    void SetScreenSize(int w, int h);

    GameClock& clock() { return clock_; }
    // The game's own time per frame (--frame-stats); off unless enabled.
    FrameStats& frameStats() { return frameStats_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    TweenService& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    AudioDevice& audio() { return *audio_; }
    // The canvases and controls of every loaded scene, and the input that reaches them.
    UiSystem& ui() { return *ui_; }
    const UiSystem& ui() const { return *ui_; }

    // One frame of the main loop with this much real time since the last one.
    void RunFrame(float unscaledDt);
    // One frame with the headless frame time (one frame of the target rate).
    void RunFrame() { RunFrame(clock_.HeadlessFrameTime()); }
    void RunFrames(int count);
    // Runs frames until this much game time has passed (or the game asks to quit), at most ten
    // times the frames it takes at normal speed and a second more: false when the game clock
    // ran that slow or stood still (paused), so a caller never waits for ever.
    [[nodiscard]] bool RunSeconds(double seconds);

    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // The drawing back end: the window when one is attached, else one that draws nothing but
    // asks the window's questions (null puts that one back).
    void SetRenderBackend(RenderBackend* backend);
    RenderBackend* renderBackend() const { return backend_; }
    // The enabled cameras and renderers of every loaded scene, in the order they were enabled.
    const Registry<Camera>& cameras() const { return cameras_; }
    const Registry<Renderer>& renderers() const { return renderers_; }
    // What is wrong with the engine's lists of components: an entry that is gone, switched off
    // (cameras, renderers) or of a scene that is not loaded. Empty when all is sound.
    std::vector<std::string> RegistryProblems() const;
    // Components with a per-step or per-frame hook, for checks.
    const Registry<Component>& fixedUpdateList() const { return fixedList_; }
    const Registry<Component>& updateList() const { return updateList_; }
    const Registry<Component>& lateUpdateList() const { return lateList_; }

    // Called by every component hook site; tests pin the frame order with it.
    using TraceFn = std::function<void(const char* phase)>;
    void SetPhaseTrace(TraceFn fn) { trace_ = std::move(fn); }

    // Input and focus events of the platform layer (step 1).
    void PostFocusChange(bool hasFocus);
    using PollFn = std::function<void()>;
    void SetEventPoller(PollFn fn) { poller_ = std::move(fn); }
    // Called at the end of step 1, after input and focus have reached every control: where a
    // replay presses what the player pressed then.
    void SetAfterInput(PollFn fn) { afterInput_ = std::move(fn); }

    // Component bookkeeping (engine-internal).
    void OnComponentAwake(Component* c);
    void OnComponentEnabled(Component* c);
    void OnComponentDestroyed(Component* c);
    // Sets the flag, lets the component join or leave the engine's lists, calls its hook.
    void CallOnEnable(Component* c);
    void CallOnDisable(Component* c);
    void RegisterRenderer(Renderer* r);
    void UnregisterRenderer(Renderer* r, bool wasVisible);
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    void QueueDestroy(Object* target, bool isObject);
    void FlushDestroyed();
    // Runs Awake and OnEnable over a tree that has just become active.
    void Activate(GameObject* root);
    void Deactivate(GameObject* root);
    void CallStarts();
    void DestroyNow(GameObject* object);
    void KeepOnLoad(GameObject* object);

private:
    void Trace(const char* phase) {
        if (trace_) trace_(phase);
    }
    void UpdateVisibility();
    void CompactLists();

    EngineOptions options_;
    Engine* previous_;
    // Before the scenes, so it outlives every source that plays on it.
    std::unique_ptr<AudioDevice> audio_;
    GameClock clock_;
    FrameStats frameStats_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenService> tweens_;
    std::unique_ptr<Input> input_;
    // Ahead of the scenes, so that it outlives every component that leaves it.
    std::unique_ptr<UiSystem> ui_;
    SceneManager scenes_;
    std::unique_ptr<RenderBackend> nullBackend_;
    RenderBackend* backend_ = nullptr;

    Registry<Component> fixedList_, updateList_, lateList_;
    std::vector<Component*> startQueue_;
    Registry<Renderer> renderers_;
    Registry<Camera> cameras_;
    std::vector<Renderer*> hidden_;  // switched off while seen; dropped when they go
    std::vector<Bounds> views_;
    // Lists for walking object trees, one per nesting depth (see Activate).
    class ScratchList {
    public:
        explicit ScratchList(Engine& e);
        ~ScratchList();
        std::vector<GameObject*>& get() { return *list_; }

    private:
        Engine& engine_;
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
    bool quit_ = false;
    bool hadFocus_ = true;
    std::vector<bool> focusEvents_;
    TraceFn trace_;
    PollFn poller_;
    PollFn afterInput_;
};

// Shortcuts to the current engine's clock, as the game's components read time.
struct Time {
    static float deltaTime() { return Engine::Current().clock().deltaTime(); }
    static float unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime(); }
    static float fixedDeltaTime() { return Engine::Current().clock().fixedDeltaTime(); }
    static float time() { return float(Engine::Current().clock().time()); }
    static float unscaledTime() { return float(Engine::Current().clock().unscaledTime()); }
    static float timeScale() { return Engine::Current().clock().timeScale(); }
    static void SetTimeScale(float s) { Engine::Current().clock().SetTimeScale(s); }
    static std::uint64_t frameCount() { return Engine::Current().clock().frameCount(); }
};

}  // namespace hw
