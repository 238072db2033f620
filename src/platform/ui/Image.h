#pragma once
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnums.h"

namespace hw {

// The outline an image covers in its node's frame, with the picture's coordinates at each
// point (0,0 its lower left): a fan of triangles from the first point.
struct UiShape {
    static constexpr int kMaxPoints = 8;
    int count = 0;
    Vec2 points[kMaxPoints];
    Vec2 uv[kMaxPoints];
    // The area it covers, in canvas units squared.
    float Area() const;
};

// A sprite (or, without one, a plain colour) stretched over its rectangle. A filled image
// shows only fillAmount of itself, from fillOrigin: a bar or a gauge.
class Image : public Graphic {
public:
    SpriteRef sprite;
    // Not `type`: scene files name the component by that key.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Keeps the sprite's proportions inside the rectangle, about the pivot.
    bool preserveAspect = false;

    void SetFillAmount(float f) { fillAmount = f; }

    // What it draws in a rectangle of its node's frame (pivot as in its rect transform).
    UiShape Shape(const UiRect& rect, Vec2 pivot) const;

    static void Reflect(Fields<Image>& f);
};

}  // namespace hw
