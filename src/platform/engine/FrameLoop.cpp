// One frame of the main loop. The order of these steps is part of the game's rules: the car's
// physics, its ground rays, the camera and the routines all rely on it.
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderRegistry.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/RenderBackend.h"

namespace hw {
namespace {
template <class Fn>
void ForEachReady(Registry<Component>& list, Fn&& call) {
    // Components added during the pass wait for the next frame.
    list.ForEachPresent([&](Component* c) {
        if (c->started() && c->isActiveAndEnabled()) call(c);
    });
}
}  // namespace

void Engine::RunFrame(float unscaledDt) {
    clock_.BeginFrame(unscaledDt);
    frameStats_.BeginFrame();

    // 1. The host's answers, input and window events; focus loss reaches every component that
    // wants it.
    Trace("input");
    HostBridge::DeliverPending();
    if (poller_) poller_();
    input_->BeginFrame();
    {
        FrameStats::Scope ui(frameStats_, FrameStats::Phase::Ui);
        ui_->HandleInput(*input_);
    }
    for (bool focus : focusEvents_) {
        if (focus == hadFocus_) continue;
        hadFocus_ = focus;
        // Nothing stays held down while the window is away.
        if (!focus) {
            input_->ReleaseAll();
            ui_->ReleaseAll();
        }
        const auto& loaded = scenes_.LoadedScenes();
        for (size_t si = 0; si < loaded.size(); ++si)
            for (size_t i = 0; i < loaded[si]->objects().size(); ++i) {
                GameObject* o = loaded[si]->objects()[i].get();
                for (size_t k = 0; k < o->components().size(); ++k)
                    if (o->components()[k]->isActiveAndEnabled()) o->components()[k]->OnApplicationFocus(focus);
            }
    }
    focusEvents_.clear();
    if (afterInput_) afterInput_();

    // 2. Pending scene loads.
    Trace("loads");
    scenes_.AdvancePending();

    // 3. Start for every enabled component that has not started.
    Trace("start");
    CallStarts();

    // 4. Fixed steps: FixedUpdate, one physics step, then the contacts that step produced.
    while (clock_.NextFixedStep()) {
        Trace("fixed");
        ForEachReady(fixedList_, [](Component* c) { c->FixedUpdate(); });
        Trace("physics");
        // By position, as a callback may load or unload scenes.
        const auto& loaded = scenes_.LoadedScenes();
        for (size_t i = 0; i < loaded.size(); ++i)
            if (PhysicsWorld* w = PhysicsWorld::IfAny(*loaded[i])) w->Step(clock_.fixedDeltaTime());
        for (size_t i = 0; i < loaded.size(); ++i)
            if (PhysicsWorld* w = PhysicsWorld::IfAny(*loaded[i])) w->DeliverCallbacks();
    }
    clock_.EndFixedSteps();

    // 5. Update.
    Trace("update");
    ForEachReady(updateList_, [](Component* c) { c->Update(); });

    // 6. Routines waiting for the next frame or for seconds.
    Trace("routines");
    routines_.ResumeFrameWaits();

    // 7. Tweens, on real time so they run while the game is paused.
    Trace("tweens");
    tweens_->Update(clock_.unscaledDeltaTime());

    // 8. LateUpdate.
    Trace("late");
    ForEachReady(lateList_, [](Component* c) { c->LateUpdate(); });

    // 8b. Sound, on real time so the music plays on through a pause: sources' volume and pitch
    // as this frame's updates and tweens left them, the listener where the camera went, the
    // music's streams topped up and finished voices freed.
    Trace("audio");
    audio_->Update(clock_.unscaledDeltaTime());

    // 9. Visibility against every camera.
    Trace("visibility");
    render_->UpdateVisibility();

    // 10. Render (headless: the same camera and draw-order queries, nothing drawn).
    Trace("render");
    {
        FrameStats::Scope render(frameStats_, FrameStats::Phase::Render);
        backend_->RenderFrame(FrameSources{*this, *ui_, *render_, frameStats_});
    }

    // 11. Routines waiting for the end of the frame.
    Trace("endofframe");
    routines_.ResumeEndOfFrameWaits();

    // 12. Deferred destruction; physics bodies go only here.
    Trace("destroy");
    FlushDestroyed();

    // 13. Player actions that a full disk or a lock kept from the store file, tried again.
    PrefsStore::RetryWaitingWrites(clock_.unscaledTime());

    clock_.EndFrame();
    frameStats_.EndFrame();
}

}  // namespace hw
