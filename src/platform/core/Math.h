/*
 * Small value types and helpers for 2D and 3D vectors, colours, boxes, affine maps and physics
 * layers. Angles come in as degrees and are converted to radians just before the trigonometry.
 * Affine2 is built from translation, rotation and scale, composed with operator*, and applied to
 * points or directions; MappedBox uses it to turn a local rectangle into a world Bounds. Near-zero
 * lengths and determinants yield a fixed fallback value instead of a division.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace hw {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares the floats exactly, so the same position reached by two different calculations may
    // count as unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // (3, 4) has length 5 and gives (0.6, 0.8). A vector of length 1e-5 or less gives zero, so
        // callers cannot count on a unit length.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // The z part of the 3D cross product. It is positive when b lies counter-clockwise from a: (1,
    // 0) and (0, 1) give 1, and swapping them gives -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    // Counter-clockwise rotation by degrees.
    Vec2 Rotated(float degrees) const {
        float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        // Turning (1, 0) by 90 degrees gives (0, 1), up to rounding.
        return {c * x - s * y, s * x + c * y};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected, with z becoming 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-5f ? *this / l : Vec3{};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // The part of v that runs along onto, whatever the length of onto. For (3, 4, 0) onto (2, 0,
    // 0) the factor is 6 / 4 = 1.5, giving (3, 0, 0). A nearly zero onto has no direction and
    // gives zero.
    static constexpr Vec3 Project(Vec3 v, Vec3 onto) {
        float d = Dot(onto, onto);
        return d < 1e-12f ? Vec3{} : onto * (Dot(v, onto) / d);
    }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // t is not clamped, so values outside 0 to 1 extrapolate and can leave the usual colour range.
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Axis-aligned box in world units: centre and full size, as the camera bounds use it.
struct Bounds {
    Vec2 center;
    Vec2 size;
    constexpr Vec2 Min() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f}; }
    constexpr Vec2 Max() const { return {center.x + size.x * 0.5f, center.y + size.y * 0.5f}; }
    constexpr bool Intersects(const Bounds& o) const {
        // Boxes that merely share an edge or a corner count as intersecting.
        return Min().x <= o.Max().x && Max().x >= o.Min().x && Min().y <= o.Max().y && Max().y >= o.Min().y;
    }
    // Corners (0, 0) and (4, 2) give centre (2, 1) and size (4, 2). The first corner must be the
    // lower one on both axes, or the size turns negative.
    static Bounds FromMinMax(Vec2 mn, Vec2 mx) { return {(mn + mx) * 0.5f, mx - mn}; }
};

// 2D affine map: rotation/scale part (a b; c d) and translation (tx, ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * kDeg2Rad;
        return TRSFromSinCos(t, std::sin(r), std::cos(r), s);
    }
    // As TRS, for a rotation whose sine and cosine are at hand.
    static constexpr Affine2 TRSFromSinCos(Vec2 t, float sn, float cs, Vec2 s) {
        // Scales first, then rotates, then translates. With t (5, 0), 90 degrees and s (2, 1), the
        // point (1, 0) is stretched to (2, 0), turned to (0, 2) and moved to (5, 2).
        return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t.x, t.y};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // Leaves out the translation, as directions and offsets have no position.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    // The right-hand map acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)), so a parent's
    // map goes on the left of its child's.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane, such as one with a zero scale on an axis, has no inverse;
        // the identity is returned instead.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is the old one sent through the inverted matrix and negated. For scale 2
        // and translation (4, 0) it becomes (-2, 0), which takes (4, 0) back to the origin.
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
};

// The box around a rectangle (lo to hi in its own frame) as a map puts it in the world.
inline Bounds MappedBox(const Affine2& m, Vec2 lo, Vec2 hi) {
    // All four corners are needed, since under rotation lo and hi may no longer be the extremes. A
    // unit square turned by 45 degrees yields a box about 1.414 wide.
    const Vec2 c[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    Vec2 mn = c[0], mx = c[0];
    for (const Vec2& p : c) {
        mn = {p.x < mn.x ? p.x : mn.x, p.y < mn.y ? p.y : mn.y};
        mx = {p.x > mx.x ? p.x : mx.x, p.y > mx.y ? p.y : mx.y};
    }
    return Bounds::FromMinMax(mn, mx);
}

// Rounding down makes negative input wrap upwards: -1 with length 5 gives -1 + 5 = 4, and 12 gives
// 2. The clamp absorbs rounding errors at the ends. The length must be positive.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// An angle in degrees brought into 0 up to 360.
inline float WrapDegrees360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270,
    // while 450 is already 90.
    return r < 0 ? r + 360.0f : r;
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// One physics layer 0..31, as a designer field names it.
struct PhysicsLayer {
    // A type of its own instead of a bare int, so that FieldTraits can accept a layer name for it.
    int index = 0;
    constexpr bool operator==(const PhysicsLayer&) const = default;
};

// A set of physics layers 0..31 as bits.
struct LayerMask {
    unsigned bits = 0;
    // The range is tested before the shift because shifting a 32-bit value by a negative amount or
    // by 32 and more is undefined.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m;
        // Layers 0 and 3 give 1 | 8 = 9. Repeating a layer changes nothing. Each value must lie in
        // 0..31 for the shift to be valid.
        for (int l : layers) m.bits |= 1u << l;
        return m;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace hw
