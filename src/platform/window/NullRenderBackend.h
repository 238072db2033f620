#pragma once
#include "platform/core/Math.h"
#include "platform/window/RenderBackend.h"

namespace hw {

// The renderer of a headless run: it draws nothing but asks what the window would ask each
// frame (the main camera, its background, the draw order), so headless runs and tests go
// through the same queries as the window.
class NullRenderBackend final : public RenderBackend {
public:
    // Asks nothing when the engine was made without draw queries (a run of the world alone).
    void RenderFrame(const FrameSources& frame) override;

    // What the last frame would have drawn.
    int lastDrawCount() const { return drawCount_; }
    int lastUiDrawCount() const { return uiDrawCount_; }
    bool lastHadCamera() const { return hadCamera_; }
    // Whether an opaque full-window image hid the world and the UI under it.
    bool lastCovered() const { return covered_; }
    Color lastBackground() const { return background_; }

private:
    int drawCount_ = 0;
    int uiDrawCount_ = 0;
    bool hadCamera_ = false;
    bool covered_ = false;
    Color background_{0, 0, 0, 1};
};

}  // namespace hw
