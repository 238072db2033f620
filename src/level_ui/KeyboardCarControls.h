#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The desktop's keys and a game controller's buttons press the HUD's own controls, as the
// controls page bound them (by default Right or D the gas pedal, Space or Shift the turbo, Left
// or A tilts back (nose up), Down or S tilts forward, P pauses; on a controller A, the right
// shoulder, the pad left and right, Start). A key presses its control only while the control
// could be touched, so a window over the HUD takes the keys. The pause keys also resume.
// Two habits of a keyboard are kept: a gas key held through a turbo presses the gas again when
// the turbo stops, and letting one tilt key go while the other is held tilts that way again.
class KeyboardCarControls : public hw::Component {
public:
    void Start() override;
    void Update() override;
};
