/*
 * Turns a list of render commands into SDL calls and replays them. bareOps does the costly work
 * once: it looks up textures, flips the y axis from up to down, and picks for each quad the
 * simplest call that fits its corners, testing upright, then rectangle, then anything else.
 * drawBare then only walks the finished list, and countOps tallies it by kind. Order matters
 * throughout, since later calls draw over earlier ones and clip calls affect what follows them.
 */
#include "BareDraw.h"

#include <algorithm>
#include <cmath>

#include "backend/TextTextures.h"

namespace bench {
namespace {

// Corners come out of float transforms, so a difference of up to a thousandth of a pixel counts as
// equal.
bool same(float a, float b) { return std::fabs(a - b) <= 1e-3f; }

// The corners run round the quad, c0 to c1 along the picture's bottom edge and c3 above c0. A
// mirrored quad passes too, and so does a half turn, which is the same as both flips.
bool upright(const std::array<eng::Vec2, 4>& c) {
    return same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[1].x, c[2].x) && same(c[3].x, c[0].x);
}

// The dot product of the two edges at c0 is near zero for a right angle; scaling the limit by both
// lengths makes the test independent of size. The last two checks ask that c2 closes the
// parallelogram, which rules out other four-sided shapes.
bool rectangle(const std::array<eng::Vec2, 4>& c) {
    const float ax = c[1].x - c[0].x, ay = c[1].y - c[0].y, bx = c[3].x - c[0].x, by = c[3].y - c[0].y;
    const float a = std::hypot(ax, ay), b = std::hypot(bx, by);
    return a > 0 && b > 0 && std::fabs(ax * bx + ay * by) <= 1e-4f * a * b &&
           same(c[0].x + ax + bx, c[2].x) && same(c[0].y + ay + by, c[2].y);
}

}  // namespace

std::vector<BareOp> bareOps(const std::vector<eng::RenderCommand>& commands, eng::TextureStore& store,
                            SDL_Renderer* r, int height) {
    std::vector<BareOp> ops;
    std::vector<SDL_Rect> clips;
    auto quadOp = [&](const eng::TexturedQuad& q, const eng::TextureRef& tex) {
        BareOp op;
        op.texture = tex.texture;
        op.colour = {q.tint.r, q.tint.g, q.tint.b, q.opacity};
        op.src = {int(std::lround(q.source.minX())), int(std::lround(q.source.minY())),
                  int(std::lround(q.source.size.width)), int(std::lround(q.source.size.height))};
        // The source rectangle was meant for the real picture, so a placeholder is drawn whole, by
        // its own size.
        if (tex.placeholder) op.src = {0, 0, tex.width, tex.height};
        const auto& c = q.corners;
        if (upright(c)) {
            // The top edge in SDL is the height less the larger y. On a height of 480, corners at
            // y 100 and 150 give a top of 330 and a height of 50.
            op.dst = {std::min(c[0].x, c[1].x), height - std::max(c[0].y, c[3].y), std::fabs(c[1].x - c[0].x),
                      std::fabs(c[3].y - c[0].y)};
            int flip = 0;
            // c1 left of c0 means the picture runs backwards, and c3 below c0 means it is upside
            // down. Either one needs the Ex call, since the plain copy cannot flip.
            if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
            if (c[3].y < c[0].y) flip |= SDL_FLIP_VERTICAL;
            op.flip = static_cast<SDL_RendererFlip>(flip);
            op.kind = flip ? BareOp::CopyEx : BareOp::Copy;
        } else if (rectangle(c)) {
            // In SDL's axes: x along c0->c1, the rows down along c3->c0.
            const double ax = c[1].x - c[0].x, ay = c[0].y - c[1].y, dx = c[0].x - c[3].x, dy = c[3].y - c[0].y;
            // The sign of the cross product tells the handedness. An unturned quad 10 wide and 5
            // high has ax 10, ay 0, dx 0, dy 5, giving 50; a mirrored one gives a negative value.
            const bool mirrored = ax * dy - ay * dx < 0;
            const float w = float(std::hypot(ax, ay)), h = float(std::hypot(dx, dy));
            // drawBare passes no pivot, so SDL turns the copy about the middle of dst. The
            // rectangle is therefore laid out unturned around the quad's centre, the midpoint of
            // c0 and c2.
            const float cx = (c[0].x + c[2].x) / 2, cy = height - (c[0].y + c[2].y) / 2;
            op.kind = BareOp::CopyEx;
            op.dst = {cx - w / 2, cy - h / 2, w, h};
            // SDL counts degrees clockwise. A quad whose bottom edge points straight up has ax 0
            // and a negative ay, giving -90. When mirrored, SDL flips before it turns, so the
            // angle is taken along the reversed edge.
            op.angle = std::atan2(mirrored ? -ay : ay, mirrored ? -ax : ax) * 180.0 / M_PI;
            op.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        } else {
            op.kind = BareOp::Triangles;
            const float u0 = q.source.minX() / tex.width, u1 = q.source.maxX() / tex.width;
            const float v0 = q.source.minY() / tex.height, v1 = q.source.maxY() / tex.height;
            // c0 and c1 are the bottom corners and take v1, the lower edge of the source, because
            // texture rows run downwards.
            const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            for (int k = 0; k < 4; ++k) op.v[k] = {{c[k].x, height - c[k].y}, op.colour, uv[k]};
        }
        ops.push_back(op);
    };
    for (const eng::RenderCommand& c : commands) {
        switch (c.kind) {
            case eng::RenderKind::Quad: {
                // A fully transparent quad changes no pixel, so it costs no call.
                if (c.quad.opacity == 0) break;
                // A quad without a texture name is a plain coloured area.
                if (c.quad.texture.empty()) {
                    BareOp op;
                    op.colour = {c.quad.tint.r, c.quad.tint.g, c.quad.tint.b, c.quad.opacity};
                    const auto& k = c.quad.corners;
                    if (upright(k)) {
                        op.kind = BareOp::FillRect;
                        op.dst = {std::min(k[0].x, k[1].x), height - std::max(k[0].y, k[3].y),
                                  std::fabs(k[1].x - k[0].x), std::fabs(k[3].y - k[0].y)};
                    } else {
                        op.kind = BareOp::Flat;
                        for (int i = 0; i < 4; ++i) op.v[i] = {{k[i].x, height - k[i].y}, op.colour, {0, 0}};
                    }
                    ops.push_back(op);
                    break;
                }
                quadOp(c.quad, store.texture(r, c.quad.texture));
                break;
            }
            case eng::RenderKind::Text: {
                const eng::TextRun& t = c.text;
                eng::TextureRef tex = store.texts().texture(r, t.fontFile, t.pointSize, t.color, t.text);
                if (!tex.texture) break;
                eng::TexturedQuad q;
                // The source is cut to the text box, so a texture larger than its box does not
                // spill past it. The colour already went into the texture request, so the quad's
                // tint keeps its default.
                q.source = eng::Rect(0, 0, std::min<float>(tex.width, t.box.width), std::min<float>(tex.height, t.box.height));
                q.corners = t.corners;
                q.opacity = t.opacity;
                quadOp(q, tex);
                break;
            }
            case eng::RenderKind::PushClip: {
                BareOp op;
                op.kind = BareOp::Clip;
                const eng::Rect& k = c.clip;
                op.clip = {int(std::lround(k.minX())), int(std::lround(height - k.maxY())), int(std::lround(k.size.width)),
                           int(std::lround(k.size.height))};
                // The stack remembers the open clips so that a pop can bring back the one around
                // it. A new clip replaces the outer one as given; the two are not intersected
                // here.
                clips.push_back(op.clip);
                ops.push_back(op);
                break;
            }
            case eng::RenderKind::PopClip: {
                // A pop with nothing open is tolerated and simply yields Unclip.
                if (!clips.empty()) clips.pop_back();
                BareOp op;
                op.kind = clips.empty() ? BareOp::Unclip : BareOp::Clip;
                if (!clips.empty()) op.clip = clips.back();
                ops.push_back(op);
                break;
            }
        }
    }
    return ops;
}

