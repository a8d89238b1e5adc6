/*
 * Composites straight-alpha float pixels and converts the result to 8-bit RGBA. The painting
 * methods walk the whole grid and hand each covered pixel to blend(), which lays it over what is
 * already there, so the order of calls decides what covers what. Masks passed in must have this
 * canvas's size. Rows are stored from the top while drawing coordinates have y pointing up, so
 * sample() and cropped() convert between the two themselves.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace animgen {
namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

// A positive angle turns counterclockwise with y up: (1, 0) by 90 degrees gives (0, 1).
Pt rotate(Pt p, float deg) {
    float r = deg * kPi / 180.f, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

Color hexColor(const std::string& text) {
    // Checking length and digits first means stoi below never meets text it would throw on.
    if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return {0, 0, 0, 1};
    auto byte = [&](size_t i) { return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.f; };
    return {byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 1.f};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Brightening saturates per channel: 0.9 scaled by 1.25 gives 1.125 and is clamped to 1.
Color scaled(Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Canvas::Canvas(int w, int h, float ox, float oy)
    : w_(w), h_(h), ox_(ox), oy_(oy), p_(static_cast<size_t>(w) * h, Color{0, 0, 0, 0}) {}

// Source-over for straight alpha: colours are weighted by their alphas, then divided by the
// combined alpha. White at alpha 0.5 over opaque black gives grey 0.5 at alpha 1. There is no
// bounds check, so x and y must lie on the canvas.
void Canvas::blend(int x, int y, Color c) {
    if (c.a <= 0) return;
    Color& d = px(x, y);
    float a = c.a + d.a * (1 - c.a);
    if (a <= 0) return;
    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
    d.a = a;
}

void Canvas::paint(const Mask& m, const Mask& edge, Color top, Color bottom, float yTop, float yBottom,
                   Color outline) {
    // The edge mask covers the interior too, so the outline goes down first and the fill then
    // hides all but its rim.
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blend(x, y, withAlpha(outline, outline.a * edge.at(x, y)));
    gradient(m, top, bottom, yTop, yBottom);
}

void Canvas::gradient(const Mask& m, Color top, Color bottom, float yTop, float yBottom) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float cov = m.at(x, y);
            if (cov <= 0) continue;
            Pt p = m.toLocal(x, y);
            // t is 0 at yTop and 1 at yBottom, held at the end colours beyond them. From 122 to
            // 62, y = 92 gives 0.5. Equal ends would divide by zero, so they take the top colour.
            float t = yTop == yBottom ? 0.f : clamp01((yTop - p.y) / (yTop - yBottom));
            Color c = mix(top, bottom, t);
            blend(x, y, withAlpha(c, c.a * cov));
        }
}

void Canvas::fill(const Mask& m, Color c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blend(x, y, withAlpha(c, c.a * m.at(x, y)));
}

void Canvas::glow(Pt c, float radius, Color inner, float falloff) {
    Mask probe = mask();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Pt p = probe.toLocal(x, y);
            // Distance as a share of the radius; with falloff 2, half the radius leaves a quarter
            // of the inner alpha.
            float d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) / radius;
            if (d >= 1) continue;
            blend(x, y, withAlpha(inner, inner.a * std::pow(1 - d, falloff)));
        }
}

Color Canvas::sample(float lx, float ly) const {
    // Drawing coordinates to continuous pixel coordinates (top-left origin).
    float fx = lx + ox_ - 0.5f, fy = (h_ - 1) - (ly + oy_ - 0.5f);
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color acc{0, 0, 0, 0};
    float wsum = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int x = x0 + i, y = y0 + j;
            float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            // Neighbours outside add nothing and the weights are not rescaled, so alpha fades out
            // across the border.
            if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
            const Color& c = px(x, y);
            // Premultiplied accumulation keeps transparent neighbours from darkening edges.
            acc.r += c.r * c.a * wgt;
            acc.g += c.g * c.a * wgt;
            acc.b += c.b * c.a * wgt;
            acc.a += c.a * wgt;
            wsum += wgt;
        }
    // Dividing by the summed alpha turns the premultiplied sum back into straight colour.
    if (acc.a <= 0) return {0, 0, 0, 0};
    return {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a};
}

void Canvas::drawTransformed(const Canvas& src, Pt pos, float rotDeg, float sx, float sy, float alpha) {
    if (sx == 0 || sy == 0 || alpha <= 0) return;
    Mask probe = mask();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Pt p = probe.toLocal(x, y);
            // Works backwards from the target pixel, undoing position, rotation and scale in that
            // order, which leaves no holes when enlarging. src must be a different canvas, as it
            // is read while this one changes.
            Pt q = rotate({p.x - pos.x, p.y - pos.y}, -rotDeg);
            Color c = src.sample(q.x / sx, q.y / sy);
            if (c.a > 0) blend(x, y, withAlpha(c, c.a * alpha));
        }
}

void Canvas::fade(float k) {
    for (Color& c : p_) c.a *= k;
}

Canvas Canvas::cropped(int margin) const {
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (px(x, y).a >= 0.5f / 255.f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Canvas(1, 1, ox_ < 1 ? ox_ : 0.5f, oy_ < 1 ? oy_ : 0.5f);  // nothing visible
    x0 = std::max(0, x0 - margin);
    y0 = std::max(0, y0 - margin);
    x1 = std::min(w_ - 1, x1 + margin);
    y1 = std::min(h_ - 1, y1 + margin);
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // The origin counts from the bottom-left: rows below y1 are dropped there.
    Canvas out(w, h, ox_ - x0, oy_ - (h_ - 1 - y1));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.px(x, y) = px(x0 + x, y0 + y);
    return out;
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(p_.size() * 4);
    for (size_t i = 0; i < p_.size(); ++i) {
        const Color& c = p_[i];
        uint8_t a = static_cast<uint8_t>(std::lround(clamp01(c.a) * 255));
        out[i * 4 + 0] = a ? static_cast<uint8_t>(std::lround(clamp01(c.r) * 255)) : 0;
        out[i * 4 + 1] = a ? static_cast<uint8_t>(std::lround(clamp01(c.g) * 255)) : 0;
        out[i * 4 + 2] = a ? static_cast<uint8_t>(std::lround(clamp01(c.b) * 255)) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}

}  // namespace animgen
