/*
 * Stores a polyline in the element's own frame and turns it into a strip of textured quads.
 * SetPosition and GetPosition convert between canvas positions and stored points through Frame,
 * which looks up the element's current placement at each call, so a stored point moves with its
 * element. Build works on the stored points alone: it walks them segment by segment, cuts where
 * the picture repeats, and carries the drawn length across joints so the picture runs on unbroken.
 */
#include "platform/ui/UiLine.h"

#include <cmath>

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hw {

void UiLine::Reflect(Fields<UiLine>& f) {
    f.Inherit<Graphic>();
    f("points", &UiLine::points)("width", &UiLine::width)("sprite", &UiLine::sprite)("textureScale",
                                                                                     &UiLine::textureScale);
}

// A negative count empties the line; shrinking drops points from the end.
void UiLine::SetPositionCount(int count) { points.resize(size_t(std::max(0, count))); }

// On false neither output is written, so callers must fall back to the raw point. Without a
// RectTransform the pivot is the middle of the rectangle.
bool UiLine::Frame(Vec2& pivotAt, Affine2& toCanvas) const {
    UiFrame f;
    if (!ResolveUiFrame(gameObject(), f)) return false;
    const RectTransform* rt = GetComponent<RectTransform>();
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    pivotAt = {f.rect.min.x + f.rect.size.x * pivot.x, f.rect.min.y + f.rect.size.y * pivot.y};
    toCanvas = f.toCanvas;
    return true;
}

void UiLine::SetPosition(int index, Vec2 canvasPoint) {
    if (index < 0 || index >= positionCount()) return;
    Vec2 pivotAt;
    Affine2 toCanvas;
    // Undoes the canvas map first and then takes off the pivot; GetPosition does the reverse in
    // reverse order, and the two must stay matched.
    points[size_t(index)] = Frame(pivotAt, toCanvas) ? toCanvas.Inverse().Apply(canvasPoint) - pivotAt : canvasPoint;
}

Vec2 UiLine::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    Vec2 pivotAt;
    Affine2 toCanvas;
    const Vec2 p = points[size_t(index)];
    return Frame(pivotAt, toCanvas) ? toCanvas.Apply(p + pivotAt) : p;
}

float UiLine::Length() const {
    float sum = 0;
    for (size_t i = 1; i < points.size(); ++i) sum += (points[i] - points[i - 1]).Length();
    return sum;
}

void UiLine::Build(std::vector<UiLineQuad>& out) const {
    out.clear();
    const size_t n = points.size();
    if (n < 2 || width <= 0) return;
    const float half = width * 0.5f;
    auto normalOf = [&](size_t seg) {
        Vec2 d = (points[seg + 1] - points[seg]).Normalized();
        return Vec2{-d.y, d.x};
    };
    // The offset of the band's edge at each point: the segment's normal at the ends, the mitre
    // between the two segments' normals at a joint (held to twice the half width at sharp turns).
    auto offsetAt = [&](size_t i) {
        if (i == 0) return normalOf(0) * half;
        if (i == n - 1) return normalOf(n - 2) * half;
        Vec2 a = normalOf(i - 1), b = normalOf(i);
        Vec2 m = (a + b).Normalized();
        // Dividing by this cosine keeps the band's width through the turn: at a right angle it is
        // 0.707, so the corner lies 1.414 half widths out. Below 0.5, a turn past 120 degrees, the
        // incoming segment's normal is used instead.
        float cosHalf = Vec2::Dot(m, a);
        if (m.SqrLength() < 0.5f || cosHalf < 0.5f) return a * half;
        return m * (half / cosHalf);
    };
    // Without a scale one repeat is the whole length, so u runs from 0 to 1 once.
    const float repeat = textureScale > 0 ? 1.0f / textureScale : Length();
    if (repeat <= 0) return;
    float along = 0;  // length drawn so far
    for (size_t s = 0; s + 1 < n; ++s) {
        const Vec2 a = points[s], b = points[s + 1];
        const float len = (b - a).Length();
        if (len <= 1e-5f) continue;
        const Vec2 dir = (b - a) / len;
        const Vec2 edgeA = offsetAt(s), edgeB = offsetAt(s + 1), edge = normalOf(s) * half;
        float t = 0;
        while (t < len - 1e-4f) {
            // Up to the next whole repeat, or the end of the segment.
            float phase = std::fmod(along, repeat);
            // Rounding can leave the phase a hair short of a full repeat, which would cut a sliver
            // of a quad.
            if (repeat - phase < 1e-4f) phase = 0;
            // With a repeat of 10 and a first segment of 25 the pieces are 10, 10 and 5, and the
            // next segment starts at u 0.5.
            const float piece = std::min(repeat - phase, len - t);
            const float t1 = t + piece;
            // Joint offsets apply at the segment's two ends; cuts between them are square.
            const Vec2 e0 = t <= 0 ? edgeA : edge, e1 = t1 >= len - 1e-4f ? edgeB : edge;
            const Vec2 c0 = a + dir * t, c1 = a + dir * t1;
            const float u0 = phase / repeat, u1 = (phase + piece) / repeat;
            UiLineQuad q;
            q.points[0] = c0 - e0, q.points[1] = c0 + e0, q.points[2] = c1 + e1, q.points[3] = c1 - e1;
            q.uv[0] = {u0, 0}, q.uv[1] = {u0, 1}, q.uv[2] = {u1, 1}, q.uv[3] = {u1, 0};
            out.push_back(q);
            along += piece;
            t = t1;
        }
    }
}

}  // namespace hw
