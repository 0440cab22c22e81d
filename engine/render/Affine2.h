#pragma once
// A 2D affine map (x' = a x + c y + e, y' = b x + d y + f), used to place UI rectangles in pixels.
#include "engine/math/Angle.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace Engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    static Affine2 Rotate(float degrees) {
        const float r = degrees * kDegreesToRadians;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    friend Affine2 operator*(const Affine2& m, const Affine2& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
    }
    float Determinant() const { return a * d - b * c; }
    // The inverse; a degenerate map (zero scale) gives the zero map, which draws nothing.
    Affine2 Inverse() const {
        const float det = Determinant();
        if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float i = 1 / det;
        return {d * i, -b * i, -c * i, a * i, (c * f - d * e) * i, (b * e - a * f) * i};
    }
    bool AxisAligned() const { return b == 0 && c == 0; }
};

} // namespace Engine
