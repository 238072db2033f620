#include "state/SceneLoader.h"

#include "platform/core/SceneEnumTraits.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "platform/util/Log.h"
#include "state/SceneController.h"

namespace {
// Where a load falls back to when its target cannot be loaded.
const char* const kFallbackScene = "menu";
}  // namespace

void SceneLoader::Reflect(hw::Fields<SceneLoader>& f) {
    f("loadOnStart", &SceneLoader::loadOnStart)("progressBar", &SceneLoader::progressBar)(
        "fadeOverlay", &SceneLoader::fadeOverlay)("waitOnLoadEnd", &SceneLoader::waitOnLoadEnd)(
        "fadeDuration", &SceneLoader::fadeDuration)("loadSceneMode", &SceneLoader::loadSceneMode)(
        "loadThreadPriority", &SceneLoader::loadThreadPriority)("audioListener", &SceneLoader::audioListener);
}

void SceneLoader::Start() {
    if (loadOnStart) LoadScene();
}

void SceneLoader::LoadScene() {
    // A game left paused is running again in the scene it goes to.
    hw::Time::SetTimeScale(1);
    SetProgress(0);
    sceneToLoad = SceneController::sceneToLoad;
    if (fadeOverlay) fadeOverlay->gameObject()->SetActive(true);
    currentScene = gameObject()->scene();
    StartCoroutine(LoadAsync(sceneToLoad));
}

void SceneLoader::LoadBehind() {
    const std::string target = SceneController::sceneToLoad;
    hw::SceneManager& scenes = hw::World::Current().scenes();
    scenes.backgroundLoadingPriority = loadThreadPriority;
    operation = scenes.LoadSceneAsync(target, loadSceneMode);
    if (!operation) return;  // LoadScene says why, and falls back
    if (loadSceneMode == hw::LoadSceneMode::Single) operation->allowSceneActivation = false;
    loadingBehind = target;
}

void SceneLoader::SetProgress(float value) {
    if (progressBar) progressBar->SetFillAmount(value);
}

hw::Routine SceneLoader::LoadAsync(std::string target) {
    SetProgress(0);
    co_await hw::NextFrame{};

    hw::SceneManager& scenes = hw::World::Current().scenes();
    auto done = [&] {
        // A held activation stops at 0.9.
        return loadSceneMode == hw::LoadSceneMode::Additive ? operation->isDone() : operation->progress() >= 0.9f;
    };
    // Read behind what was showing: ready, it is shown at once, without the bar or its fades.
    const bool behind = operation && !loadingBehind.empty() && loadingBehind == target;
    loadingBehind.clear();
    if (behind && done() && !operation->failed()) {
        if (loadSceneMode == hw::LoadSceneMode::Additive && audioListener) audioListener->SetEnabled(false);
        SetProgress(1);
        TakeOver();
        co_return;
    }

    // Fade in on real time while the load starts.
    if (fadeOverlay) hw::TweenAlpha(fadeOverlay, 0, fadeDuration);
    if (!behind) {
        scenes.backgroundLoadingPriority = loadThreadPriority;
        operation = scenes.LoadSceneAsync(target, loadSceneMode);
    }
    if (!operation && target != kFallbackScene) {
        // Nobody would ever leave a loading screen that waits for a scene that is not there.
        hw::Log::Error("cannot load the scene '" + target + "' (" + scenes.lastError() + "); loading '" +
                       kFallbackScene + "' instead");
        target = sceneToLoad = SceneController::sceneToLoad = kFallbackScene;
        operation = scenes.LoadSceneAsync(target, loadSceneMode);
    }
    if (!operation) {
        // Not even the fallback: a loading screen for ever is no way to go on.
        scenes.CannotGoOn(scenes.lastError());
        co_return;
    }
    if (loadSceneMode == hw::LoadSceneMode::Single) operation->allowSceneActivation = false;

    float shown = 0;
    while (!done() && !operation->failed()) {
        if (std::fabs(operation->progress() - shown) > 1e-6f) {
            shown = operation->progress();
            SetProgress(shown);
        }
        co_await hw::NextFrame{};
    }
    if (operation->failed()) {
        // The scene's file is broken: its fault is in the log. Another go, at the fallback.
        if (target == kFallbackScene) {
            scenes.CannotGoOn(scenes.lastError());
            co_return;
        }
        hw::Log::Error("the scene '" + target + "' did not load; loading '" + kFallbackScene + "' instead");
        sceneToLoad = SceneController::sceneToLoad = kFallbackScene;
        StartCoroutine(LoadAsync(kFallbackScene));
        co_return;
    }

    if (loadSceneMode == hw::LoadSceneMode::Additive && audioListener) audioListener->SetEnabled(false);
    SetProgress(1);
    co_await hw::WaitSeconds(waitOnLoadEnd);

    if (fadeOverlay) hw::TweenAlpha(fadeOverlay, 1, fadeDuration);
    co_await hw::WaitSeconds(fadeDuration);
    TakeOver();
}

void SceneLoader::TakeOver() {
    if (loadSceneMode == hw::LoadSceneMode::Additive)
        hw::World::Current().scenes().UnloadSceneAsync(currentScene->name());
    else
        operation->allowSceneActivation = true;
}
