// The map: checkpoints, road, marker and stage cars, the level-up animation after a section
// that moved the progress on, the choice of any section once the game is finished, and the
// play button.
#include <algorithm>
#include <cmath>
#include <string>

#include "localization/LString.h"
#include "localization/TextManager.h"
#include "menu/CarUIObject.h"
#include "menu/CheckpointUIObject.h"
#include "menu/MenuController.h"
#include "menu/MenuFaders.h"
#include "menu/MenuMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "services/AD.h"
#include "state/GameController.h"
#include "state/GameData.h"

namespace {

// Four stages of three sections each. The road after the end of the game takes one more point, for
// the finish mark.
constexpr int kCheckpoints = 12;
constexpr float kRoadDelay = 0.3f;
constexpr float kMarkerSeconds = 0.5f;

// Stage 2, section 3 gives "S-2-3".
std::string PositionText(int stage, int section) { return "S-" + std::to_string(stage) + "-" + std::to_string(section); }

// Stage 2, section 3 gives "lvl_2_3". Together with the car index this is the key under which the
// best run is looked up.
std::string SectionScene() {
    return "lvl_" + std::to_string(GameData::actualLevelId) + "_" + std::to_string(GameData::actualSectionId);
}

using menu_faders::FaderColor;

}  // namespace

// Gives the origin for an index out of range, an empty slot or a checkpoint without a rectangle,
// so callers may pass a computed index unchecked.
hw::Vec2 MenuController::CheckpointPosition(int checkpoint) const {
    if (checkpoint < 0 || size_t(checkpoint) >= checkpointUIObjects.size() || !checkpointUIObjects[size_t(checkpoint)])
        return {};
    const auto* rt = checkpointUIObjects[size_t(checkpoint)]->GetComponent<hw::RectTransform>();
    return rt ? rt->canvasPosition() : hw::Vec2{};
}

void MenuController::MapIn() {
    if (GameData::showTutorial) return;
    if (musicController) musicController->PlayClickSound();
    SwitchMap(true);
}

void MenuController::MapOut() {
    if (musicController) musicController->PlayClickSound();
    // Removed before the fade starts, so a second Esc during the fade can't call MapOut again.
    hw::UiSystem::Current().RemoveBackHandler(mapBackHandler_);
    mapBackHandler_ = 0;
    hw::Button* opener = mapButton ? mapButton->GetComponent<hw::Button>() : nullptr;
    // The map is made of two objects that SwitchMap hides together, so the focus is taken out of
    // both before they disappear.
    FocusBackTo(opener, map);
    FocusBackTo(opener, mapElements);
    SwitchMap(false);
}

// Opening and closing share one path: the fader covers the screen, the map is switched in the
// callback behind it, and the fader lifts over 0.4 seconds. The callback runs later, so it holds
// the controller weakly and stops if it is gone.
void MenuController::SwitchMap(bool show) {
    hw::WeakRef<MenuController> self(this);
    FadeInImage(menuFader, FaderColor(menuFader, 1), 0, [self, show] {
        MenuController* m = self.get();
        if (!m) return;
        if (m->map) m->map->SetActive(show);
        if (m->mapElements) m->mapElements->SetActive(show);
        if (show) {
            // The map is rebuilt at each opening, so it picks up a section or a car changed since
            // the last one.
            m->SetCheckpointUIObjects();
            m->ListenForMapBack();
        }
        m->FadeOutImage(m->menuFader, FaderColor(m->menuFader, 0), 0.4f, menu_faders::HideWhenDone(m->menuFader));
    });
}

void MenuController::ListenForMapBack() {
    // Esc and a controller's B lead back to the garage, as the map's garage button does.
    hw::UiSystem& ui = hw::UiSystem::Current();
    ui.RemoveBackHandler(mapBackHandler_);
    hw::WeakRef<MenuController> self(this);
    mapBackHandler_ = ui.PushBackHandler(this, [self] {
        MenuController* m = self.get();
        // The button is asked when the key is pressed, not when the handler is registered, so Esc
        // is refused whenever the garage button is.
        if (m && m->mapGarageBtn && m->mapGarageBtn->CanBePressed()) m->MapOut();
    });
}

void MenuController::SetMap() { SetCheckpointUIObjects(); }

