/*
 * Finds a graphic's rectangle through the RectTransform on the same object.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hw {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace hw
