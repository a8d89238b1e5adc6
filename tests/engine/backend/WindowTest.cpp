// The desktop window under SDL's dummy video driver: its title, fixed size
// and logical size, and a frame presented from a draw list.

#include <gtest/gtest.h>

#include <cstdlib>

#include "BackendFixtures.h"
#include "backend/Window.h"

using namespace backend_test;

namespace {

TEST(Window, OpensFixedSizeWithALogicalSizeAndPresentsAFrame) {
    // CTest sets the dummy driver; running the binary by hand should not need a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempDir dir;
    writePicture(dir.path, "pic.png", 2, 2, {{{0, 0, 2, 1}, 0xFFFF0000}, {{0, 1, 2, 1}, 0xFF0000FF}});
    eng::FileSystem files(dir.path, dir.path);
    eng::TextureStore store(files);
    eng::Window window(store);
    ASSERT_TRUE(window.open("belqorin5", 160, 96)) << window.lastError();
    EXPECT_STREQ(SDL_GetWindowTitle(window.sdlWindow()), "belqorin5");
    EXPECT_FALSE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_RESIZABLE);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 96);
    SDL_RenderGetLogicalSize(window.sdlRenderer(), &w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 96);

    eng::DrawStats stats =
        window.present({quadOver("pic.png", {0, 0, 2, 2}, {0, 0, 80, 48})}, eng::Color3B(0, 255, 0));
    EXPECT_EQ(stats.quadsDrawn, 1);
    // Read the frame back: the quad sits in the lower-left quarter, red on top.
    Uint32 pixels[160 * 96];
    ASSERT_EQ(SDL_RenderReadPixels(window.sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels,
                                   160 * 4),
              0)
        << SDL_GetError();
    auto at = [&](int x, int yUp) { return pixels[(95 - yUp) * 160 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(10, 40), 0xFF0000u);
    EXPECT_EQ(at(10, 5), 0x0000FFu);
    EXPECT_EQ(at(100, 40), 0x00FF00u);
    EXPECT_EQ(at(10, 60), 0x00FF00u);
}

TEST(Window, RefusesAnUnusableSize) {
    TempDir dir;
    eng::FileSystem files(dir.path, dir.path);
    eng::TextureStore store(files);
    eng::Window window(store);
    EXPECT_FALSE(window.open("belqorin5", 0, 480));
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(window.lastError().empty());
}

}  // namespace
