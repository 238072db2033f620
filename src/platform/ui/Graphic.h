#pragma once
#include <cstdint>

#include "platform/core/Reflection.h"
#include "platform/ui/UiTypes.h"

namespace hw {

class Canvas;
class RectTransform;

// Something the canvas draws in its object's rectangle: an image or a label. Its colour's alpha
// is multiplied by every alpha group above it; a raycast target catches the pointer (and keeps
// it from whatever lies below).
class Graphic : public UiComponent {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour a button on it adds for its state at the last layout (white when none).
    Color tint() const { return tint_; }

    // The layout pass calls this once it knows the rectangle, before anyone draws.
    virtual void Prepare(Vec2 /*rectSize*/, const Canvas& /*canvas*/) {}

    UiKind uiKind() const override { return UiKind::Graphic; }
    template <class D>
    static void ReflectBase(Fields<D>& f) {
        f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
    }

private:
    friend class UiSystem;
    Color tint_{1, 1, 1, 1};
    // Its entry in the last layout's draw list.
    std::uint64_t itemPass_ = 0;
    int itemIndex_ = -1;
};

}  // namespace hw
