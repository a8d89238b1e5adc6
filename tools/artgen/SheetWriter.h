#pragma once
// Turns a drawn sheet into its two files: the texture picture (PNG) and the
// property list naming every frame's rectangle in it. Everything is made in
// memory first, so a caller can make all sheets before writing any file.
// Stateless helpers; the encoded bytes belong to the caller.

#include <cstdint>
#include <string>
#include <vector>

#include "ArtScript.h"
#include "SheetPacker.h"

namespace artgen {

class SheetWriter {
public:
    // The texture's RGBA8 pixels with every frame copied to its place.
    static std::vector<uint8_t> compose(const Sheet& sheet, const Packing& packing);
    // PNG bytes of RGBA8 pixels; false with a reason on failure.
    static bool encodePng(const std::vector<uint8_t>& rgba, int width, int height, std::string* png,
                          std::string* error);
    // The property list text for the sheet (frames in description order).
    static std::string plist(const Sheet& sheet, const Packing& packing);
};

}  // namespace artgen
