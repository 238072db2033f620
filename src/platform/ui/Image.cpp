/*
 * Turns a rectangle and the fill settings into the outline that an image covers. Shape first
 * shrinks the rectangle to the sprite's proportions if asked, then picks the covered part in
 * unit-square coordinates, as a quad or, for radial fills, through Pie. Only at the end are those
 * coordinates mapped onto the rectangle, so picture and position stay in step and a partial fill
 * crops the sprite instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include "platform/core/FieldTraits.h"
#include "platform/ui/UiEnumTraits.h"

#include <cmath>

namespace hw {

void Image::Reflect(Fields<Image>& f) {
    f.Inherit<Graphic>();
    f("sprite", &Image::sprite)("imageType", &Image::imageType)("fillMethod", &Image::fillMethod)("fillOrigin", &Image::fillOrigin)(
        "fillAmount", &Image::fillAmount)("fillClockwise", &Image::fillClockwise)("preserveAspect",
                                                                                  &Image::preserveAspect);
}

float UiShape::Area() const {
    float twice = 0;
    // Each term is twice a fan triangle's signed area; fewer than three points give zero. The sign
    // depends on the winding, so it is dropped after summing.
    for (int i = 1; i + 1 < count; ++i) twice += Vec2::Cross(points[i] - points[0], points[i + 1] - points[0]);
    return std::fabs(twice) * 0.5f;
}

namespace {

// The point where a ray from the middle of the unit square leaves it.
Vec2 SquareEdge(float radians) {
    Vec2 d{std::cos(radians), std::sin(radians)};
    // Dividing by the larger component puts that one exactly 0.5 from the middle: 45 degrees lands
    // on the corner (1,1).
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2{0.5f, 0.5f} + d * (0.5f / m);
}

// A pie of the unit square: from the start angle, `sweep` radians (negative: clockwise).
void Pie(float start, float sweep, UiShape& s) {
    s.count = 0;
    s.uv[s.count++] = {0.5f, 0.5f};
    s.uv[s.count++] = SquareEdge(start);
    // Every corner the sweep passes, then its end.
    const float quarter = kPi / 2, eighth = kPi / 4;
    float dir = sweep < 0 ? -1.0f : 1.0f, end = start + sweep;
    // The first corner strictly past the start, so a start on a corner is not added twice. Half a
    // clockwise turn from the bottom gives k = ceil(-1.5) - 1 = -2, the lower left corner; the
    // upper left follows, then the end at the top.
    float k = dir > 0 ? std::floor((start - eighth) / quarter) + 1 : std::ceil((start - eighth) / quarter) - 1;
    for (float corner = eighth + k * quarter; dir * (end - corner) > 1e-6f && s.count < UiShape::kMaxPoints - 1;
         corner += dir * quarter)
        s.uv[s.count++] = SquareEdge(corner);
    s.uv[s.count++] = SquareEdge(end);
}

}  // namespace

UiShape Image::Shape(const UiRect& rectIn, Vec2 pivot) const {
    UiRect r = rectIn;
    if (preserveAspect && sprite && sprite->widthPixels > 0 && sprite->heightPixels > 0 && r.size.y > 0) {
        float aspect = sprite->widthPixels / sprite->heightPixels;
        if (r.size.x / r.size.y > aspect) {
            float w = r.size.y * aspect;
            // Keeps the pivot point where it was: a square sprite in a 200 by 100 rectangle with
            // pivot 0.5 becomes 100 wide and moves right by 50.
            r.min.x += (r.size.x - w) * pivot.x;
            r.size.x = w;
        } else {
            float h = r.size.x / aspect;
            r.min.y += (r.size.y - h) * pivot.y;
            r.size.y = h;
        }
    }
    UiShape s;
    float f = imageType == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    // An empty fill returns a shape with no points.
    if (f <= 0) return s;
    auto quad = [&s](Vec2 lo, Vec2 hi) {
        s.count = 4;
        s.uv[0] = lo, s.uv[1] = {lo.x, hi.y}, s.uv[2] = hi, s.uv[3] = {hi.x, lo.y};
    };
    if (imageType == ImageType::Simple || f >= 1) {
        quad({0, 0}, {1, 1});
    } else if (fillMethod == FillMethod::Horizontal) {
        fillOrigin == 1 ? quad({1 - f, 0}, {1, 1}) : quad({0, 0}, {f, 1});
    } else if (fillMethod == FillMethod::Vertical) {
        fillOrigin == 1 ? quad({0, 1 - f}, {1, 1}) : quad({0, 0}, {1, f});
    } else {
        // Bottom, right, top, left, as angles from the middle.
        static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
        Pie(kStart[std::clamp(fillOrigin, 0, 3)], (fillClockwise ? -1.0f : 1.0f) * f * 2 * kPi, s);
    }
    for (int i = 0; i < s.count; ++i) s.points[i] = {r.min.x + s.uv[i].x * r.size.x, r.min.y + s.uv[i].y * r.size.y};
    return s;
}

}  // namespace hw