// Draws the map in one of three states. After a level-up it shows the progress before the step, so
// that AnimateMap can add the last stretch; after the level-up that finishes the game it shows
// every checkpoint reached; otherwise it shows the current progress. A finished game with no
// level-up pending goes to SetMapAfterGameEnd instead.
void MenuController::SetCheckpointUIObjects() {
    levelUp = GameController::isLevelUp;
    if (!levelUp && GameData::IsGameFinished()) {
        SetMapAfterGameEnd();
        return;
    }
    if (animatedRoadLR) animatedRoadLR->gameObject()->SetActive(false);
    levelId = GameData::actualLevelId;
    sectionId = GameData::actualSectionId;
    // Counts sections from the start of the game: stage 2, section 1 gives 3 * 2 + 1 - 3 = 4, the
    // fourth checkpoint, whose index is 3.
    unlockedLevelsCount = 3 * levelId + sectionId - 3;
    if (levelUp) isGameFinished = GameData::IsGameFinished();

    const bool animating = levelUp && !isGameFinished;
    int shownStage = levelId, shownSection = sectionId;
    if (animating) {
        // The label shows the section just left. On reaching 2-1 that is 1-3; on reaching 2-2 it
        // is 2-1. FinishMapAnimation later writes the new one.
        if (sectionId == 1) {
            shownStage = levelId == 1 ? 1 : levelId - 1;
            shownSection = 3;
        } else {
            shownSection = sectionId - 1;
        }
    }
    if (mapActualPositionText) mapActualPositionText->text = PositionText(shownStage, shownSection);

    // One car per stage reached. On a level-up to stage 3, section 1, only two are revealed, and
    // FinishMapAnimation unlocks the third.
    int revealed = levelId;
    if (isGameFinished)
        revealed = int(mapCarUIObjects.size());
    else if (levelUp && sectionId == 1)
        revealed = levelId - 1;  // the new stage's car is unlocked by the animation
    for (int i = 0; i < revealed && size_t(i) < mapCarUIObjects.size(); ++i)
        if (mapCarUIObjects[size_t(i)]) mapCarUIObjects[size_t(i)]->SetCarUIObject();

    // Holds the player on the map during the animation. FinishMapAnimation enables the button
    // again when the game goes on.
    if (levelUp && mapGarageBtn) mapGarageBtn->interactable = false;

    // With a count of 4 while animating, indexes 0 to 2 are drawn and the marker stands on 2;
    // AnimateMap then leads from 2 to 3. These offsets and those in AnimateMap must change
    // together.
    const int n = animating ? unlockedLevelsCount - 1 : unlockedLevelsCount;
    if (mapRoadLR) mapRoadLR->SetPositionCount(std::max(0, n));
    for (int i = 0; i < n && size_t(i) < checkpointUIObjects.size(); ++i) {
        if (!checkpointUIObjects[size_t(i)]) continue;
        checkpointUIObjects[size_t(i)]->SetCheckpoint();
        if (mapRoadLR) mapRoadLR->SetPosition(i, CheckpointPosition(i));
    }
    SetActualLevelMarker(animating ? unlockedLevelsCount - 2 : unlockedLevelsCount - 1);
    // Comes last because it reads levelUp, which was refreshed at the top.
    RefreshMapReplayButton();
}

void MenuController::RefreshMapReplayButton() {
    // Not while the road grows to a section no run has reached yet.
    if (mapReplayBtn)
        mapReplayBtn->interactable =
            !levelUp && ReplayLibrary::Best(SectionScene(), GameData::actualCarIndex).has_value();
}

// Looks the run up again rather than trusting the button's state, and returns before anything is
// stopped if there is none.
void MenuController::WatchBestRun() {
    std::optional<Replay> best = ReplayLibrary::Best(SectionScene(), GameData::actualCarIndex);
    if (!best) return;
    StopAllCoroutines();
    if (musicController) {
        musicController->PlayClickSound();
        musicController->StopBackgroundMusic();
    }
    // With the handler gone and the button disabled, neither Esc nor a second press can interfere
    // while the screen fades.
    hw::UiSystem::Current().RemoveBackHandler(mapBackHandler_);
    mapBackHandler_ = 0;
    if (mapReplayBtn) mapReplayBtn->interactable = false;
    // The replay is moved into the callback because the fade may outlast this method; best must
    // not be read after this line.
    auto play = [replay = std::move(*best)] { ReplayPlayer::Play(replay, false); };
    if (!topFader) return play();
    topFader->gameObject()->SetActive(true);
    // The cover starts clear, otherwise an alpha left from earlier use would make the fade begin
    // part way.
    if (auto* image = topFader->GetComponent<hw::Image>()) image->color.a = 0;
    FadeInImage(topFader, FaderColor(topFader, 1), 0, play);
}

