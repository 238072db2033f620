#include <gtest/gtest.h>

#include <string>

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "localization/TextManager.h"
#include "menu/ControlsPage.h"
#include "platform/core/KeyNames.h"
#include "platform/ui/Label.h"
#include "state/ControlBindings.h"
#include "support/MenuTest.h"
#include "vehicle/CarController.h"

namespace {

using K = hw::Key;
using C = DrivingControl;
constexpr const char* kPage = "Canvas/ControlsWindow";
constexpr const char* kSettings = "Canvas/SettingsWindow";
constexpr float kWindowMove = 0.5f;

// The controls page played as a player would: by the keyboard alone, a controller alone or the
// mouse alone, through the real menu scene.
class ControlsPageTest : public hwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Returning(0);
        LoadMenu();
        page = hw::GameObject::FindWithTag("MenuController")->GetComponent<ControlsPage>();
        ASSERT_NE(page, nullptr);
    }
    std::string Cell(C c, int slot) { return page->cellTexts[size_t(int(c) * 3 + slot)]->text; }
    std::string CellPath(const char* row, const char* cell) { return std::string(kPage) + "/" + row + "/" + cell; }
    hw::Selectable* CellButton(C c, int slot) { return page->cells[size_t(int(c) * 3 + slot)]; }
    std::string Status() { return page->statusText->text; }
    // A key or button pressed down in one frame and let go in the next.
    void Press(K k) { MenuTest::Key(k); }
    // Opens the settings window and then the page with these keys: a step to the focus, submit.
    void OpenByKeys(K step, K submit) {
        Tap("Canvas/Garage/SettingsButton");
        Wait(kWindowMove);
        Press(step);
        ASSERT_EQ(Focus(), page->openButton) << "the first step lands on the controls button";
        Press(submit);
        Wait(kWindowMove);
        ASSERT_TRUE(Active(kPage));
        ASSERT_FALSE(Active(kSettings)) << "the page takes the settings window's place";
        ASSERT_EQ(Focus(), CellButton(C::Gas, 0)) << "the focus came along";
    }
    ControlsPage* page = nullptr;
};

TEST_F(ControlsPageTest, TheKeyboardAloneBindsRefusesCancelsAndLeaves) {
    OpenByKeys(K::Up, K::Return);
    // Enter waits for a key; the arrow that comes is taken, not a step of the focus.
    Press(K::Return);
    EXPECT_EQ(page->waitingCell, 0);
    EXPECT_EQ(Status(), TextManager::controlsPressKeyText);
    EXPECT_EQ(Cell(C::Gas, 0), "…");
    Press(K::Up);
    EXPECT_EQ(ControlBindings::At(C::Gas, 0), K::Up);
    EXPECT_EQ(Cell(C::Gas, 0), "↑");
    EXPECT_EQ(Focus(), CellButton(C::Gas, 0));
    EXPECT_EQ(Status(), "");

    // A key of another control is refused with its name; the cell keeps its key.
    Press(K::Right);
    EXPECT_EQ(Focus(), CellButton(C::Gas, 1));
    Press(K::Return);
    Press(K::Space);
    EXPECT_EQ(ControlBindings::At(C::Gas, 1), K::D);
    EXPECT_EQ(Cell(C::Gas, 1), "D");
    EXPECT_NE(Status().find(TextManager::controlTurboText), std::string::npos) << Status();

    // Esc ends a wait with nothing changed and stays on the page; the next Esc leaves it.
    Press(K::Return);
    Press(K::Escape);
    EXPECT_EQ(page->waitingCell, -1);
    EXPECT_EQ(ControlBindings::At(C::Gas, 1), K::D);
    EXPECT_TRUE(Active(kPage));
    EXPECT_FALSE(engine().quitRequested());
    Press(K::Escape);
    Wait(kWindowMove);
    EXPECT_FALSE(Active(kPage));
    EXPECT_TRUE(Active(kSettings)) << "back where the page was reached from";
    EXPECT_EQ(Focus(), page->openButton);
}

