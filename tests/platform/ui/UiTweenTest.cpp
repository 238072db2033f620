#include <gtest/gtest.h>

#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"
#include "support/UiTest.h"

namespace {

using hw::Vec2;

class UiTweens : public hwtest::UiTest {};

// The pause window slides up from below the screen while the game clock stands still, and the
// fader darkens behind it: both on real time, starting from where they are once their delays end.
TEST_F(UiTweens, WindowsSlideAndFadersFadeWhileTheGameIsPaused) {
    auto* fader = Rect("Fader", nullptr, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<hw::Image>();
    fader->color = {0, 0, 0, 0};
    auto* window = Box("PauseWindow", {0, -1550}, {1000, 800});
    auto* group = window->gameObject()->AddComponent<hw::CanvasGroup>();
    bool arrived = false;
    engine().clock().SetTimeScale(0);
    hw::TweenAlpha(fader, 0.75f, 0.4f);
    hw::TweenAnchoredPosition(window->rectTransform(), {0, 0}, 0.3f).SetDelay(0.1f).SetOnComplete([&] { arrived = true; });
    hw::TweenGroupAlpha(group, 0.5f, 0.2f);
    window->rectTransform()->SetAnchoredPosition({0, -1000});  // moved before the slide begins
    engine().RunFrame(0.1f);
    engine().RunFrame(0.15f);
    // At 0.25 s the slide has run 0.15 of its 0.3 s, so it is half way from -1000 to 0. A start
    // taken at the call, -1550, would give -775 here.
    EXPECT_NEAR(window->rectTransform()->anchoredPosition.y, -500, 0.5f) << "half way from where it was at the start";
    EXPECT_NEAR(fader->color.a, 0.75f * 0.25f / 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    engine().RunFrame(0.15f);
    EXPECT_EQ(window->rectTransform()->anchoredPosition, (Vec2{0, 0}));
    EXPECT_TRUE(arrived);
    // This frame takes the fader's time to 0.5 s, past its 0.4, so it must hold its exact end
    // value.
    engine().RunFrame(0.1f);
    EXPECT_FLOAT_EQ(fader->color.a, 0.75f);
    EXPECT_EQ(fader->color.r, 0) << "only the alpha moves";
    ui().Layout();
    EXPECT_TRUE(ItemOf(window)->Drawn(1280, 720));
}

// A caller's start callback runs as the tween starts, and the value still starts from where it
// stands once the callback has run (a window switched on and moved in).
TEST_F(UiTweens, TheStartCallbackIsTheCallersAndTheStartIsReadAfterIt) {
    auto* window = Box("Window", {0, 900}, {400, 300});
    window->gameObject()->SetActive(false);
    bool started = false;
    hw::TweenAnchoredPosition(window->rectTransform(), {0, 100}, 0.4f).SetDelay(0.2f).SetOnStart([&] {
        started = true;
        window->gameObject()->SetActive(true);
        window->rectTransform()->SetAnchoredPosition({0, 500});
    });
    engine().RunFrame(0.1f);
    EXPECT_FALSE(started);
    engine().RunFrame(0.2f);
    EXPECT_TRUE(started);
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_NEAR(window->rectTransform()->anchoredPosition.y, 400, 0.5f) << "a quarter of the way from 500";
}

TEST_F(UiTweens, ABarFillsAndATweenEndsWithItsObject) {
    auto* bar = Box("Bar", {0, 0}, {400, 40});
    bar->imageType = hw::ImageType::Filled;
    bar->fillAmount = 0;
    hw::TweenFillAmount(bar, 0.8f, 1);
    engine().RunFrame(0.5f);
    EXPECT_NEAR(bar->fillAmount, 0.4f, 1e-5);
    auto* label = Box("Gone", {0, 0}, {10, 10});
    bool completed = false;
    hw::TweenColor(label, {1, 0, 0, 1}, 1).SetOnComplete([&] { completed = true; });
    engine().RunFrame(0.5f);
    hw::Destroy(label->gameObject());
    // The colour tween had run 0.5 of its 1 s and this frame would carry it past the end, so a
    // silent callback shows that it went with its object.
    engine().RunFrame(1);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.8f);
    EXPECT_EQ(engine().tweens().count(), 0);
}

}  // namespace
