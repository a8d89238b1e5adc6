/*
 * Loads a property list and collects its frame rectangles and texture data into one plain struct.
 * It first finds the two top-level sections, then walks each one key by key, taking the node after
 * a key as its value. The success flag is set only at the very end, so check it before using the
 * rest: an early return can leave some frames filled in.
 */
#pragma once
// Reads the sprite-sheet property lists of the animation files for the
// asset tests: frame rectangles by name, the texture name and size.

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace assettest {

struct SheetRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sheet {
    bool ok = false;
    std::string texture;
    int width = 0, height = 0;
    std::map<std::string, SheetRect> frames;
};

inline Sheet readSheet(const std::string& path) {
    Sheet sheet;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return sheet;
    pugi::xml_node top = doc.child("plist").child("dict");
    pugi::xml_node frames, metadata;
    for (pugi::xml_node k = top.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        pugi::xml_node value = k.next_sibling();
        if (name == "frames") frames = value;
        if (name == "metadata") metadata = value;
    }
    if (!frames || !metadata) return sheet;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node dict = k.next_sibling();
        for (pugi::xml_node f = dict.child("key"); f; f = f.next_sibling("key")) {
            if (std::string(f.text().get()) != "frame") continue;
            SheetRect r;
            // All four numbers must be read: "{{2,4},{30,16}}" gives x 2, y 4, w 30, h 16. One
            // malformed rectangle fails the whole sheet.
            if (std::sscanf(f.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4) return sheet;
            sheet.frames[k.text().get()] = r;
        }
    }
    for (pugi::xml_node k = metadata.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        if (name == "textureFileName") sheet.texture = k.next_sibling().text().get();
        if (name == "size" && std::sscanf(k.next_sibling().text().get(), "{%d,%d}", &sheet.width, &sheet.height) != 2)
            return sheet;
    }
    // A missing texture name or size leaves the defaults, which fail here.
    sheet.ok = !sheet.texture.empty() && sheet.width > 0 && sheet.height > 0;
    return sheet;
}

}  // namespace assettest
