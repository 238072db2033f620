/*
 * Shows one car with the parts its upgrade levels call for and plays the animations for new parts
 * and for unlocking. Awake records where the parts rest and which wheel sprites the car began
 * with; the drops and wheel level 0 depend on those records. A dropped part falls to its resting
 * place and, on landing, makes the car body dip and spring back. Delayed callbacks hold weak
 * references, because their target may be gone by the time they run.
 */
#include "menu/CarUIObject.h"

#include "platform/core/FieldTraits.h"

#include "menu/MenuMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTweens.h"
#include "state/CarUpgrades.h"
#include "state/GameData.h"

namespace {
// How far above its place a new part starts, in screen heights, and how long it falls.
constexpr float kDropHeights = 1.2f;
constexpr float kDropSeconds = 0.2f;
}  // namespace

void CarUIObject::Reflect(hw::Fields<CarUIObject>& f) {
    f("carId", &CarUIObject::carId)("carBody", &CarUIObject::carBody)(
        "moveAnimationDistance", &CarUIObject::moveAnimationDistance)("animationTime", &CarUIObject::animationTime)(
        "armors", &CarUIObject::armors)("wheelImgs", &CarUIObject::wheelImgs)("turbo", &CarUIObject::turbo)(
        "gun", &CarUIObject::gun)("wheelSprites", &CarUIObject::wheelSprites)("isOnMap", &CarUIObject::isOnMap)(
        "lockImg", &CarUIObject::lockImg)("sheetImg", &CarUIObject::sheetImg);
}

void CarUIObject::Awake() {
    // The resting places are taken before a drop moves anything; read during a fall, they would be
    // points in the air.
    if (turbo) turboRest_ = turbo->anchoredPosition;
    if (gun) gunRest_ = gun->anchoredPosition;
    armorRests_.clear();
    // A null armor still gets an entry, so armorRests_ keeps the same indexes as armors. The wheel
    // sprites below work the same way.
    for (hw::RectTransform* a : armors) armorRests_.push_back(a ? a->anchoredPosition : hw::Vec2{});
    defaultWheelSprites_.clear();
    for (hw::Image* w : wheelImgs) defaultWheelSprites_.push_back(w ? w->sprite : nullptr);
}

void CarUIObject::Start() {
    if (hw::GameObject* o = hw::GameObject::FindWithTag("MusicController"))
        menuMusicController = o->GetComponent<MenuMusicController>();
}

void CarUIObject::SetCarUIObject() {
    if (isOnMap) {
        if (lockImg) lockImg->gameObject()->SetActive(false);
        if (sheetImg) sheetImg->gameObject()->SetActive(false);
    }
    SetCarUIObjectUpdates();
}

// Level 0 puts back each wheel's own recorded sprite; a higher level gives all wheels the same
// one, so level 2 uses wheelSprites[1]. A level past the end of the list leaves the sprites as
// they are.
void CarUIObject::SetWheelSprites(int wheelLevel) {
    for (size_t i = 0; i < wheelImgs.size(); ++i) {
        if (!wheelImgs[i]) continue;
        if (wheelLevel == 0) {
            if (i < defaultWheelSprites_.size()) wheelImgs[i]->sprite = defaultWheelSprites_[i];
        } else if (size_t(wheelLevel - 1) < wheelSprites.size()) {
            wheelImgs[i]->sprite = wheelSprites[size_t(wheelLevel - 1)];
        }
    }
}

void CarUIObject::SetCarUIObjectUpdates() {
    const int armorLevel = GameData::GetCarUpgradeLevel(carId, int(CarUpgrades::Armor));
    // The level is a count of visible armors: level 2 shows indexes 0 and 1 and hides the rest.
    for (size_t i = 0; i < armors.size(); ++i)
        if (armors[i]) armors[i]->gameObject()->SetActive(int(i) < armorLevel);
    SetWheelSprites(GameData::GetCarUpgradeLevel(carId, int(CarUpgrades::Wheel)));
    if (turbo) turbo->gameObject()->SetActive(GameData::GetCarUpgradeLevel(carId, int(CarUpgrades::Turbo)) != 0);
    if (gun) gun->gameObject()->SetActive(GameData::GetCarUpgradeLevel(carId, int(CarUpgrades::Gun)) != 0);
    gameObject()->SetActive(true);
}

