#pragma once
// Small helpers for the back-end tests: a temporary asset root with fixture
// pictures written by SDL, and pixel probes in window pixels with y up.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/RenderCommand.h"
#include "backend/Screenshot.h"
#include "base/FileSystem.h"

namespace backend_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A temporary directory that is removed with everything in it.
struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/belq_backend_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A picture of w x h pixels filled with one colour per rectangle (SDL rows).
struct Paint {
    SDL_Rect rect;
    Uint32 argb;
};

// Writes a PNG made of painted rectangles under the asset root.
inline void writePicture(const std::string& root, const std::string& name, int w, int h,
                         std::initializer_list<Paint> paints) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    for (const Paint& p : paints) SDL_FillRect(s, &p.rect, p.argb);
    std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
    IMG_SavePNG(s, (root + "/" + name).c_str());
    SDL_FreeSurface(s);
}

// The colour of the window pixel whose lower-left corner is (x, y), y up.
inline Rgb probe(const eng::Screenshot& shot, int x, int y) {
    Uint32 p = shot.pixel(x, shot.surface()->h - 1 - y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

// An untransformed quad of the whole picture (or its source part) over a window rectangle.
inline eng::RenderCommand quadOver(const std::string& texture, eng::Rect source, eng::Rect where,
                                 eng::Color3B tint = eng::Color3B::white(),
                                 uint8_t opacity = 255) {
    eng::TexturedQuad q;
    q.texture = texture;
    q.source = source;
    q.corners = eng::rectCorners(where);
    q.tint = tint;
    q.opacity = opacity;
    return eng::RenderCommand::makeQuad(q);
}

}  // namespace backend_test
