#include "platform/window/NullRenderBackend.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/ScenePictures.h"
#include "platform/window/ScreenCover.h"

namespace hw {

void NullRenderBackend::RenderFrame(const FrameSources& frame) {
    if (!frame.world.drawQueries()) return;
    Camera* cam = Camera::main();
    hadCamera_ = cam != nullptr;
    background_ = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    // The UI's layout, as the window lays it out before drawing: what an opaque full-window
    // image hides is not drawn. Headless has no pictures at the drawn size; their own size answers.
    const int w = frame.world.screenWidth(), h = frame.world.screenHeight();
    const std::vector<UiDrawItem>& items = frame.ui.Layout();
    const std::size_t first = FirstSeenItem(
        items, w, h, [](const Image& image, float) { return OpaqueAtOwnSize(*image.sprite); }, covered_);
    // The window's questions of every frame, without the sort that only drawing needs.
    drawCount_ = 0;
    if (cam && !covered_)
        for (Renderer* r : frame.render.renderers())
            if (r->isActiveAndEnabled() && r->isVisible()) ++drawCount_;
    uiDrawCount_ = 0;
    for (std::size_t i = first; i < items.size(); ++i)
        if (items[i].Drawn(w, h)) ++uiDrawCount_;
}

}  // namespace hw
