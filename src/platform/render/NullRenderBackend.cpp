#include "platform/render/NullRenderBackend.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCover.h"
#include "platform/render/SpritePictures.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace hw {

void NullRenderBackend::RenderFrame(Engine& engine) {
    if (!engine.drawQueries()) return;
    Camera* cam = Camera::main();
    hadCamera_ = cam != nullptr;
    background_ = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    // The UI's layout, as the window lays it out before drawing: what an opaque full-window
    // image hides is not drawn. Headless has no pictures at the drawn size; their own size answers.
    const int w = engine.screenWidth(), h = engine.screenHeight();
    const std::vector<UiDrawItem>& items = engine.ui().Layout();
    const std::size_t first = FirstSeenItem(
        items, w, h, [](const Image& image, float) { return OpaqueAtOwnSize(*image.sprite); }, covered_);
    // The window's questions of every frame, without the sort that only drawing needs.
    drawCount_ = 0;
    if (cam && !covered_)
        for (Renderer* r : engine.renderers())
            if (r->isActiveAndEnabled() && r->isVisible()) ++drawCount_;
    uiDrawCount_ = 0;
    for (std::size_t i = first; i < items.size(); ++i)
        if (items[i].Drawn(w, h)) ++uiDrawCount_;
}

}  // namespace hw