TEST_F(ControlsPageTest, AControllerAloneBindsItsButtonsAndBCancels) {
    OpenByKeys(K::PadUp, K::PadA);
    // The controller's column: two steps right.
    Press(K::PadRight);
    Press(K::PadRight);
    ASSERT_EQ(Focus(), CellButton(C::Gas, 2));
    Press(K::PadA);
    EXPECT_EQ(Status(), TextManager::controlsPressButtonText);
    Press(K::PadX);
    EXPECT_EQ(ControlBindings::At(C::Gas, 2), K::PadX);
    EXPECT_EQ(Cell(C::Gas, 2), "Pad X");
    // A key in the controller's column is no binding.
    Press(K::PadA);
    Press(K::K);
    EXPECT_EQ(ControlBindings::At(C::Gas, 2), K::PadX);
    EXPECT_EQ(Status(), TextManager::controlsNotBindableText);
    Press(K::PadA);
    Press(K::PadB);
    EXPECT_EQ(page->waitingCell, -1);
    EXPECT_EQ(ControlBindings::At(C::Gas, 2), K::PadX);
    Press(K::PadB);
    Wait(kWindowMove);
    EXPECT_TRUE(Active(kSettings));
}

TEST_F(ControlsPageTest, TheMouseAloneChoosesGivesUpAndResets) {
    ControlBindings::Bind(C::Turbo, 0, K::T);
    Tap("Canvas/Garage/SettingsButton");
    Wait(kWindowMove);
    Tap(std::string(kSettings) + "/ControlsButton");
    Wait(kWindowMove);
    ASSERT_TRUE(Active(kPage));
    EXPECT_EQ(Focus(), nullptr) << "a click leaves no focus ring";
    EXPECT_EQ(Cell(C::Turbo, 0), "T");
    EXPECT_EQ(Cell(C::Pause, 1), "");
    Tap(CellPath("TiltBack", "Key2"));
    EXPECT_EQ(page->waitingCell, 4);
    Tap(CellPath("TiltBack", "Key2"));
    EXPECT_EQ(page->waitingCell, -1) << "the waiting cell clicked again gives up";
    EXPECT_EQ(Cell(C::TiltBack, 1), "A");
    Tap(CellPath("TiltBack", "Key2"));
    Tap(CellPath("Turbo", "Key1"));
    EXPECT_EQ(page->waitingCell, 9) << "another cell waits in its place";
    Press(K::Y);
    EXPECT_EQ(ControlBindings::At(C::Turbo, 0), K::Y);
    EXPECT_EQ(ControlBindings::At(C::TiltBack, 1), K::A);
    Tap(std::string(kPage) + "/DefaultsButton");
    EXPECT_TRUE(ControlBindings::AreDefaults());
    EXPECT_EQ(Cell(C::Turbo, 0), "Space");
    Tap(std::string(kPage) + "/CloseButton");
    Wait(kWindowMove);
    EXPECT_TRUE(Active(kSettings));
}

TEST_F(ControlsPageTest, TheLevelDrivesAndShowsTheKeysThePageBound) {
    OpenByKeys(K::Up, K::Return);
    Press(K::Return);
    Press(K::K);
    ASSERT_EQ(ControlBindings::At(C::Gas, 0), K::K);
    // A section the factory car with a turbo drives.
    GameData::SetUpgradeLevels(0, {1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_1_1"));
    engine().RunFrame();
    Wait(2);
    LevelUIController& ui = *LevelController::Instance->levelUIController;
    CarController& car = *LevelController::Instance->carController;
    auto hint = [](hw::Button* b) {
        return b->transform().Find("Keys")->gameObject()->GetComponent<hw::Label>()->text;
    };
    EXPECT_EQ(hint(ui.gasButton), "K / D\nPad A");
    EXPECT_EQ(hint(ui.turboControl), "Space / Shift\nPad RB");
    EXPECT_EQ(hint(ui.pauseButton), "P\nPad Start");
    EXPECT_EQ(
        ui.turboTutorialWindow->transform().Find("Panel/Picture/Keys")->gameObject()->GetComponent<hw::Label>()->text,
        "Space / Shift\nPad RB");
    engine().input().PostKey(K::Right, true);
    engine().RunFrame();
    EXPECT_TRUE(car.firstStart) << "the gas's old key no longer drives";
    engine().input().PostKey(K::Right, false);
    engine().input().PostKey(K::K, true);
    engine().RunFrame();
    EXPECT_EQ(car.direction, 1);
    engine().input().PostKey(K::K, false);
    engine().RunFrame();
    EXPECT_EQ(car.direction, 0);
}

}  // namespace
