#pragma once
#include "platform/core/Reflection.h"
#include "platform/ui/UiTypes.h"

namespace hw {

// Clips everything below its object (not the object's own graphics) to its rectangle, as it
// lies on the screen; a turned mask clips to the box around it. Presses outside it miss what
// it hides.
class RectMask : public UiComponent {
public:
    UiKind uiKind() const override { return UiKind::Mask; }
    static void Reflect(Fields<RectMask>& f);
};

}  // namespace hw
