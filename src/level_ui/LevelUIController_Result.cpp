// The result screen: the dimming, the window's slide, the row-by-row count-up with the coins
// each row earns, the payout, the rewarded video offer and the way back to the garage.
#include <cmath>
#include <string>

#include "level/LevelController.h"
#include "level_ui/LevelMusicController.h"
#include "level_ui/LevelUIController.h"
#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "services/AD.h"
#include "services/NuvoAds.h"
#include "state/CoinManager.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "state/SceneController.h"

namespace {

// Turns the run's internal speed into km/h, so 10 units read as 22. SetResultScreen applies it to
// the speed difference and CountRunCoins to the speed itself.
constexpr float kKmhPerUnit = 2.2f;
constexpr float kDisabledAlpha = 0.5f;
constexpr hw::Vec2 kWindowAway{0, -1550};
constexpr hw::Vec2 kWindowIn{0, 0};

hw::TweenService& Tweens() { return hw::TweenService::Current(); }

void PlayCoin() {
    if (LevelController* run = LevelController::Instance.get())
        if (run->levelMusicController) run->levelMusicController->PlayCoinSound();
}

void Click() {
    if (LevelController* run = LevelController::Instance.get())
        if (run->levelMusicController) run->levelMusicController->PlayClickSound();
}

void SetText(hw::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

// Writes only the alpha, so the label keeps the rest of its colour.
void SetAlpha(hw::Label* label, float a) {
    if (label) label->color.a = a;
}

std::string Coins(int amount) { return std::to_string(amount) + TextManager::coinSpriteSuffix; }

// A value counted from 0 up to `to` over `seconds` after `delay`, written by `write` as the
// truncated value; `coinEvery` > 0 plays a coin on each update whose value is a multiple of it.
hw::Tween& CountUp(hw::GameObject* owner, float to, float delay, float seconds, std::function<void(int)> write,
                   int coinEvery = 0) {
    // The tween is returned by reference so a caller can chain onto it, as the total row does to
    // unlock the buttons when its count ends.
    return Tweens()
        .Value(owner, 0, to, seconds)
        .SetDelay(delay)
        .SetOnUpdate([write = std::move(write), coinEvery](float v) {
            // The cast truncates toward zero: 7.9 shows as 7 and -3.7 as -3. WriteFinalValues
            // casts the same way, so a skipped count ends on the same figures.
            int shown = int(v);
            write(shown);
            // Zero is a multiple of any step, so the sound can also play on the updates before the
            // count reaches 1.
            if (coinEvery > 0 && shown % coinEvery == 0) PlayCoin();
        });
}

// Flies one coin from the offer to the total, then destroys it. The routine sleeps between frames,
// and the objects may be destroyed meanwhile, so they are held weakly and the coin is checked
// again after each wait. The curve is a plain pointer and must outlive the flight.
hw::Routine AdCoinAnimationEnumerator(hw::GameObject* coin, hw::GameObject* from, hw::GameObject* to,
                                      const hw::AnimationCurve* curve, float delay) {
    hw::WeakRef<hw::GameObject> coinRef(coin), fromRef(from), toRef(to);
    co_await hw::WaitSeconds{delay};
    if (!coinRef) co_return;
    coin->SetActive(true);
    float t = 0;
    auto* rt = coin->GetComponent<hw::RectTransform>();
    while (t < 1) {
        // The flight takes about 0.2 seconds: a frame of 0.02 s adds 0.1 to t, so ten such frames
        // complete it.
        t += hw::Time::deltaTime() / 0.2f;
        if (rt && fromRef && toRef) {
            auto* a = fromRef->GetComponent<hw::RectTransform>();
            auto* b = toRef->GetComponent<hw::RectTransform>();
            if (a && b) {
                // The last step can push t past 1. Clamping the blend factor makes the coin stop
                // on the target instead of overshooting it.
                const float k = t < 0 ? 0 : (t > 1 ? 1 : t);
                // Both ends are read again on each frame, so the path follows them if the window
                // moves.
                hw::Vec2 p = a->canvasPosition() + (b->canvasPosition() - a->canvasPosition()) * k;
                // The curve bends the straight path: a curve value of 1 shifts the coin's y by
                // -10.
                p.y += curve->Evaluate(t) * -10;
                rt->SetCanvasPosition(p);
            }
        }
        co_await hw::NextFrame{};
        if (!coinRef) co_return;
    }
    PlayCoin();
    hw::Destroy(coin);
}

}  // namespace

// A nonzero resultScreen marks the run as ended, which is what lets OnDestroy pay it if the
// count-up never starts.
void LevelUIController::GameLostRC() {
    resultScreen = 1;
    EndingFlow(true);
}

void LevelUIController::SectionFinishedRC() {
    resultScreen = 2;
    EndingFlow(false);
}

// Starts the chain that both endings share. The start values are set at once, the fader then dims
// to 75%, its callback slides the window in, and the end of the slide starts the count-up and the
// payout.
void LevelUIController::EndingFlow(bool lost) {
    SetResultScreen();
    // A lost run is headed by its place, for example the stage text followed by " 2-3" for level
    // 2, section 3; a finished one gets the completed text.
    SetText(resScrn_headerText, lost ? TextManager::stageText + " " + std::to_string(GameData::ActualLevelId()) + "-" +
                                           std::to_string(GameData::ActualSectionId())
                                     : TextManager::stageCompletedText);
    // The fade ends later, when this component may already be gone, so the callback goes through a
    // weak reference.
    hw::WeakRef<LevelUIController> self(this);
    FadeInImage(fader, FaderColor(0.75f), 1, [self] {
        if (LevelUIController* ui = self.get()) ui->ResultScreenIn();
    });
    // Esc (or B) takes the garage button once it works, and skips the count-up before.
    hw::UiSystem& ui = hw::UiSystem::Current();
    // Any handler left from an earlier call is removed first, so one press of Esc is not answered
    // twice. Zero means none is registered.
    if (resultBackHandler_) ui.RemoveBackHandler(resultBackHandler_);
    resultBackHandler_ = 0;
    if (resultScreenWindow)
        resultBackHandler_ = ui.PushBackHandler(resultScreenWindow, [this] {
            if (resScrn_garageButton && resScrn_garageButton->IsInteractable())
                resScrn_garageButton->Click();
            else
                SkipResultScreenAnimation();
        });
}

// Puts every row at its starting text and works out the differences from the best results. It has
// to run before CountRunCoins, which converts the average speed to km/h in place; afterwards the
// speed difference would be scaled twice.
void LevelUIController::SetResultScreen() {
    const float Wr = resScrn_distanceBar ? resScrn_distanceBar->rectTransform()->size().x : 0;
    // Places the marker in proportion to the bar: with a bar 400 wide, a section of 1000 and a
    // best of 250, it sits at x = 100. The length check avoids a division by zero.
    if (resScrn_bestDistanceMarker && sectionLength > 0)
        resScrn_bestDistanceMarker->SetAnchoredPosition({Wr / sectionLength * LevelController::bestDistance, 0});
    if (resScrn_distanceBar) resScrn_distanceBar->SetFillAmount(0);
    SetText(resScrn_distanceText, "0 m");
    SetText(resScrn_zombiesHitText, "0");
    SetText(resScrn_averageSpeedText, "0 km/h");
    for (hw::Label* l : {resScrn_distanceCoinsText, resScrn_zombiesHitCoinsText, resScrn_averageSpeedCoinsText,
                         resScrn_totalCoinsText, resScrn_adRewardText})
        SetText(l, Coins(0));
    distanceDiff = LevelController::distance - LevelController::bestDistance;
    zombiesHitDiff = float(LevelController::zombiesHit - LevelController::mostZombiesHit);
    avgSpeedDiff = (LevelController::averageSpeed - LevelController::bestAverageSpeed) * kKmhPerUnit;
    auto colour = [this](float diff, hw::Label* label, std::string& prefix) {
        // A negative difference gets no prefix because the number brings its own minus sign.
        if (diff < 0) {
            if (label) label->color = negativeColor;
        } else if (diff > 0) {
            if (label) label->color = positiveColor;
            prefix = "+";
        } else if (label) {
            label->color = neutralColor;
        }
    };
    colour(distanceDiff, resScrn_distanceDiffText, distDiffPrefix);
    colour(zombiesHitDiff, resScrn_zombiesHitDiffText, zombiesHitPrefix);
    colour(avgSpeedDiff, resScrn_averageSpeedDiffText, avgSpeedPrefix);
    // A replay pays nothing, so it offers no video to pay it again.
    if ((!NuvoAds::IsAdReady() || ReplayPlayer::IsPlaying()) && resScrn_adGO && resScrn_adGO->activeSelf()) {
        // Once hidden, the offer fails the activeSelf test above, so a second pass cannot shift
        // the garage button again.
        resScrn_adGO->SetActive(false);
        // Alone, the garage button takes the middle between the offer's place and its own.
        auto* offer = resScrn_adGO->GetComponent<hw::RectTransform>();
        auto* garage = resScrn_garageButton ? resScrn_garageButton->GetComponent<hw::RectTransform>() : nullptr;
        // With the offer at x = -200 and the garage button at 200, the button moves to 0.
        if (offer && garage) garage->anchoredPosition.x = (offer->anchoredPosition.x + garage->anchoredPosition.x) * 0.5f;
    }
}

// Activates the window before moving it and hands desktop focus to the skip button. Skipping has
// no effect during the first slide, since canSkip is set only when AnimateResultScreen has run.
void LevelUIController::ResultScreenIn() {
    if (!resultScreenWindow) return;
    resultScreenWindow->gameObject()->SetActive(true);
    if (resultScreenSkipGO) resultScreenSkipGO->SetActive(true);
    if (resultScreenSkipGO) SelectIfDesktop(resultScreenSkipGO->GetComponent<hw::Button>());
    hw::WeakRef<LevelUIController> self(this);
    hw::TweenAnchoredPosition(resultScreenWindow, kWindowIn, 0.35f).SetOnComplete([self] {
        if (LevelUIController* ui = self.get()) ui->AnimateResultScreen();
    });
}

// Schedules the whole count-up in one go, with f, the share of the section driven, as the unit of
// time. For 500 of 1000, f is 0.5: the distance row runs from 0.5 to 1 s, zombies to 1.5, speed to
// 2 and the total to 2.75. A short run therefore has a short count-up.
void LevelUIController::AnimateResultScreen() {
    const float Wr = resScrn_distanceBar ? resScrn_distanceBar->rectTransform()->size().x : 0;
    // The bar's width cancels out, so both branches come to distance divided by section length.
    float f = Wr > 0 ? Wr / sectionLength * LevelController::distance / Wr
                     : (sectionLength > 0 ? LevelController::distance / sectionLength : 0);
    // A section length of 0 gives infinity or NaN in the first branch; either becomes 0 here, as
    // does a negative share, because f also serves as delays and durations below.
    if (!std::isfinite(f) || f < 0) f = 0;
    distBarfillAmount = f;
    hw::GameObject* owner = resultScreenWindow->gameObject();
    // The first f is the fill to reach, the second the seconds to take.
    if (resScrn_distanceBar) hw::TweenFillAmount(resScrn_distanceBar, f, f);
    // Must come before the tweens are made: they take their end values now, and the speed row
    // relies on the conversion to km/h done in here.
    CountRunCoins();

    hw::WeakRef<LevelUIController> self(this);
    // Builds a writer for one label. It keeps the member's address rather than the label, and
    // looks it up through the weak reference on each update, so nothing is written once the
    // controller is gone.
    auto label = [self](hw::Label* LevelUIController::* field) {
        return [self, field](const std::string& text) {
            if (LevelUIController* ui = self.get()) SetText(ui->*field, text);
        };
    };
    // The distance row.
    auto distanceText = label(&LevelUIController::resScrn_distanceText);
    CountUp(owner, LevelController::distance, f, f, [distanceText](int v) { distanceText(std::to_string(v) + " m"); });
    auto distanceDiffText = label(&LevelUIController::resScrn_distanceDiffText);
    // The prefix is copied into the callback, so the text does not depend on the member later.
    CountUp(owner, distanceDiff, f, f, [distanceDiffText, p = distDiffPrefix](int v) {
        distanceDiffText(p + std::to_string(v) + " m");
    });
    auto distanceCoinsText = label(&LevelUIController::resScrn_distanceCoinsText);
    CountUp(owner, float(distanceCoins), f, f, [distanceCoinsText](int v) { distanceCoinsText(Coins(v)); }, 8);

    // The zombies row.
    auto zombiesText = label(&LevelUIController::resScrn_zombiesHitText);
    CountUp(owner, float(LevelController::zombiesHit), 2 * f, f, [zombiesText](int v) { zombiesText(std::to_string(v)); });
    auto zombiesDiffText = label(&LevelUIController::resScrn_zombiesHitDiffText);
    CountUp(owner, zombiesHitDiff, 2 * f, f, [zombiesDiffText, p = zombiesHitPrefix](int v) {
        zombiesDiffText(p + std::to_string(v));
    });
    auto zombieCoinsText = label(&LevelUIController::resScrn_zombiesHitCoinsText);
    CountUp(owner, float(zombieCoins), 2 * f, f, [zombieCoinsText](int v) { zombieCoinsText(Coins(v)); }, 4);

    // The speed row, in km/h.
    auto speedText = label(&LevelUIController::resScrn_averageSpeedText);
    CountUp(owner, LevelController::averageSpeed, 3 * f, f,
            [speedText](int v) { speedText(std::to_string(v) + " km/h"); });
    auto speedDiffText = label(&LevelUIController::resScrn_averageSpeedDiffText);
    CountUp(owner, avgSpeedDiff, 3 * f, f, [speedDiffText, p = avgSpeedPrefix](int v) {
        speedDiffText(p + std::to_string(v) + " km/h");
    });
    auto speedCoinsText = label(&LevelUIController::resScrn_averageSpeedCoinsText);
    CountUp(owner, float(averageSpeedCoins), 3 * f, f, [speedCoinsText](int v) { speedCoinsText(Coins(v)); }, 4);

    // The total, and the video's offer with it.
    auto totalText = label(&LevelUIController::resScrn_totalCoinsText);
    auto rewardText = label(&LevelUIController::resScrn_adRewardText);
    // The offer's reward counts in step with the total because the video is worth the same amount
    // again. This is the last count to end, so its completion unlocks the buttons, hides the skip
    // button and starts the glare.
    CountUp(owner, float(totalCoins), 4 * f, 1.5f * f,
            [totalText, rewardText](int v) {
                totalText(Coins(v));
                rewardText("+" + Coins(v));
            },
            4)
        .SetOnComplete([self] {
            if (LevelUIController* ui = self.get()) {
                ui->EnableResultButtons();
                if (ui->resultScreenSkipGO) ui->resultScreenSkipGO->SetActive(false);
                ui->StartAdBtnAnimation();
            }
        });

    // Paid at once: leaving before the count-up ends loses nothing.
    PayRun();
    // Set last, so that a skip or a replay can only happen once the coins are counted and the run
    // is paid.
    canSkip = true;
}

// Fills the three rows' coins and the total. The guard matters beyond saving work: the average
// speed is multiplied in place, so 10 becomes 22, and a second pass would make it 48.4 and raise
// the pay.
void LevelUIController::CountRunCoins() {
    if (runCoinsCounted_) return;
    runCoinsCounted_ = true;
    // The remainder keeps the index between 0 and 3; a car index of 5 uses entry 1.
    const float coef = CoinManager::carCoinsCoef[size_t(LevelController::carIndexForBonus) % 4];
    distanceCoins = int(LevelController::distance * CoinManager::distanceCoinUnit * float(CoinManager::coinDoubler) * coef);
    // With a coefficient of 1.5, 7 zombie coins and a doubler of 2, the row earns 21.
    zombieCoins = int(coef * float(LevelController::zombieCoins * CoinManager::coinDoubler));
    // The run's speed reads km/h from here on.
    LevelController::averageSpeed *= kKmhPerUnit;
    averageSpeedCoins = int(LevelController::averageSpeed * CoinManager::averageSpeedCoinUnit *
                            float(CoinManager::coinDoubler) * coef);
    // Each row was truncated on its own, so the total matches the rows on screen: 10.9 and 5.9
    // give 10 + 5 = 15, not 16.
    totalCoins = distanceCoins + zombieCoins + averageSpeedCoins;
}

// Called both when the count-up starts and from OnDestroy; the flag makes the second call do
// nothing. CountRunCoins has to run first, or the total would still be 0.
void LevelUIController::PayRun() {
    if (runPaid_) return;
    runPaid_ = true;
    // A replay shows what the run paid and pays nothing.
    if (ReplayPlayer::IsPlaying()) {
        ReplayPlayer::RunPaid(totalCoins);
        return;
    }
    // Lives until the method returns, so the stored reward and the added coins are both written
    // inside the one transaction.
    hw::PrefsStore::Transaction payout;
    hw::PrefsStore::SetInt(PrefKeys::menuAdReward, totalCoins);
    CoinManager::AddCoins(totalCoins);
    ReplayRecorder::RunPaid(totalCoins);
}

void LevelUIController::OnDestroy() {
    // A finished run left before its count-up began (the game closed while the level dimmed
    // or an advert card showed) is paid on its way out.
    if (resultScreen == 0) return;
    // After a normal count-up both calls return at once because of their flags. The order matters
    // only when neither has run yet, since PayRun uses the total counted here.
    CountRunCoins();
    PayRun();
}

// Reached from the natural end of the count-up and from a skip. The replay button works only if
// RunToWatch finds something to show.
void LevelUIController::EnableResultButtons() {
    SetAlpha(resScrn_garageButtonText, 1);
    if (resScrn_garageButton) resScrn_garageButton->SetInteractable(true);
    if (resScrn_replayButton) resScrn_replayButton->SetInteractable(RunToWatch() != nullptr);
    if (resScrn_adButtonCG) resScrn_adButtonCG->SetAlpha(1);
    if (resScrn_adButton) resScrn_adButton->SetInteractable(true);
    // The keyboard's focus goes to the video offer when there is one, else to the garage.
    if (resScrn_adButton && resScrn_adButton->gameObject()->activeInHierarchy())
        SelectIfDesktop(resScrn_adButton);
    else
        SelectIfDesktop(resScrn_garageButton);
}

// Writes what the count-up tweens would have ended on, with the same prefixes, units and
// truncation; a change to a row's format there has to be made here too. It relies on the fill
// share, coins and km/h speed that AnimateResultScreen has prepared.
void LevelUIController::WriteFinalValues() {
    const float f = distBarfillAmount;
    if (resScrn_distanceBar) resScrn_distanceBar->SetFillAmount(f);
    SetText(resScrn_distanceText, std::to_string(int(LevelController::distance)) + " m");
    SetText(resScrn_distanceDiffText, distDiffPrefix + std::to_string(int(distanceDiff)) + " m");
    SetText(resScrn_distanceCoinsText, Coins(distanceCoins));
    SetText(resScrn_zombiesHitText, std::to_string(LevelController::zombiesHit));
    SetText(resScrn_zombiesHitDiffText, zombiesHitPrefix + std::to_string(int(zombiesHitDiff)));
    SetText(resScrn_zombiesHitCoinsText, Coins(zombieCoins));
    SetText(resScrn_averageSpeedText, std::to_string(int(LevelController::averageSpeed)) + " km/h");
    SetText(resScrn_averageSpeedDiffText, avgSpeedPrefix + std::to_string(int(avgSpeedDiff)) + " km/h");
    SetText(resScrn_averageSpeedCoinsText, Coins(averageSpeedCoins));
    SetText(resScrn_totalCoinsText, Coins(totalCoins));
    SetText(resScrn_adRewardText, "+" + Coins(totalCoins));
}

// Jumps to the end of whichever animation is running: the first count-up, or the doubling after a
// video.
void LevelUIController::SkipResultScreenAnimation() {
    if (!canSkip) return;
    // Comes before any text is written, otherwise a running count would overwrite the final
    // figures on its next update. It stops every tween, the offer's glare included, which is why
    // the glare is started again at the end.
    Tweens().CancelAll();
    EnableResultButtons();
    if (isAfterAd) {
        // Matches the end of SetResultAfterAd: a run worth 300 shows 600 in total and +0 on the
        // offer.
        SetText(resScrn_totalCoinsText, Coins(2 * totalCoins));
        SetText(resScrn_adRewardText, "+" + Coins(0));
        StopAllCoroutines();
        // Stopping the routines leaves coins halfway along their path, so their parent is hidden
        // with them.
        if (resScrn_coinAnimParent) resScrn_coinAnimParent->SetActive(false);
    } else {
        WriteFinalValues();
    }
    if (resultScreenSkipGO) resultScreenSkipGO->SetActive(false);
    StartAdBtnAnimation();
}

// Ends the count-up first, because both its completion and the skip itself enable the buttons.
// Only then are they disabled, so they stay off while the video is up.
void LevelUIController::OnAdsButtonClick() {
    Click();
    SkipResultScreenAnimation();
    SetAlpha(resScrn_garageButtonText, kDisabledAlpha);
    if (resScrn_garageButton) resScrn_garageButton->SetInteractable(false);
    if (resScrn_adButtonCG) resScrn_adButtonCG->SetAlpha(kDisabledAlpha);
    if (resScrn_adButton) resScrn_adButton->SetInteractable(false);
    // No video to show now means no answer will come: the garage button must work again.
    if (!nuvoAds || !NuvoAds::IsAdReady()) {
        VideoNotWatched();
        return;
    }
    // The outcome returns through the listener methods: SetResultAfterAd for a reward,
    // VideoNotWatched otherwise.
    nuvoAds->ShowRewardedAd();
}

// Gives back the garage button only; the offer stays disabled. SetResultAfterAd uses it for the
// same purpose after a watched video.
void LevelUIController::VideoNotWatched() {
    SetAlpha(resScrn_garageButtonText, 1);
    if (resScrn_garageButton) {
        resScrn_garageButton->SetInteractable(true);
        SelectIfDesktop(resScrn_garageButton);
    }
}

// Plays the reward on screen: with a total of 300, the total climbs to 600 while the offer falls
// from +300 to +0, over one second after half a second's wait. Only labels change here, not the
// coin balance.
void LevelUIController::SetResultAfterAd() {
    StopAdBtnAnimation();
    // From now on a skip ends on the doubled total rather than on the run's own values.
    isAfterAd = true;
    VideoNotWatched();
    hw::GameObject* owner = resultScreenWindow ? resultScreenWindow->gameObject() : gameObject();
    hw::WeakRef<LevelUIController> self(this);
    const int total = totalCoins;
    Tweens()
        .Value(owner, float(total), float(2 * total), 1)
        .SetDelay(0.5f)
        .SetOnUpdate([self](float v) {
            if (LevelUIController* ui = self.get()) SetText(ui->resScrn_totalCoinsText, Coins(int(v)));
        });
    Tweens()
        .Value(owner, float(total), 0, 1)
        .SetDelay(0.5f)
        .SetOnUpdate([self](float v) {
            if (LevelUIController* ui = self.get()) SetText(ui->resScrn_adRewardText, "+" + Coins(int(v)));
        });
    AdCoinAnimation(0.5f, 20);
}

// Spawns the coins all at once and staggers their flights. If the template, the parent or either
// end point is unset, it does nothing and the labels still count.
void LevelUIController::AdCoinAnimation(float delay, int coins) {
    if (!animationCoinGO || !resScrn_coinAnimParent || !resScrn_adCoinAnimPos || !resScrn_totalCoinAnimPos) return;
    resScrn_coinAnimParent->SetActive(true);
    auto* from = resScrn_adCoinAnimPos->GetComponent<hw::RectTransform>();
    for (int i = 0; i < coins; ++i) {
        hw::GameObject* coin = hw::Instantiate(animationCoinGO, &resScrn_coinAnimParent->transform());
        // Each coin is put at the start now, as its routine does not move it until its own delay
        // is over.
        if (auto* rt = coin->GetComponent<hw::RectTransform>(); rt && from) rt->SetCanvasPosition(from->canvasPosition());
        // Coins leave 0.05 s apart: with a delay of 0.5 and 20 coins, the first goes at 0.5 s and
        // the last at 1.45 s. The curve passed is this component's own member.
        StartCoroutine(AdCoinAnimationEnumerator(coin, resScrn_adCoinAnimPos, resScrn_totalCoinAnimPos, &coinAnimCurve,
                                                 delay + 0.05f * float(i)));
    }
}

// Every 2 seconds the glare sweeps from its resting place to the mirrored point, for example from
// x = -300 to 300, and jumps back. A sweep takes 0.85 s, so it is over before the next begins.
void LevelUIController::StartAdBtnAnimation() {
    if (!adButtonGlareRT) return;
    hw::GameObject* glare = adButtonGlareRT->gameObject();
    glare->SetActive(true);
    adBtnGlareStartPos = adButtonGlareRT->GetAnchoredPosition();
    hw::WeakRef<LevelUIController> self(this);
    // Registered on the glare's own object, which is how StopAdBtnAnimation cancels it without
    // touching other tweens.
    Tweens().RepeatingCall(glare, 2, [self] {
        LevelUIController* ui = self.get();
        if (!ui || !ui->adButtonGlareRT) return;
        const hw::Vec2 start = ui->adBtnGlareStartPos;
        hw::TweenAnchoredPosition(ui->adButtonGlareRT, {-start.x, -start.y}, 0.85f).SetOnComplete([self, start] {
            if (LevelUIController* u = self.get())
                if (u->adButtonGlareRT) u->adButtonGlareRT->SetAnchoredPosition(start);
        });
    });
}

void LevelUIController::StopAdBtnAnimation() {
    if (!adButtonGlareRT) return;
    Tweens().Cancel(adButtonGlareRT->gameObject());
    // Cancelling can leave the glare in mid-sweep. StartAdBtnAnimation takes the current position
    // as its starting point, so it is put back here.
    adButtonGlareRT->SetAnchoredPosition(adBtnGlareStartPos);
    adButtonGlareRT->gameObject()->SetActive(false);
}

// The result is borrowed from the player or the recorder and lasts no longer than they do; null
// means there is nothing to watch.
const Replay* LevelUIController::RunToWatch() const {
    if (ReplayPlayer* playing = ReplayPlayer::Current()) return &playing->replay();
    ReplayRecorder* recorder = ReplayRecorder::Instance.get();
    return recorder && recorder->kept() ? &recorder->recording() : nullptr;
}

void LevelUIController::WatchRunAgain() {
    const Replay* run = RunToWatch();
    if (!run || !canSkip) return;
    Click();
    // Has to precede the fade below, which it would otherwise cancel along with the rest.
    Tweens().CancelAll();
    if (LevelController* level = LevelController::Instance.get())
        if (level->levelMusicController) level->levelMusicController->StopBackgroundMusic();
    if (AD* ad = AD::Instance.get()) ad->isPlaying = false;
    // Read now and carried into the callback, so the new playback keeps the kind of the current
    // one without asking a player that may be gone by then.
    const bool standalone = ReplayPlayer::Current() && ReplayPlayer::Current()->standalone();
    // Copied now: the replay or the recorder it comes from goes with this section.
    FadeInImage(fader, FaderColor(1), 0, [replay = *run, standalone] {
        hw::Time::SetTimeScale(1);
        ReplayPlayer::Play(replay, standalone);
    });
}

// A standalone replay leaves through ReplayPlayer alone. A replay of any other kind is stopped,
// and the normal way out follows: the window slides off while the screen fades, and the menu loads
// when the fade ends.
void LevelUIController::BackToGarageFromResultScreen() {
    if (ReplayPlayer* replay = ReplayPlayer::Current()) {
        if (replay->standalone()) return ReplayPlayer::Leave();
        ReplayPlayer::Stop();
    }
    Click();
    if (LevelController* run = LevelController::Instance.get())
        if (run->levelMusicController) run->levelMusicController->StopBackgroundMusic();
    if (resScrn_adButton) resScrn_adButton->SetInteractable(true);
    if (resScrn_adButtonCG) resScrn_adButtonCG->SetAlpha(1);
    if (resScrn_garageButton) resScrn_garageButton->SetInteractable(true);
    SetAlpha(resScrn_garageButtonText, 1);
    if (resultScreenWindow) {
        // The callback holds only the window, weakly, and not the controller, so tweens and time
        // scale are restored even if the window has gone by then.
        hw::WeakRef<hw::RectTransform> w(resultScreenWindow);
        hw::TweenAnchoredPosition(resultScreenWindow, kWindowAway, 0.35f).SetOnComplete([w] {
            if (hw::RectTransform* t = w.get()) t->gameObject()->SetActive(false);
            Tweens().ResumeAll();
            hw::Time::SetTimeScale(1);
        });
    }
    FadeInImage(fader, FaderColor(1), 0.25f,
                [] { SceneController::LoadScene("menu", SceneController::LoadingScene::GameToMenu); });
    if (AD* ad = AD::Instance.get()) ad->isPlaying = false;
}
