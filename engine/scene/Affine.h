#pragma once
// A 2D affine transform (x' = a·x + c·y + tx, y' = b·x + d·y + ty), the
// value every node composes from its position, rotation, scale and anchor.
// A plain value type.

#include "base/Geometry.h"

namespace eng {

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The identity.
    static constexpr Affine identity() { return {}; }
    // A translation.
    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // A per-axis scale.
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A clockwise rotation in degrees (y up).
    static Affine rotation(float degrees);

    // This transform applied after `inner` (this · inner).
    Affine operator*(const Affine& inner) const;
    // Maps a point.
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The inverse (the identity when the transform is singular).
    Affine inverse() const;
    // Whether the transform collapses the plane (a zero scale).
    bool singular() const;
    // The axis-aligned bounds of a rectangle mapped through the transform.
    Rect applyRect(const Rect& r) const;
};

}  // namespace eng
