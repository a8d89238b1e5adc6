/*
 * Turns shapes into per-pixel coverage. Each shape works out a bounding box in drawing coordinates
 * and a function giving its coverage at a point; addBy walks the pixels of that box and keeps the
 * larger of old and new coverage, so overlapping shapes merge into one without darkening at the
 * seams. Except for polygon fills, coverage is half a pixel plus the signed distance inside the
 * edge. The subtract and intersect methods then combine two finished masks pixel by pixel.
 */
#include "Mask.h"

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

// Clamping t to the segment is what gives capsules their round ends. The caller also gets t back
// to blend the two radii; a zero-length segment yields t = 0, so a capsule becomes a disc of
// radius ra.
float segDistance(Pt p, Pt a, Pt b, float& t) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    t = len2 > 0 ? clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0.f;
    float qx = a.x + dx * t - p.x, qy = a.y + dy * t - p.y;
    return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

Mask::Mask(int w, int h, float ox, float oy) : w_(w), h_(h), ox_(ox), oy_(oy), a_(static_cast<size_t>(w) * h, 0.f) {}

template <class F>
void Mask::addBy(float minx, float miny, float maxx, float maxy, F coverage) {
    // Drawing coordinates of the box to a pixel range, one pixel of margin.
    int x0 = std::max(0, static_cast<int>(std::floor(minx + ox_)) - 1);
    int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(maxx + ox_)) + 1);
    // Rows count down from the top while y counts up, so the box's maxy gives the first row and
    // miny the last.
    int y0 = std::max(0, static_cast<int>(std::floor((h_ - 1) - (maxy + oy_))) - 1);
    int y1 = std::min(h_ - 1, static_cast<int>(std::ceil((h_ - 1) - (miny + oy_))) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float v = coverage(toLocal(x, y));
            if (v > 0) {
                float& a = a_[static_cast<size_t>(y) * w_ + x];
                // Shapes may return values well above 1 deep inside, so the clamp here is what
                // keeps stored coverage within [0,1].
                a = std::max(a, clamp01(v));
            }
        }
}

void Mask::ellipse(Pt c, float rx, float ry, float rotDeg, float grow) {
    rx += grow;
    ry += grow;
    if (rx <= 0 || ry <= 0) return;
    // A square of the larger radius holds the ellipse at any rotation.
    float r = std::max(rx, ry);
    addBy(c.x - r, c.y - r, c.x + r, c.y + r, [&](Pt p) {
        Pt q = rotate({p.x - c.x, p.y - c.y}, -rotDeg);
        // k is 1 on the edge. With radii 10 and 4, the point (0, 4.5) has k = 1.125, giving 0.5 -
        // 0.125 * 4 = 0, half a pixel outside.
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
    // Growth is a band of zero-radius capsules along the edges, merged with the plain fill below.
    if (grow > 0)
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) capsule(pts[j], pts[i], 0, 0, grow);
    auto inside = [&](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            // Comparing with > on both ends counts a shared vertex once and skips horizontal
            // edges, so the division never meets a zero height.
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
        // Distances are taken from the inner box left after removing the corner radius. With half
        // sizes 10 and 6 and radius 2, the point (10, 0) gives dx = 2, dy = -4, so d = 2 + 0 - 2 =
        // 0 and coverage 0.5.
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
        // The nearer of the two edges decides the coverage.
        return std::min(0.5f + (r1 - d), 0.5f + (d - r0));
    });
}

void Mask::subtract(const Mask& o) {
    // Pixels are paired by index, so both masks need the same size, and the same origin for their
    // shapes to line up.
    for (size_t i = 0; i < a_.size(); ++i) a_[i] = std::max(0.f, a_[i] - o.a_[i]);
}

void Mask::intersect(const Mask& o) {
    for (size_t i = 0; i < a_.size(); ++i) a_[i] = std::min(a_[i], o.a_[i]);
}

}  // namespace animgen
