/*
 * Draws a line of text with SDL_ttf and reduces it to coverage values plus the box around its
 * visible pixels. Each render first fetches its font from a cache, which starts SDL_ttf and opens
 * the face when needed. The fonts stay open until the renderer is destroyed.
 */
#include "TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace artgen {
namespace {

const char* faceFile(const std::string& face) {
    if (face == "sans") return "DejaVuSans.ttf";
    if (face == "bold") return "DejaVuSans-Bold.ttf";
    if (face == "serif") return "DejaVuSerif.ttf";
    if (face == "serifbold") return "DejaVuSerif-Bold.ttf";
    if (face == "mono") return "DejaVuSansMono-Bold.ttf";
    return nullptr;
}

}  // namespace

TextRenderer::TextRenderer(std::string fontDir) : fontDir_(std::move(fontDir)) {
    // File names are appended directly, so the folder needs its slash. An empty folder stays empty
    // and gives paths relative to the working directory.
    if (!fontDir_.empty() && fontDir_.back() != '/') fontDir_ += '/';
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

bool TextRenderer::knownFace(const std::string& face) { return faceFile(face) != nullptr; }

TTF_Font* TextRenderer::open(const std::string& face, int size, int outline, std::string* error) {
    // The outline is part of the key because it is set on the font object itself; sharing one font
    // would give other callers the wrong outline.
    auto key = std::make_tuple(face, size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            *error = std::string("SDL_ttf would not start: ") + TTF_GetError();
            return nullptr;
        }
        ttfReady_ = true;
    }
    const char* file = faceFile(face);
    if (!file) {
        *error = "unknown font face '" + face + "'";
        return nullptr;
    }
    std::string path = fontDir_ + file;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        *error = "cannot open font " + path + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Only a font that opened is kept, so a failed open is tried again on the next call.
    fonts_[key] = font;
    return font;
}

bool TextRenderer::render(const std::string& text, const std::string& face, int pixelSize, int outline,
                          TextMask* out, std::string* error) {
    // Raised before the lookup, so sizes 0, 1 and 2 share one cached font.
    if (pixelSize < 2) pixelSize = 2;
    TTF_Font* font = open(face, pixelSize, outline, error);
    if (!font) return false;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!s) {
        *error = std::string("cannot render text: ") + TTF_GetError();
        return false;
    }
    // The conversion fixes the byte order as R, G, B, A in memory, which lets the loop read alpha
    // at offset 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        *error = std::string("cannot convert text surface: ") + SDL_GetError();
        return false;
    }
    out->width = rgba->w;
    out->height = rgba->h;
    out->coverage.assign(static_cast<size_t>(rgba->w) * rgba->h, 0.0f);
    // The box starts inside out, so the first inked pixel sets all four edges. A single pixel at x
    // = 5 gives 5 to 6, the upper edge being exclusive.
    out->inkX0 = rgba->w;
    out->inkY0 = rgba->h;
    out->inkX1 = 0;
    out->inkY1 = 0;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond four bytes per pixel.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            uint8_t a = row[x * 4 + 3];
            out->coverage[static_cast<size_t>(y) * rgba->w + x] = a / 255.0f;
            if (a > 0) {
                out->inkX0 = std::min(out->inkX0, x);
                out->inkY0 = std::min(out->inkY0, y);
                out->inkX1 = std::max(out->inkX1, x + 1);
                out->inkY1 = std::max(out->inkY1, y + 1);
            }
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Text with no visible pixel, such as spaces, gets the whole mask as its box instead of one
    // with negative size.
    if (out->inkX1 <= out->inkX0) {
        out->inkX0 = out->inkY0 = 0;
        out->inkX1 = out->width;
        out->inkY1 = out->height;
    }
    return true;
}

}  // namespace artgen
