/*
 * Draws antialiased shapes, masks and whole-canvas effects into a float RGBA buffer. Shapes go
 * through a current transform: target pixel centres are mapped back by its inverse, a signed
 * distance becomes coverage, and blendPixel() merges the paint using the current blend mode and
 * alpha. Colours in the buffer are premultiplied by alpha, which the effects keep in mind, and
 * toRgba8() divides it out again for export. Effects such as shadow, clip and grain act on what
 * has been drawn so far, so the order of calls shapes the picture.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "base/Random.h"

namespace artgen {

Affine Affine::then(const Affine& n) const {
    // Apply *this first, then n: p' = n(this(p)).
    Affine r;
    r.a = n.a * a + n.c * b;
    r.b = n.b * a + n.d * b;
    r.c = n.a * c + n.c * d;
    r.d = n.b * c + n.d * d;
    r.e = n.a * e + n.c * f + n.e;
    r.f = n.b * e + n.d * f + n.f;
    return r;
}

Affine Affine::inverse() const {
    // A zero determinant, as after scale(0, 1), has no inverse; the default Affine is returned
    // instead of dividing by zero.
    float det = a * d - b * c;
    Affine r;
    if (det == 0) return r;
    float id = 1 / det;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    // The translation uses the already inverted a to d, so it must come after them.
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

// (a, b) and (c, d) are where the unit x and y vectors land, and (e, f) is where the origin lands.
void Affine::apply(float x, float y, float* ox, float* oy) const {
    *ox = a * x + c * y + e;
    *oy = b * x + d * y + f;
}

// Square root of the area factor: scale(2, 8) gives 4, and rotation leaves it unchanged. Under
// uneven scaling it is a mean, not exact along either axis.
float Affine::scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// Starts fully transparent. The cast comes first so that the product is computed in size_t rather
// than int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Saves the transform only; blend mode and alpha are not on the stack.
void Canvas::push() { stack_.push_back(transform_); }

void Canvas::pop() {
    // A pop without a matching push leaves the transform as it is.
    if (stack_.empty()) return;
    transform_ = stack_.back();
    stack_.pop_back();
}

void Canvas::translate(float x, float y) {
    Affine t;
    t.e = x;
    t.f = y;
    // The new step runs before the existing transform, so later calls work in the local space of
    // earlier ones. After scale(2, 2), translate(10, 0) takes x = 1 to 11 and then to 22.
    transform_ = t.then(transform_);
}

void Canvas::scale(float sx, float sy) {
    Affine t;
    t.a = sx;
    t.d = sy;
    transform_ = t.then(transform_);
}

void Canvas::rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    Affine t;
    // A quarter turn takes (1, 0) to (0, 1); rows grow downwards, so positive angles turn
    // clockwise on the output.
    t.a = std::cos(r);
    t.b = std::sin(r);
    t.c = -std::sin(r);
    t.d = std::cos(r);
    transform_ = t.then(transform_);
}

// i is the index of the pixel's first float, not the pixel number. c is a straight colour and is
// premultiplied here by the combined alpha.
void Canvas::blendPixel(size_t i, const Rgba& c, float coverage) {
    float a = c.a * coverage * alpha_;
    if (!(a > 0)) return;  // also skips NaN
    a = std::min(a, 1.0f);
    float* p = &px_[i];
    switch (blend_) {
    case Blend::Over:
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
        break;
    case Blend::Erase:
        for (int k = 0; k < 4; ++k) p[k] *= (1 - a);
        break;
    // Paints only where something already exists: the colour is weighted by the present alpha, and
    // that alpha stays unchanged.
    case Blend::Atop:
        p[0] = c.r * a * p[3] + p[0] * (1 - a);
        p[1] = c.g * a * p[3] + p[1] * (1 - a);
        p[2] = c.b * a * p[3] + p[2] * (1 - a);
        break;
    case Blend::Behind: {
        // Only the remaining transparency is filled: at alpha 0.75, an opaque colour adds just a
        // quarter of itself.
        float keep = 1 - p[3];
        p[0] += c.r * a * keep;
        p[1] += c.g * a * keep;
        p[2] += c.b * a * keep;
        p[3] += a * keep;
        break;
    }
    }
}

void Canvas::drawShape(const Box& bounds, const Sdf& sdf, const Paint& paint, float strokeWidth) {
    float half = strokeWidth / 2;
    // A stroke is centred on the outline, so the box grows by half its width. All four corners are
    // transformed because rotation can make any of them the extreme.
    float bx[4] = {bounds.x0 - half, bounds.x1 + half, bounds.x0 - half, bounds.x1 + half};
    float by[4] = {bounds.y0 - half, bounds.y0 - half, bounds.y1 + half, bounds.y1 + half};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int k = 0; k < 4; ++k) {
        float x, y;
        transform_.apply(bx[k], by[k], &x, &y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // A degenerate transform can give NaN bounds: then nothing is drawn.
    if (!(minX <= maxX) || !(minY <= maxY)) return;
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Clamp before the cast, since converting an out-of-range float to int is undefined. The extra
    // pixel on each side leaves room for the soft edge.
    int x0 = static_cast<int>(std::floor(std::clamp(minX, 0.0f, w))) - 1;
    int y0 = static_cast<int>(std::floor(std::clamp(minY, 0.0f, h))) - 1;
    int x1 = static_cast<int>(std::ceil(std::clamp(maxX, 0.0f, w))) + 1;
    int y1 = static_cast<int>(std::ceil(std::clamp(maxY, 0.0f, h))) + 1;
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(width_, x1);
    y1 = std::min(height_, y1);
    Affine inv = transform_.inverse();
    float s = transform_.scale();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float lx, ly;
            inv.apply(x + 0.5f, y + 0.5f, &lx, &ly);
            float d = sdf(lx, ly);
            // Turns the distance to the outline into the distance to a band around it; a width of
            // 0 fills the shape.
            if (strokeWidth > 0) d = std::fabs(d) - half;
            // The local distance is scaled to pixels, giving an edge one pixel wide. At scale 2, a
            // point 0.1 outside is 0.2 pixels away and gets coverage 0.3.
            float cov = std::clamp(0.5f - d * s, 0.0f, 1.0f);
            if (!(cov > 0)) continue;
            blendPixel((static_cast<size_t>(y) * width_ + x) * 4, paint.at(lx, ly), cov);
        }
    }
}

// dx and dy are canvas pixels: the transform does not move the mask, it only sets where the paint
// is sampled. The mask holds mw * mh coverages, row by row.
void Canvas::drawMask(const std::vector<float>& mask, int mw, int mh, int dx, int dy, const Paint& paint) {
    Affine inv = transform_.inverse();
    for (int my = 0; my < mh; ++my) {
        int y = dy + my;
        if (y < 0 || y >= height_) continue;
        for (int mx = 0; mx < mw; ++mx) {
            int x = dx + mx;
            if (x < 0 || x >= width_) continue;
            float cov = mask[static_cast<size_t>(my) * mw + mx];
            if (cov <= 0) continue;
            float lx, ly;
            inv.apply(x + 0.5f, y + 0.5f, &lx, &ly);
            blendPixel((static_cast<size_t>(y) * width_ + x) * 4, paint.at(lx, ly), cov);
        }
    }
}

void Canvas::desaturate(float amount) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float l = 0.30f * px_[i] + 0.59f * px_[i + 1] + 0.11f * px_[i + 2];
        for (int k = 0; k < 3; ++k) px_[i + k] += (l - px_[i + k]) * amount;
    }
}

void Canvas::brighten(float factor) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        // A premultiplied channel may not exceed its alpha, so alpha is the cap for full
        // brightness.
        for (int k = 0; k < 3; ++k) px_[i + k] = std::min(px_[i + k] * factor, px_[i + 3]);
    }
}

void Canvas::fade(float factor) {
    // Scaling alpha together with the colours keeps the visible hue.
    for (float& v : px_) v *= factor;
}

void Canvas::tint(Rgba c, float amount) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        // The target is premultiplied by the pixel's own alpha, so clear pixels stay clear.
        px_[i] += (c.r * a - px_[i]) * amount;
        px_[i + 1] += (c.g * a - px_[i + 1]) * amount;
        px_[i + 2] += (c.b * a - px_[i + 2]) * amount;
    }
}

namespace {

// One box-blur pass of radius r along rows (horizontal) or columns.
void boxBlur(std::vector<float>& v, int w, int h, int r, bool horizontal) {
    if (r <= 0) return;
    std::vector<float> out(v.size(), 0.0f);
    int n = horizontal ? h : w;
    int len = horizontal ? w : h;
    float norm = 1.0f / (2 * r + 1);
    for (int line = 0; line < n; ++line) {
        auto at = [&](int k) -> float {
            // Outside counts as zero while the divisor stays the full window, so values fade
            // towards the borders.
            if (k < 0 || k >= len) return 0.0f;
            return horizontal ? v[static_cast<size_t>(line) * w + k] : v[static_cast<size_t>(k) * w + line];
        };
        float sum = 0;
        for (int k = -r; k <= r; ++k) sum += at(k);
        for (int k = 0; k < len; ++k) {
            size_t idx = horizontal ? static_cast<size_t>(line) * w + k : static_cast<size_t>(k) * w + line;
            out[idx] = sum * norm;
            // Slides the window by one cell instead of summing it again. It still needs original
            // values behind k, hence the separate output. With r = 1, a lone 1 becomes three cells
            // of 1/3.
            sum += at(k + r + 1) - at(k - r);
        }
    }
    v.swap(out);
}

}  // namespace

void Canvas::shadow(float dx, float dy, float radius, Rgba color) {
    std::vector<float> a(static_cast<size_t>(width_) * height_, 0.0f);
    float reach = static_cast<float>(width_ + height_);
    int ox = static_cast<int>(std::lround(std::clamp(dx, -reach, reach)));
    int oy = static_cast<int>(std::lround(std::clamp(dy, -reach, reach)));
    radius = std::clamp(radius, 0.0f, reach);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int sx = x - ox, sy = y - oy;
            if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
            // Takes the finished drawing's alpha, shifted by the offset; being a copy, it is not
            // affected by the shadow blended later.
            a[static_cast<size_t>(y) * width_ + x] = px_[(static_cast<size_t>(sy) * width_ + sx) * 4 + 3];
        }
    }
    // Radius 6 gives r = 3, a window of 7 cells; the second pass softens the box shape.
    int r = static_cast<int>(std::lround(radius / 2));
    for (int pass = 0; pass < 2; ++pass) {
        boxBlur(a, width_, height_, r, true);
        boxBlur(a, width_, height_, r, false);
    }
    Blend saved = blend_;
    float savedAlpha = alpha_;
    // Behind keeps the shadow under the drawing, and alpha 1 keeps the current drawing alpha out
    // of it. Both are restored below.
    blend_ = Blend::Behind;
    alpha_ = 1;
    for (size_t i = 0; i < a.size(); ++i) blendPixel(i * 4, color, std::min(1.0f, a[i]));
    blend_ = saved;
    alpha_ = savedAlpha;
}

void Canvas::clip(const Sdf& sdf) {
    Affine inv = transform_.inverse();
    float s = transform_.scale();
    // Every pixel is visited, not just the shape's bounds, because those outside must be cleared.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float lx, ly;
            inv.apply(x + 0.5f, y + 0.5f, &lx, &ly);
            float cov = std::clamp(0.5f - sdf(lx, ly) * s, 0.0f, 1.0f);
            if (!(cov >= 0)) cov = 0;
            float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] *= cov;
        }
    }
}

void Canvas::grain(uint32_t seed, float amount) {
    eng::Random rnd(seed);
    for (size_t i = 0; i < px_.size(); i += 4) {
        // One number is drawn for each pixel, even clear ones, so the pattern depends on seed and
        // position, not on content. Sharing it across the channels varies brightness rather than
        // hue.
        float f = 1 + (rnd.uniform() * 2 - 1) * amount;
        for (int k = 0; k < 3; ++k) px_[i + k] = std::clamp(px_[i + k] * f, 0.0f, px_[i + 3]);
    }
}

std::vector<uint8_t> Canvas::toRgba8() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3] > 0 ? std::min(px_[i + 3], 1.0f) : 0.0f;  // NaN counts as clear
        uint8_t a8 = static_cast<uint8_t>(std::lround(a * 255));
        out[i + 3] = a8;
        for (int k = 0; k < 3; ++k) {
            // Undoes the premultiplication: 0.25 at alpha 0.5 is 0.5, stored as 128. Pixels whose
            // alpha rounds to 0 get black, which also avoids dividing by zero.
            float c = a8 > 0 ? px_[i + k] / a : 0.0f;
            if (!(c > 0)) c = 0;
            out[i + k] = a8 > 0 ? static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)) : 0;
        }
    }
    return out;
}

// Places src with its corner at canvas pixel (x, y), ignoring transform, blend mode and alpha. s
// must be above zero because it divides.
void Canvas::blit(const Canvas& src, int x, int y, float s) {
    int w = std::max(1, static_cast<int>(std::lround(src.width_ * s)));
    int h = std::max(1, static_cast<int>(std::lround(src.height_ * s)));
    for (int ty = 0; ty < h; ++ty) {
        for (int tx = 0; tx < w; ++tx) {
            int dx = x + tx, dy = y + ty;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            // Average the source pixels that fall in this target pixel.
            int sx0 = static_cast<int>(tx / s), sx1 = std::max(sx0 + 1, static_cast<int>((tx + 1) / s));
            int sy0 = static_cast<int>(ty / s), sy1 = std::max(sy0 + 1, static_cast<int>((ty + 1) / s));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = sy0; sy < std::min(sy1, src.height_); ++sy) {
                for (int sx = sx0; sx < std::min(sx1, src.width_); ++sx) {
                    const float* p = &src.px_[(static_cast<size_t>(sy) * src.width_ + sx) * 4];
                    for (int k = 0; k < 4; ++k) acc[k] += p[k];
                    ++n;
                }
            }
            // An empty source still gets a 1 by 1 target, and then there is nothing to average.
            if (n == 0) continue;
            float* d = &px_[(static_cast<size_t>(dy) * width_ + dx) * 4];
            float a = acc[3] / n;
            // The source is already premultiplied, so it is added without another multiplication
            // by alpha.
            for (int k = 0; k < 4; ++k) d[k] = acc[k] / n + d[k] * (1 - a);
        }
    }
}

}  // namespace artgen
