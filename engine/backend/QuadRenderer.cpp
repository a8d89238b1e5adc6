#include "backend/QuadRenderer.h"

#include <algorithm>
#include <cmath>

#include "backend/TextTextures.h"
#include "base/Log.h"

namespace eng {
namespace {

// A clip in SDL pixels (y down); empty means "draw nothing".
struct PixelClip {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Pixel edges are rounded to the nearest pixel boundary, so a pixel is
// inside when its centre is.
int edge(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

PixelClip toPixels(const Rect& r, int height) {
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) ||
        !std::isfinite(r.size.width) || !std::isfinite(r.size.height))
        return {0, 0, 0, 0};
    // Clamp before converting so a huge rectangle cannot overflow an int.
    auto clampf = [](float v) { return std::clamp(v, -1.0e6f, 1.0e6f); };
    return {edge(clampf(r.minX())), edge(clampf(height - r.maxY())), edge(clampf(r.maxX())),
            edge(clampf(height - r.minY()))};
}

PixelClip intersect(const PixelClip& a, const PixelClip& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
            std::min(a.y1, b.y1)};
}

constexpr float kFarOut = 1.0e6f;  // window pixels

// SDL turns coordinates into ints; anything this far out is a broken
// transform, not a picture.
bool usableCorner(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kFarOut &&
           std::fabs(v.y) < kFarOut;
}

// Places rendered text (tex, in pixels that are the box's own units) in the
// run's box: left-aligned, centred top to bottom, cut at the box's right
// edge and equally above and below. The quad's corners follow the box's, so
// the text turns, mirrors and scales with it. False when nothing shows.
bool placeText(const TextRun& t, const TextureRef& tex, TexturedQuad& q) {
    const float bw = t.box.width, bh = t.box.height;
    if (!(bw > 0) || !(bh > 0) || tex.width <= 0 || tex.height <= 0) return false;
    const float w = std::min(static_cast<float>(tex.width), bw);
    const float h = std::min(static_cast<float>(tex.height), bh);
    // Whole units keep the glyphs on the pixel grid in an unscaled box.
    const float bottom = std::floor((bh - h) / 2);
    const float cut = std::floor((tex.height - h) / 2);
    const Vec2 o = t.corners[0];
    const Vec2 ex = {(t.corners[1].x - o.x) / bw, (t.corners[1].y - o.y) / bw};
    const Vec2 ey = {(t.corners[3].x - o.x) / bh, (t.corners[3].y - o.y) / bh};
    auto at = [&](float u, float v) {
        return Vec2(o.x + ex.x * u + ey.x * v, o.y + ex.y * u + ey.y * v);
    };
    q.source = Rect(0, cut, w, h);
    q.corners = {at(0, bottom), at(w, bottom), at(w, bottom + h), at(0, bottom + h)};
    q.tint = Color3B(255, 255, 255);
    q.opacity = t.opacity;
    return true;
}

// How a quad sits on the screen.
enum class Shape {
    Upright,     // an axis-aligned rectangle, the picture possibly mirrored
    QuarterTurn, // an axis-aligned rectangle with the picture turned a quarter
    Other,       // rotated or sheared
};

Shape shapeOf(const std::array<Vec2, 4>& c) {
    const float eps = 1e-3f;
    auto same = [eps](float a, float b) { return std::fabs(a - b) <= eps; };
    if (same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[1].x, c[2].x) &&
        same(c[3].x, c[0].x))
        return Shape::Upright;
    if (same(c[0].x, c[1].x) && same(c[2].x, c[3].x) && same(c[1].y, c[2].y) &&
        same(c[3].y, c[0].y))
        return Shape::QuarterTurn;
    return Shape::Other;
}

// A rectangle at any angle, the picture possibly mirrored: the sides from
// the first corner are at right angles and the fourth corner closes them.
bool turnedRectangle(const std::array<Vec2, 4>& c) {
    const float ax = c[1].x - c[0].x, ay = c[1].y - c[0].y;  // along the picture's x
    const float bx = c[3].x - c[0].x, by = c[3].y - c[0].y;  // along its y
    const float a = std::hypot(ax, ay), b = std::hypot(bx, by);
    if (!(a > 0) || !(b > 0)) return false;
    const float tolerance = 1e-3f * std::max(1.0f, a + b);
    return std::fabs(ax * bx + ay * by) <= 1e-4f * a * b && std::fabs(c[0].x + ax + bx - c[2].x) <= tolerance &&
           std::fabs(c[0].y + ay + by - c[2].y) <= tolerance;
}

