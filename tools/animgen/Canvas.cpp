#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace animgen {
namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

Pt rotate(Pt p, float deg) {
    float r = deg * kPi / 180.f, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float segDistance(Pt p, Pt a, Pt b, float& t) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    t = len2 > 0 ? clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0.f;
    float qx = a.x + dx * t - p.x, qy = a.y + dy * t - p.y;
    return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

Color hexColor(const std::string& text) {
    if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return {0, 0, 0, 1};
    auto byte = [&](size_t i) { return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.f; };
    return {byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 1.f};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color scaled(Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Mask::Mask(int w, int h, float ox, float oy) : w_(w), h_(h), ox_(ox), oy_(oy), a_(static_cast<size_t>(w) * h, 0.f) {}

template <class F>
void Mask::addBy(float minx, float miny, float maxx, float maxy, F coverage) {
    // Drawing coordinates of the box to a pixel range, one pixel of margin.
    int x0 = std::max(0, static_cast<int>(std::floor(minx + ox_)) - 1);
    int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(maxx + ox_)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor((h_ - 1) - (maxy + oy_))) - 1);
    int y1 = std::min(h_ - 1, static_cast<int>(std::ceil((h_ - 1) - (miny + oy_))) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float v = coverage(toLocal(x, y));
            if (v > 0) {
                float& a = a_[static_cast<size_t>(y) * w_ + x];
                a = std::max(a, clamp01(v));
            }
        }
}

void Mask::ellipse(Pt c, float rx, float ry, float rotDeg, float grow) {
    rx += grow;
    ry += grow;
    if (rx <= 0 || ry <= 0) return;
    float r = std::max(rx, ry);
    addBy(c.x - r, c.y - r, c.x + r, c.y + r, [&](Pt p) {
        Pt q = rotate({p.x - c.x, p.y - c.y}, -rotDeg);
        float k = std::sqrt((q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry));
        // Distance to the edge, approximated along the smaller radius.
        return 0.5f + (1.f - k) * std::min(rx, ry);
    });
}

void Mask::capsule(Pt a, Pt b, float ra, float rb, float grow) {
    ra += grow;
    rb += grow;
    float r = std::max(ra, rb);
    addBy(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, [&](Pt p) {
        float t = 0;
        float d = segDistance(p, a, b, t);
        return 0.5f + (ra + (rb - ra) * t) - d;
    });
}

void Mask::polygon(const std::vector<Pt>& pts, float grow) {
    if (pts.size() < 3) return;
    if (grow > 0)
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) capsule(pts[j], pts[i], 0, 0, grow);
    auto inside = [&](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    float minx = pts[0].x, maxx = minx, miny = pts[0].y, maxy = miny;
    for (Pt p : pts) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    addBy(minx, miny, maxx, maxy, [&](Pt p) {
        int n = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
                if (inside(p.x - 0.375f + sx * 0.25f, p.y - 0.375f + sy * 0.25f)) ++n;
        return n / 16.f;
    });
}

void Mask::roundBox(Pt c, float hw, float hh, float radius, float rotDeg, float grow) {
    hw += grow;
    hh += grow;
    radius = std::min(radius + grow, std::min(hw, hh));
    float r = std::sqrt(hw * hw + hh * hh);
    addBy(c.x - r, c.y - r, c.x + r, c.y + r, [&](Pt p) {
        Pt q = rotate({p.x - c.x, p.y - c.y}, -rotDeg);
        float dx = std::fabs(q.x) - (hw - radius), dy = std::fabs(q.y) - (hh - radius);
        float outside = std::sqrt(std::max(dx, 0.f) * std::max(dx, 0.f) + std::max(dy, 0.f) * std::max(dy, 0.f));
        float d = outside + std::min(std::max(dx, dy), 0.f) - radius;
        return 0.5f - d;
    });
}

void Mask::ring(Pt c, float r0, float r1, float grow) {
    r0 = std::max(0.f, r0 - grow);
    r1 += grow;
    addBy(c.x - r1, c.y - r1, c.x + r1, c.y + r1, [&](Pt p) {
        float d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y));
        return std::min(0.5f + (r1 - d), 0.5f + (d - r0));
    });
}

void Mask::subtract(const Mask& o) {
    for (size_t i = 0; i < a_.size(); ++i) a_[i] = std::max(0.f, a_[i] - o.a_[i]);
}

void Mask::intersect(const Mask& o) {
    for (size_t i = 0; i < a_.size(); ++i) a_[i] = std::min(a_[i], o.a_[i]);
}

Canvas::Canvas(int w, int h, float ox, float oy)
    : w_(w), h_(h), ox_(ox), oy_(oy), p_(static_cast<size_t>(w) * h, Color{0, 0, 0, 0}) {}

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
            if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
            const Color& c = px(x, y);
            // Premultiplied accumulation keeps transparent neighbours from darkening edges.
            acc.r += c.r * c.a * wgt;
            acc.g += c.g * c.a * wgt;
            acc.b += c.b * c.a * wgt;
            acc.a += c.a * wgt;
            wsum += wgt;
        }
    if (acc.a <= 0) return {0, 0, 0, 0};
    return {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a};
}

void Canvas::drawTransformed(const Canvas& src, Pt pos, float rotDeg, float sx, float sy, float alpha) {
    if (sx == 0 || sy == 0 || alpha <= 0) return;
    Mask probe = mask();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Pt p = probe.toLocal(x, y);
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
