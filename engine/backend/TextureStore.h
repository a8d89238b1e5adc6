#pragma once
// The pictures the back end draws. It reads a picture's bytes by its
// asset-relative path through the FileSystem, decodes them with SDL_image,
// and keeps the decoded surface (ARGB8888) for the rest of its life; the
// textures are built from those surfaces lazily, once per SDL renderer, so
// the window's renderer and a screenshot's software renderer each get their
// own. A picture that is missing or cannot be decoded is logged once and
// drawn as a magenta-and-black checker instead. It also keeps the fonts and
// the rendered texts (see TextTextures), which live and die with it.
//
// Owned by the runner (or a test) and outlives every renderer that uses it;
// whoever destroys a renderer calls forgetRenderer() first.

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "backend/SdlHandles.h"
#include "base/FileSystem.h"

namespace eng {

// A texture ready for one renderer, with the pixel size its coordinates use.
struct TextureRef {
    SDL_Texture* texture = nullptr;  // null only when even the placeholder failed
    int width = 0;
    int height = 0;
    bool placeholder = false;        // the picture was missing or damaged
};

class TextTextures;

class TextureStore {
public:
    // A store reading pictures through the file system (which must outlive it).
    explicit TextureStore(const FileSystem& files);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The decoded picture (ARGB8888), loaded on first use; null when it is
    // missing or damaged (logged the first time only).
    SDL_Surface* surface(const std::string& path);
    // Whether the picture exists and decodes.
    bool has(const std::string& path) { return surface(path) != nullptr; }
    // The picture's texture for the renderer, built on first use; the
    // placeholder's texture when the picture is missing.
    TextureRef texture(SDL_Renderer* renderer, const std::string& path);
    // Destroys every texture built for the renderer; call it before the
    // renderer is destroyed.
    void forgetRenderer(SDL_Renderer* renderer);
    // Forgets a picture (its surface and its textures), so the next use reads it again.
    void unload(const std::string& path);
    // The checker drawn in place of a missing picture (ARGB8888).
    SDL_Surface* placeholderSurface();
    // The fonts and rendered texts, read through the same file system.
    TextTextures& texts() { return *texts_; }

private:
    struct Picture {
        SurfacePtr surface;  // null: missing or damaged
    };
    SDL_Surface* load(const std::string& path);
    TextureRef build(SDL_Renderer* renderer, SDL_Surface* surface, bool placeholder,
                     const std::string& path);

    const FileSystem& files_;
    std::map<std::string, Picture> pictures_;
    std::map<std::pair<SDL_Renderer*, std::string>, TextureRef> textures_;
    std::map<SDL_Renderer*, TextureRef> placeholders_;
    std::set<std::pair<SDL_Renderer*, std::string>> failedBuilds_;
    SurfacePtr placeholder_;
    std::unique_ptr<TextTextures> texts_;
};

}  // namespace eng