void drawBare(SDL_Renderer* r, const std::vector<BareOp>& ops) {
    // Both triangles share the diagonal from corner 0 to corner 2.
    static const int tri[6] = {0, 1, 2, 0, 2, 3};
    for (const BareOp& op : ops) {
        switch (op.kind) {
            case BareOp::Copy:
                SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
                SDL_SetTextureAlphaMod(op.texture, op.colour.a);
                SDL_RenderCopyF(r, op.texture, &op.src, &op.dst);
                break;
            case BareOp::CopyEx:
                SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
                SDL_SetTextureAlphaMod(op.texture, op.colour.a);
                SDL_RenderCopyExF(r, op.texture, &op.src, &op.dst, op.angle, nullptr, op.flip);
                break;
            case BareOp::Triangles:
                // Colour and alpha mods stay on a texture after an earlier copy. The tint here
                // travels in the vertices, so the mods are set back to neutral first.
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_RenderGeometry(r, op.texture, op.v, 4, tri, 6);
                break;
            case BareOp::FillRect:
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
                SDL_RenderFillRectF(r, &op.dst);
                break;
            case BareOp::Flat:
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(r, nullptr, op.v, 4, tri, 6);
                break;
            case BareOp::Clip: SDL_RenderSetClipRect(r, &op.clip); break;
            case BareOp::Unclip: SDL_RenderSetClipRect(r, nullptr); break;
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

BareCounts countOps(const std::vector<BareOp>& ops) {
    BareCounts n;
    for (const BareOp& op : ops) {
        // A flipped copy without a turn counts as a plain copy. Clip calls are not counted at all.
        if (op.kind == BareOp::Copy || (op.kind == BareOp::CopyEx && op.angle == 0)) ++n.copies;
        if (op.kind == BareOp::CopyEx && op.angle != 0) ++n.turned;
        if (op.kind == BareOp::Triangles || op.kind == BareOp::Flat) ++n.triangles;
        if (op.kind == BareOp::FillRect) ++n.fills;
    }
    return n;
}

}  // namespace bench
