#pragma once
// Renders a draw list into an ARGB8888 surface through SDL's software
// renderer and saves it as a PNG. The same quad renderer draws the window,
// so a screenshot shows exactly what the window shows, and since the
// software renderer needs no display it looks the same on every machine.
//
// Created by whoever takes the picture (the scripted runner, a test) for as
// long as it wants the surface; it borrows the texture store, which must
// outlive it, and gives back its textures when destroyed.

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/RenderCommand.h"
#include "backend/QuadRenderer.h"
#include "backend/SdlHandles.h"
#include "backend/TextureStore.h"

namespace eng {

class Screenshot {
public:
    // A width x height picture drawn with the store's textures.
    Screenshot(TextureStore& textures, int width, int height);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // Whether the surface and its renderer were made.
    bool valid() const { return renderer_ != nullptr; }
    // Clears to the background colour and draws the commands.
    DrawStats render(const std::vector<RenderCommand>& commands,
                     Color3B background = Color3B(0, 0, 0));
    // The picture drawn last (ARGB8888, width x height); null when not valid.
    SDL_Surface* surface() const { return surface_.get(); }
    // The pixel at (x, y), SDL rows (y down from the top); 0 outside.
    Uint32 pixel(int x, int y) const;
    // Saves the picture as a PNG through a temporary file and a rename.
    bool savePng(const std::string& path) const;

    // The PNG encoding of any surface, or nothing when encoding fails.
    static std::optional<std::string> encodePng(SDL_Surface* surface);
    // Reads a PNG (or any picture SDL_image knows) from a file as ARGB8888.
    static SurfacePtr loadPicture(const std::string& path);

private:
    TextureStore& textures_;
    QuadRenderer quads_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    int width_;
    int height_;
};

}  // namespace eng
