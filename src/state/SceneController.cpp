#include "state/SceneController.h"

#include "platform/core/ClassState.h"
#include "platform/core/Engine.h"

HW_STATE(SceneController, sceneToLoad);
const std::string SceneController::gameToMenuLoadingScene = "gameToMenuLoadingScene";
const std::string SceneController::menuToGameLoadingScene = "menuToGameLoadingScene";

void SceneController::LoadScene(const std::string& target, LoadingScene loadingScene) {
    hw::SceneManager& scenes = hw::Engine::Current().scenes();
    scenes.backgroundLoadingPriority = hw::ThreadPriority::High;
    sceneToLoad = target;
    switch (loadingScene) {
        case LoadingScene::MenuToGame: scenes.LoadScene(menuToGameLoadingScene); break;
        case LoadingScene::GameToMenu: scenes.LoadScene(gameToMenuLoadingScene); break;
    }
}
