/*
 * Lets the player rebind the driving controls, with one wait at a time held in waitingCell.
 * ChooseBinding marks a cell and asks the UI system for the next key, Take hands that key to
 * ControlBindings, and ShowBindings repaints the cells from there. StopWaiting ends a wait from
 * outside, so Close and ResetToDefaults call it before they go on. Open and Close swap the page
 * with the settings window through MenuController's window tweens, and a back handler is
 * registered for the time between.
 */
#include "menu/ControlsPage.h"

#include "platform/core/FieldTraits.h"

#include "localization/TextManager.h"
#include "menu/ClickBinding.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeyNames.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/ControlBindings.h"

namespace {

constexpr hw::Vec2 kShown{0, 0};
// Above the screen, like the settings window it stands in for.
constexpr hw::Vec2 kHidden{0, 1000};
constexpr hw::Vec2 kSettingsHidden{0, 900};
// What a waiting cell shows.
constexpr const char* kWaiting = "…";

void SetText(hw::Label* l, const std::string& text) {
    if (l) l->text = text;
}

hw::UiSystem& Ui() { return hw::UiSystem::Current(); }

// The table follows the order of DrivingControl, so a control added or moved there needs the same
// change here. It keeps the addresses of TextManager's strings, not copies, so a name comes in
// whatever language the string holds at the call.
const std::string& ControlName(DrivingControl c) {
    static const std::string* const kNames[ControlBindings::kControls] = {
        &TextManager::controlGasText, &TextManager::controlTiltBackText, &TextManager::controlTiltForwardText,
        &TextManager::controlTurboText, &TextManager::controlPauseText};
    return *kNames[int(c)];
}

}  // namespace

void ControlsPage::Reflect(hw::Fields<ControlsPage>& f) {
    using P = ControlsPage;
    f("menuController", &P::menuController)("window", &P::window)("openButton", &P::openButton)(
        "closeButton", &P::closeButton)("resetButton", &P::resetButton)("cells", &P::cells)("cellTexts", &P::cellTexts)(
        "rowTexts", &P::rowTexts)("headerText", &P::headerText)("keysText", &P::keysText)("padText", &P::padText)(
        "statusText", &P::statusText)("resetText", &P::resetText);
}

void ControlsPage::Awake() {
    BindClick(openButton, this, &ControlsPage::Open);
    BindClick(closeButton, this, &ControlsPage::Close);
    BindClick(resetButton, this, &ControlsPage::ResetToDefaults);
    // The cell buttons need their index, which BindClick cannot pass, so they are bound by hand
    // with the same kind of weak reference: a click after the page is gone does nothing.
    hw::WeakRef<ControlsPage> self(this);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i])
            cells[i]->onClick += [self, i] {
                if (ControlsPage* p = self.get()) p->ChooseBinding(int(i));
            };
}

void ControlsPage::OnDestroy() {
    // The UI system may already be gone here. The capture is cancelled only while a cell of this
    // page waits, so one that belongs to something else is left alone.
    if (hw::UiSystem* ui = hw::UiSystem::CurrentOrNull()) {
        if (waitingCell >= 0) ui->CancelKeyCapture();
        if (backHandler_) ui->RemoveBackHandler(backHandler_);
    }
}

void ControlsPage::SetTexts() {
    SetText(headerText, TextManager::controlsText);
    SetText(keysText, TextManager::controlsKeysText);
    SetText(padText, TextManager::controlsPadText);
    SetText(resetText, TextManager::controlsDefaultsText);
    for (size_t i = 0; i < rowTexts.size() && i < size_t(ControlBindings::kControls); ++i)
        SetText(rowTexts[i], ControlName(DrivingControl(i)));
    ShowBindings();
}

void ControlsPage::ShowBindings() {
    // The cells run row by row. With three slots a row, cell 7 is control 7 / 3 = 2 and slot 7 % 3
    // = 1: the second key of tilt forward. If labels and bindings differ in number, the smaller
    // count ends the loop.
    for (size_t i = 0; i < cellTexts.size() && i < size_t(ControlBindings::kControls * ControlBindings::kSlots); ++i) {
        const auto control = DrivingControl(int(i) / ControlBindings::kSlots);
        const int slot = int(i) % ControlBindings::kSlots;
        SetText(cellTexts[i], int(i) == waitingCell ? kWaiting : hw::KeyLabel(ControlBindings::At(control, slot)));
    }
}

void ControlsPage::Say(const std::string& words) { SetText(statusText, words); }

