#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"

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
    // Starts reading SceneController::sceneToLoad now, out of sight (no fade, no bar), and holds
    // it ready; Release() lets it take over at once. The splash reads the menu behind its logo.
    void LoadBehind();
    void Release();

    // The running load (null before it starts) and the loading scene itself.
    const std::shared_ptr<hw::AsyncOperation>& loadOperation() const { return operation; }
    hw::Scene* loadingScene() const { return currentScene; }

    static void Reflect(hw::Fields<SceneLoader>& f);

private:
    hw::Routine LoadAsync(std::string target);
    void SetProgress(float value);

    std::shared_ptr<hw::AsyncOperation> operation;
    hw::Scene* currentScene = nullptr;
    bool behind_ = false;
    bool released_ = false;
};
