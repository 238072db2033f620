/*
 * Keeps a renderer listed in the current RenderRegistry from joining the engine until it leaves or
 * is destroyed.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"

namespace hw {

Renderer::~Renderer() {
    if (RenderRegistry* r = RenderRegistry::CurrentOrNull()) r->Remove(this, false);
}

void Renderer::JoinEngine() { RenderRegistry::Current().Add(this); }
void Renderer::LeaveEngine() { RenderRegistry::Current().Remove(this, isVisible_); }

}  // namespace hw
