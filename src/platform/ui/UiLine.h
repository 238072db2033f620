#pragma once
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace hw {

// One piece of a line as drawn: four corners in the element's frame (from its pivot, before its
// scale and rotation) with the picture's coordinates at each (0,0 its lower left).
struct UiLineQuad {
    Vec2 points[4];
    Vec2 uv[4];
};

// A polyline drawn on the canvas: a band `width` wide through its points, with mitred joints.
// The points are in the element's own frame, measured from its pivot; SetPosition and
// GetPosition speak in canvas positions instead, as the element sits now. The sprite repeats
// along the line textureScale times a canvas unit (its horizontal texture scale; 0 stretches it
// once over the whole line) and is stretched once across it. Its rectangle only decides whether
// it is on the screen, so give it one that holds its points (a stretched one).
class UiLine : public Graphic {
public:
    UiLine() { raycastTarget = false; }
    std::vector<Vec2> points;
    float width = 20;
    SpriteRef sprite;
    float textureScale = 0;

    int positionCount() const { return int(points.size()); }
    // New points start at the element's pivot.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec2 canvasPoint);
    Vec2 GetPosition(int index) const;
    // The length along its points, in canvas units of its own frame.
    float Length() const;

    // The band as quads, one per repeat of the picture (or per stretch between joints).
    void Build(std::vector<UiLineQuad>& out) const;

    static void Reflect(Fields<UiLine>& f);

private:
    // The element's frame: its pivot in the frame the layout places it in, and that frame's map
    // to the canvas.
    bool Frame(Vec2& pivotAt, Affine2& toCanvas) const;
};

}  // namespace hw
