#pragma once
#include "platform/core/Reflection.h"
#include "platform/ui/UiTypes.h"

namespace hw {

class Canvas;

// Where a UI element sits inside its parent's rectangle. The anchors are shares of the parent's
// rectangle (0,0 its lower left, 1,1 its upper right); the element's pivot sits anchoredPosition
// away from the anchors' reference point, and sizeDelta is what the element adds to the
// anchors' span (its whole size when both anchors are one point). The object's local scale and
// Z rotation turn and scale it about its pivot, and its children with it. Canvas units are
// those of the canvas's reference resolution, Y up.
class RectTransform : public UiComponent {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Tweens and game code move windows with these.
    Vec2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    void SetSizeDelta(Vec2 s) { sizeDelta = s; }

    // Worked out from the parents as they are now, not as last drawn. The rectangle is relative
    // to the pivot, as its children see it: x and y its lower left corner.
    UiRect rect() const;
    Vec2 size() const { return rect().size; }
    // The pivot in canvas units, with every parent's scale and rotation.
    Vec2 canvasPosition() const;
    // Moves the element (through anchoredPosition) so that its pivot lands on a canvas point.
    void SetCanvasPosition(Vec2 canvasPoint);
    // The four corners in canvas units (lower left, upper left, upper right, lower right).
    void GetCanvasCorners(Vec2 out[4]) const;
    // The canvas this element is drawn on; null outside one.
    Canvas* canvas() const;

    UiKind uiKind() const override { return UiKind::Rect; }
    static void Reflect(Fields<RectTransform>& f);
};

// One level of the UI tree as the layout pass and the queries above see it: the rectangle of a
// node in its own frame and the map from that frame to the canvas.
struct UiFrame {
    Affine2 toCanvas;
    UiRect rect;
};

// The frame of a child with this rect transform inside its parent's frame; one rule for the
// layout pass and for the queries.
UiFrame PlaceRect(const RectTransform& rt, const UiFrame& parent);

// The frame of an object worked out from its canvas down; false when it is on no canvas.
bool ResolveUiFrame(const GameObject* object, UiFrame& out, Canvas** canvas = nullptr);

}  // namespace hw
