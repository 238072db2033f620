#include "platform/render/NullRenderBackend.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawOrder.h"

namespace hw {

void NullRenderBackend::RenderFrame(Engine& engine) {
    Camera* cam = Camera::main();
    hadCamera_ = cam != nullptr;
    background_ = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    if (cam)
        CollectDrawOrder(engine, order_);
    else
        order_.clear();
}

}  // namespace hw
