/*
 * Records the target scene's name in shared state, then opens the loading scene for the requested
 * direction, where SceneLoader picks that name up.
 */
#include "state/SceneController.h"

#include "platform/core/ClassState.h"
#include "platform/core/World.h"

HW_STATE(SceneController, sceneToLoad);
const std::string SceneController::gameToMenuLoadingScene = "gameToMenuLoadingScene";
const std::string SceneController::menuToGameLoadingScene = "menuToGameLoadingScene";

void SceneController::LoadScene(const std::string& target, LoadingScene loadingScene) {
    hw::SceneManager& scenes = hw::World::Current().scenes();
    scenes.backgroundLoadingPriority = hw::ThreadPriority::High;
    // Must be set before the loading scene opens, because SceneLoader copies it when its load
    // starts.
    sceneToLoad = target;
    const std::string* loading = nullptr;
    switch (loadingScene) {
        case LoadingScene::MenuToGame: loading = &menuToGameLoadingScene; break;
        case LoadingScene::GameToMenu: loading = &gameToMenuLoadingScene; break;
    }
    // A value outside the two cases opens nothing, though sceneToLoad has already changed.
    if (!loading) return;
    // A build without the loading scenes goes straight to the target.
    if (scenes.BuildIndexOf(*loading) < 0) {
        scenes.LoadScene(target);
        return;
    }
    scenes.LoadScene(*loading);
}
