#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The desktop's keys for the car's five controls: Right or D gas, Space or Shift turbo, Left or
// A tilts back (nose up), Down or S tilts forward; letting a tilt key go releases the tilt. On a
// game controller: A gas, B or the right shoulder or trigger turbo, the stick or pad left and
// right tilt back and forward. When the run is over, Enter or A goes back to the menu.
class KeyboardCarControls : public hw::Component {
public:
    void Update() override;
};
