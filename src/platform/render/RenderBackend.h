#pragma once
#include <memory>

#include "platform/core/SceneManager.h"

namespace hw {

class Engine;
class Scene;
class SceneWarmup;

// Draws one frame of every loaded scene (the window); headless runs have none.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void RenderFrame(Engine& engine) = 0;
    // What a scene loaded in the background should get ready for this back end before it is
    // shown (made on the main thread when the load starts); none by default.
    virtual std::unique_ptr<SceneWarmup> MakeSceneWarmup(Engine& /*engine*/) { return nullptr; }
    // A scene read at once (not in the background) is about to come alive: its objects are
    // built, none has woken. Main thread.
    virtual void SceneArriving(Engine& /*engine*/, const Scene& /*scene*/) {}
    // A scene has gone, its objects destroyed. Main thread.
    virtual void SceneLeaving(Engine& /*engine*/, const Scene& /*scene*/) {}
};

}  // namespace hw
