/*
 * Remembers each arrow's position when the component is enabled, then starts ping-pong tweens that
 * move the first two in opposite directions, and cancels those tweens when it is disabled.
 */
#include "menu/TutorialArrowAnimation.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiTweens.h"

void TutorialArrowAnimation::Reflect(hw::Fields<TutorialArrowAnimation>& f) {
    f("speed", &TutorialArrowAnimation::speed)("distance", &TutorialArrowAnimation::distance)(
        "arrows", &TutorialArrowAnimation::arrows);
}

void TutorialArrowAnimation::OnEnable() {
    originalPositions.clear();
    // A null arrow still adds a zero entry, which keeps both lists on the same indices.
    for (hw::RectTransform* arrow : arrows) originalPositions.push_back(arrow ? arrow->anchoredPosition : hw::Vec2{});
    for (size_t i = 0; i < animated(); ++i) {
        if (!arrows[i]) continue;
        // With distance (10, 0), arrows at x 100 swing to 90 for the first and 110 for the second.
        const hw::Vec2 to = i == 0 ? originalPositions[i] - distance : originalPositions[i] + distance;
        hw::TweenAnchoredPosition(arrows[i], to, speed).SetLoopPingPong(0);
    }
}

void TutorialArrowAnimation::OnDisable() {
    hw::TweenService* tweens = hw::TweenService::CurrentOrNull();
    if (!tweens) return;
    for (size_t i = 0; i < animated(); ++i)
        if (arrows[i]) tweens->Cancel(arrows[i]->gameObject());
}
