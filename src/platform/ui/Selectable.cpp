/*
 * Registers controls with the UI system and works out their state and tint. Selection lives in the
 * UiSystem, not in the control, so isSelected and Select both go through it, while interactability
 * is found by climbing the parents.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/FieldTraits.h"
#include "platform/ui/UiEnumTraits.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace hw {

Selectable::~Selectable() {
    // Unlike LeaveEngine, this allows for there being no UI system when the control is destroyed.
    if (UiSystem* ui = UiSystem::CurrentOrNull()) ui->Unregister(this);
}

void Selectable::JoinEngine() { UiSystem::Current().Register(this); }
void Selectable::LeaveEngine() { UiSystem::Current().Unregister(this); }

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the control's own object, so a group beside it counts too; disabled groups are
    // ignored.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable) return false;
    return true;
}

bool Selectable::isSelected() const { return UiSystem::Current().selected() == this; }
void Selectable::Select() { UiSystem::Current().SetSelected(this); }

Graphic* Selectable::graphic() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

Color Selectable::StateColor() const { return TintFor(IsInteractable()); }

Color Selectable::TintFor(bool interactableNow) const {
    // The order is the priority: a pressed control that is also selected shows pressedColor.
    if (!interactableNow) return disabledColor;
    if (isPressed()) return pressedColor;
    if (isSelected()) return selectedColor;
    return normalColor;
}

}  // namespace hw
