// The menu's windows and story pages: the settings window with its switches and the language,
// the quit, game-finished and rate-us windows with the close action they share, and the intro
// and outro pages.
#include "platform/core/FieldTraits.h"

#include "localization/TextManager.h"
#include "menu/ClickBinding.h"
#include "menu/MenuController.h"
#include "menu/MenuFaders.h"
#include "menu/MenuMusicController.h"
#include "menu/MenuTextController.h"
#include "menu/TypeWriterEffect.h"
#include "menu/UpgradeUIObject.h"
#include "platform/core/GameObject.h"
#include "platform/host/Application.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"
#include "replay/ReplayGhost.h"
#include "state/GameController.h"
#include "state/GameData.h"

namespace {

using menu_faders::FaderColor;
using menu_faders::HideWhenDone;
using menu_faders::kWindowFaderAlpha;

// Where the windows stand when shown, and where each waits above the screen.
constexpr hw::Vec2 kShown{0, 0};
constexpr hw::Vec2 kSettingsHidden{0, 900};
constexpr hw::Vec2 kQuitHidden{0, 900};
constexpr hw::Vec2 kGameFinishedHidden{0, 1000};
constexpr hw::Vec2 kRateUsHidden{0, 950};
// The two roll methods wrap within 0 to 6. The sprite list is checked by its own size, so this
// count does not guard it.
constexpr int kLanguages = 7;
// The intro's page waits under the cover for this long before it shows.
constexpr float kIntroCoverSeconds = 3.0f;
// Both lift delays start once the cover is fully opaque and the pages under it have been swapped,
// so the player sees the new scene only after this extra wait.
constexpr float kIntroLiftDelay = 0.4f;
constexpr float kOutroLiftDelay = 0.3f;

// Changes the alpha at once, without a tween, and keeps the colour. An element that is null or has
// no image is left alone.
void SetAlpha(hw::RectTransform* element, float alpha) {
    if (auto* image = element ? element->GetComponent<hw::Image>() : nullptr) image->color.a = alpha;
}

// Reads the object's own active flag, and a null object counts as inactive, so callers can pass
// optional scene fields directly.
bool Active(const hw::GameObject* o) { return o && o->activeSelf(); }

}  // namespace

void MenuController::ReflectWindows(hw::Fields<MenuController>& f) {
    f("menuTextController", &MenuController::menuTextController)("settingsWindow", &MenuController::settingsWindow)(
        "quitWindow", &MenuController::quitWindow)("gameFinishedWindow", &MenuController::gameFinishedWindow)(
        "rateUsWindow", &MenuController::rateUsWindow)("windowFader", &MenuController::windowFader)(
        "musicBtnBg", &MenuController::musicBtnBg)("soundBtnBg", &MenuController::soundBtnBg)(
        "musicDisGO", &MenuController::musicDisGO)("soundDisGO", &MenuController::soundDisGO)(
        "ghostBtnBg", &MenuController::ghostBtnBg)("ghostDisGO", &MenuController::ghostDisGO)(
        "ghostButton", &MenuController::ghostButton)(
        "musicSoundBgSprites", &MenuController::musicSoundBgSprites)("gameNameText", &MenuController::gameNameText)(
        "versionText", &MenuController::versionText)("languageImg", &MenuController::languageImg)(
        "languageSprites", &MenuController::languageSprites)("intro", &MenuController::intro)(
        "outro", &MenuController::outro)("typeWriterEffectIntro", &MenuController::typeWriterEffectIntro)(
        "typeWriterEffectOutro", &MenuController::typeWriterEffectOutro)(
        "settingsButton", &MenuController::settingsButton)("quitButton", &MenuController::quitButton)(
        "musicButton", &MenuController::musicButton)("soundButton", &MenuController::soundButton)(
        "languageLeftButton", &MenuController::languageLeftButton)(
        "languageRightButton", &MenuController::languageRightButton)("quitYesButton", &MenuController::quitYesButton)(
        "rateUsButton", &MenuController::rateUsButton)("closeWindowButtons", &MenuController::closeWindowButtons);
}

