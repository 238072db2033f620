/*
 * Defines the physics shape drawing as an empty function without effect.
 */
#include "platform/render/DebugDraw.h"

namespace hw {

void DrawPhysicsShapes(Engine&, const Camera&, SDL_Renderer*) {}

}  // namespace hw