void CarUIObject::CarDownAnimation(float delay) {
    if (!carBody) return;
    hw::TweenService& tweens = hw::TweenService::Current();
    // The current position becomes the one to return to, so starting again while the body is
    // moving would make a mid-dip point its new resting place.
    if (tweens.IsTweening(carBody->gameObject())) return;
    const hw::Vec2 p = carBody->anchoredPosition;
    const float time = animationTime;
    hw::WeakRef<hw::RectTransform> body(carBody);
    // The first tween moves the body by moveAnimationDistance, the second brings it back in three
    // times that time. An animationTime of 0.2 gives 0.2 seconds out and 0.6 back.
    hw::TweenAnchoredPosition(carBody, p + moveAnimationDistance, time).SetDelay(delay).SetOnComplete([body, p, time] {
        if (hw::RectTransform* b = body.get())
            hw::TweenAnchoredPosition(b, p, 3 * time).SetEase(hw::Ease::EaseOutElastic);
    });
    hw::WeakRef<CarUIObject> self(this);
    // The sound falls halfway through the outward move, counted after the delay.
    tweens.DelayedCall(gameObject(), delay + 0.5f * time, [self] {
        if (CarUIObject* c = self.get(); c && c->menuMusicController) c->menuMusicController->PlayDrillSound();
    });
}

// Parts are matched by pointer. Once Awake has run, a null part matches the null member or slot it
// came from, so it does not reach the last line, and DropPart then ignores it.
hw::Vec2 CarUIObject::RestOf(const hw::RectTransform* part) const {
    if (part == turbo) return turboRest_;
    if (part == gun) return gunRest_;
    for (size_t i = 0; i < armors.size() && i < armorRests_.size(); ++i)
        if (armors[i] == part) return armorRests_[i];
    return part->anchoredPosition;
}

void CarUIObject::DropPart(hw::RectTransform* part, hw::Vec2 restPosition, float delay) {
    if (!part) return;
    // Above the screen by 1.2 screen heights, in the part's own units whatever scales the card.
    part->anchoredPosition = restPosition;
    const hw::Canvas* canvas = part->canvas();
    const float screenHeight = canvas ? canvas->size().y : 1080.0f;
    part->SetCanvasPosition(part->canvasPosition() + hw::Vec2{0, kDropHeights * screenHeight});
    // The part becomes active before the delay has passed, and waits above the screen until it
    // falls.
    part->gameObject()->SetActive(true);
    hw::WeakRef<CarUIObject> self(this);
    hw::TweenAnchoredPosition(part, restPosition, kDropSeconds).SetDelay(delay).SetOnComplete([self] {
        // When several parts land together, landings that find the body already moving add no
        // second dip.
        if (CarUIObject* c = self.get()) c->CarDownAnimation(0);
    });
}

void CarUIObject::AnimateTurbo(float delay) { DropPart(turbo, RestOf(turbo), delay); }

void CarUIObject::AnimateGun(float delay) { DropPart(gun, RestOf(gun), delay); }

void CarUIObject::AnimateUgrade(int armorIdx, float delay) {
    if (armorIdx < 0 || size_t(armorIdx) >= armors.size()) return;
    DropPart(armors[size_t(armorIdx)], RestOf(armors[size_t(armorIdx)]), delay);
}

void CarUIObject::AnimateArmor(int lastArmorBoughtIdx, int numberOfUpgradeBought, float delay) {
    // lastArmorBoughtIdx is one past the last part dropped: 3 with 2 bought drops indexes 1 and 2,
    // both with the same delay. AnimateUgrade skips indexes outside the list.
    for (int i = lastArmorBoughtIdx - numberOfUpgradeBought; i < lastArmorBoughtIdx; ++i) AnimateUgrade(i, delay);
}

void CarUIObject::AnimateWheels(float delay) {
    CarDownAnimation(delay);
    hw::WeakRef<CarUIObject> self(this);
    // Wheels do not fall; their sprites change halfway through the body's outward move. The level
    // is read at that moment, so the purchase must be recorded by then.
    hw::TweenService::Current().DelayedCall(gameObject(), delay + 0.5f * animationTime, [self] {
        if (CarUIObject* c = self.get())
            c->SetWheelSprites(GameData::GetCarUpgradeLevel(c->carId, int(CarUpgrades::Wheel)));
    });
}

void CarUIObject::UnlockAnimation() {
    const hw::Color clear{1, 1, 1, 0};
    // The fade waits 0.15 seconds and lasts 0.35, so it ends at 0.5 together with the lock's rise
    // of 80 units. Both images stay active, only transparent.
    for (hw::Image* image : {lockImg, sheetImg})
        if (image) hw::TweenColor(image, clear, 0.35f).SetDelay(0.15f);
    if (lockImg)
        if (hw::RectTransform* rt = lockImg->rectTransform())
            hw::TweenAnchoredPosition(rt, rt->anchoredPosition + hw::Vec2{0, 80}, 0.5f);
}
