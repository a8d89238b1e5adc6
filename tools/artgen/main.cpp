// artgen: draws the game's sprite sheets from the descriptions in
// assets/src/art and writes each sheet's texture and property list.
//
//   artgen --src DIR --out DIR [--fonts DIR]      build the sheets
//   artgen --src DIR --contact DIR [--fonts DIR]  review pages of every frame
//
// Nothing is written unless every description draws without error.

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ArtScript.h"
#include "ContactSheet.h"
#include "SheetPacker.h"
#include "SheetWriter.h"
#include "TextRenderer.h"
#include "base/FileSystem.h"
#include "base/Log.h"

#ifndef ARTGEN_DEFAULT_FONTS
// Used when --fonts is not given; the build can define another folder.
#define ARTGEN_DEFAULT_FONTS "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

// A finished file held in memory until everything else has been made too.
struct Output {
    std::string path;
    std::string bytes;
};

// Returns 2 for a bad command line, which sets it apart from the 1 that main returns when the work
// itself fails.
int usage() {
    std::fprintf(stderr, "usage: artgen --src DIR (--out DIR | --contact DIR) [--fonts DIR]\n");
    return 2;
}

// Writes in list order and stops at the first failure; files written before it stay on disk.
bool writeAll(const std::vector<Output>& outputs) {
    eng::FileSystem fs("", "/");
    for (const auto& o : outputs) {
        auto slash = o.path.rfind('/');
        // A path with no slash has no folder part to create.
        if (slash != std::string::npos && !eng::makeDirectories(o.path.substr(0, slash))) {
            ENG_LOGE("artgen: cannot create the folder for %s", o.path.c_str());
            return false;
        }
        auto r = fs.writeAtomic(o.path, o.bytes);
        if (!r) {
            ENG_LOGE("artgen: cannot write %s (%s failed, errno %d)", o.path.c_str(), r.failedStep.c_str(), r.error);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string src, out, contact, fonts = ARTGEN_DEFAULT_FONTS;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Every option takes a value, so an argument in last place without one is an error
        // whatever its name. A repeated option keeps its last value.
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--src") src = v;
        else if (a == "--out") out = v;
        else if (a == "--contact") contact = v;
        else if (a == "--fonts") fonts = v;
        else return usage();
    }
    // The two emptiness tests are equal when both folders are given or neither is, so exactly one
    // mode must be chosen.
    if (src.empty() || (out.empty() == contact.empty())) return usage();
    if (!out.empty() && out.back() != '/') out += '/';
    if (!contact.empty() && contact.back() != '/') contact += '/';

    // Declared before the script that is built on it, so it is destroyed after it. The contact
    // pages reuse it for their labels.
    artgen::TextRenderer text(fonts);
    artgen::ArtScript script(text);
    // The script runs only if loading succeeded, and either failure is reported through the same
    // error text.
    if (!script.loadDirectory(src) || !script.run()) {
        ENG_LOGE("artgen: %s", script.error().c_str());
        return 1;
    }

    std::vector<Output> outputs;
    std::string why;
    if (!contact.empty()) {
        std::vector<artgen::Canvas> pages;
        if (!artgen::ContactSheet::render(script.sheets(), text, &pages, &why)) {
            ENG_LOGE("artgen: contact sheet: %s", why.c_str());
            return 1;
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            std::string png;
            if (!artgen::SheetWriter::encodePng(pages[i].toRgba8(), pages[i].width(), pages[i].height(), &png, &why)) {
                ENG_LOGE("artgen: contact page %zu: %s", i + 1, why.c_str());
                return 1;
            }
            char name[32];
            // Pages count from 1 and are padded to two digits, so the first is page-01.png and
            // names sort in order up to 99.
            std::snprintf(name, sizeof name, "page-%02zu.png", i + 1);
            outputs.push_back({contact + name, std::move(png)});
        }
    } else {
        artgen::SheetPacker packer;
        for (const auto& sheet : script.sheets()) {
            std::vector<std::pair<int, int>> sizes;
            // Sizes are listed in frame order, because compose() and plist() look up each frame's
            // place by the same index.
            for (const auto& f : sheet.frames) sizes.emplace_back(f.width, f.height);
            artgen::Packing packing;
            // A sheet without frames fails here as well and ends the whole run.
            if (!packer.pack(sizes, &packing, &why)) {
                ENG_LOGE("artgen: sheet %s: %s", sheet.path.c_str(), why.c_str());
                return 1;
            }
            std::string png;
            if (!artgen::SheetWriter::encodePng(artgen::SheetWriter::compose(sheet, packing), packing.width,
                                                packing.height, &png, &why)) {
                ENG_LOGE("artgen: sheet %s: %s", sheet.path.c_str(), why.c_str());
                return 1;
            }
            // With --out build and the sheet path ui/icons, the pair is build/ui/icons.png and
            // build/ui/icons.plist.
            outputs.push_back({out + sheet.path + ".png", std::move(png)});
            outputs.push_back({out + sheet.path + ".plist", artgen::SheetWriter::plist(sheet, packing)});
        }
    }
    // The disk is first touched here, so a packing or encoding error in any sheet leaves the
    // existing output as it was.
    if (!writeAll(outputs)) return 1;
    size_t frames = 0;
    for (const auto& s : script.sheets()) frames += s.frames.size();
    ENG_LOGI("artgen: %zu sheets, %zu frames, %zu files written", script.sheets().size(), frames, outputs.size());
    return 0;
}
