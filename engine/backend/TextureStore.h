#pragma once
// The pictures the back end draws. It reads a picture's bytes by its
// asset-relative path through the FileSystem and decodes them (PNG with
// libpng's simplified reader, anything else with SDL_image) into an
// ARGB8888 surface; a texture is built from that surface lazily, once per
// SDL renderer (the window's renderer and a screenshot's software renderer
// each get their own), and the surface is let go as soon as the texture
// exists, so a picture is never held twice. A software renderer's texture
// lives in main memory: a PNG is decoded straight into it, with no surface
// on the way, so even the moment of decoding holds the picture once. A renderer that
// needs the picture later has it decoded again. Paths are interned into
// small ids, so a quad finds its texture by one look-up of its path (or
// none, when it names the same picture as the quad before) and an index.
// A picture that is missing or cannot be decoded is logged once and drawn
// as a magenta-and-black checker instead. It counts the decoded bytes of
// the textures it holds, and their most at any time, which it logs when it
// ends. It also keeps the fonts and the rendered texts (see TextTextures),
// which live and die with it.
//
// Owned by the runner (or a test) and outlives every renderer that uses it;
// whoever destroys a renderer calls forgetRenderer() first.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

// A picture path interned by a texture store; stable for the store's life.
using TextureId = uint32_t;

class TextTextures;

class TextureStore {
public:
    // A store reading pictures through the file system (which must outlive it).
    explicit TextureStore(const FileSystem& files);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The id of a picture path (made on first use).
    TextureId idOf(const std::string& path);
    // The decoded picture (ARGB8888), decoded when the store holds none;
    // null when it is missing or damaged (logged the first time only). It is
    // let go when the next texture is built from it.
    SDL_Surface* surface(const std::string& path);
    // Whether the picture exists and decodes.
    bool has(const std::string& path) { return surface(path) != nullptr; }
    // The picture's texture for the renderer, built on first use; the
    // placeholder's texture when the picture is missing.
    TextureRef texture(SDL_Renderer* renderer, TextureId id);
    // The same by path.
    TextureRef texture(SDL_Renderer* renderer, const std::string& path) { return texture(renderer, idOf(path)); }
    // Destroys every texture built for the renderer; call it before the
    // renderer is destroyed.
    void forgetRenderer(SDL_Renderer* renderer);
    // Forgets a picture (its surface and its textures), so the next use reads it again.
    void unload(const std::string& path);
    // The checker drawn in place of a missing picture (ARGB8888).
    SDL_Surface* placeholderSurface();
    // The fonts and rendered texts, read through the same file system.
    TextTextures& texts() { return *texts_; }

    // Decoded bytes (width x height x 4) of the picture textures held now, for every renderer.
    size_t textureBytes() const { return textureBytes_; }
    // The most textureBytes() has been.
    size_t peakTextureBytes() const { return peakTextureBytes_; }
    // Decoded bytes of the surfaces held now (pictures waiting for their first texture).
    size_t surfaceBytes() const;

private:
    struct Picture {
        std::string path;
        SurfacePtr surface;    // decoded and not yet turned into a texture
        bool missing = false;  // missing or damaged: not read again until unloaded
    };
    enum class Built : uint8_t { No, Yes, Failed };
    struct Slot {
        TextureRef ref;
        Built built = Built::No;
    };
    SDL_Surface* load(Picture& picture);
    // The picture decoded straight into a new texture of a software
    // renderer; no texture when it is not a PNG (tried stays false: the
    // surface way reads it) or when it fails (tried: logged, marked missing).
    TextureRef decodeInto(SDL_Renderer* renderer, Picture& picture, bool& tried);
    TextureRef build(SDL_Renderer* renderer, SDL_Surface* surface, bool placeholder, const std::string& path);
    TextureRef placeholderFor(SDL_Renderer* renderer);
    void release(const TextureRef& ref);

    const FileSystem& files_;
    std::unordered_map<std::string, TextureId> ids_;
    std::vector<Picture> pictures_;                                   // by id
    std::unordered_map<SDL_Renderer*, std::vector<Slot>> textures_;  // by renderer, then id
    std::unordered_map<SDL_Renderer*, TextureRef> placeholders_;
    SurfacePtr placeholder_;
    size_t textureBytes_ = 0;
    size_t peakTextureBytes_ = 0;
    std::unique_ptr<TextTextures> texts_;
};

}  // namespace eng
