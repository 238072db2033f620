/*
 * Assembles the services around the world, joins the scene manager to whichever back end draws,
 * and runs frames by count or by game time. The constructor makes the services, installs them and
 * adds the watchers; SetRenderBackend later swaps the null back end for a window and sets the
 * scene hooks to match. Teardown empties the scenes and the destruction queue first, while the
 * services that components leave are still there.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderRegistry.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/NullRenderBackend.h"

namespace hw {

Engine::Engine(EngineOptions options)
    : World(options.headless, options.screenWidth, options.screenHeight, options.drawQueries),
      audio_(std::make_unique<AudioDevice>(options.audio == EngineOptions::Audio::Device ||
                                               (options.audio == EngineOptions::Audio::Auto && !options.headless),
                                           options.audioDevice)),
      routines_(clock_),
      tweens_(std::make_unique<TweenService>()),
      ui_(std::make_unique<UiSystem>(*this, frameStats_)),
      render_(std::make_unique<RenderRegistry>()),
      nullBackend_(std::make_unique<NullRenderBackend>()),
      backend_(nullBackend_.get()),
      installedWorld_(*this),
      installedEngine_(*this),
      installedClock_(clock_),
      installedRoutines_(routines_),
      installedTweens_(*tweens_),
      installedAudio_(*audio_),
      installedUi_(*ui_),
      installedRender_(*render_) {
    // In the order the lists were kept before they had owners of their own.
    AddWatcher(render_.get());
    AddWatcher(&routines_);
    AddWatcher(ui_.get());
}

// Takes the detach callback off the old window first, so that a window already replaced cannot
// switch the back end when it goes. Null brings back the engine's own back end and clears the
// three scene hooks.
void Engine::SetRenderBackend(RenderBackend* backend) {
    if (backend_ != nullBackend_.get()) backend_->SetDetach(nullptr);
    backend_ = backend ? backend : nullBackend_.get();
    // A window draws on while a scene is read in the background and warms up its pictures.
    const bool window = backend_ != nullBackend_.get();
    scenes_.waitsForReads = !window;
    if (window) {
        // A window that goes before the engine hears of no more scenes.
        backend_->SetDetach([this, backend] {
            if (backend_ == backend) SetRenderBackend(nullptr);
        });
        scenes_.SetWarmupSource([this] { return backend_->MakeSceneWarmup(*this); });
        scenes_.SetArrivalHook([this](const Scene& scene) { backend_->SceneArriving(*this, scene); });
        scenes_.SetLeavingHook([this](const Scene& scene) { backend_->SceneLeaving(*this, scene); });
    } else {
        scenes_.SetWarmupSource(nullptr);
        scenes_.SetArrivalHook(nullptr);
        scenes_.SetLeavingHook(nullptr);
    }
}

Engine::~Engine() {
    scenes_.UnloadAll();
    FlushDestroyed();
    // A window that outlives the engine has nobody to tell as it goes.
    if (backend_ != nullBackend_.get()) backend_->SetDetach(nullptr);
}

const Registry<Camera>& Engine::cameras() const { return render_->cameras(); }
const Registry<Renderer>& Engine::renderers() const { return render_->renderers(); }

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested(); ++i) RunFrame();
}

bool Engine::RunSeconds(double seconds) {
    const double end = clock_.time() + seconds;
    const double frame = clock_.HeadlessFrameTime();
    // The limit on frames: 2 seconds at 0.02 a frame give (20 + 1) / 0.02 = 1050 frames, against
    // 100 at normal speed. A frame time of zero gives a limit of zero, so the loop returns false
    // without running a frame.
    const double frames = frame > 0 ? (std::max(seconds, 0.0) * 10 + 1) / frame : 0;
    // The small margin keeps rounding in the summed frame times from costing one frame more. A
    // quit request also ends the loop, and the result is then true.
    for (double n = 0; clock_.time() + 1e-9 < end && !quitRequested(); ++n) {
        if (n >= frames) return false;
        RunFrame();
    }
    return true;
}

std::vector<std::string> Engine::RegistryProblems() const {
    std::vector<std::string> problems;
    render_->CheckLists(*this, problems);
    CheckLists(problems);
    const auto& loaded = scenes_.LoadedScenes();
    ui_->CheckRegistries(problems, [&](const Component* c) {
        return std::find(loaded.begin(), loaded.end(), c->gameObject()->scene()) != loaded.end();
    });
    // IfAny gives null for a scene that has no physics world, which leaves nothing to check there.
    for (const Scene* s : loaded)
        if (const PhysicsWorld* w = PhysicsWorld::IfAny(*s)) w->CheckRegistries(problems);
    return problems;
}

}  // namespace hw
