/*
 * Fills the level's fixed labels from TextManager in one pass. Reflect registers the label
 * pointers by name, and Init pairs each of them with its text and sets those that are present, so
 * it has to run after the labels are bound and the texts are ready.
 */
#include "level_ui/LevelTextController.h"

#include "platform/core/FieldTraits.h"

#include <string>
#include <utility>

#include "localization/TextManager.h"
#include "platform/ui/Label.h"

void LevelTextController::Reflect(hw::Fields<LevelTextController>& f) {
    f("turboWindow1Text", &LevelTextController::turboWindow1Text)(
        "turboWindow2Text", &LevelTextController::turboWindow2Text)(
        "turboWindow3Text", &LevelTextController::turboWindow3Text)("distanceText", &LevelTextController::distanceText)(
        "zombieHitsText", &LevelTextController::zombieHitsText)(
        "averageSpeedText", &LevelTextController::averageSpeedText)(
        "totalCoinsText", &LevelTextController::totalCoinsText)(
        "resultGarageText", &LevelTextController::resultGarageText)("adText", &LevelTextController::adText)(
        "pauseText", &LevelTextController::pauseText)("resumeText", &LevelTextController::resumeText)(
        "restartText", &LevelTextController::restartText)("garageText", &LevelTextController::garageText);
}

void LevelTextController::Init() {
    // The pairs hold pointers to the texts, which are read as Init runs; after a change of
    // language Init has to run again. Both garage labels take the same text.
    const std::pair<hw::Label*, const std::string*> labels[] = {
        {turboWindow1Text, &TextManager::turboWindow1Text},
        {turboWindow2Text, &TextManager::turboWindow2Text},
        {turboWindow3Text, &TextManager::turboWindow3Text},
        {distanceText, &TextManager::distanceText},
        {zombieHitsText, &TextManager::zombiesHitsText},
        {averageSpeedText, &TextManager::averageSpeedText},
        {totalCoinsText, &TextManager::totalCoinsText},
        {adText, &TextManager::adText},
        {resultGarageText, &TextManager::garageText},
        {pauseText, &TextManager::pauseText},
        {resumeText, &TextManager::resumeText},
        {restartText, &TextManager::restartText},
        {garageText, &TextManager::garageText},
    };
    // A label that is not bound is skipped, so a scene may leave some of them out.
    for (auto& [label, text] : labels)
        if (label) label->SetText(*text);
}
