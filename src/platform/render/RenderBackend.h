#pragma once

namespace hw {

class Engine;

// Draws one frame of every loaded scene (the window); headless runs have none.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void RenderFrame(Engine& engine) = 0;
};

}  // namespace hw
