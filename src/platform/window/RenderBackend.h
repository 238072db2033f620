#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/SceneManager.h"

namespace hw {

class FrameStats;
class RenderRegistry;
class Scene;
class SceneWarmup;
class UiSystem;
class World;

// What a frame is drawn from: the world, its UI and its renderers, and where the frame's time
// is counted.
struct FrameSources {
    World& world;
    UiSystem& ui;
    const RenderRegistry& render;
    FrameStats& stats;
};

// Draws one frame of every loaded scene (the window); headless runs have none.
class RenderBackend {
public:
    virtual ~RenderBackend() { DetachFromEngine(); }
    virtual void RenderFrame(const FrameSources& frame) = 0;
    // What a scene loaded in the background should get ready for this back end before it is
    // shown (made on the main thread when the load starts); none by default.
    virtual std::unique_ptr<SceneWarmup> MakeSceneWarmup(const World& /*world*/) { return nullptr; }
    // A scene read at once (not in the background) is about to come alive: its objects are
    // built, none has woken. Main thread.
    virtual void SceneArriving(const World& /*world*/, const Scene& /*scene*/) {}
    // A scene has gone, its objects destroyed. Main thread.
    virtual void SceneLeaving(const World& /*world*/, const Scene& /*scene*/) {}

    // Set by the engine that draws through this back end: what tells it the back end is going.
    void SetDetach(std::function<void()> detach) { detach_ = std::move(detach); }

protected:
    // The engine that draws through this back end (if any) draws through it no more.
    void DetachFromEngine() {
        auto detach = std::move(detach_);
        detach_ = nullptr;
        if (detach) detach();
    }

private:
    std::function<void()> detach_;
};

}  // namespace hw
