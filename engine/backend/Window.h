#pragma once
// The desktop window the game is shown in: a fixed-size, non-resizable SDL
// window with a renderer whose logical size is the game's size, so a HiDPI
// drawable with more pixels still maps the game's W x H onto the whole
// window. It presents one frame from a draw list through the quad renderer
// that screenshots use too.
//
// Owned by the desktop runner for the whole windowed run; it borrows the
// texture store (which must outlive it) and starts and stops SDL's video
// subsystem itself.

#include <SDL.h>

#include <string>
#include <vector>

#include "backend/RenderCommand.h"
#include "backend/QuadRenderer.h"
#include "backend/SdlHandles.h"
#include "backend/TextureStore.h"

namespace eng {

class Window {
public:
    // A window, not yet open, drawing the store's pictures.
    explicit Window(TextureStore& textures);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window with the title at width x height; false (and a log
    // line naming SDL's reason) when there is no display or no renderer.
    bool open(const std::string& title, int width, int height);
    // Whether the window is open.
    bool isOpen() const { return renderer_ != nullptr; }
    // Clears to the background, draws the commands and shows the frame.
    DrawStats present(const std::vector<RenderCommand>& commands,
                      Color3B background = Color3B(0, 0, 0));
    // Starts or stops SDL text input (while an edit box has focus).
    void setTextInput(bool on);
    // The game's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The SDL objects, for reading pixels back or setting an icon.
    SDL_Window* sdlWindow() const { return window_.get(); }
    SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
    // The reason the last open() failed (SDL's message), empty otherwise.
    const std::string& lastError() const { return lastError_; }

private:
    void close();

    TextureStore& textures_;
    QuadRenderer quads_;
    bool videoStarted_ = false;
    WindowPtr window_;
    RendererPtr renderer_;
    int width_ = 0;
    int height_ = 0;
    std::string lastError_;
};

}  // namespace eng
