#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace hw {

class RenderBackend;

// Something drawn in the world. Each frame its bounds are compared with every camera's view;
// on a change the components of its object hear OnBecameVisible or OnBecameInvisible.
class Renderer : public Component {
public:
    ~Renderer() override;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;

    bool isVisible() const { return isVisible_; }
    // World-space box of what is drawn; false when nothing is drawn.
    virtual bool WorldBounds(Bounds& out) const = 0;
    virtual void Draw(RenderBackend& /*backend*/) {}

    template <class D>
    static void ReflectBase(Fields<D>& f) {
        f("color", &Renderer::color)("sortingOrder", &Renderer::sortingOrder);
    }

protected:
    // Only enabled renderers are drawn and tested against the cameras.
    void JoinEngine() override;
    void LeaveEngine() override;

private:
    friend class RenderRegistry;
    bool isVisible_ = false;
};

}  // namespace hw
