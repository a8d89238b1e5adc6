/*
 * Lays named pictures out on one page and saves the page with a list of where each one went. The
 * write method sorts the pictures tallest first, tries page widths in doubling steps with pack
 * until the result is no taller than it is wide, copies the pixels in, then saves the PNG followed
 * by the list. The output depends on names and pictures, not on the order of the add calls, unless
 * a name is reused.
 */
#include "SheetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/FileSystem.h"
#include "base/Log.h"

namespace animgen {
namespace {

constexpr int kGap = 2;  // transparent pixels between frames, so sampling never bleeds

// Points into the writer's map rather than copying, so the map must not change while these are in
// use.
struct Placed {
    const std::string* name;
    const Canvas* pic;
    int x = 0, y = 0;
};

// Fills shelves from left to right and returns the page height used, or 0 when one picture is too
// wide. At width 64, pictures of 30x20 and 28x16 land at (2,2) and (34,2); a 10x10 one then starts
// a new shelf at y = 2 + 20 + 2 = 24, and the height is 24 + 10 + 2 = 36. Positions are
// overwritten on each call, so a retry at another width starts afresh.
int pack(std::vector<Placed>& items, int width) {
    int x = kGap, y = kGap, shelf = 0;
    for (Placed& p : items) {
        if (p.pic->w() + 2 * kGap > width) return 0;
        if (x + p.pic->w() + kGap > width) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.pic->w() + kGap;
        shelf = std::max(shelf, p.pic->h());
    }
    return y + shelf + kGap;
}

}  // namespace

void SheetWriter::add(const std::string& frameName, const Canvas& picture) {
    pictures_.insert_or_assign(frameName, picture);
}

bool savePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    // The surface borrows the caller's pixels instead of copying them, so the buffer must hold w *
    // h * 4 bytes and outlive the surface; freeing the surface leaves it alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        ENG_LOGE("animgen: %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        ENG_LOGE("animgen: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool saveText(const std::string& path, const std::string& text) {
    eng::FileSystem files("/", "/");
    eng::WriteResult r = files.writeAtomic(path, text);
    if (!r) ENG_LOGE("animgen: cannot write %s (%s failed)", path.c_str(), r.failedStep.c_str());
    return r.ok;
}

bool SheetWriter::write(const std::string& dir, const std::string& pngName, const std::string& listName) const {
    std::vector<Placed> items;
    for (const auto& [name, pic] : pictures_) items.push_back({&name, &pic});
    // Tallest first keeps shelves tightly filled. The stable sort leaves equal heights in the
    // map's name order, which keeps the layout repeatable.
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& a, const Placed& b) { return a.pic->h() > b.pic->h(); });
    int width = 64, height = 0;
    for (;; width *= 2) {
        int used = pack(items, width);
        // The height stays as used, not rounded up to the width. With no pictures pack returns 4,
        // giving a blank 64x4 page.
        if (used > 0 && used <= width) {
            height = used;
            break;
        }
        if (width > 4096) {
            ENG_LOGE("animgen: %s does not fit a 4096-pixel page", pngName.c_str());
            return false;
        }
    }
    // Zero bytes make the gaps fully transparent.
    std::vector<uint8_t> page(static_cast<size_t>(width) * height * 4, 0);
    for (const Placed& p : items) {
        std::vector<uint8_t> rgba = p.pic->rgba8();
        for (int row = 0; row < p.pic->h(); ++row)
            std::copy_n(rgba.begin() + static_cast<long>(row) * p.pic->w() * 4, p.pic->w() * 4,
                        page.begin() + (static_cast<long>(p.y + row) * width + p.x) * 4);
    }
    // The list is written only after the page is saved; if the list then fails, the PNG stays on
    // disk.
    if (!savePng(dir + "/" + pngName, width, height, page)) return false;

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    std::vector<const Placed*> byName;
    for (const Placed& p : items) byName.push_back(&p);
    // Packing order follows height, so the entries are put back in name order for the list.
    std::sort(byName.begin(), byName.end(), [](const Placed* a, const Placed* b) { return *a->name < *b->name; });
    char line[256];
    for (const Placed* p : byName) {
        std::snprintf(line, sizeof line,
                      "    <key>%s</key>\n    <dict>\n      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                      "    </dict>\n",
                      p->name->c_str(), p->x, p->y, p->pic->w(), p->pic->h());
        plist += line;
    }
    std::snprintf(line, sizeof line,
                  "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>%s</string>\n"
                  "    <key>size</key><string>{%d,%d}</string>\n  </dict>\n</dict>\n</plist>\n",
                  pngName.c_str(), width, height);
    plist += line;
    return saveText(dir + "/" + listName, plist);
}

}  // namespace animgen
