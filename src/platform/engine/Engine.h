#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Installed.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/FrameStats.h"
#include "platform/time/GameClock.h"
#include "platform/time/Time.h"

namespace hw {

class TweenService;
class Renderer;
class Camera;
class RenderBackend;
class UiSystem;
class RenderRegistry;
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

// The engine of one process: a world (the scenes and their components' lives) with the clock,
// the routines, the tweens, input, the UI, sound and the renderers. Everything runs on the main
// thread; one frame runs in a fixed order (RunFrame, FrameLoop.cpp).
class Engine : public World {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();

    static Engine& Current() { return *Installed<Engine>::Get(); }
    static Engine* CurrentOrNull() { return Installed<Engine>::Get(); }

    GameClock& clock() { return clock_; }
    // The game's own time per frame (--frame-stats); off unless enabled.
    FrameStats& frameStats() { return frameStats_; }
    RoutineScheduler& routines() { return routines_; }
    TweenService& tweens() { return *tweens_; }
    AudioDevice& audio() { return *audio_; }
    // The canvases and controls of every loaded scene, and the input that reaches them.
    UiSystem& ui() { return *ui_; }
    const UiSystem& ui() const { return *ui_; }
    RenderRegistry& render() { return *render_; }

    // One frame of the main loop with this much real time since the last one.
    void RunFrame(float unscaledDt);
    // One frame with the headless frame time (one frame of the target rate).
    void RunFrame() { RunFrame(clock_.HeadlessFrameTime()); }
    void RunFrames(int count);
    // Runs frames until this much game time has passed (or the game asks to quit), at most ten
    // times the frames it takes at normal speed and a second more: false when the game clock
    // ran that slow or stood still (paused), so a caller never waits for ever.
    [[nodiscard]] bool RunSeconds(double seconds);

    // The drawing back end: the window when one is attached, else one that draws nothing but
    // asks the window's questions (null puts that one back).
    void SetRenderBackend(RenderBackend* backend);
    RenderBackend* renderBackend() const { return backend_; }
    // The enabled cameras and renderers of every loaded scene, in the order they were enabled.
    const Registry<Camera>& cameras() const;
    const Registry<Renderer>& renderers() const;
    // What is wrong with the engine's lists of components: an entry that is gone, switched off
    // (cameras, renderers) or of a scene that is not loaded. Empty when all is sound.
    std::vector<std::string> RegistryProblems() const;

    // Called by every component hook site; tests pin the frame order with it.
    using TraceFn = std::function<void(const char* phase)>;
    void SetPhaseTrace(TraceFn fn) { trace_ = std::move(fn); }

    // Input and focus events of the platform layer (step 1).
    using PollFn = std::function<void()>;
    void SetEventPoller(PollFn fn) { poller_ = std::move(fn); }
    // Called at the end of step 1, after input and focus have reached every control: where a
    // replay presses what the player pressed then.
    void SetAfterInput(PollFn fn) { afterInput_ = std::move(fn); }

private:
    void Trace(const char* phase) {
        if (trace_) trace_(phase);
    }

    // Before the scenes are emptied, so it outlives every source that plays on it.
    std::unique_ptr<AudioDevice> audio_;
    GameClock clock_;
    FrameStats frameStats_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenService> tweens_;
    // Outlives every component that leaves it: the scenes are emptied before it goes.
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<RenderRegistry> render_;
    std::unique_ptr<RenderBackend> nullBackend_;
    RenderBackend* backend_ = nullptr;
    TraceFn trace_;
    PollFn poller_;
    PollFn afterInput_;
    // Last, so the services are in place once all of them are made, and the previous engine's
    // are back as the engine goes, before its parts do.
    Installed<World> installedWorld_;
    Installed<Engine> installedEngine_;
    Installed<GameClock> installedClock_;
    Installed<RoutineScheduler> installedRoutines_;
    Installed<TweenService> installedTweens_;
    Installed<AudioDevice> installedAudio_;
    Installed<UiSystem> installedUi_;
    Installed<RenderRegistry> installedRender_;
};

}  // namespace hw
