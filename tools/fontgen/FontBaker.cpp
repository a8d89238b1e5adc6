/*
 * Turns a set of characters into one page picture and a text description of where each one sits on
 * it. bake searches for a point size that fits the line, draws each character with SDL_ttf, crops
 * it to its ink, grows that coverage into rim and outline, and blends the layers into an RGBA
 * cell. The cells are then packed, copied to the page and saved as a PNG, and the metrics and
 * kerning go last into the .fnt. SDL_ttf must already be initialised, since bake does not start
 * it.
 */
#include "FontBaker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/FileSystem.h"
#include "base/Log.h"

namespace fontgen {
namespace {

using FontPtr = std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>;
using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// One rendered character: its finished RGBA cell and where it sits.
struct Glyph {
    char32_t code = 0;
    int width = 0, height = 0;  // cell size (0 for blank characters)
    // xoffset counts from the pen and yoffset down from the top of the line; either can be
    // negative.
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;           // place on the page
    // Straight-alpha bytes, width * height * 4 of them row by row; empty for a blank.
    std::vector<uint8_t> rgba;
};

// A coverage map of one glyph, one float per pixel.
struct Coverage {
    int w = 0, h = 0;
    std::vector<float> a;
    // Reads outside the map count as empty, so dilate can look past the edges without its own
    // bounds checks.
    float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[y * w + x]; }
};

// Grows a coverage map by a radius, with a soft edge one pixel wide.
Coverage dilate(const Coverage& in, int radius) {
    Coverage out;
    // The result keeps the input's size, so the caller must leave an empty margin as wide as the
    // radius or the grown edge is cut off.
    out.w = in.w;
    out.h = in.h;
    out.a.assign(in.a.size(), 0.f);
    if (radius <= 0) {
        out.a = in.a;
        return out;
    }
    // Weight is full up to radius - 0.5 and falls to zero at radius + 0.5. With radius 2, a solid
    // pixel 1 away gives 1, one 2 away gives 0.5 and one 3 away gives 0.
    const float reach = static_cast<float>(radius) + 0.5f;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            float best = 0.f;
            for (int dy = -radius - 1; dy <= radius + 1 && best < 1.f; ++dy)
                for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                    float v = in.at(x + dx, y + dy);
                    // The weight is at most 1, so a value no greater than best cannot raise it and
                    // the square root is skipped.
                    if (v <= best) continue;
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    float weight = std::clamp(reach - d, 0.f, 1.f);
                    best = std::max(best, v * weight);
                }
            out.a[y * out.w + x] = best;
        }
    return out;
}

struct Rgba {
    float r, g, b, a;
};

// Straight-alpha "over".
Rgba over(Rgba top, Rgba under) {
    float a = top.a + under.a * (1.f - top.a);
    // Two fully clear layers would otherwise divide by zero in mix.
    if (a <= 0.f) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.f - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

Rgba toRgba(Rgb c, float a) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, a}; }

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

std::string faceName(TTF_Font* font) {
    const char* family = TTF_FontFaceFamilyName(font);
    const char* style = TTF_FontFaceStyleName(font);
    std::string name = family ? family : "unknown";
    if (style && std::string(style) != "Book" && std::string(style) != "Regular") name += std::string(" ") + style;
    return name;
}

// Shelf-packs the cells at a page width; the page height it needs, or 0
// when a cell is wider than the page.
int pack(std::vector<Glyph*>& order, int width) {
    int x = 0, y = 0, shelf = 0;
    for (Glyph* g : order) {
        // Blanks take no room on the page but stay in the list, because their advance is still
        // written to the .fnt.
        if (g->width == 0) {
            g->x = g->y = 0;
            continue;
        }
        if (g->width + 1 > width) return 0;
        // Each cell takes one extra column and row, left and above, as a clear gap. At width 128,
        // two 60x20 cells land at x 1 and 62; a third, 60x10, would need 122 + 61 = 183, so it
        // opens a shelf at y 21 and sits at row 22. The result is then 21 + 10 + 2 = 33, which
        // leaves a clear row at the bottom.
        if (x + g->width + 1 > width) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x + 1;
        g->y = y + 1;
        x += g->width + 1;
        shelf = std::max(shelf, g->height);
    }
    return y + shelf + 2;
}

}  // namespace

FontBaker::FontBaker(FontStyle style) : style_(std::move(style)) {}

