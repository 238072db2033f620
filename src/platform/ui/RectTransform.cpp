/*
 * Places UI rectangles inside their parents and answers questions about where they lie on the
 * canvas. ResolveUiFrame climbs to the topmost canvas, then applies PlaceRect at each level on the
 * way back down. The queries resolve afresh on each call, so they reflect field changes at once
 * but cost a walk up the tree.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace hw {

void RectTransform::Reflect(Fields<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot", &RectTransform::pivot)(
        "anchoredPosition", &RectTransform::anchoredPosition)("sizeDelta", &RectTransform::sizeDelta);
}

UiFrame PlaceRect(const RectTransform& rt, const UiFrame& parent) {
    const UiRect& p = parent.rect;
    Vec2 lo{p.min.x + p.size.x * rt.anchorMin.x, p.min.y + p.size.y * rt.anchorMin.y};
    Vec2 hi{p.min.x + p.size.x * rt.anchorMax.x, p.min.y + p.size.y * rt.anchorMax.y};
    Vec2 span = hi - lo;
    // With anchors at 0 and 1 in a parent 800 wide, a sizeDelta of -20 gives a width of 780.
    Vec2 size = span + rt.sizeDelta;
    // The pivot's share is taken of the anchors' span, not of the final size, so changing
    // sizeDelta grows the element around a fixed pivot.
    Vec2 pivotAt{lo.x + span.x * rt.pivot.x + rt.anchoredPosition.x, lo.y + span.y * rt.pivot.y + rt.anchoredPosition.y};
    UiFrame out;
    out.rect = {{pivotAt.x - size.x * rt.pivot.x, pivotAt.y - size.y * rt.pivot.y}, size};
    const Transform& t = rt.transform();
    Vec3 s = t.localScale();
    float r = t.localRotation();
    if (r == 0 && s.x == 1 && s.y == 1) {
        out.toCanvas = parent.toCanvas;
    } else {
        // Scaled and turned about the pivot: the children live in the turned frame.
        Affine2 about = Affine2::TRS(pivotAt, r, {s.x, s.y}) * Affine2{1, 0, 0, 1, -pivotAt.x, -pivotAt.y};
        out.toCanvas = parent.toCanvas * about;
    }
    return out;
}

bool ResolveUiFrame(const GameObject* object, UiFrame& out, Canvas** canvasOut) {
    const Transform* parent = object->transform().parent();
    UiFrame above;
    Canvas* canvas = nullptr;
    // The recursion comes first so that the highest canvas wins; an object's own canvas counts
    // only when nothing above it resolved.
    if (!parent || !ResolveUiFrame(parent->gameObject(), above, &canvas)) {
        // The topmost canvas is the root; one inside it is an element like any other.
        if (auto* c = object->GetComponent<Canvas>()) {
            out = {{}, {{0, 0}, c->size()}};
            if (canvasOut) *canvasOut = c;
            return true;
        }
        out = {};
        return false;
    }
    // An object without a RectTransform passes its parent's frame on unchanged, so its own scale
    // and rotation have no effect here.
    out = above;
    if (auto* rt = object->GetComponent<RectTransform>()) out = PlaceRect(*rt, above);
    if (canvasOut) *canvasOut = canvas;
    return true;
}

UiRect RectTransform::rect() const {
    UiFrame f;
    ResolveUiFrame(gameObject(), f);
    // The size leaves out the element's own scale: a width of 100 with pivot 0.5 gives x = -50.
    return {{-pivot.x * f.rect.size.x, -pivot.y * f.rect.size.y}, f.rect.size};
}

Vec2 RectTransform::canvasPosition() const {
    UiFrame f;
    ResolveUiFrame(gameObject(), f);
    return f.toCanvas.Apply({f.rect.min.x + f.rect.size.x * pivot.x, f.rect.min.y + f.rect.size.y * pivot.y});
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    // The pivot moves one for one with anchoredPosition in the parent's frame.
    UiFrame above;
    if (const Transform* parent = transform().parent()) ResolveUiFrame(parent->gameObject(), above);
    // The offset is turned back into the parent's frame: under a parent scaled by 2, a move of 10
    // canvas units adds 5. The element's own scale and rotation do not matter, since they leave
    // the pivot in place.
    anchoredPosition += above.toCanvas.Inverse().ApplyVector(canvasPoint - canvasPosition());
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
    UiFrame f;
    ResolveUiFrame(gameObject(), f);
    Vec2 lo = f.rect.min, hi = f.rect.max();
    out[0] = f.toCanvas.Apply(lo);
    out[1] = f.toCanvas.Apply({lo.x, hi.y});
    out[2] = f.toCanvas.Apply(hi);
    out[3] = f.toCanvas.Apply({hi.x, lo.y});
}

Canvas* RectTransform::canvas() const {
    UiFrame f;
    Canvas* c = nullptr;
    return ResolveUiFrame(gameObject(), f, &c) ? c : nullptr;
}

}  // namespace hw
