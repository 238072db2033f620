/*
 * Keeps the menu's label fields and their texts in one macro table, which is expanded twice: once
 * to register the fields and once to write the texts. A label added to the table is thus covered
 * by both, but its member must also be declared in the class.
 */
#include "menu/MenuTextController.h"

#include <string>

#include "platform/core/FieldTraits.h"

#include "localization/TextManager.h"
#include "menu/ShopController.h"
#include "state/GameData.h"

// Each label field with the text it shows.
#define HW_MENU_LABELS(X)                                 \
    X(playText, TextManager::playText)                    \
    X(mapText, TextManager::mapText)                      \
    X(stageText, TextManager::stageText + " " + std::to_string(GameData::actualLevelId) + "-" + \
                     std::to_string(GameData::actualSectionId)) \
    X(quitHeaderText, TextManager::quitText)              \
    X(quitQuestionText, TextManager::quitQuestionText)    \
    X(quitYesButtonText, TextManager::yesText)            \
    X(quitNoButtonText, TextManager::noText)              \
    X(settingsHeaderText, TextManager::settingsText)      \
    X(mapGarageText, TextManager::garageText)             \
    X(rateUsHeaderText, TextManager::rateUsText)          \
    X(rateUsLikeItText, TextManager::likeItText)          \
    X(rateUsGiveUs5Text, TextManager::giveUs5Text)        \
    X(rateUsButtonText, TextManager::rateUsText)          \
    X(introText, TextManager::introText)                  \
    X(introSkipButtonText, TextManager::skipText)         \
    X(outroText, TextManager::outroText)                  \
    X(outroSkipButtonText, TextManager::skipText)         \
    X(endGameText, TextManager::endGameText)              \
    X(adText, TextManager::adText)                        \
    X(shopWindow1HeaderText, TextManager::dailyBonusText) \
    X(shopWindow2HeaderText, TextManager::walletOfCoinText) \
    X(shopWindowHeaderText, TextManager::shopText)        \
    X(shopButtonText, TextManager::shopText)              \
    X(nextInText, ShopController::NextInCaption())

void MenuTextController::Reflect(hw::Fields<MenuTextController>& f) {
// The field's own name becomes its registered name, so playText gives f("playText",
// &MenuTextController::playText). Renaming a member therefore changes that name too.
#define HW_REFLECT_LABEL(field, value) f(#field, &MenuTextController::field);
    HW_MENU_LABELS(HW_REFLECT_LABEL)
#undef HW_REFLECT_LABEL
    f("shopController", &MenuTextController::shopController);
}

void MenuTextController::Awake() { SetTexts(); }

void MenuTextController::SetTexts() {
// The value is evaluated anew on each call, and only for a label that exists. At level 2, section
// 3, the stage label gets the stage text followed by " 2-3", so it is current only as of the last
// SetTexts.
#define HW_WRITE_LABEL(field, value) \
    if (field) field->text = (value);
    HW_MENU_LABELS(HW_WRITE_LABEL)
#undef HW_WRITE_LABEL
    if (shopController) shopController->SetClaimButtonText();
}
