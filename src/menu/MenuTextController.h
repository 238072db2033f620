#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Label.h"

class ShopController;

// Writes every localized label of the menu from TextManager's texts, when it is created and
// again after a change of language, and then the shop's claim button (its caption is a text
// too). A label the scene does not have is left out.
class MenuTextController : public hw::Component {
public:
    hw::Label* playText = nullptr;
    hw::Label* mapText = nullptr;
    hw::Label* stageText = nullptr;
    hw::Label* quitHeaderText = nullptr;
    hw::Label* quitQuestionText = nullptr;
    hw::Label* quitYesButtonText = nullptr;
    hw::Label* quitNoButtonText = nullptr;
    hw::Label* settingsHeaderText = nullptr;
    hw::Label* mapGarageText = nullptr;
    hw::Label* rateUsHeaderText = nullptr;
    hw::Label* rateUsLikeItText = nullptr;
    hw::Label* rateUsGiveUs5Text = nullptr;
    hw::Label* rateUsButtonText = nullptr;
    hw::Label* introText = nullptr;
    hw::Label* introSkipButtonText = nullptr;
    hw::Label* outroText = nullptr;
    hw::Label* outroSkipButtonText = nullptr;
    hw::Label* endGameText = nullptr;
    hw::Label* adText = nullptr;
    hw::Label* shopWindow1HeaderText = nullptr;
    hw::Label* shopWindow2HeaderText = nullptr;
    hw::Label* shopWindowHeaderText = nullptr;
    hw::Label* shopButtonText = nullptr;
    hw::Label* nextInText = nullptr;
    ShopController* shopController = nullptr;

    void Awake() override;
    void SetTexts();

    static void Reflect(hw::Fields<MenuTextController>& f);
};
