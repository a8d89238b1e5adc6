#pragma once
// Owning handles for the SDL objects the back end creates: each frees its
// object with the matching SDL call when it goes out of scope. Plain
// unique_ptr aliases; whoever holds one owns the object.

#include <SDL.h>

#include <memory>

namespace eng {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

}  // namespace eng
