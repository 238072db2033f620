#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

// A pair of tutorial arrows that swing back and forth while they are shown: the first away by
// `distance`, the second the other way, each swing taking `speed` seconds.
class TutorialArrowAnimation : public hw::Component {
public:
    float speed = 0.25f;
    hw::Vec2 distance{0, 0};
    std::vector<hw::RectTransform*> arrows;

    void OnEnable() override;
    // The arrows stop where they are; the next showing swings about that place.
    void OnDisable() override;

    static void Reflect(hw::Fields<TutorialArrowAnimation>& f);

private:
    // The first two arrows, the ones that swing.
    size_t animated() const { return arrows.size() < 2 ? arrows.size() : 2; }

    std::vector<hw::Vec2> originalPositions;
};
