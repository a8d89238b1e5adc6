#pragma once
// Review pages of the whole art: every frame of every sheet, shrunk to fit a
// cell over a checkerboard, with its name, sheet and size printed under it.
// Made on request by the generator's contact mode; the pages belong to the
// caller.

#include <string>
#include <vector>

#include "ArtScript.h"
#include "Canvas.h"
#include "TextRenderer.h"

namespace artgen {

class ContactSheet {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 5;
    static constexpr int kCellW = 220;
    static constexpr int kCellH = 190;

    // Lays out every frame of the sheets on as many pages as needed; false with a reason on failure.
    static bool render(const std::vector<Sheet>& sheets, TextRenderer& text, std::vector<Canvas>* pages,
                       std::string* error);
};

}  // namespace artgen
