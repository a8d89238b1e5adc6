/*
 * Opens an SDL window with its renderer, draws frames into it and takes both down again. open()
 * first closes whatever is there, then brings up video, window and renderer in that order; a
 * failure part way is undone through close(). Having a renderer is what counts as open, so
 * present() returns empty stats without one.
 */
#include "backend/Window.h"

#include "base/Log.h"

namespace eng {

Window::Window(TextureStore& textures) : textures_(textures), quads_(textures) {}

Window::~Window() { close(); }

// May run twice or after a half-done open(). The store is told first, while the pointer still
// names a live renderer, and the renderer goes before the window it draws to.
void Window::close() {
    if (renderer_) textures_.forgetRenderer(renderer_.get());
    renderer_.reset();
    window_.reset();
    // SDL counts subsystem starts, so each successful one is paired with one quit.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

bool Window::open(const std::string& title, int width, int height) {
    close();
    lastError_.clear();
    if (width <= 0 || height <= 0) {
        lastError_ = "window size must be positive";
        ENG_LOGE("window size %dx%d is not usable", width, height);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        lastError_ = SDL_GetError();
        ENG_LOGE("video cannot start: %s", lastError_.c_str());
        return false;
    }
    videoStarted_ = true;
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        // Copied before close(), whose SDL calls could replace the message.
        lastError_ = SDL_GetError();
        ENG_LOGE("window cannot be made: %s", lastError_.c_str());
        close();
        return false;
    }
    // The frame pacer sleeps to the frame rate, so no vsync wait on top of it.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) {
        ENG_LOGW("no accelerated renderer (%s); using the software one", SDL_GetError());
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        lastError_ = SDL_GetError();
        ENG_LOGE("renderer cannot be made: %s", lastError_.c_str());
        close();
        return false;
    }
    if (SDL_RenderSetLogicalSize(renderer_.get(), width, height) != 0)
        ENG_LOGW("logical size %dx%d not set: %s", width, height, SDL_GetError());
    width_ = width;
    height_ = height;
    return true;
}

DrawStats Window::present(const std::vector<RenderCommand>& commands, Color3B background) {
    if (!renderer_) return {};
    SDL_Renderer* r = renderer_.get();
    // A clip rectangle outlasts the frame that set it, so it is lifted first.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderClear(r);
    DrawStats stats = quads_.draw(r, commands, width_, height_);
    SDL_RenderPresent(r);
    return stats;
}

void Window::setTextInput(bool on) {
    if (!window_) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace eng
