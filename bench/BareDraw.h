#pragma once
// The bench's yardstick for drawing: a draw list turned, before any timing,
// into the cheapest SDL calls known to draw the same pixels, then drawn by a
// plain loop. An upright quad is one copy (SDL_RenderCopyF, flipped by
// SDL_RenderCopyExF when mirrored); a quad turned by any angle onto a
// rectangle is one rotated copy (SDL_RenderCopyExF); only a sheared quad is
// two triangles; a flat upright quad is SDL_RenderFillRectF, any other flat
// one two triangles; a text is a copy of its rendered texture; clips are set
// directly. Plain functions; the calls hold pointers into the texture store,
// which must outlive them.

#include <SDL.h>

#include <vector>

#include "backend/RenderCommand.h"
#include "backend/TextureStore.h"

namespace bench {

// One SDL call (with its state) of the bare loop.
struct BareOp {
    enum Kind { Copy, CopyEx, Triangles, FillRect, Flat, Clip, Unclip } kind = Copy;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color colour{255, 255, 255, 255};
    SDL_Vertex v[4]{};
    SDL_Rect clip{};
};

// The calls that draw the commands on a drawing area `height` pixels high
// (textures are made on the renderer now, outside any timing).
std::vector<BareOp> bareOps(const std::vector<eng::RenderCommand>& commands, eng::TextureStore& store,
                            SDL_Renderer* r, int height);

// Draws the calls, then clears the clip.
void drawBare(SDL_Renderer* r, const std::vector<BareOp>& ops);

// How many calls of each kind (copies, rotated copies, triangle pairs).
struct BareCounts {
    int copies = 0, turned = 0, triangles = 0, fills = 0;
};
BareCounts countOps(const std::vector<BareOp>& ops);

}  // namespace bench
