#include "platform/render/NullRenderBackend.h"

#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace hw {

void NullRenderBackend::RenderFrame(Engine& engine) {
    Camera* cam = Camera::main();
    hadCamera_ = cam != nullptr;
    background_ = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    // The window's questions of every frame, without the sort that only drawing needs.
    drawCount_ = 0;
    if (cam)
        for (Renderer* r : engine.renderers())
            if (r->isActiveAndEnabled() && r->isVisible()) ++drawCount_;
}

}  // namespace hw
