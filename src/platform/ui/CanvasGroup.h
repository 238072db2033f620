#pragma once
#include "platform/core/Reflection.h"
#include "platform/ui/UiTypes.h"

namespace hw {

// Fades and locks a whole branch of the UI: its alpha multiplies into every graphic below it
// (groups inside groups multiply again); interactable off makes every control below it
// non-interactable; blocksRaycasts off lets the pointer pass through everything below it.
class CanvasGroup : public UiComponent {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float a) { alpha = a; }

    UiKind uiKind() const override { return UiKind::Group; }
    static void Reflect(Fields<CanvasGroup>& f);
};

}  // namespace hw
