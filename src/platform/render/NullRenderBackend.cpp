#include "platform/render/NullRenderBackend.h"

#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace hw {

void NullRenderBackend::RenderFrame(Engine& engine) {
    if (!engine.drawQueries()) return;
    Camera* cam = Camera::main();
    hadCamera_ = cam != nullptr;
    background_ = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    // The window's questions of every frame, without the sort that only drawing needs.
    drawCount_ = 0;
    if (cam)
        for (Renderer* r : engine.renderers())
            if (r->isActiveAndEnabled() && r->isVisible()) ++drawCount_;
    // The UI's layout, as the window lays it out before drawing over the world.
    uiDrawCount_ = 0;
    for (const UiDrawItem& item : engine.ui().Layout())
        if (item.Drawn(engine.screenWidth(), engine.screenHeight())) ++uiDrawCount_;
}

}  // namespace hw
