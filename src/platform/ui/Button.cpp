#include "platform/ui/Button.h"

#include "platform/core/FieldTraits.h"
#include "platform/ui/UiEnumTraits.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace hw {

void Button::Reflect(Fields<Button>& f) { f.Inherit<Selectable>(); }

Button::~Button() {
    if (UiSystem* ui = UiSystem::CurrentOrNull()) ui->Unregister(this);
}

void Button::JoinEngine() {
    Selectable::JoinEngine();
    UiSystem::Current().Register(this);
}

void Button::LeaveEngine() {
    UiSystem& ui = UiSystem::Current();
    ui.Unregister(this);
    // Nothing holds a button that is switched off: a held pedal that disappears reports its
    // release, at the next input step (not in the middle of whatever switched it off, and not
    // at all when it is being destroyed with its scene).
    for (int i = 0; i < keyCount_; ++i) keys_[size_t(i)].held = false;
    if (holds_ > 0) {
        holds_ = 0;
        ui.QueueRelease(this);
    }
    Selectable::LeaveEngine();
}

void Button::BindKey(Key key) {
    for (int i = 0; i < keyCount_; ++i)
        if (keys_[size_t(i)].key == key) return;
    if (keyCount_ < kMaxKeys) keys_[size_t(keyCount_++)] = {key, false};
}

void Button::UnbindKey(Key key) {
    for (int i = 0; i < keyCount_; ++i)
        if (keys_[size_t(i)].key == key) {
            if (keys_[size_t(i)].held) EndPress(false);
            keys_[size_t(i)] = keys_[size_t(--keyCount_)];
            return;
        }
}

bool Button::CanBePressed() const { return isActiveAndEnabled() && IsInteractable(); }

void Button::Click() {
    if (CanBePressed()) onClick.Invoke();
}

void Button::PressDown() {
    if (CanBePressed()) BeginPress();
}

void Button::PressUp() { EndPress(true); }

void Button::BeginPress() {
    if (holds_++ == 0) onDown.Invoke();
}

void Button::EndPress(bool click) {
    if (holds_ == 0) return;
    if (--holds_ == 0) onUp.Invoke();
    if (click) Click();
}

}  // namespace hw