// Every close button leads to the same CloseActualWindow, which works out for itself which window
// is open, so a new window needs a branch there and no handler of its own.
void MenuController::BindWindowControls() {
    BindClick(settingsButton, this, &MenuController::SettingsWindowIn);
    BindClick(quitButton, this, &MenuController::QuitWindowIn);
    BindClick(musicButton, this, &MenuController::MusicButtonPressed);
    BindClick(soundButton, this, &MenuController::SoundButtonPressed);
    BindClick(ghostButton, this, &MenuController::GhostButtonPressed);
    BindClick(languageLeftButton, this, &MenuController::RollLanguageLeft);
    BindClick(languageRightButton, this, &MenuController::RollLanguageRight);
    BindClick(quitYesButton, this, &MenuController::QuitGame);
    BindClick(rateUsButton, this, &MenuController::RateUs);
    for (hw::Button* close : closeWindowButtons) BindClick(close, this, &MenuController::CloseActualWindow);
    // The oldest of the menu's back handlers: the upgrade window's and the map's come later and
    // go first while they are open.
    hw::WeakRef<MenuController> self(this);
    // The handler holds the controller weakly, so a back press that arrives after the controller
    // is gone does nothing.
    menuBackHandler_ = hw::UiSystem::Current().PushBackHandler(this, [self] {
        if (MenuController* m = self.get()) m->BackPressed();
    });
}

// An open window takes the back press first. The test here is only the active flag, while
// CloseActualWindow also asks CanClose, so a press while a window is still being tweened is used
// up without closing it or bringing up the quit window.
void MenuController::BackPressed() {
    for (const hw::RectTransform* window : {settingsWindow, quitWindow, gameFinishedWindow, rateUsWindow})
        if (window && Active(window->gameObject())) {
            CloseActualWindow();
            return;
        }
    // On a phone, back in the garage asks whether to leave the game; not over a story page, the
    // map or a fade.
    const hw::GameObject* over[] = {intro,
                                    outro,
                                    map,
                                    topFader && !coverLifting_ ? topFader->gameObject() : nullptr,
                                    menuFader ? menuFader->gameObject() : nullptr,
                                    upgradeInfoWindow ? upgradeInfoWindow->gameObject() : nullptr};
    // One active object is enough to swallow the press. The top fader counts only while
    // coverLifting_ is false, so a cover that is already lifting does not hold back the quit
    // window.
    for (const hw::GameObject* o : over)
        if (Active(o)) return;
    QuitWindowIn();
}

// A window can be closed only when it is active and no tween runs on its object. This turns away a
// second press during a slide, which would otherwise start another move on top of the first.
bool MenuController::CanClose(const hw::RectTransform* window) const {
    return window && window->gameObject()->activeSelf() &&
           !hw::TweenService::Current().IsTweening(window->gameObject());
}

// ---- settings ----------------------------------------------------------------------------------

void MenuController::InitSettingsWindow() {
    // Brings the switches in line with the stored settings without playing a sound or touching the
    // music. In musicSoundBgSprites entry 0 is the on look and entry 1 the off look, so the list
    // must hold both; the "Dis" objects show only while a setting is off.
    const bool music = GameData::isMusicEnabled, sounds = GameData::isSoundsEnabled;
    if (musicDisGO) musicDisGO->SetActive(!music);
    if (soundDisGO) soundDisGO->SetActive(!sounds);
    if (musicBtnBg) musicBtnBg->sprite = musicSoundBgSprites[music ? 0 : 1];
    if (soundBtnBg) soundBtnBg->sprite = musicSoundBgSprites[sounds ? 0 : 1];
    ShowGhostSwitch();
    if (gameNameText) gameNameText->text = hw::Application::productName();
    if (versionText) versionText->text = hw::Application::version();
    // An index outside the sprite list leaves the picture as it is, so a language without a sprite
    // does not read past the end.
    if (languageImg && TextManager::languageIdx >= 0 && size_t(TextManager::languageIdx) < languageSprites.size())
        languageImg->sprite = languageSprites[size_t(TextManager::languageIdx)];
}

