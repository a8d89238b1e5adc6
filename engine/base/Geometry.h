#pragma once
// Plain value types shared by every part of the engine: points, sizes,
// rectangles and colours. Units are whatever the caller works in (window
// pixels in the engine, design units in the game); y grows upward.

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr bool empty() const { return size.width <= 0 || size.height <= 0; }
    // Inclusive of the lower edges, exclusive of the upper ones.
    constexpr bool contains(Vec2 p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    constexpr Rect intersect(const Rect& o) const {
        float x0 = minX() > o.minX() ? minX() : o.minX();
        float y0 = minY() > o.minY() ? minY() : o.minY();
        float x1 = maxX() < o.maxX() ? maxX() : o.maxX();
        float y1 = maxY() < o.maxY() ? maxY() : o.maxY();
        if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(unsigned char pr, unsigned char pg, unsigned char pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
};

}  // namespace eng
