/*
 * Loads the menu scene itself and checks what its start does to the language, the balance, the
 * frame rate and the controller object. LoadSceneNow has done this work by the time it returns, so
 * the tests read the class-wide values straight after it.
 */
#include <gtest/gtest.h>

#include "localization/TextManager.h"
#include "platform/core/ClassState.h"
#include "platform/prefs/PrefsStore.h"
#include "state/CoinManager.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "state/SceneController.h"
#include "support/EngineTest.h"
#include "support/LocalizationTest.h"

namespace {

class MenuBootstrap : public hwtest::EngineTest {};

TEST_F(MenuBootstrap, TheMenuChoosesTheLanguageBeforeAnyLabelIsFilled) {
    loctest::LocaleEnv env;
    env.Set(nullptr, nullptr, "de_DE.UTF-8");
    ASSERT_TRUE(engine().scenes().LoadSceneNow("menu"));
    EXPECT_EQ(TextManager::languageIdx, 1) << "the desktop's German";
    EXPECT_FALSE(TextManager::playText.empty());

    // A stored choice wins over the desktop's, at the next start.
    hw::PrefsStore::SetInt(PrefKeys::languageIdx, 3);
    // Wipes the language chosen above, so the 3 can only come from the store.
    hw::ClassState::ResetAll();
    ASSERT_TRUE(engine().scenes().LoadSceneNow("menu"));
    EXPECT_EQ(TextManager::languageIdx, 3);
    EXPECT_FALSE(TextManager::garageText.empty());
}

TEST_F(MenuBootstrap, TheMenuSceneBootstrapsKeepsTheFirstControllerAndCapsTheFrameRate) {
    // Set to another rate first, so that the 30 must come from the menu.
    engine().clock().SetTargetFrameRate(60);
    ASSERT_TRUE(engine().scenes().LoadSceneNow("menu")) << engine().scenes().lastError();
    EXPECT_EQ(engine().clock().targetFrameRate(), 30);
    EXPECT_TRUE(hw::PrefsStore::HasKey(PrefKeys::isFirstStart));
    EXPECT_FALSE(hw::PrefsStore::HasKey(PrefKeys::coins));
    EXPECT_EQ(CoinManager::coins, 50);
    auto* first = hw::GameObject::Find("GameController");
    ASSERT_NE(first, nullptr);
    // Lives outside the menu's scene, so loading another scene does not take it away.
    EXPECT_EQ(first->scene(), engine().scenes().dontDestroyScene());

    // A later menu start bootstraps again from the store; its controller goes with its scene.
    CoinManager::coins = 3;
    // Memory says 3 and the store 1234, which shows that the second bootstrap reads the store
    // again.
    hw::PrefsStore::SetInt(PrefKeys::coins, 1234);
    ASSERT_TRUE(engine().scenes().LoadSceneNow("menu"));
    EXPECT_EQ(CoinManager::coins, 1234);
    std::vector<hw::GameObject*> controllers;
    for (hw::Scene* s : engine().scenes().LoadedScenes())
        for (auto& o : s->objects())
            if (o->GetComponent<GameController>()) controllers.push_back(o.get());
    // One is the kept first controller, the other came with the menu just loaded.
    EXPECT_EQ(controllers.size(), 2u);
    ASSERT_TRUE(engine().scenes().LoadSceneNow("menu"));
    controllers.clear();
    for (hw::Scene* s : engine().scenes().LoadedScenes())
        for (auto& o : s->objects())
            if (o->GetComponent<GameController>()) controllers.push_back(o.get());
    EXPECT_EQ(controllers.size(), 2u) << "the first one stays, the previous menu's went with its scene";
}

TEST_F(MenuBootstrap, PlayGameAsksForTheSectionThroughTheLoadingScene) {
    GameData::actualLevelId = 4;
    GameData::actualSectionId = 1;
    GameController::PlayGame();
    // The name is built from level and then section: 4 and 1 give lvl_4_1.
    EXPECT_EQ(SceneController::sceneToLoad, "lvl_4_1");
}

}  // namespace