// Shows the complete road whatever section is chosen. Only the marker, the label and the replay
// button follow the current stage and section.
void MenuController::SetMapAfterGameEnd() {
    if (mapRoadLR) mapRoadLR->SetPositionCount(kCheckpoints + 1);
    for (CarUIObject* car : mapCarUIObjects)
        if (car) car->SetCarUIObject();
    for (int i = 0; i < kCheckpoints && size_t(i) < checkpointUIObjects.size(); ++i) {
        if (!checkpointUIObjects[size_t(i)]) continue;
        checkpointUIObjects[size_t(i)]->SetCheckpoint();
        if (mapRoadLR) mapRoadLR->SetPosition(i, CheckpointPosition(i));
    }
    // The twelve checkpoints fill indexes 0 to 11, so the finish mark takes index 12, the extra
    // point reserved above.
    if (mapRoadLR && finishX) mapRoadLR->SetPosition(kCheckpoints, finishX->canvasPosition());
    const int stage = GameData::actualLevelId, section = GameData::actualSectionId;
    unlockedLevelsCount = 3 * stage + section - 3;
    // Stage 2, section 3 gives 6 + 3 - 4 = 5, the index of the sixth checkpoint.
    SetActualLevelMarker(3 * stage + section - 4);
    if (mapActualPositionText) mapActualPositionText->text = PositionText(stage, section);
    RefreshMapReplayButton();
}

// An index out of range leaves the marker where it is, which happens when the very first section
// is asked for the one before it.
void MenuController::SetActualLevelMarker(int levelIdx) {
    if (!actualCheckpointMarker || levelIdx < 0 || size_t(levelIdx) >= checkpointUIObjects.size()) return;
    actualCheckpointMarker->SetCanvasPosition(CheckpointPosition(levelIdx));
}

// Uses the count and the finished flag left by SetCheckpointUIObjects, so that must run first. At
// the end of the game the road leads from the last checkpoint to the finish mark; without a mark
// both ends are equal and nothing grows.
void MenuController::AnimateMap() {
    hw::Vec2 start, end;
    if (isGameFinished) {
        start = CheckpointPosition(unlockedLevelsCount - 1);
        end = finishX ? finishX->canvasPosition() : start;
    } else {
        start = CheckpointPosition(unlockedLevelsCount - 2);
        end = CheckpointPosition(unlockedLevelsCount - 1);
    }
    AnimateMapRoad(start, end, kRoadDelay);
}

// Both points are set to the start while the line is hidden, so it reappears with no length
// instead of flashing its previous stretch.
void MenuController::AnimateMapRoad(hw::Vec2 startPos, hw::Vec2 endPos, float delay) {
    if (animatedRoadLR) {
        animatedRoadLR->gameObject()->SetActive(false);
        animatedRoadLR->SetPositionCount(2);
        animatedRoadLR->SetPosition(0, startPos);
        animatedRoadLR->SetPosition(1, startPos);
        animatedRoadLR->gameObject()->SetActive(true);
    }
    StartCoroutine(AnimateLine(startPos, endPos, delay));
}