// The settings and quit windows darken windowFader, while the game-finished and rate-us windows
// use menuFader. The In and Out methods of a window must name the same fader, or the darkness
// stays behind after closing.
void MenuController::SettingsWindowIn() {
    if (musicController) musicController->PlayClickSound();
    MoveTransformInTween(kShown, settingsWindow, 0);
    FadeInImage(windowFader, FaderColor(windowFader, kWindowFaderAlpha), 0);
}

void MenuController::SettingsWindowOut() {
    MoveTransformOutTween(kSettingsHidden, settingsWindow, 0);
    // The fader is switched off only when the fade has ended; doing it right away would cut the
    // fade short. FaderColor keeps its red, green and blue, so only the alpha moves.
    FadeOutImage(windowFader, FaderColor(windowFader, 0), 0, HideWhenDone(windowFader));
}

void MenuController::MusicButtonPressed() {
    if (musicController) musicController->PlayClickSound();
    GameData::EnableMusic(!GameData::isMusicEnabled);
    // The flag is read back after the change, so the sprite, the music and the "Dis" object all
    // follow what GameData now holds.
    const bool on = GameData::isMusicEnabled;
    if (musicBtnBg) musicBtnBg->sprite = musicSoundBgSprites[on ? 0 : 1];
    if (musicController) {
        // Neither call is abrupt: both start a fade from the current volume, so quick repeated
        // presses turn the music around from where it is.
        if (on)
            musicController->PlayBackgroundMusic();
        else
            musicController->StopBackgroundMusic();
    }
    if (musicDisGO) musicDisGO->SetActive(!on);
}

void MenuController::SoundButtonPressed() {
    GameData::EnableSounds(!GameData::isSoundsEnabled);
    // Heard only when the sounds have just come on.
    if (musicController) musicController->PlayClickSound();
    const bool on = GameData::isSoundsEnabled;
    if (soundBtnBg) soundBtnBg->sprite = musicSoundBgSprites[on ? 0 : 1];
    if (soundDisGO) soundDisGO->SetActive(!on);
}

void MenuController::GhostButtonPressed() {
    if (musicController) musicController->PlayClickSound();
    ReplayGhost::SetEnabled(!ReplayGhost::IsEnabled());
    // Redrawn from ReplayGhost's own state, not from the value just passed, so the switch shows
    // what is really in force.
    ShowGhostSwitch();
}

void MenuController::ShowGhostSwitch() {
    const bool on = ReplayGhost::IsEnabled();
    if (ghostBtnBg) ghostBtnBg->sprite = musicSoundBgSprites[on ? 0 : 1];
    if (ghostDisGO) ghostDisGO->SetActive(!on);
}

void MenuController::RollLanguageLeft() {
    // Wraps at the low end: 0 goes to 6 and 3 goes to 2. A negative index also lands on 6.
    SetLanguage(TextManager::languageIdx <= 0 ? kLanguages - 1 : TextManager::languageIdx - 1);
}

void MenuController::RollLanguageRight() {
    // Wraps at the high end: 5 goes to 6, and 6 is above 5 and goes to 0. An index beyond the
    // range returns to 0 too.
    SetLanguage(TextManager::languageIdx > kLanguages - 2 ? 0 : TextManager::languageIdx + 1);
}

// The order matters: the index is stored first because SaveLanguageIdx takes no argument, and the
// labels are written last because SetTexts copies the texts that TextManager holds at that moment.
void MenuController::SetLanguage(int languageIdx) {
    if (musicController) musicController->PlayClickSound();
    TextManager::languageIdx = languageIdx;
    if (languageImg && size_t(languageIdx) < languageSprites.size())
        languageImg->sprite = languageSprites[size_t(languageIdx)];
    TextManager::SaveLanguageIdx();
    TextManager::ChangeLanguage(TextManager::languageIdx);
    if (menuTextController) menuTextController->SetTexts();
}

// ---- quit, game finished, rate us --------------------------------------------------------------

