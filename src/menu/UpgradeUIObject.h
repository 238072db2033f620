#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/util/NumberFormat.h"

class MenuController;

// One upgrade card of the garage: the kind's level as a bar of segments and the price of the
// next level. Tapping it selects it and opens, switches or closes the upgrade window.
class UpgradeUIObject : public hw::Component {
public:
    int upgradeIndex = 0;
    std::vector<hw::Image*> upgradeBarImgs;
    hw::Image* backgroundImg = nullptr;
    hw::Label* upgradePriceText = nullptr;
    // 0 a bought segment, 1 an empty one.
    std::array<hw::SpriteRef, 2> barSprites;
    // 0 the selected card, 1 the normal one.
    std::array<hw::SpriteRef, 2> backgroundSprites;
    MenuController* menuController = nullptr;

    // Binds the card's button to OnClick.
    void Awake() override;

    void SetUpgradeUIObject();
    void SetUpgradePriceColor();
    void DeactivateUpgrade();
    void OnClick();

    bool selected() const { return isActive; }

    static void Reflect(hw::Fields<UpgradeUIObject>& f);

private:
    void ChangeBackground();

    bool isActive = false;
    hw::NumberFormat nfi;
};
