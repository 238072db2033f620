/*
 * Registers no fields, as the mask declares none to load.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/FieldTraits.h"

namespace hw {

void RectMask::Reflect(Fields<RectMask>&) {}

}  // namespace hw
