#pragma once
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiTypes.h"

namespace hw {

// The root of a scene's user interface, drawn over the world in window space. The canvas is
// laid out at its reference resolution and scaled to the window: matching the height (the
// default, 1) keeps the designed height, so a wider window gains canvas width at the sides and
// a narrower one loses it; 0 matches the width instead, and values between mix the two.
// Canvases draw in sortingOrder, then in the order they were switched on.
class Canvas : public UiComponent {
public:
    ~Canvas() override;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 1;
    // Instead of matching: the largest scale at which the whole reference resolution fits, so
    // a window of another shape shows more canvas, never less (a HUD that must not be cut off).
    bool expand = false;
    int sortingOrder = 0;
    // The pictures that "<sprite=N>" in its labels shows, for labels with no list of their own.
    std::vector<SpriteRef> sprites;

    // Window pixels per canvas unit for the window as it is now, or for a window of this size.
    float scaleFactor() const;
    float ScaleForScreen(int screenWidth, int screenHeight) const;
    // The canvas in canvas units.
    Vec2 size() const;
    // Window pixels (origin top left) to canvas units (origin lower left, Y up) and back.
    Affine2 canvasToScreen() const;
    Vec2 ScreenToCanvas(Vec2 screenPixels) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    static float ScaleFor(Vec2 reference, float matchWidthOrHeight, int screenWidth, int screenHeight);
    static float ExpandScaleFor(Vec2 reference, int screenWidth, int screenHeight);

    UiKind uiKind() const override { return UiKind::Canvas; }
    static void Reflect(Fields<Canvas>& f);

protected:
    void JoinEngine() override;
    void LeaveEngine() override;
};

}  // namespace hw
