/*
 * Lays titled rows of pictures out on one opaque page and saves it as a PNG. save() measures the
 * page first and then draws with the same row arithmetic, so both calculations must change
 * together.
 */
#include "ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace animgen {

void ContactSheet::addRow(const std::string& title, std::vector<Canvas> cells) {
    rows_.push_back({title, std::move(cells)});
}

bool ContactSheet::save(const std::string& path) const {
    const int cell = 200, label = 22, perRow = 8;
    int height = 0;
    // Adding perRow - 1 rounds up: nine cells take two lines, 22 + 400 = 422 pixels.
    for (const auto& r : rows_) height += label + cell * static_cast<int>((r.second.size() + perRow - 1) / perRow);
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, cell * perRow, std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!page) return false;
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 70, 86, 104, 255));
    int y = 0;
    for (const auto& [title, cells] : rows_) {
        if (font_) {
            SDL_Surface* text = TTF_RenderUTF8_Blended(font_, title.c_str(), SDL_Color{255, 255, 255, 255});
            if (text) {
                SDL_Rect at{6, y + 2, text->w, text->h};
                SDL_BlitSurface(text, nullptr, page, &at);
                SDL_FreeSurface(text);
            }
        }
        y += label;
        for (size_t i = 0; i < cells.size(); ++i) {
            std::vector<uint8_t> rgba = cells[i].rgba8();
            // The surface borrows rgba's memory, so it has to be freed before rgba goes out of
            // scope.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), cells[i].w(), cells[i].h(), 32,
                                                                cells[i].w() * 4, SDL_PIXELFORMAT_RGBA32);
            if (!s) continue;
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            // Blitting uses only the position; pictures are not scaled to the cell.
            SDL_Rect at{static_cast<int>(i % perRow) * cell, y + static_cast<int>(i / perRow) * cell, cell, cell};
            SDL_BlitSurface(s, nullptr, page, &at);
            SDL_FreeSurface(s);
        }
        // Advances by the full grid height, even if a cell was skipped.
        y += cell * static_cast<int>((cells.size() + perRow - 1) / perRow);
    }
    int rc = IMG_SavePNG(page, path.c_str());
    SDL_FreeSurface(page);
    return rc == 0;
}

}  // namespace animgen
