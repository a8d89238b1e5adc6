/*
 * Each request looks for a finished texture first, and only a miss goes on to start TTF, find or
 * open the font, render the text and upload it. Open fonts and rendered texts are cached
 * separately: evicting a text or forgetting a renderer leaves the fonts open for the next miss. A
 * counter that rises on every hit and insertion orders the texts by last use.
 */
#include "backend/TextTextures.h"

#include "base/Log.h"

namespace eng {

// A capacity of 0 becomes 1, because the eviction loop in texture() runs while the size is at
// least the capacity and would never end at 0.
TextTextures::TextTextures(const FileSystem& files, size_t capacity)
    : files_(files), capacity_(capacity > 0 ? capacity : 1) {}

// Fonts must be closed before TTF_Quit(), and each is closed while its OpenFont entry still holds
// the bytes it reads from.
TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.ref.texture);
    entries_.clear();
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

bool TextTextures::ready() {
    if (ttfStarted_) return true;
    if (ttfFailed_) return false;
    // TTF_Init counts its callers, so every cache starts and stops its own use.
    if (TTF_Init() != 0) {
        ENG_LOGE("the TTF font engine cannot start: %s; no text is drawn", TTF_GetError());
        ttfFailed_ = true;
        return false;
    }
    ttfStarted_ = true;
    return true;
}

// Open fonts are checked before badFonts_, which is keyed by path alone. A failure at one size
// therefore bars every size of that file not yet open, while sizes already open keep working.
TTF_Font* TextTextures::font(const std::string& path, int pointSize) {
    auto key = std::make_pair(path, pointSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.font;
    if (badFonts_.count(path)) return nullptr;
    if (path.empty()) {
        ENG_LOGW("text with no font file mapped is not drawn");
        badFonts_.insert(path);
        return nullptr;
    }
    std::shared_ptr<const std::string> bytes;
    // Sizes of one file share its bytes: opening a font at 12 and then at 24 reads the file once.
    auto read = fileBytes_.find(path);
    if (read != fileBytes_.end()) {
        bytes = read->second;
    } else {
        std::optional<std::string> data = files_.readAsset(path);
        if (!data) {
            ENG_LOGW("font file %s is missing; its text is not drawn", path.c_str());
            badFonts_.insert(path);
            return nullptr;
        }
        bytes = std::make_shared<const std::string>(std::move(*data));
    }
    // The stream points into the bytes without copying them, and TTF keeps reading glyphs from it
    // later, so OpenFont holds a share of them.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pointSize) : nullptr;
    if (!f) {
        ENG_LOGW("font file %s cannot be opened at size %d: %s; its text is not drawn", path.c_str(),
                 pointSize, TTF_GetError());
        badFonts_.insert(path);
        return nullptr;
    }
    // Stored only after a successful open, so the bytes of a damaged file are freed on return.
    fileBytes_[path] = bytes;
    fonts_[key] = OpenFont{bytes, f};
    return f;
}

// Scans all entries for the smallest lastUse, so with stamps 7, 3 and 9 the entry stamped 3 goes.
// An empty cache is left alone.
void TextTextures::evictOne() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest == entries_.end()) return;
    SDL_DestroyTexture(oldest->second.ref.texture);
    entries_.erase(oldest);
}

TextureRef TextTextures::texture(SDL_Renderer* renderer, const std::string& fontFile, int pointSize,
                                 Color3B color, const std::string& text) {
    if (!renderer || text.empty() || pointSize <= 0) return {};
    // Packs the colour into one number for the key: (255, 128, 0) becomes 0xFF8000.
    const uint32_t rgb = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    Key key{renderer, fontFile, pointSize, rgb, text};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUse = ++clock_;
        return it->second.ref;
    }
    if (!ready()) return {};
    TTF_Font* f = font(fontFile, pointSize);
    if (!f) return {};
    SurfacePtr surface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
    if (!surface) {
        // One flag serves both kinds of failure and all texts, so only the first is logged.
        // Failures are not cached, and the next call tries again.
        if (!warnedRender_) {
            ENG_LOGW("text in %s cannot be rendered: %s", fontFile.c_str(), TTF_GetError());
            warnedRender_ = true;
        }
        return {};
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface.get());
    if (!t) {
        if (!warnedRender_) {
            ENG_LOGW("text texture cannot be made: %s", SDL_GetError());
            warnedRender_ = true;
        }
        return {};
    }
    // The new texture already exists here, so a failed rendering never costs a cached one. Room is
    // made before inserting, which keeps the count within capacity_.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    while (entries_.size() >= capacity_) evictOne();
    TextureRef ref;
    ref.texture = t;
    ref.width = surface->w;
    ref.height = surface->h;
    entries_[key] = Entry{ref, ++clock_};
    return ref;
}

// Destroying a renderer also frees its textures, so entries left behind would hold dangling
// pointers. erase() returns the next entry, which keeps the loop valid.
void TextTextures::forgetRenderer(SDL_Renderer* renderer) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (std::get<0>(it->first) == renderer) {
            SDL_DestroyTexture(it->second.ref.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
