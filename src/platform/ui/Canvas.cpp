/*
 * Derives a canvas's scale from the screen size and its reference resolution, then uses it for the
 * canvas size and for converting points to and from screen pixels. The scale is worked out afresh
 * on each call, so a changed screen size or field takes effect at once.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace hw {

void Canvas::Reflect(Fields<Canvas>& f) {
    f("referenceResolution", &Canvas::referenceResolution)("matchWidthOrHeight", &Canvas::matchWidthOrHeight)(
        "expand", &Canvas::expand)(
        "sortingOrder", &Canvas::sortingOrder)("sprites", &Canvas::sprites);
}

Canvas::~Canvas() {
    // The UI system may already be gone when a canvas is destroyed, hence the null check.
    if (UiSystem* ui = UiSystem::CurrentOrNull()) ui->Unregister(this);
}

void Canvas::JoinEngine() { UiSystem::Current().Register(this); }
void Canvas::LeaveEngine() { UiSystem::Current().Unregister(this); }

float Canvas::ScaleFor(Vec2 reference, float match, int screenWidth, int screenHeight) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    // Mixed in log space, so that a match of 0.5 treats doubling the width and halving the
    // height alike.
    float logW = std::log2(float(screenWidth) / reference.x), logH = std::log2(float(screenHeight) / reference.y);
    // For a reference of 800x600 on a 1600x600 screen the logs are 1 and 0: a match of 0 gives 2,
    // 1 gives 1 and 0.5 gives about 1.41.
    return std::exp2(Lerp(logW, logH, std::clamp(match, 0.0f, 1.0f)));
}

float Canvas::ExpandScaleFor(Vec2 reference, int screenWidth, int screenHeight) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    // The smaller ratio keeps the whole reference area on screen; the other axis gets extra room.
    return std::min(float(screenWidth) / reference.x, float(screenHeight) / reference.y);
}

float Canvas::scaleFactor() const {
    const World& e = World::Current();
    return ScaleForScreen(e.screenWidth(), e.screenHeight());
}

float Canvas::ScaleForScreen(int screenWidth, int screenHeight) const {
    if (expand) return ExpandScaleFor(referenceResolution, screenWidth, screenHeight);
    return ScaleFor(referenceResolution, matchWidthOrHeight, screenWidth, screenHeight);
}

Vec2 Canvas::size() const {
    const World& e = World::Current();
    float s = scaleFactor();
    return {float(e.screenWidth()) / s, float(e.screenHeight()) / s};
}

Affine2 Canvas::canvasToScreen() const {
    float s = scaleFactor();
    // Canvas y runs up from the bottom edge and screen y runs down, hence -s and the height
    // offset: at scale 2 and height 600, (10, 20) becomes (20, 560).
    return {s, 0, 0, -s, 0, float(World::Current().screenHeight())};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPixels) const { return canvasToScreen().Inverse().Apply(screenPixels); }
Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasToScreen().Apply(canvasPoint); }

}  // namespace hw
