#pragma once
// Draws a draw list onto any SDL renderer: each quad becomes two triangles
// through SDL_RenderGeometry (so any affine transform comes out right),
// coloured per vertex with tint and opacity and alpha blended; window pixels
// with y up become SDL's y down (SDL y = H - y). Quads that land on an
// upright rectangle, the common case, go through SDL's copy instead:
// mirrored by its flip flags, turned by a right angle by its rotated copy.
// That is what the software renderer makes of such triangles anyway, minus
// its faults (shifted rows, lost quarter turns), and it moves whole texels.
// A picture turned by another angle onto a rectangle (a turned sprite, a
// skeleton's part) takes the rotated copy too, which the software renderer
// draws for far less than two triangles (within the rounding of its
// nearest-texel scale and turn); only sheared quads are left to triangles.
// Text runs are rendered by the store's TTF cache and drawn the same way,
// as a quad in their box's transform. Clip commands keep a stack: a pushed rectangle is intersected with the one
// in force, and a subtree whose clip is empty is skipped until its matching
// pop, so SDL is never handed a zero-size clip.
//
// Owned by whoever draws (the window, a screenshot, a benchmark); it keeps
// a reference to the texture store, which must outlive it, and between draw
// calls only remembers which kinds of bad input it has logged already.

#include <SDL.h>

#include <string>
#include <vector>

#include "backend/RenderCommand.h"
#include "backend/TextureStore.h"

namespace eng {

// What one draw call did, for tests and traces.
struct DrawStats {
    int quadsDrawn = 0;
    int quadsClipped = 0;     // skipped under an empty clip
    int placeholders = 0;     // quads whose picture was missing
    int malformed = 0;        // quads with unusable corners, unbalanced clips
    int textsDrawn = 0;
    int textsClipped = 0;     // skipped under an empty clip
    int textsMissing = 0;     // texts whose font was missing (or that could not be rendered)
};

class QuadRenderer {
public:
    // A renderer drawing the store's pictures.
    explicit QuadRenderer(TextureStore& textures);

    // Draws the commands onto the renderer, whose drawing area is width x
    // height pixels (its logical size when it has one). The clip is reset
    // afterwards.
    DrawStats draw(SDL_Renderer* renderer, const std::vector<RenderCommand>& commands, int width,
                   int height);

private:
    void flush(SDL_Renderer* renderer);
    bool drawTextured(SDL_Renderer* renderer, const TexturedQuad& q, const TextureRef& tex,
                      int height, const SDL_Rect& clip);
    bool copyQuarterTurn(SDL_Renderer* renderer, const TexturedQuad& q, const TextureRef& tex,
                         int height);
    bool copyTurned(SDL_Renderer* renderer, const TexturedQuad& q, const TextureRef& tex, int height);
    void fillFlat(SDL_Renderer* renderer, const TexturedQuad& q, int height);
    bool copyUpright(SDL_Renderer* renderer, const TexturedQuad& q, const TextureRef& tex,
                     int height, const SDL_Rect& clip);

    TextureStore& textures_;
    // The picture of the last textured quad, and its id in the store.
    std::string lastPath_;
    TextureId lastId_ = 0;
    // The batch of consecutive quads sharing one texture.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // Each kind of bad input is logged the first time only, not every frame.
    bool warnedCorners_ = false;
    bool warnedPop_ = false;
    bool warnedOpen_ = false;
};

}  // namespace eng