void MenuController::QuitWindowIn() {
    MoveTransformInTween(kShown, quitWindow, 0);
    FadeInImage(windowFader, FaderColor(windowFader, kWindowFaderAlpha), 0);
    // A keyboard's Enter (a controller's A) answers at once; Esc again stays.
    if (quitYesButton) hw::UiSystem::Current().SetSelected(quitYesButton);
}

void MenuController::QuitWindowOut() {
    // Done before the window slides away, so that keyboard or controller focus does not stay on a
    // button that is leaving the screen.
    if (quitWindow) FocusBackTo(quitButton, quitWindow->gameObject());
    MoveTransformOutTween(kQuitHidden, quitWindow, 0);
    FadeOutImage(windowFader, FaderColor(windowFader, 0), 0, HideWhenDone(windowFader));
}

void MenuController::QuitGame() { hw::Application::Quit(); }

void MenuController::GameFinishedWindowIn() {
    MoveTransformInTween(kShown, gameFinishedWindow, 0);
    FadeInImage(menuFader, FaderColor(menuFader, kWindowFaderAlpha), 0);
}

void MenuController::GameFinishedWindowOut() {
    MoveTransformOutTween(kGameFinishedHidden, gameFinishedWindow, 0);
    hw::WeakRef<MenuController> self(this);
    // The garage button becomes usable again only after the darkness has gone, together with the
    // hiding of the fader. That extra step is why HideWhenDone is not used here.
    FadeOutImage(menuFader, FaderColor(menuFader, 0), 0, [self] {
        MenuController* m = self.get();
        if (!m) return;
        if (m->menuFader) m->menuFader->gameObject()->SetActive(false);
        if (m->mapGarageBtn) m->mapGarageBtn->interactable = true;
    });
}

void MenuController::RateUs() {
    if (musicController) musicController->PlayClickSound();
    RateUsWindowOut(0);
}

// The delay holds back only the window; the fader starts to darken at once. With a delay of 1 the
// screen is already dimming while the window still waits.
void MenuController::RateUsWindowIn(float delay) {
    MoveTransformInTween(kShown, rateUsWindow, delay);
    FadeInImage(menuFader, FaderColor(menuFader, kWindowFaderAlpha), 0);
}

void MenuController::RateUsWindowOut(float delay) {
    MoveTransformOutTween(kRateUsHidden, rateUsWindow, delay);
    // Hiding the fader at the end also matters for BackPressed, which treats an active menuFader
    // as a cover and would not open the quit window.
    FadeOutImage(menuFader, FaderColor(menuFader, 0), 0, HideWhenDone(menuFader));
}

// Moves the focus only if it lies inside the window, found by climbing from the focused control
// through its parents. With no focus, or with focus elsewhere, the selection stays untouched.
void MenuController::FocusBackTo(hw::Selectable* opener, const hw::GameObject* window) {
    hw::UiSystem& ui = hw::UiSystem::Current();
    const hw::Selectable* focus = ui.selected();
    if (!focus || !window) return;
    for (const hw::Transform* t = &focus->transform(); t; t = t->parent())
        if (t->gameObject() == window) {
            ui.SetSelected(opener);
            return;
        }
}

// Closes at most one window per call, the first in this order that CanClose accepts. The click is
// heard even when none can close. The upgrade window also needs canCloseBuyWindow; without it the
// search goes on to the later windows.
void MenuController::CloseActualWindow() {
    if (musicController) musicController->PlayClickSound();
    if (CanClose(settingsWindow)) {
        SettingsWindowOut();
    } else if (CanClose(upgradeInfoWindow) && canCloseBuyWindow) {
        // The index is copied before the press is passed on, so DeactivateUpgrade reaches the same
        // entry even if that call changes prevUgradeIdx.
        const int shown = prevUgradeIdx;
        UpgradeUIObjPressed(shown);
        if (shown >= 0 && size_t(shown) < upgradeUIObjects.size() && upgradeUIObjects[size_t(shown)])
            upgradeUIObjects[size_t(shown)]->DeactivateUpgrade();
    } else if (CanClose(quitWindow)) {
        QuitWindowOut();
    } else if (CanClose(gameFinishedWindow)) {
        GameFinishedWindowOut();
    } else if (CanClose(rateUsWindow)) {
        RateUsWindowOut(0);
    }
}

