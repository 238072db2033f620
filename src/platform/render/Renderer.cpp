/*
 * Registers renderers with the engine; leaving passes the current visibility, while destruction
 * passes false and tolerates a missing engine.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"

namespace hw {

Renderer::~Renderer() {
    if (Engine* e = Engine::CurrentOrNull()) e->UnregisterRenderer(this, false);
}

void Renderer::JoinEngine() { Engine::Current().RegisterRenderer(this); }
void Renderer::LeaveEngine() { Engine::Current().UnregisterRenderer(this, isVisible_); }

}  // namespace hw
