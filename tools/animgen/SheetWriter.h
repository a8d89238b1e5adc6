#pragma once
// Packs named pictures into one page and writes the page PNG and its
// property list (the sprite-sheet form the engine's frame caches read:
// frames keyed by name, "{{x,y},{w,h}}" in page pixels from the top-left,
// no rotation). Owned by the maker of one skeleton or armature for one write.

#include <map>
#include <string>

#include "Canvas.h"

namespace animgen {

class SheetWriter {
public:
    // Adds a picture under a frame name (a later one with the same name replaces it).
    void add(const std::string& frameName, const Canvas& picture);
    // Packs and writes <dir>/<pngName> and <dir>/<listName>; false with a log line on failure.
    bool write(const std::string& dir, const std::string& pngName, const std::string& listName) const;

private:
    std::map<std::string, Canvas> pictures_;
};

// Writes RGBA rows (top first) as a PNG; false with a log line on failure.
bool savePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
// Writes text to a file through a temporary file; false with a log line on failure.
bool saveText(const std::string& path, const std::string& text);

}  // namespace animgen