float uvClamp(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The quad's source in whole texels, inside the texture (all of it for the
// placeholder); false when nothing of it is left.
bool sourcePixels(const TexturedQuad& q, const TextureRef& tex, SDL_Rect& src) {
    src = {0, 0, tex.width, tex.height};
    if (tex.placeholder) return true;
    auto texel = [](float v, int limit) {
        return std::isfinite(v) ? std::clamp(edge(std::clamp(v, -1.0e6f, 1.0e6f)), 0, limit) : 0;
    };
    const int x0 = texel(q.source.minX(), tex.width), x1 = texel(q.source.maxX(), tex.width);
    const int y0 = texel(q.source.minY(), tex.height), y1 = texel(q.source.maxY(), tex.height);
    if (x1 <= x0 || y1 <= y0) return false;
    src = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

QuadRenderer::QuadRenderer(TextureStore& textures) : textures_(textures) {}

bool QuadRenderer::copyUpright(SDL_Renderer* renderer, const TexturedQuad& q,
                               const TextureRef& tex, int height, const SDL_Rect& clip) {
    // An upright rectangle is drawn as a (mirrored) copy: the geometry call
    // of SDL's software renderer makes that same copy itself but shifts rows
    // or loses the clip in some cases, and the copy is what it meant to do.
    SDL_Rect src;
    if (!sourcePixels(q, tex, src)) return false;
    const Vec2 bottomLeft = q.corners[0], bottomRight = q.corners[1], topLeft = q.corners[3];
    const float w = std::fabs(bottomRight.x - bottomLeft.x);
    const float h = std::fabs(topLeft.y - bottomLeft.y);
    if (w <= 0 || h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    if (bottomRight.x < bottomLeft.x) flip |= SDL_FLIP_HORIZONTAL;
    if (topLeft.y < bottomLeft.y) flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{std::min(bottomLeft.x, bottomRight.x),
                        static_cast<float>(height) - std::max(bottomLeft.y, topLeft.y), w, h};
    double angle = 0.0;
    const bool scaled = std::fabs(w - src.w) > 1e-3f || std::fabs(h - src.h) > 1e-3f;
    const bool inside = dst.x >= clip.x && dst.y >= clip.y && dst.x + dst.w <= clip.x + clip.w &&
                        dst.y + dst.h <= clip.y + clip.h;
    if (scaled && !inside) {
        // A scaled copy that the clip cuts is cut by SDL in texels, rounded,
        // which slides the picture under the clip's edge. Turned by 180 and
        // flipped both ways it is the same picture, but SDL then scales it
        // whole first and clips the result pixel by pixel.
        angle = 180.0;
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    }
    SDL_SetTextureColorMod(tex.texture, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(tex.texture, q.opacity);
    // The common quad, neither turned nor mirrored, takes SDL's plain copy.
    const int drawn = (angle == 0.0 && flip == SDL_FLIP_NONE)
                          ? SDL_RenderCopyF(renderer, tex.texture, &src, &dst)
                          : SDL_RenderCopyExF(renderer, tex.texture, &src, &dst, angle, nullptr,
                                              static_cast<SDL_RendererFlip>(flip));
    if (drawn != 0) {
        ENG_LOGE("drawing a quad failed: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool QuadRenderer::copyQuarterTurn(SDL_Renderer* renderer, const TexturedQuad& q,
                                   const TextureRef& tex, int height) {
    // A picture turned by a quarter on an upright rectangle: SDL's rotated
    // copy moves whole texels for right angles, where triangles would
    // resample them.
    SDL_Rect src;
    if (!sourcePixels(q, tex, src)) return false;
    const Vec2 c0 = q.corners[0], c1 = q.corners[1], c3 = q.corners[3];
    const float w = std::fabs(c1.y - c0.y);  // the picture's width runs up or down
    const float h = std::fabs(c3.x - c0.x);
    if (w <= 0 || h <= 0) return false;
    const bool xDown = c1.y < c0.y;   // picture x points down: a clockwise quarter
    const bool yRight = c3.x > c0.x;  // picture y points right
    // Clockwise 90 sends y up to the right; 270 sends it to the left. The
    // other pairings are the same turns of a picture mirrored top to bottom.
    const double angle = xDown ? 90.0 : 270.0;
    const bool mirrored = xDown ? !yRight : yRight;
    const float cx = (q.corners[0].x + q.corners[2].x) / 2;
    const float cy = static_cast<float>(height) - (q.corners[0].y + q.corners[2].y) / 2;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_SetTextureColorMod(tex.texture, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(tex.texture, q.opacity);
    return SDL_RenderCopyExF(renderer, tex.texture, &src, &dst, angle, nullptr,
                             mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
}

bool QuadRenderer::copyTurned(SDL_Renderer* renderer, const TexturedQuad& q, const TextureRef& tex,
                              int height) {
    // A picture turned by any angle onto a rectangle: SDL's rotated copy
    // (scaled to the rectangle, turned about its centre, blended) draws it
    // for far less than two triangles cost, to within the rounding of its
    // nearest-texel scale and turn.
    SDL_Rect src;
    if (!sourcePixels(q, tex, src)) return false;
    const Vec2 c0 = q.corners[0], c1 = q.corners[1], c2 = q.corners[2], c3 = q.corners[3];
    // SDL's axes (y down): the picture's x runs along c0->c1, its rows downwards along c3->c0.
    const double ax = c1.x - c0.x, ay = -(c1.y - c0.y);
    const double dx = c0.x - c3.x, dy = -(c0.y - c3.y);
    const int w = static_cast<int>(std::lround(std::hypot(ax, ay)));
    const int h = static_cast<int>(std::lround(std::hypot(dx, dy)));
    if (w < 1 || h < 1) return false;
    // Mirrored when the rows run anticlockwise of the picture's x: SDL
    // flips it horizontally first, so its x then points the other way.
    const bool mirrored = ax * dy - ay * dx < 0;
    const double angle = std::atan2(mirrored ? -ay : ay, mirrored ? -ax : ax) * 180.0 / 3.14159265358979323846;
    // SDL keeps whole pixels of the rectangle: its corner is rounded, the
    // centre it turns about stays the rectangle's own.
    const float cx = (c0.x + c2.x) / 2, cy = static_cast<float>(height) - (c0.y + c2.y) / 2;
    const SDL_FRect dst{std::round(cx - w / 2.0f), std::round(cy - h / 2.0f), static_cast<float>(w),
                        static_cast<float>(h)};
    SDL_SetTextureColorMod(tex.texture, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(tex.texture, q.opacity);
    return SDL_RenderCopyExF(renderer, tex.texture, &src, &dst, angle, nullptr,
                             mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
}

void QuadRenderer::fillFlat(SDL_Renderer* renderer, const TexturedQuad& q, int height) {
    const SDL_Color colour{q.tint.r, q.tint.g, q.tint.b, q.opacity};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {q.corners[i].x, static_cast<float>(height) - q.corners[i].y};
        v[i].color = colour;
        v[i].tex_coord = {0, 0};
    }
    static const int tri[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(renderer, nullptr, v, 4, tri, 6) != 0)
        ENG_LOGE("drawing a flat quad failed: %s", SDL_GetError());
}

void QuadRenderer::flush(SDL_Renderer* renderer) {
    if (!vertices_.empty() && batchTexture_) {
        // Triangles take their colour from the vertices alone.
        SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture_, 255);
        if (SDL_RenderGeometry(renderer, batchTexture_, vertices_.data(),
                               static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size())) != 0)
            ENG_LOGE("drawing quads failed: %s", SDL_GetError());
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

bool QuadRenderer::drawTextured(SDL_Renderer* renderer, const TexturedQuad& q,
                                const TextureRef& tex, int height, const SDL_Rect& clip) {
    const Shape shape = shapeOf(q.corners);
    if (shape == Shape::Upright) {
        flush(renderer);
        return copyUpright(renderer, q, tex, height, clip);
    }
    if (shape == Shape::QuarterTurn) {
        flush(renderer);
        if (copyQuarterTurn(renderer, q, tex, height)) return true;
    } else if (turnedRectangle(q.corners)) {
        flush(renderer);
        if (copyTurned(renderer, q, tex, height)) return true;
    }
    if (tex.texture != batchTexture_) flush(renderer);
    batchTexture_ = tex.texture;

    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (!tex.placeholder) {
        u0 = uvClamp(q.source.minX() / tex.width);
        u1 = uvClamp(q.source.maxX() / tex.width);
        v0 = uvClamp(q.source.minY() / tex.height);
        v1 = uvClamp(q.source.maxY() / tex.height);
    }
    // Corner order: bottom-left, bottom-right, top-right, top-left of
    // the picture; its top is the source's first row (v0).
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    const SDL_Color colour{q.tint.r, q.tint.g, q.tint.b, q.opacity};
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex v;
        v.position = {q.corners[i].x, static_cast<float>(height) - q.corners[i].y};
        v.color = colour;
        v.tex_coord = uv[i];
        vertices_.push_back(v);
    }
    if (shape == Shape::Other) {
        static const int tri[6] = {0, 1, 2, 0, 2, 3};
        for (int i : tri) indices_.push_back(base + i);
    } else {
        // SDL's software renderer turns two triangles that form an
        // upright rectangle into a plain (possibly flipped) copy and
        // loses a quarter-turn of the picture; a fan around the
        // centre draws the same pixels without that shortcut.
        SDL_Vertex centre;
        centre.position = {(vertices_[base].position.x + vertices_[base + 2].position.x) / 2,
                           (vertices_[base].position.y + vertices_[base + 2].position.y) / 2};
        centre.color = colour;
        centre.tex_coord = {(u0 + u1) / 2, (v0 + v1) / 2};
        vertices_.push_back(centre);
        static const int fan[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
        for (int i : fan) indices_.push_back(base + i);
    }
    return true;
}

DrawStats QuadRenderer::draw(SDL_Renderer* renderer, const std::vector<RenderCommand>& commands,
                             int width, int height) {
    DrawStats stats;
    const PixelClip screen{0, 0, width, height};
    // Every entry is the clip in force inside that level; the bottom is the screen.
    std::vector<PixelClip> stack{screen};
    bool clipSet = false;
    SDL_RenderSetClipRect(renderer, nullptr);

    auto applyClip = [&](const PixelClip& c) {
        if (c.empty()) return;  // nothing is drawn until the pop; SDL never sees it
        if (c.x0 == screen.x0 && c.y0 == screen.y0 && c.x1 == screen.x1 && c.y1 == screen.y1) {
            if (clipSet) SDL_RenderSetClipRect(renderer, nullptr);
            clipSet = false;
            return;
        }
        SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
        SDL_RenderSetClipRect(renderer, &r);
        clipSet = true;
    };

    for (const RenderCommand& cmd : commands) {
        switch (cmd.kind) {
        case RenderKind::PushClip: {
            flush(renderer);
            PixelClip inner = intersect(stack.back(), toPixels(cmd.clip, height));
            if (inner.empty()) inner = {0, 0, 0, 0};
            stack.push_back(inner);
            applyClip(inner);
            break;
        }
        case RenderKind::PopClip: {
            flush(renderer);
            if (stack.size() <= 1) {
                ++stats.malformed;
                if (!warnedPop_) {
                    ENG_LOGW("draw list pops a clip that was never pushed; ignored");
                    warnedPop_ = true;
                }
                break;
            }
            stack.pop_back();
            applyClip(stack.back());
            break;
        }
        case RenderKind::Quad: {
            const TexturedQuad& q = cmd.quad;
            if (stack.back().empty()) {
                ++stats.quadsClipped;
                break;
            }
            if (q.opacity == 0) break;
            bool usable = std::all_of(q.corners.begin(), q.corners.end(), usableCorner);
            if (!usable) {
                ++stats.malformed;
                if (!warnedCorners_) {
                    ENG_LOGW("quad of '%s' has non-finite or far-out corners; not drawn",
                             q.texture.c_str());
                    warnedCorners_ = true;
                }
                break;
            }
            if (q.texture.empty()) {
                flush(renderer);
                fillFlat(renderer, q, height);
                ++stats.quadsDrawn;
                break;
            }
            // Runs of quads share a picture: its id is looked up once per run.
            if (q.texture != lastPath_) {
                lastPath_ = q.texture;
                lastId_ = textures_.idOf(q.texture);
            }
            TextureRef tex = textures_.texture(renderer, lastId_);
            if (!tex.texture) break;
            if (tex.placeholder) ++stats.placeholders;
            const PixelClip& c = stack.back();
            if (drawTextured(renderer, q, tex, height, SDL_Rect{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0}))
                ++stats.quadsDrawn;
            break;
        }
        case RenderKind::Text: {
            const TextRun& t = cmd.text;
            if (stack.back().empty()) {
                ++stats.textsClipped;
                break;
            }
            if (t.opacity == 0 || t.text.empty()) break;
            if (!std::all_of(t.corners.begin(), t.corners.end(), usableCorner)) {
                ++stats.malformed;
                if (!warnedCorners_) {
                    ENG_LOGW("text in '%s' has non-finite or far-out corners; not drawn",
                             t.fontFile.c_str());
                    warnedCorners_ = true;
                }
                break;
            }
            // A new text may push an older one out of the cache: nothing
            // batched may still point at it.
            flush(renderer);
            TextureRef tex =
                textures_.texts().texture(renderer, t.fontFile, t.pointSize, t.color, t.text);
            if (!tex.texture) {
                ++stats.textsMissing;
                break;
            }
            TexturedQuad q;
            if (!placeText(t, tex, q)) break;
            const PixelClip& c = stack.back();
            if (drawTextured(renderer, q, tex, height, SDL_Rect{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0}))
                ++stats.textsDrawn;
            break;
        }
        }
    }
    flush(renderer);
    if (stack.size() > 1) {
        ++stats.malformed;
        if (!warnedOpen_) {
            ENG_LOGW("draw list leaves %d clip(s) open; closed at the end", int(stack.size() - 1));
            warnedOpen_ = true;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    return stats;
}

}  // namespace eng
