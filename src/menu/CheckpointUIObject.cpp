/*
 * Turns a tap on a map marker into a new current stage, section and car, but only once the game is
 * finished. Awake binds the button and Start finds the menu controller by its tag. OnClick writes
 * the choice to GameData first, then has that controller refresh its car, map, upgrade panels and
 * stage name.
 */
#include "menu/CheckpointUIObject.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "menu/ClickBinding.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "state/GameData.h"

void CheckpointUIObject::Reflect(hw::Fields<CheckpointUIObject>& f) {
    f("stageId", &CheckpointUIObject::stageId)("sectionId", &CheckpointUIObject::sectionId)(
        "checkpointImage", &CheckpointUIObject::checkpointImage)("checkpointColor", &CheckpointUIObject::checkpointColor);
}

void CheckpointUIObject::Awake() { BindClick(GetComponent<hw::Button>(), this, &CheckpointUIObject::OnClick); }

void CheckpointUIObject::Start() {
    if (hw::GameObject* o = hw::GameObject::FindWithTag("MenuController"))
        menuController = o->GetComponent<MenuController>();
}

void CheckpointUIObject::SetCheckpoint() {
    if (checkpointImage) checkpointImage->color = checkpointColor;
    // Before the end of the game a tap does nothing, so the focus does not stop here either.
    if (auto* button = GetComponent<hw::Button>()) button->interactable = GameData::IsGameFinished();
}

void CheckpointUIObject::OnClick() {
    // The button's state dates from the last SetCheckpoint call, so the condition is checked again
    // at the tap.
    if (!GameData::IsGameFinished() || !menuController) return;
    if (menuController->musicController) menuController->musicController->PlayClickSound();
    GameData::SetActualLevelId(stageId);
    GameData::SetActualSectionId(sectionId);
    // Stage ids start at 1 and car indices at 0: stage 3 selects car 2.
    GameData::SetActualCarIndex(stageId - 1);
    menuController->SetActualCar();
    menuController->SetMapAfterGameEnd();
    menuController->SetUpgradePanels();
    menuController->SetStageName();
}
