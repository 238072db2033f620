#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

// An axis-aligned rectangle: its lower left corner and its size (canvas units, Y up).
struct UiRect {
    Vec2 min;
    Vec2 size;
    constexpr Vec2 max() const { return min + size; }
    constexpr Vec2 center() const { return min + size * 0.5f; }
    constexpr float width() const { return size.x; }
    constexpr float height() const { return size.y; }
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    constexpr bool operator==(const UiRect&) const = default;
};

// A clip region in window pixels (origin top left), as drawing and hit tests use it.
struct UiClip {
    float x0 = -1e30f, y0 = -1e30f, x1 = 1e30f, y1 = 1e30f;
    constexpr bool Contains(Vec2 p) const { return p.x >= x0 && p.y >= y0 && p.x < x1 && p.y < y1; }
    constexpr bool unbounded() const { return x0 <= -1e29f && y0 <= -1e29f && x1 >= 1e29f && y1 >= 1e29f; }
    constexpr bool empty() const { return x1 <= x0 || y1 <= y0; }
    UiClip Intersect(const UiClip& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    constexpr bool operator==(const UiClip&) const = default;
};

// What a UI component is to the layout pass, so it tells them apart with one cast per component.
enum class UiKind : std::uint8_t { Canvas, Rect, Group, Mask, Graphic, Selectable };

// The base of the UI's components.
class UiComponent : public Component {
public:
    virtual UiKind uiKind() const = 0;
};

}  // namespace hw