hw::Routine MenuController::AnimateLine(hw::Vec2 startPos, hw::Vec2 endPos, float delay) {
    co_await hw::WaitSeconds(delay);
    // The segment grows in whole repeats of the road's picture, over about a second.
    const float step = animatedRoadLR && animatedRoadLR->textureScale > 0 ? 1.0f / animatedRoadLR->textureScale : 0;
    const hw::Vec2 way = endPos - startPos;
    const int segmentCount = step > 0 ? int(std::lround(way.Length() / step)) : 0;
    const float timeForOneStep = segmentCount > 0 ? 1.0f / float(segmentCount) : 0;
    const hw::Vec2 dir = way.Normalized();
    for (int i = 1; i <= segmentCount; ++i) {
        // Rounding up can overshoot: 215 units at 20 each make 11 steps, or 220, so the length is
        // capped at the real distance.
        if (animatedRoadLR) animatedRoadLR->SetPosition(1, startPos + dir * std::min(step * float(i), way.Length()));
        co_await hw::WaitSeconds(timeForOneStep);
    }
    // Whole repeats rarely add up to the distance: the road ends on the checkpoint itself.
    if (animatedRoadLR) animatedRoadLR->SetPosition(1, endPos);
    // Without a marker the ending still has to run, as it is what releases the garage button and
    // clears the level-up.
    if (!actualCheckpointMarker) {
        FinishMapAnimation();
        co_return;
    }
    // The marker's place in its own parent's units, so the move ends where the end lies.
    const hw::Vec2 from = actualCheckpointMarker->anchoredPosition;
    // The marker is placed at the target just to read its anchored position and then put back.
    // Nothing is awaited in between, so no frame is drawn with it there.
    actualCheckpointMarker->SetCanvasPosition(endPos);
    const hw::Vec2 to = actualCheckpointMarker->anchoredPosition;
    actualCheckpointMarker->anchoredPosition = from;
    hw::WeakRef<MenuController> self(this);
    hw::TweenAnchoredPosition(actualCheckpointMarker, to, kMarkerSeconds).SetOnComplete([self] {
        if (MenuController* m = self.get()) m->FinishMapAnimation();
    });
}

// Ends the level-up. The finished game goes to the outro and returns early, so the garage button
// and isLevelUp are left as they are on that path.
void MenuController::FinishMapAnimation() {
    if (isGameFinished) {
        // The word is shown as it stands, in every language.
        if (mapActualPositionText) mapActualPositionText->text = std::string(LString::END);
        SetOutro();
        return;
    }
    // Only stages 2 to 4 bring a new car, and only on their first section. Stage 3 unlocks index
    // 2, the car SetCheckpointUIObjects held back.
    if (levelId >= 2 && levelId <= 4 && sectionId == 1 && size_t(levelId - 1) < mapCarUIObjects.size() &&
        mapCarUIObjects[size_t(levelId - 1)])
        mapCarUIObjects[size_t(levelId - 1)]->UnlockAnimation();
    if (mapActualPositionText) mapActualPositionText->text = PositionText(levelId, sectionId);
    if (mapGarageBtn) mapGarageBtn->interactable = true;
    // Until this is cleared, each rebuild of the map draws the state before the step again.
    GameController::isLevelUp = false;
}

void MenuController::SetStageName() {
    if (stageText)
        stageText->text = TextManager::stageText + " " + std::to_string(GameData::actualLevelId) + "-" +
                          std::to_string(GameData::actualSectionId);
}

void MenuController::PlayButtonPressed() {
    if (AD* ad = AD::Instance.get()) {
        ad->StartPlayAD();
        ad->isPlaying = true;
    }
    // In the tutorial this becomes true with the first purchase, in BuyUpgrade.
    if (!canClickOnPlay) return;
    // Ends routines still running, such as the growing road or flying coins, before the level
    // takes over.
    StopAllCoroutines();
    if (musicController) {
        musicController->PlayClickSound();
        musicController->StopBackgroundMusic();
    }
    if (topFader) {
        // Pressed as the cover lifts: it comes back down from where it got, for the level.
        if (coverLifting_) {
            // The lifting tween is cancelled first; otherwise it and the new fade would both drive
            // the cover's alpha. In this case the alpha isn't reset, so the cover doesn't jump.
            hw::TweenService::Current().Cancel(topFader->gameObject());
            EndCoverLift();
        } else if (auto* image = topFader->GetComponent<hw::Image>()) {
            image->color.a = 0;
        }
        FadeInImage(topFader, FaderColor(topFader, 1), 0, [] { GameController::PlayGame(); });
    } else {
        GameController::PlayGame();
    }
    // The first accepted press ends the tutorial, with or without a cover, and doesn't wait for
    // the fade.
    if (GameData::showTutorial) {
        GameData::SetShowTutorial(false);
        if (playButtonTutorialArrowsParenth) playButtonTutorialArrowsParenth->SetActive(false);
    }
}
