#pragma once
// A contact sheet for people to review the animations: rows of 200 x 200
// cells under a title line, saved as one PNG. Owned by animgen's main for one
// run when a preview is asked for.

#include <SDL_ttf.h>

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace animgen {

class ContactSheet {
public:
    // A sheet whose titles use the font (none: no titles).
    explicit ContactSheet(TTF_Font* font) : font_(font) {}
    // Adds a titled row of cells (wrapping after eight).
    void addRow(const std::string& title, std::vector<Canvas> cells);
    // Writes the sheet; false when it cannot be written.
    bool save(const std::string& path) const;

private:
    TTF_Font* font_;
    std::vector<std::pair<std::string, std::vector<Canvas>>> rows_;
};

}  // namespace animgen
