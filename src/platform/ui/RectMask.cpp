/*
 * Registers the mask component, which has no fields to reflect.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/FieldTraits.h"

namespace hw {

HW_REGISTER_COMPONENT(RectMask);

void RectMask::Reflect(Fields<RectMask>&) {}

}  // namespace hw