void ControlsPage::Open() {
    // From a settings window at rest, as the windows' close action asks of a window.
    hw::RectTransform* settings = menuController ? menuController->settingsWindow : nullptr;
    // A page that is sliding out is still active, since MoveTransformOutTween hides it only at the
    // end, so a quick click on the open button is refused until it has gone.
    if (!window || !settings || window->gameObject()->activeSelf() ||
        hw::TweenService::Current().IsTweening(settings->gameObject()))
        return;
    if (menuController->musicController) menuController->musicController->PlayClickSound();
    SetTexts();
    Say("");
    menuController->MoveTransformOutTween(kSettingsHidden, settings, 0);
    menuController->MoveTransformInTween(kShown, window, 0);
    hw::WeakRef<ControlsPage> self(this);
    backHandler_ = Ui().PushBackHandler(this, [self] {
        if (ControlsPage* p = self.get()) p->Close();
    });
    // The keyboard's or the controller's focus goes along; a click leaves none.
    if (Ui().selected() && !cells.empty() && cells[0]) Ui().SetSelected(cells[0]);
}

void ControlsPage::Close() {
    if (!window || !menuController || !window->gameObject()->activeSelf() ||
        hw::TweenService::Current().IsTweening(window->gameObject()))
        return;
    if (menuController->musicController) menuController->musicController->PlayClickSound();
    // Ends a pending capture first, or the next key pressed in the settings window would still be
    // bound.
    StopWaiting();
    if (backHandler_) Ui().RemoveBackHandler(backHandler_);
    backHandler_ = 0;
    menuController->MoveTransformOutTween(kHidden, window, 0);
    menuController->MoveTransformInTween(kShown, menuController->settingsWindow, 0);
    if (Ui().selected() && openButton) Ui().SetSelected(openButton);
}

void ControlsPage::ChooseBinding(int cell) {
    if (cell < 0 || cell >= ControlBindings::kControls * ControlBindings::kSlots) return;
    if (menuController && menuController->musicController) menuController->musicController->PlayClickSound();
    // A second click on the waiting cell gives up the wait: the mouse's own way out.
    if (cell == waitingCell) {
        StopWaiting();
        return;
    }
    waitingCell = cell;
    Say(cell % ControlBindings::kSlots == ControlBindings::kPadSlot ? TextManager::controlsPressButtonText
                                                                    : TextManager::controlsPressKeyText);
    // All the cells are repainted, so one that was waiting before this one gets its key name back.
    ShowBindings();
    hw::WeakRef<ControlsPage> self(this);
    Ui().CaptureNextKey([self](hw::Key key) {
        if (ControlsPage* p = self.get()) p->Take(key);
    });
}

void ControlsPage::StopWaiting() {
    if (waitingCell < 0) return;
    waitingCell = -1;
    Ui().CancelKeyCapture();
    Say("");
    ShowBindings();
}

void ControlsPage::Take(hw::Key key) {
    const int cell = waitingCell;
    // Cleared before anything is repainted, or ShowBindings would still draw the waiting mark in
    // this cell.
    waitingCell = -1;
    if (cell < 0) return;
    // Esc and B give up the wait, whichever column waits.
    if (key == hw::Key::Escape || key == hw::Key::PadB) {
        Say("");
        ShowBindings();
        return;
    }
    const auto control = DrivingControl(cell / ControlBindings::kSlots);
    ControlBindings::BindResult r = ControlBindings::Bind(control, cell % ControlBindings::kSlots, key);
    switch (r.outcome) {
        case ControlBindings::Outcome::Bound: Say(""); break;
        case ControlBindings::Outcome::Taken: {
            std::string words = TextManager::controlsTakenText;
            // Only the first {0} is replaced, by the name of the control that holds the key; a
            // translation without one is shown unchanged.
            if (size_t at = words.find("{0}"); at != std::string::npos) words.replace(at, 3, ControlName(r.holder));
            Say(words);
            break;
        }
        case ControlBindings::Outcome::NotBindable: Say(TextManager::controlsNotBindableText); break;
        case ControlBindings::Outcome::NotStored: Say(TextManager::controlsNotSavedText); break;
    }
    ShowBindings();
}

void ControlsPage::ResetToDefaults() {
    if (menuController && menuController->musicController) menuController->musicController->PlayClickSound();
    // Comes before the message, since StopWaiting empties the status line, and before the reset,
    // so that a late key cannot replace a default just restored.
    StopWaiting();
    Say(ControlBindings::ResetToDefaults() ? "" : TextManager::controlsNotSavedText);
    ShowBindings();
}
