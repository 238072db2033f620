#pragma once
#include <array>

#include "platform/core/Input.h"
#include "platform/core/Pressable.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hw {

// A control that is pressed and released like a key: by the pointer (mouse or a finger), by
// keys bound to it, by Enter or a controller's A while it has the focus, or by a scripted
// press. onDown comes with the first press that holds it and onUp when the last one lets go,
// so a held on-screen pedal reports down and up like a key. onClick comes after onUp when the
// release counts: the pointer let go over it (a press keeps the button it began on, wherever
// the pointer goes), or a key was let go, while the button is interactable.
class Button : public Selectable, public Pressable {
public:
    ~Button() override;
    UiEvent onClick;
    UiEvent onDown;
    UiEvent onUp;

    // A key (or a controller button) that presses it while it can be pressed and the pointer
    // could reach it (nothing that catches the pointer covers its middle).
    void BindKey(Key key);
    void UnbindKey(Key key);

    bool isPressed() const override { return holds_ > 0; }
    // The click handlers, as a tap would call them (nothing while not interactable).
    void Click();

    bool CanBePressed() const override;
    void PressDown() override;
    void PressUp() override;

    static void Reflect(Fields<Button>& f);

protected:
    void JoinEngine() override;
    void LeaveEngine() override;

private:
    friend class UiSystem;
    void BeginPress();
    void EndPress(bool click);

    struct Binding {
        Key key = Key::Unknown;
        bool held = false;
    };
    static constexpr int kMaxKeys = 6;
    std::array<Binding, kMaxKeys> keys_{};
    int keyCount_ = 0;
    int holds_ = 0;
};

}  // namespace hw
