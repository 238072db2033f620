#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"
#include "platform/routine/Routine.h"

namespace hw {
class AudioListener;
class Image;
}  // namespace hw

// The loading scenes' (and the splash's) loader: fades in, loads SceneController::sceneToLoad in
// the background with a progress bar, holds the full bar a moment, fades out and lets the loaded
// scene take over.
class SceneLoader : public hw::Component {
public:
    bool loadOnStart = true;
    hw::Image* progressBar = nullptr;
    hw::Image* fadeOverlay = nullptr;
    float waitOnLoadEnd = 0.25f;
    float fadeDuration = 0.25f;
    hw::LoadSceneMode loadSceneMode = hw::LoadSceneMode::Single;
    hw::ThreadPriority loadThreadPriority = hw::ThreadPriority::High;
    hw::AudioListener* audioListener = nullptr;
    // The target, copied from SceneController::sceneToLoad when the load starts.
    std::string sceneToLoad;

    void Start() override;
    // Starts loading SceneController::sceneToLoad.
    void LoadScene();
    // Starts reading SceneController::sceneToLoad in the background, showing nothing and holding
    // it back; a LoadScene of the same scene later goes on from there, and shows it at once if
    // it is ready (the splash reads the menu behind its logo).
    void LoadBehind();

    // The running load (null before it starts) and the loading scene itself.
    const std::shared_ptr<hw::AsyncOperation>& loadOperation() const { return operation; }
    hw::Scene* loadingScene() const { return currentScene; }

    static void Reflect(hw::Fields<SceneLoader>& f);

private:
    hw::Routine LoadAsync(std::string target);
    void SetProgress(float value);
    // The loaded scene takes over: activated, or (added beside) the loading scene goes.
    void TakeOver();

    std::shared_ptr<hw::AsyncOperation> operation;
    hw::Scene* currentScene = nullptr;
    std::string loadingBehind;  // the scene LoadBehind started, until LoadScene takes it over
};