bool FontBaker::bake(const std::set<char32_t>& codePoints, const std::string& outDir) {
    // The margin on each side of a cell, wide enough for the rim and the outline around it.
    const int pad = style_.rimWidth + style_.outlineWidth;
    // The largest point size whose line, with the outlines, fits the line height.
    int pointSize = 8;
    for (int pt = 8; pt < 200; ++pt) {
        FontPtr probe(TTF_OpenFont(style_.ttfPath.c_str(), pt), TTF_CloseFont);
        if (!probe) {
            ENG_LOGE("fontgen: %s: cannot open %s: %s", style_.name.c_str(), style_.ttfPath.c_str(), TTF_GetError());
            return false;
        }
        // With line height 32 and pad 3, a face height of 26 is accepted and 27 ends the search,
        // keeping the size before it.
        if (TTF_FontHeight(probe.get()) + 2 * pad > style_.lineHeight) break;
        pointSize = pt;
    }
    FontPtr font(TTF_OpenFont(style_.ttfPath.c_str(), pointSize), TTF_CloseFont);
    FontPtr fallback(TTF_OpenFont(style_.fallbackPath.c_str(), pointSize), TTF_CloseFont);
    if (!font || !fallback) {
        ENG_LOGE("fontgen: %s: cannot open its faces: %s", style_.name.c_str(), TTF_GetError());
        return false;
    }
    // Done before any glyph is measured or drawn, since hinting affects both, and on both faces so
    // that fallback characters match the rest.
    for (TTF_Font* f : {font.get(), fallback.get()}) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(f, 1);
    }
    const int ascent = TTF_FontAscent(font.get());
    const int fontHeight = TTF_FontHeight(font.get());
    // The line's spare pixels go half above, half below.
    const int top = pad + (style_.lineHeight - 2 * pad - fontHeight) / 2;
    // The baseline's distance from the top of the line. For line height 32, pad 3, face height 25
    // and ascent 20, the one spare pixel falls below, top is 3 and base is 23.
    const int base = top + ascent;

    std::vector<Glyph> glyphs;
    glyphs.reserve(codePoints.size());
    const SDL_Color white{255, 255, 255, 255};
    for (char32_t code : codePoints) {
        TTF_Font* face = font.get();
        if (!TTF_GlyphIsProvided32(face, code)) face = fallback.get();
        if (!TTF_GlyphIsProvided32(face, code)) {
            // Left out rather than drawn as a box; the font tests name what is missing.
            ENG_LOGW("fontgen: %s: no glyph for U+%04X in either face, left out", style_.name.c_str(),
                     static_cast<unsigned>(code));
            continue;
        }
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(face, code, &minx, &maxx, &miny, &maxy, &advance) != 0) {
            ENG_LOGE("fontgen: %s: no metrics for U+%04X", style_.name.c_str(), static_cast<unsigned>(code));
            return false;
        }
        Glyph g;
        g.code = code;
        // Only advanceExtra widens the step to the next character; the pad around the ink is not
        // counted in it.
        g.xadvance = advance + style_.advanceExtra;
        if (maxx <= minx || maxy <= miny) {  // a blank: only its advance
            glyphs.push_back(std::move(g));
            continue;
        }
        SurfacePtr rendered(TTF_RenderGlyph32_Blended(face, code, white), SDL_FreeSurface);
        if (!rendered) {
            // SDL_ttf refuses to draw a glyph whose line would be empty (the
            // soft hyphen): it stays a blank with its advance.
            ENG_LOGW("fontgen: %s: U+%04X drawn blank: %s", style_.name.c_str(), static_cast<unsigned>(code),
                     TTF_GetError());
            glyphs.push_back(std::move(g));
            continue;
        }
        // A fixed format puts alpha in the top 8 bits of each 32-bit pixel, which is where alphaAt
        // looks for it.
        SurfacePtr argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
        if (!argb) return false;
        // The ink box: the glyph bitmap as FreeType drew it, found by its alpha.
        int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
        auto alphaAt = [&](int x, int y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            return static_cast<float>(row[x] >> 24) / 255.f;
        };
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if (alphaAt(x, y) > 0.f) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // The box starts inside out, so x1 is still -1 when no pixel had any alpha.
        if (x1 < 0) {
            glyphs.push_back(std::move(g));
            continue;
        }
        Coverage fill;
        // Ink of 10x14 with pad 3 makes a 16x20 cell whose ink starts at (3, 3).
        fill.w = (x1 - x0 + 1) + 2 * pad;
        fill.h = (y1 - y0 + 1) + 2 * pad;
        fill.a.assign(static_cast<size_t>(fill.w * fill.h), 0.f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) fill.a[(y - y0 + pad) * fill.w + (x - x0 + pad)] = alphaAt(x, y);
        Coverage rim = dilate(fill, style_.rimWidth);
        // Grown from the fill by the whole pad, not from the rim, so it reaches outlineWidth
        // beyond the rim.
        Coverage outer = dilate(fill, pad);

        g.width = fill.w;
        g.height = fill.h;
        // The ink's left edge lies minx right of the pen; its top maxy above the baseline.
        g.xoffset = minx - pad;
        // With base 23, maxy 14 and pad 3 the cell starts at row 6, which puts the ink's top at
        // row 9, 14 above the baseline.
        g.yoffset = base - maxy - pad;
        g.rgba.resize(static_cast<size_t>(g.width * g.height * 4));
        for (int y = 0; y < g.height; ++y) {
            // The gradient runs over the line, not the cell, so all characters share one colour at
            // a given height. Row 10 of a cell at yoffset 6 in a 32-pixel line gives 0.5; cells
            // reaching outside the line are clamped to the end colours.
            float t = std::clamp(static_cast<float>(g.yoffset + y) / static_cast<float>(style_.lineHeight), 0.f, 1.f);
            Rgb shade{static_cast<uint8_t>(std::lround(style_.fillTop.r + (style_.fillBottom.r - style_.fillTop.r) * t)),
                      static_cast<uint8_t>(std::lround(style_.fillTop.g + (style_.fillBottom.g - style_.fillTop.g) * t)),
                      static_cast<uint8_t>(std::lround(style_.fillTop.b + (style_.fillBottom.b - style_.fillTop.b) * t))};
            for (int x = 0; x < g.width; ++x) {
                size_t i = static_cast<size_t>(y * g.width + x);
                // Layers go from the bottom up: outline, rim, fill. A zero outline width starts
                // from a clear pixel, because dilate with radius 0 would return the fill itself.
                Rgba px = toRgba(style_.outline, style_.outlineWidth > 0 ? outer.a[i] : 0.f);
                if (style_.rimWidth > 0) px = over(toRgba(style_.rim, rim.a[i]), px);
                px = over(toRgba(shade, fill.a[i]), px);
                g.rgba[i * 4 + 0] = toByte(px.r);
                g.rgba[i * 4 + 1] = toByte(px.g);
                g.rgba[i * 4 + 2] = toByte(px.b);
                g.rgba[i * 4 + 3] = toByte(px.a);
            }
        }
        glyphs.push_back(std::move(g));
    }

    // Tallest first, then by code point, so the packing never depends on anything but the glyphs.
    std::vector<Glyph*> order;
    // These pointers hold only while glyphs does not grow. pack writes the places through them,
    // and the page copy and the .fnt read them from glyphs.
    for (Glyph& g : glyphs) order.push_back(&g);
    // glyphs follows the ascending order of the set, so a stable sort is what keeps equal heights
    // in code point order.
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    // The page is as tall as its rows (SDL needs no power-of-two sides) and
    // no taller than it is wide.
    int pageW = 128, pageH = 0;
    for (;; pageW *= 2) {
        // Each try overwrites the places of the one before, so the cells keep those of the width
        // that is accepted.
        int used = pack(order, pageW);
        if (used > 0 && used <= pageW) {
            pageH = used;
            break;
        }
        if (pageW >= 4096) {
            ENG_LOGE("fontgen: %s: %zu glyphs do not fit one 4096-pixel page", style_.name.c_str(), glyphs.size());
            return false;
        }
    }

    SurfacePtr page(SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!page) return false;
    SDL_memset(page->pixels, 0, static_cast<size_t>(page->pitch * page->h));
    // Rows are copied one at a time because the page's pitch differs from a cell's; RGBA32 has the
    // same byte order as the cells.
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.height; ++y)
            SDL_memcpy(static_cast<uint8_t*>(page->pixels) + (g.y + y) * page->pitch + g.x * 4,
                       g.rgba.data() + y * g.width * 4, static_cast<size_t>(g.width * 4));
    const std::string pngName = style_.name + ".png";
    // The picture is written before the .fnt, so a failure here leaves no new description without
    // its page.
    if (IMG_SavePNG(page.get(), (outDir + "/" + pngName).c_str()) != 0) {
        ENG_LOGE("fontgen: %s: cannot write %s: %s", style_.name.c_str(), pngName.c_str(), IMG_GetError());
        return false;
    }

    std::string fnt;
    char line[512];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=1,1 outline=%d\n",
                  faceName(font.get()).c_str(), pointSize, pad);
    fnt += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
                  "greenChnl=0 blueChnl=0\n",
                  style_.lineHeight, base, pageW, pageH);
    fnt += line;
    std::snprintf(line, sizeof line, "page id=0 file=\"%s\"\n", pngName.c_str());
    fnt += line;
    // Counts the blanks too, but not the characters left out for want of a glyph, so it matches
    // the lines that follow.
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof line,
                      "char id=%-5u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d xadvance=%-5d "
                      "page=0  chnl=15\n",
                      static_cast<unsigned>(g.code), g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance);
        fnt += line;
    }
    // Kerning between the printable ASCII characters the font holds.
    std::vector<std::string> kerns;
    for (char32_t a = 0x21; a <= 0x7E; ++a)
        for (char32_t b = 0x21; b <= 0x7E; ++b) {
            if (!codePoints.count(a) || !codePoints.count(b)) continue;
            int amount = TTF_GetFontKerningSizeGlyphs32(font.get(), a, b);
            if (amount == 0) continue;
            std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n", static_cast<unsigned>(a),
                          static_cast<unsigned>(b), amount);
            // Pairs are collected first because their count has to come before them in the file.
            kerns.push_back(line);
        }
    std::snprintf(line, sizeof line, "kernings count=%zu\n", kerns.size());
    fnt += line;
    for (const std::string& k : kerns) fnt += k;

    eng::FileSystem files(outDir, outDir);
    eng::WriteResult written = files.writeAtomic(outDir + "/" + style_.name + ".fnt", fnt);
    if (!written) {
        ENG_LOGE("fontgen: %s: cannot write the .fnt (%s failed)", style_.name.c_str(), written.failedStep.c_str());
        return false;
    }
    return true;
}

}  // namespace fontgen
