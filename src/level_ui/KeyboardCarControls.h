#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The desktop's keys press the HUD's own controls: Right or D the gas pedal, Space or Shift the
// turbo, Left or A tilts back (nose up), Down or S tilts forward. On a game controller: A gas, B
// or the right shoulder turbo, the pad left and right tilt back and forward. A key presses its
// control only while the control could be touched, so a window over the HUD takes the keys.
// Two habits of a keyboard are kept: a gas key held through a turbo presses the gas again when
// the turbo stops, and letting one tilt key go while the other is held tilts that way again.
class KeyboardCarControls : public hw::Component {
public:
    void Start() override;
    void Update() override;
};
