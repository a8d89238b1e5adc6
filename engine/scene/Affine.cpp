/*
 * Composes, inverts and applies transforms; in a product the right-hand one acts first, so
 * translation(10, 0) * scale(2, 2) maps (1, 1) to (12, 2).
 */
#include "scene/Affine.h"

#include <algorithm>
#include <cmath>

namespace eng {

Affine Affine::rotation(float degrees) {
    // Gives the exact identity without any trigonometry.
    if (degrees == 0) return {};
    double r = degrees * M_PI / 180.0;
    float cs = static_cast<float>(std::cos(r));
    float sn = static_cast<float>(std::sin(r));
    // Clockwise with y up: (1,0) turns towards (0,-1).
    return {cs, -sn, sn, cs, 0, 0};
}

Affine Affine::operator*(const Affine& m) const {
    return {a * m.a + c * m.b,       b * m.a + d * m.b,       a * m.c + c * m.d,
            b * m.c + d * m.d,       a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

bool Affine::singular() const { return a * d - b * c == 0; }

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // Guards the divisions below; the test is for exactly zero, as in singular.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Affine::applyRect(const Rect& r) const {
    // All four corners are mapped, since after a rotation any of them can hold an extreme.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.maxX(), r.maxY()}),
                 apply({r.minX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace eng
