/*
 * These tests play the menu's map from scene load to the settled picture, checking the road's
 * points, the marker, the position label, the car locks and the garage button. Some first finish a
 * section in its own scene, which moves the progress on and sets GameController::isLevelUp, so the
 * next menu opens the map and animates the step. Others start from stored progress and open the
 * map by its button. GameData and the preferences carry the state between scenes, so progress must
 * be set before the menu loads. The waits add up the animation's stages, so a change of timing
 * there has to be matched here.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/LevelController.h"
#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "state/SceneController.h"
#include "support/MenuTest.h"

namespace {

using hw::Vec2;

// The cover lifts 1.4 s after the menu opens; the road waits 0.3 s, grows for about a second
// and the marker then takes 0.5 s.
constexpr float kLevelUpAnimation = 1.4f + 0.3f + 1.1f + 0.6f;
// The fader covers the screen in 0.4 s, the map changes, and 0.4 s later it lifts in 0.4 s.
constexpr float kMapTransition = 1.3f;

// Checkpoints count from 0 through four stages of three sections, so a section's index is (stage -
// 1) * 3 + section - 1: 2-3 is checkpoint 5. A road laid up to a checkpoint has one point more
// than its index.
class Map : public hwtest::MenuTest {
protected:
    // Plays a section to its finish through its own scene, as the run controller ends it.
    void FinishSection(int stage, int section) {
        // The progress has to be in place before the scene loads and the section is ended. A
        // failed ASSERT below leaves only this helper, not the test that called it.
        Returning(0, stage, section);
        std::string scene = "lvl_" + std::to_string(stage) + "_" + std::to_string(section);
        ASSERT_TRUE(engine().scenes().LoadSceneNow(scene)) << engine().scenes().lastError();
        engine().RunFrames(2);
        LevelController::Instance->SectionFinished();
    }
    // The menu as it opens, before its cover lifts.
    MenuController& OpenMenu() {
        // EXPECT is used because GoogleTest's fatal assertions need a function returning void, and
        // this one returns a reference.
        EXPECT_TRUE(engine().scenes().LoadSceneNow("menu"));
        menu_ = hw::GameObject::FindWithTag("MenuController")->GetComponent<MenuController>();
        engine().RunFrame();
        return *menu_;
    }
    // This and Road() read menu_, so a menu must have been opened first.
    std::string PositionLabel() { return menu_->mapActualPositionText->text; }
    hw::UiLine& Road() { return *menu_->mapRoadLR; }
    // Tells whether the lock object is switched on, not whether it can be seen: a lock faded to
    // alpha 0 has to be checked by its colour.
    bool Locked(int car) { return MapCar(car)->lockImg->gameObject()->activeSelf(); }
};

TEST_F(Map, AfterTheFirstStagesLastSectionTheMapShowsTheStepAndUnlocksTheNextCar) {
    FinishSection(1, 3);
    EXPECT_EQ(GameData::actualLevelId, 2);
    EXPECT_EQ(GameData::actualSectionId, 1);
    EXPECT_TRUE(GameController::isLevelUp);
    OpenMenu();
    EXPECT_TRUE(Active("Canvas/Map")) << "the map opens by itself";
    EXPECT_EQ(PositionLabel(), "S-1-3");
    ASSERT_EQ(Road().positionCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(Road().GetPosition(i), CheckpointAt(i))) << i;
    EXPECT_TRUE(Near(MarkerAt(), CheckpointAt(2)));
    EXPECT_FALSE(menu().mapGarageBtn->interactable);
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Locked(1)) << "the new stage's car waits for the animation";
    EXPECT_TRUE(GarageCar(1)->gameObject()->activeSelf()) << "the garage already holds the stage's car";

    // This stops about 0.5 s into the growth. Point 1 is the moving end of the animated segment,
    // and the margin of 1 on both sides fails a segment that has not started or has already
    // arrived.
    Wait(1.4f + 0.3f + 0.5f);
    const Vec2 grown = menu().animatedRoadLR->GetPosition(1);
    EXPECT_TRUE(Active("Canvas/Map/Content/AnimatedRoad"));
    EXPECT_GT(grown.x, CheckpointAt(2).x + 1) << "the segment grows from checkpoint 2";
    EXPECT_LT(grown.x, CheckpointAt(3).x - 1) << "toward checkpoint 3";
    EXPECT_EQ(PositionLabel(), "S-1-3");
    Key(hw::Key::Escape);
    EXPECT_TRUE(Active("Canvas/Map")) << "the way back is locked while the step is shown";

    // Of the 3.4 s in total, 2.2 s were waited above and 0.07 s more is taken off, which leaves
    // 1.13 s.
    Wait(kLevelUpAnimation - (1.4f + 0.3f + 0.5f + 0.07f));
    EXPECT_TRUE(Near(MarkerAt(), CheckpointAt(3)));
    EXPECT_TRUE(Near(menu().animatedRoadLR->GetPosition(1), CheckpointAt(3))) << "the road reaches the checkpoint";
    EXPECT_EQ(PositionLabel(), "S-2-1");
    EXPECT_TRUE(menu().mapGarageBtn->interactable);
    EXPECT_FALSE(GameController::isLevelUp);
    Wait(0.5f);
    EXPECT_FLOAT_EQ(MapCar(1)->lockImg->color.a, 0) << "the lock fades away";
    EXPECT_FLOAT_EQ(MapCar(1)->sheetImg->color.a, 0);
    EXPECT_TRUE(Locked(2));

    // Back in the garage (Esc as the garage button), the next layout takes the new checkpoint in.
    Key(hw::Key::Escape);
    Wait(kMapTransition);
    EXPECT_FALSE(Active("Canvas/Map"));
    Tap(kMap);
    Wait(kMapTransition);
    EXPECT_EQ(Road().positionCount(), 4);
    // Checkpoints 3 and 4 are the two sides of the border: the last one reached has its own
    // colour, the next does not yet.
    EXPECT_EQ(menu().checkpointUIObjects[3]->checkpointImage->color, menu().checkpointUIObjects[3]->checkpointColor);
    EXPECT_NE(menu().checkpointUIObjects[4]->checkpointImage->color, menu().checkpointUIObjects[4]->checkpointColor);
}

TEST_F(Map, AfterTheLastSectionTheRoadReachesTheFinishAndTheMapEndsFinished) {
    FinishSection(4, 3);
    EXPECT_TRUE(GameData::IsGameFinished());
    // There is no stage after the fourth, so the progress stays at 4-3 where an earlier stage's
    // last section would move it to the next stage.
    EXPECT_EQ(GameData::actualLevelId, 4);
    EXPECT_EQ(GameData::actualSectionId, 3);
    OpenMenu();
    EXPECT_EQ(PositionLabel(), "S-4-3");
    // Four stages of three sections give 12 points. The finish is not among them yet, as the
    // animated segment still has to lead there.
    ASSERT_EQ(Road().positionCount(), 12);
    EXPECT_TRUE(Near(MarkerAt(), CheckpointAt(11)));
    for (int car = 0; car < 4; ++car) EXPECT_FALSE(Locked(car)) << car;

    Wait(kLevelUpAnimation);
    EXPECT_TRUE(Near(MarkerAt(), menu().finishX->canvasPosition()));
    EXPECT_TRUE(Near(menu().animatedRoadLR->GetPosition(1), menu().finishX->canvasPosition()));
    EXPECT_EQ(PositionLabel(), "END");
    // Unlike after an ordinary step, the button stays locked when the animation ends.
    EXPECT_FALSE(menu().mapGarageBtn->interactable);
    // The outro follows (skipped here); its end lays out the finished map under the
    // game-finished window, whose close frees the garage button.
    Wait(1.5f);
    Tap("Canvas/Outro/SkipButton");
    Wait(2.5f);
    menu().CloseActualWindow();
    Wait(0.5f);
    // Point 12, after checkpoints 0 to 11, is the finish.
    ASSERT_EQ(Road().positionCount(), 13) << "the finished map once the end has been shown";
    EXPECT_TRUE(Near(Road().GetPosition(12), menu().finishX->canvasPosition()));
    EXPECT_EQ(PositionLabel(), "S-4-3");
    EXPECT_FALSE(GameController::isLevelUp);
    EXPECT_FALSE(GameData::ShowOutro());
    EXPECT_TRUE(menu().mapGarageBtn->interactable);
}

TEST_F(Map, OnceTheGameIsFinishedAnyCheckpointChoosesItsSectionAndItsCar) {
    Returning(1000, 4, 3);
    GameData::SetIfGameIsFinished(true);
    // Car 1 gets level 3 in slot 1, which is looked for after the tap as wheel_3.svg and as the
    // top-level text on card 1.
    GameData::SetUpgradeLevels(1, {0, 3, 0, 0, 0, 0, 0, 0});
    LoadMenu();
    EXPECT_FALSE(Active("Canvas/Map")) << "no animation on a later visit";
    Tap(kMap);
    Wait(kMapTransition);
    ASSERT_EQ(Road().positionCount(), 13);
    EXPECT_TRUE(Near(Road().GetPosition(12), menu().finishX->canvasPosition()));
    for (int car = 0; car < 4; ++car) EXPECT_FALSE(Locked(car)) << car;
    EXPECT_TRUE(Near(MarkerAt(), CheckpointAt(11)));
    EXPECT_FALSE(Active("Canvas/Map/Content/AnimatedRoad"));

    // Checkpoint 5 gives stage 5 / 3 + 1 = 2 and section 5 % 3 + 1 = 3; the car's index is the
    // stage less one, so 1.
    Tap(CheckpointPath(5));
    EXPECT_EQ(GameData::actualLevelId, 2);
    EXPECT_EQ(GameData::actualSectionId, 3);
    EXPECT_EQ(GameData::actualCarIndex, 1);
    // The choice has to reach the preferences with the tap itself, not just the values in memory.
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualStageId), 2);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualSectionId), 3);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::actualCarIndex), 1);
    EXPECT_TRUE(Near(MarkerAt(), CheckpointAt(5)));
    EXPECT_EQ(PositionLabel(), "S-2-3");
    EXPECT_EQ(menu().stageText->text, TextManager::stageText + " 2-3");
    for (int car = 0; car < 4; ++car) EXPECT_EQ(GarageCar(car)->gameObject()->activeSelf(), car == 1) << car;
    EXPECT_EQ(GarageCar(1)->wheelImgs[0]->sprite->file, "sprites/cars/wheel_3.svg");
    EXPECT_EQ(Card(1)->upgradePriceText->text, "最高级") << "the cards show car 1's levels";

    // The keys reach the checkpoints too, and B leads back to the garage.
    Key(hw::Key::Left);
    ASSERT_NE(Focus(), nullptr);
    Key(hw::Key::PadB);
    Wait(kMapTransition);
    EXPECT_FALSE(Active("Canvas/Map"));
}

TEST_F(Map, BeforeTheEndCheckpointsIgnoreTapsAndTheFocusPassesThemBy) {
    Returning(1000, 2, 2);
    LoadMenu();
    Tap(kMap);
    Wait(kMapTransition);
    // Section 2-2 is checkpoint (2 - 1) * 3 + 1 = 4, so the road has five points.
    EXPECT_EQ(Road().positionCount(), 5);
    EXPECT_TRUE(Near(MarkerAt(), CheckpointAt(4)));
    // Checkpoint 0 stands for 1-1, so a tap that took effect would show as a change from 2-2.
    Tap(CheckpointPath(0));
    EXPECT_EQ(GameData::actualLevelId, 2);
    EXPECT_EQ(GameData::actualSectionId, 2);
    Key(hw::Key::Right);
    EXPECT_EQ(Focus(), menu().mapGarageBtn) << "the garage button is all the keys can reach";
    Key(hw::Key::Left);
    EXPECT_EQ(Focus(), menu().mapGarageBtn);
    Key(hw::Key::Escape);
    Wait(kMapTransition);
    EXPECT_FALSE(Active("Canvas/Map"));
    EXPECT_TRUE(Active(kPlay));
    EXPECT_EQ(Focus(), menu().mapButton->GetComponent<hw::Button>()) << "the focus is back on the map button";
}

TEST_F(Map, PressingPlayStopsTheRoadAnimationAndStartsTheCurrentSection) {
    // A step inside a stage is animated too: the road grows from checkpoint 0 toward checkpoint 1.
    FinishSection(1, 1);
    OpenMenu();
    // About 0.3 s into the growth the end is still moving, so an animation that ran on after the
    // press would carry it away from the point kept here.
    Wait(1.4f + 0.3f + 0.3f);
    const Vec2 grown = menu().animatedRoadLR->GetPosition(1);
    menu().PlayButtonPressed();
    // Read while the fader closes: once it has, the menu gives way to the loading scene.
    Wait(0.35f);
    EXPECT_TRUE(Near(menu().animatedRoadLR->GetPosition(1), grown)) << "the road stopped growing";
    EXPECT_TRUE(Near(MarkerAt(), CheckpointAt(0))) << "and the marker stayed";
    EXPECT_GT(menu().topFader->GetComponent<hw::Image>()->color.a, 0.8f);
    Wait(1.0f);
    // Finishing 1-1 already moved the progress on, so play starts 1-2 and not the section just
    // finished.
    EXPECT_EQ(SceneController::sceneToLoad, "lvl_1_2");
}

}  // namespace
