/*
 * Registers each layer number in kNamed with its expected name during static initialisation.
 */
#include "level/Layers.h"

#include "platform/physics/Physics2D.h"

namespace {
const bool kLayersExpected = [] {
    for (const Layers::Named& n : Layers::kNamed) hw::Physics2D::ExpectLayerName(n.layer, n.name);
    return true;
}();
}  // namespace
