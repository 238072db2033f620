/*
 * Drives the game's menu scene from a test and reads back what it did. Returning stores a player's
 * progress, and LoadMenu loads the scene, lets game time run and keeps the controller in menu_,
 * which the garage and map helpers read. Tap and Key post input and run frames, so their effects
 * come through the engine's own input path.
 */
#pragma once
#include <array>
#include <string>

#include "menu/CarUIObject.h"
#include "menu/CheckpointUIObject.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "menu/UpgradeUIObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "state/CoinManager.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "support/EngineTest.h"

namespace hwtest {

// A player who has seen the intro and done the tutorial, with this balance and progress.
inline void ReturningPlayer(int coins, int stage = 1, int section = 1) {
    hw::PrefsStore::SetInt(PrefKeys::isFirstStart, 0);
    GameData::SetIntro(false);
    GameData::SetShowTutorial(false);
    GameData::SetActualLevelId(stage);
    GameData::SetActualSectionId(section);
    // Stages count from 1 and car indices from 0, so stage 3 gives car 2.
    GameData::SetActualCarIndex(stage - 1);
    CoinManager::coins = coins;
    CoinManager::SaveCoins();
}

// Loads the menu and waits until the cover over it has lifted.
inline MenuController* LoadMenuScene(hw::Engine& engine) {
    // EXPECT, as ASSERT cannot be used in a function that returns a value; after a failed load the
    // lines below still run.
    EXPECT_TRUE(engine.scenes().LoadSceneNow("menu")) << engine.scenes().lastError();
    hw::GameObject* o = hw::GameObject::FindWithTag("MenuController");
    MenuController* menu = o ? o->GetComponent<MenuController>() : nullptr;
    EXPECT_NE(menu, nullptr);
    // A fixed stretch of game time with no look at the cover itself, so a longer fade needs a
    // larger number here.
    RunGameSeconds(engine, 1.5f);
    return menu;
}

// The real menu scene in a headless 1280 x 720 window, played through the engine's input: taps
// at a control's middle, keys and controller buttons.
class MenuTest : public EngineTest {
protected:
    static void Returning(int coins, int stage = 1, int section = 1) { ReturningPlayer(coins, stage, section); }
    MenuController& LoadMenu() {
        menu_ = LoadMenuScene(engine());
        return *menu_;
    }
    MenuController& menu() { return *menu_; }
    void Wait(float seconds) { hwtest::RunGameSeconds(engine(), seconds); }

    hw::GameObject* Object(const std::string& path) {
        hw::GameObject* o = hw::GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // A path that finds nothing counts as inactive and records no failure, unlike in Object.
    bool Active(const std::string& path) {
        hw::GameObject* o = hw::GameObject::Find(path);
        return o && o->activeInHierarchy();
    }
    // The middle of an element on the screen.
    hw::Vec2 ScreenMiddle(const hw::GameObject* o) {
        auto* rt = o->GetComponent<hw::RectTransform>();
        hw::Vec2 c[4];
        rt->GetCanvasCorners(c);
        // Corners 0 and 2 are taken as opposite, so half their sum is the centre: (100, 40) and
        // (300, 100) give (200, 70). PostPointer takes window positions, hence the conversion.
        return rt->canvas()->CanvasToScreen((c[0] + c[2]) * 0.5f);
    }
    // A finger down and up on an element's middle, a frame each, as a player taps it.
    void Tap(const std::string& path) {
        hw::GameObject* o = Object(path);
        if (!o) return;
        // Worked out once, so the release lands where the press did even if the first frame moves
        // the element.
        hw::Vec2 at = ScreenMiddle(o);
        engine().input().PostPointer(at, true);
        engine().RunFrame();
        engine().input().PostPointer(at, false);
        engine().RunFrame();
    }
    void Key(hw::Key key) {
        engine().input().PostKey(key, true);
        engine().RunFrame();
        engine().input().PostKey(key, false);
        engine().RunFrame();
    }
    hw::Selectable* Focus() { return engine().ui().selected(); }

    // Garage.
    static std::string CardPath(int kind) { return "Canvas/Garage/Cards/Card" + std::to_string(kind); }
    // The number indexes the controller's list directly, as in GarageCar and MapCar, so it must be
    // one the menu has; a negative one becomes a huge size_t.
    UpgradeUIObject* Card(int kind) { return menu_->upgradeUIObjects[size_t(kind)]; }
    CarUIObject* GarageCar(int car) { return menu_->carUIObjects[size_t(car)]; }
    CarUIObject* MapCar(int car) { return menu_->mapCarUIObjects[size_t(car)]; }
    static constexpr const char* kBuy = "Canvas/Garage/UpgradeWindow/BuyButton";
    static constexpr const char* kPlay = "Canvas/Garage/Buttons/PlayButton";
    static constexpr const char* kMap = "Canvas/Garage/Buttons/MapButton";
    static constexpr const char* kMapGarage = "Canvas/MapElements/GarageButton";
    bool WindowOpen() { return menu_->upgradeInfoWindow->gameObject()->activeSelf(); }
    int SoundsPlayed() { return menu_->musicController->soundSource->oneShotsPlayed(); }

    // Map.
    static std::string CheckpointPath(int i) { return "Canvas/Map/Content/Checkpoint" + std::to_string(i); }
    hw::Vec2 CheckpointAt(int i) {
        return menu_->checkpointUIObjects[size_t(i)]->GetComponent<hw::RectTransform>()->canvasPosition();
    }
    hw::Vec2 MarkerAt() { return menu_->actualCheckpointMarker->canvasPosition(); }
    // Compares straight-line distance, not each axis: offsets of 0.4 on both axes are about 0.57
    // apart and fail the default tolerance.
    static bool Near(hw::Vec2 a, hw::Vec2 b, float tolerance = 0.5f) { return (a - b).Length() <= tolerance; }

    // Null until LoadMenu has run, so call that before menu() or the garage and map helpers.
    MenuController* menu_ = nullptr;
};

}  // namespace hwtest
