#pragma once
// Text rendered with TTF fonts, ready to draw. Fonts are read through the
// FileSystem by their asset-relative path and opened once per path and
// point size; a font that is missing or damaged is logged once and never
// tried again. A line of text is rendered with TTF_RenderUTF8_Blended in
// its colour and kept as a texture per renderer, keyed by (font, size,
// colour, text); the cache holds a bounded number of them and lets the
// least recently used go first, so typing does not pile up textures.
//
// Owned by the texture store, which lives longer than every renderer that
// draws with it; forgetRenderer() runs before a renderer is destroyed.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "backend/TextureStore.h"
#include "base/FileSystem.h"
#include "base/Geometry.h"

namespace eng {

class TextTextures {
public:
    // The number of rendered texts kept when nothing else is asked for.
    static constexpr size_t kDefaultCapacity = 64;

    // A cache reading fonts through the file system (which must outlive it)
    // and keeping at most capacity rendered texts (at least one).
    explicit TextTextures(const FileSystem& files, size_t capacity = kDefaultCapacity);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // The text rendered for the renderer, built on first use; its texture is
    // null when the font is missing, the text is empty or rendering failed.
    TextureRef texture(SDL_Renderer* renderer, const std::string& fontFile, int pointSize,
                       Color3B color, const std::string& text);
    // Destroys every texture built for the renderer; call it before the
    // renderer is destroyed.
    void forgetRenderer(SDL_Renderer* renderer);
    // How many rendered texts are kept now.
    size_t cached() const { return entries_.size(); }
    // How many fonts (path and size) are open now.
    size_t openFonts() const { return fonts_.size(); }

private:
    struct OpenFont {
        std::shared_ptr<const std::string> bytes;  // the file, alive while the font reads it
        TTF_Font* font = nullptr;
    };
    using Key = std::tuple<SDL_Renderer*, std::string, int, uint32_t, std::string>;
    struct Entry {
        TextureRef ref;
        uint64_t lastUse = 0;
    };
    TTF_Font* font(const std::string& path, int pointSize);
    bool ready();
    void evictOne();

    const FileSystem& files_;
    size_t capacity_;
    bool ttfStarted_ = false;
    bool ttfFailed_ = false;
    std::map<std::string, std::shared_ptr<const std::string>> fileBytes_;
    std::map<std::pair<std::string, int>, OpenFont> fonts_;
    std::set<std::string> badFonts_;  // missing or damaged, logged already
    std::map<Key, Entry> entries_;
    uint64_t clock_ = 0;
    bool warnedRender_ = false;
};

}  // namespace eng
