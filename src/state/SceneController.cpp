#include "state/SceneController.h"

#include "platform/core/ClassState.h"
#include "platform/core/Engine.h"

std::string SceneController::sceneToLoad;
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

nlohmann::ordered_json SceneController::DumpState() { return {{"sceneToLoad", sceneToLoad}}; }
void SceneController::ResetState() { sceneToLoad.clear(); }

HW_CLASS_STATE(SceneController, SceneController::DumpState, SceneController::ResetState);
