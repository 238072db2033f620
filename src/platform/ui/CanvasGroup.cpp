/*
 * Binds the group's three public fields to the keys that stored data uses for them.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/FieldTraits.h"

namespace hw {

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)("blocksRaycasts",
                                                                                &CanvasGroup::blocksRaycasts);
}

}  // namespace hw
