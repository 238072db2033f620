#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class MenuMusicController;

// A car card of the menu, in the garage or on the map: the car with the parts its upgrades
// have fitted, the drops of newly bought parts with the car's bounce, and on the map the lock
// and cover sheet of a car whose stage is not yet reached.
class CarUIObject : public hw::Component {
public:
    int carId = 0;
    hw::RectTransform* carBody = nullptr;
    hw::Vec2 moveAnimationDistance{0, 30};
    float animationTime = 0.5f;
    std::vector<hw::RectTransform*> armors;
    std::vector<hw::Image*> wheelImgs;
    hw::RectTransform* turbo = nullptr;
    hw::RectTransform* gun = nullptr;
    std::vector<hw::SpriteRef> wheelSprites;
    bool isOnMap = false;
    hw::Image* lockImg = nullptr;
    hw::Image* sheetImg = nullptr;

    void Awake() override;
    void Start() override;

    void SetCarUIObject();
    void SetCarUIObjectUpdates();
    void CarDownAnimation(float delay);
    void AnimateTurbo(float delay);
    void AnimateGun(float delay);
    void AnimateWheels(float delay);
    void AnimateArmor(int lastArmorBoughtIdx, int numberOfUpgradeBought, float delay);
    void AnimateUgrade(int armorIdx, float delay);
    void UnlockAnimation();

    static void Reflect(hw::Fields<CarUIObject>& f);

private:
    // A part falls from above the screen onto its place, then the car bounces.
    void DropPart(hw::RectTransform* part, hw::Vec2 restPosition, float delay);
    void SetWheelSprites(int wheelLevel);
    hw::Vec2 RestOf(const hw::RectTransform* part) const;

    MenuMusicController* menuMusicController = nullptr;
    // Where the scene puts each dropping part and the wheels' own sprites, so a drop always
    // lands on the part's place and level 0 shows the wheels the card came with.
    hw::Vec2 turboRest_, gunRest_;
    std::vector<hw::Vec2> armorRests_;
    std::vector<hw::SpriteRef> defaultWheelSprites_;
};