// ---- the intro and the outro -------------------------------------------------------------------

void MenuController::SetIntro() {
    if (intro) intro->SetActive(true);
    // The cover is made opaque at once, in the same call that activates the page, and typing
    // starts only when it has lifted, so no text is typed out of sight.
    SetAlpha(topFader, 1);
    hw::WeakRef<MenuController> self(this);
    FadeOutImage(topFader, FaderColor(topFader, 0), kIntroCoverSeconds, [self] {
        MenuController* m = self.get();
        if (!m) return;
        if (m->topFader) m->topFader->gameObject()->SetActive(false);
        if (m->typeWriterEffectIntro) m->typeWriterEffectIntro->StartTyping();
    });
}

void MenuController::SetOutro() {
    // The alpha is cleared before the fader is activated; the other way round, a cover left opaque
    // could flash up before its fade begins.
    SetAlpha(topFader, 0);
    if (topFader) topFader->gameObject()->SetActive(true);
    hw::WeakRef<MenuController> self(this);
    // Two fades in a row: the first closes the cover, the page is switched on beneath it, and the
    // second opens it again. Typing waits for the end of the second.
    FadeInImage(topFader, FaderColor(topFader, 1), 0, [self] {
        MenuController* m = self.get();
        if (!m) return;
        if (m->outro) m->outro->SetActive(true);
        // The inner callback runs later than this one, when the raw pointer m may no longer be
        // valid, so it gets a weak reference of its own.
        hw::WeakRef<MenuController> again(m);
        m->FadeOutImage(m->topFader, FaderColor(m->topFader, 0), 0, [again] {
            MenuController* m2 = again.get();
            if (!m2) return;
            if (m2->topFader) m2->topFader->gameObject()->SetActive(false);
            if (m2->typeWriterEffectOutro) m2->typeWriterEffectOutro->StartTyping();
        });
    });
}

// Leaves whichever story page is active, the intro being tested first; with neither active the
// call does nothing. Each page is switched off only behind the closed cover.
void MenuController::IntroOutroOut() {
    hw::WeakRef<MenuController> self(this);
    if (Active(intro)) {
        FadeInImage(topFader, FaderColor(topFader, 1), 0, [self] {
            MenuController* m = self.get();
            if (!m) return;
            if (m->intro) m->intro->SetActive(false);
            m->FadeOutImage(m->topFader, FaderColor(m->topFader, 0), kIntroLiftDelay,
                            HideWhenDone(m->topFader));
        });
        // Runs right away and not in the callback, so the intro is recorded as done even if the
        // controller goes away during the fade. The outro's flag waits for the closed cover.
        GameData::SetIntro(false);
    } else if (Active(outro)) {
        FadeInImage(topFader, FaderColor(topFader, 1), 0, [self] {
            MenuController* m = self.get();
            if (!m) return;
            // The three flags are cleared before SetMapAfterGameEnd, so the map is set up with the
            // finished game already put behind it.
            GameData::SetOutro(false);
            GameController::isLevelUp = false;
            m->isGameFinished = false;
            m->SetMapAfterGameEnd();
            if (m->outro) m->outro->SetActive(false);
            // The window is activated directly, without GameFinishedWindowIn, because the cover
            // hides the change. Its fader therefore has to be set by hand to the 0.85 alpha that a
            // normal opening would fade to; GameFinishedWindowOut later undoes both.
            if (m->gameFinishedWindow) m->gameFinishedWindow->gameObject()->SetActive(true);
            if (m->menuFader) {
                if (auto* image = m->menuFader->GetComponent<hw::Image>())
                    image->color = FaderColor(m->topFader, kWindowFaderAlpha);
                m->menuFader->gameObject()->SetActive(true);
            }
            m->FadeOutImage(m->topFader, FaderColor(m->topFader, 0), kOutroLiftDelay,
                            HideWhenDone(m->topFader));
        });
    }
}
