// animgen: builds the game's skeletal and armature animations, the heroes'
// portraits cut from their figures and the battle map's tileset picture. Usage:
//   animgen --out DIR --skeletons FILE --armatures FILE [--preview FILE.png]
// Each description file has one entry per line (see assets/src/anim/). The
// preview is a contact sheet of every skeleton's setup pose and clips and of
// every armature frame, for people to review; it is not part of the assets.
// Exit 0 on success, 1 on a damaged description or a failed write, 2 on bad usage.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Armature.h"
#include "ContactSheet.h"
#include "CreatureMaker.h"
#include "Fields.h"
#include "DecorMaker.h"
#include "EffectMaker.h"
#include "PortraitMaker.h"
#include "SheetWriter.h"
#include "Skeleton.h"
#include "base/FileSystem.h"
#include "base/Log.h"

namespace {

// One line of a description file: its first word, the key=value words after it, and its line
// number counted from 1, kept so that checks made after reading can still name the place.
struct Entry {
    std::string kind;
    std::map<std::string, std::string> fields;
    int line = 0;
};

// Appends the entries of one file to out. A damaged field does not stop the reading, so one run
// logs the bad fields of the whole file; the result is false if there was any, and the entry
// itself is still appended.
bool readEntries(const std::string& path, std::vector<Entry>& out) {
    std::ifstream in(path);
    if (!in) {
        ENG_LOGE("animgen: cannot read %s", path.c_str());
        return false;
    }
    std::string line;
    int no = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++no;
        std::istringstream words(line);
        Entry e;
        e.line = no;
        // Skips blank lines and those whose first word starts with '#'. The read comes first in
        // the test because kind has no first character to look at when no word was found.
        if (!(words >> e.kind) || e.kind[0] == '#') continue;
        std::string w;
        while (words >> w) {
            auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0) {
                ENG_LOGE("animgen: %s:%d: field \"%s\" has no '='", path.c_str(), no, w.c_str());
                ok = false;
                continue;
            }
            // The first '=' splits the word, so "a=b=c" gives key a and value "b=c", and "a="
            // gives an empty value. When a key is repeated on a line, the last one wins.
            e.fields[w.substr(0, eq)] = w.substr(eq + 1);
        }
        out.push_back(std::move(e));
    }
    return ok;
}

// A folder below the asset root: relative, no "..", no empty steps.
bool safeFolder(const std::string& dir) {
    // The trailing slash needs its own test: getline yields no empty last step for "a/", so the
    // loop below would accept it. Testing for empty first keeps dir[0] and back() defined.
    if (dir.empty() || dir[0] == '/' || dir.back() == '/') return false;
    std::istringstream steps(dir);
    std::string step;
    while (std::getline(steps, step, '/'))
        if (step.empty() || step == "." || step == ".." || step.find_first_of("\\ ") != std::string::npos) return false;
    return true;
}

// A single path step: no separators or spaces, and neither of the two special folder names.
bool safeFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\ ") == std::string::npos && name != "." && name != "..";
}

// Preview cells of one skeleton: the setup pose first, then a few poses of each clip, all at the
// same scale so that they can be compared.
std::vector<animgen::Canvas> skeletonCells(const animgen::Skeleton& sk) {
    float minx, miny, maxx, maxy;
    sk.bounds(minx, miny, maxx, maxy);
    // Fits the longer side of the setup box into 180 of the cell's 200 pixels and does not enlarge
    // small figures: a box 360 high gives 0.5, one 90 high stays at 1.
    float scale = std::min(1.f, 180.f / std::max(maxy - miny, maxx - minx));
    std::vector<animgen::Canvas> cells;
    auto cell = [&](const std::vector<animgen::PartPose>& pose) {
        // Taking off the scaled lower edge leaves the lowest point of the setup box at 12: with
        // miny -20 and scale 0.5 the argument is 22, and 22 - 10 = 12.
        animgen::Canvas c(200, 200, 100, 12 - miny * scale);
        sk.render(c, pose, scale);
        cells.push_back(std::move(c));
    };
    cell(sk.setup());
    // Samples at 0, 1/3 and 2/3 of the duration, so a clip of 1.2 seconds is shown at 0, 0.4 and
    // 0.8; the end itself is not sampled.
    for (const animgen::Clip& clip : sk.clips())
        for (int i = 0; i < (clip.name == "stand_" ? 2 : 3); ++i) cell(sk.poseAt(clip, clip.duration * i / 3.f));
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, skeletons, armatures, preview;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Options come in pairs, so a last word without a value is a usage error whatever it says.
        if (i + 1 >= argc) {
            ENG_LOGE("usage: animgen --out DIR --skeletons FILE --armatures FILE [--preview FILE.png]");
            return 2;
        }
        std::string v = argv[++i];
        if (a == "--out") outDir = v;
        else if (a == "--skeletons") skeletons = v;
        else if (a == "--armatures") armatures = v;
        else if (a == "--preview") preview = v;
        else {
            ENG_LOGE("usage: animgen --out DIR --skeletons FILE --armatures FILE [--preview FILE.png]");
            return 2;
        }
    }
    if (outDir.empty() || skeletons.empty() || armatures.empty()) {
        ENG_LOGE("usage: animgen --out DIR --skeletons FILE --armatures FILE [--preview FILE.png]");
        return 2;
    }

    // Read and check every description before anything is drawn or written.
    std::vector<Entry> skel, arms;
    bool ok = readEntries(skeletons, skel);
    // The call stands left of && so that the second file is read, and its errors logged, even if
    // the first was damaged.
    ok = readEntries(armatures, arms) && ok;
    for (const Entry& e : skel) {
        // count() guards at(), which throws on a missing key. The makers below are likewise called
        // before && good, so they check their fields even when the folder name is bad.
        bool good = e.fields.count("dir") && safeFileName(e.fields.at("dir"));
        if (e.kind == "creature") good = animgen::CreatureMaker(e.fields).valid() && good;
        else if (e.kind == "scenery") good = animgen::DecorMaker(e.fields).valid() && good;
        else good = false;
        // The build loop relies on this check: it passes the portrait field to std::stoi and reads
        // back with at(), which throw on text that is no number and on a missing key.
        if (e.kind == "creature" && e.fields.count("portrait"))
            good = animgen::PortraitMaker::valid(e.fields.at("portrait"), animgen::field(e.fields, "back"),
                                                 animgen::field(e.fields, "name")) &&
                   good;
        if (!good) ENG_LOGE("animgen: %s:%d: bad entry", skeletons.c_str(), e.line);
        ok = ok && good;
    }
    for (const Entry& e : arms) {
        auto get = [&](const char* k) { return animgen::field(e.fields, k); };
        // Unlike a skeleton's dir, an armature's may have several steps; picture and list are
        // plain file names inside it.
        bool good = e.kind == "armature" && safeFolder(get("dir")) && safeFileName(get("picture")) &&
                    safeFileName(get("list")) && animgen::EffectMaker(e.fields).valid();
        if (!good) ENG_LOGE("animgen: %s:%d: bad entry", armatures.c_str(), e.line);
        ok = ok && good;
    }
    if (!ok) return 1;

    if (TTF_Init() != 0) {
        ENG_LOGE("animgen: SDL_ttf: %s", TTF_GetError());
        return 1;
    }
    // The font is opened just for the preview's titles. It stays null without a preview or if the
    // font cannot be opened, hence the test before it is closed.
    TTF_Font* label = preview.empty() ? nullptr : TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13);
    animgen::ContactSheet sheet(label);
    animgen::PortraitMaker portraits;
    int status = 0;
    for (const Entry& e : skel) {
        animgen::Skeleton sk = e.kind == "creature" ? animgen::CreatureMaker(e.fields).build()
                                                    : animgen::DecorMaker(e.fields).build();
        std::string dir = outDir + "/spine/" + e.fields.at("dir");
        // The folder must exist before the files are written. A failure skips this entry's
        // portrait and preview row but lets the remaining entries be built; the exit code then
        // becomes 1.
        if (!eng::makeDirectories(dir) || !sk.write(dir)) {
            ENG_LOGE("animgen: cannot write the skeleton %s", sk.name().c_str());
            status = 1;
            continue;
        }
        if (e.kind == "creature" && e.fields.count("portrait")) {
            const std::string size = animgen::field(e.fields, "size");
            portraits.add(std::stoi(e.fields.at("portrait")), sk, size.empty() ? 1.f : std::stof(size),
                          e.fields.at("back"));
        }
        if (!preview.empty()) {
            std::string title = "spine/" + e.fields.at("dir") + "/" + sk.name() + ": setup";
            for (const animgen::Clip& c : sk.clips()) title += ", " + c.name;
            sheet.addRow(title, skeletonCells(sk));
        }
    }
    for (const Entry& e : arms) {
        animgen::Armature arm = animgen::EffectMaker(e.fields).build();
        std::string dir = outDir + "/" + e.fields.at("dir");
        if (!eng::makeDirectories(dir) || !arm.write(dir, e.fields.at("picture"), e.fields.at("list"))) {
            ENG_LOGE("animgen: cannot write the armature %s", arm.name().c_str());
            status = 1;
            continue;
        }
        if (!preview.empty()) {
            std::vector<animgen::Canvas> cells;
            // Shows the first movement alone and needs the armature to have at least one.
            for (const animgen::Canvas& f : arm.movements()[0].frames) {
                animgen::Canvas c(200, 200, 100, 100);
                c.drawTransformed(f, {0, 0}, 0, 1, 1, 1);
                cells.push_back(std::move(c));
            }
            sheet.addRow(e.fields.at("dir") + "/" + arm.name() + " (" + (arm.movements()[0].loop ? "loop" : "once") + ")",
                         std::move(cells));
        }
    }

    // The portraits' sheet, beside the other hero pictures the game loads.
    if (!portraits.empty() && (!eng::makeDirectories(outDir + "/player") || !portraits.write(outDir + "/player", "heroass")))
        status = 1;

    // The battle map's tileset: ten fully transparent 40 x 40 tiles (the
    // places are drawn by sprites, the map itself draws nothing).
    if (!eng::makeDirectories(outDir + "/map") ||
        !animgen::savePng(outDir + "/map/bgplay_tiles.png", 400, 40, std::vector<uint8_t>(400 * 40 * 4, 0)))
        status = 1;

    if (!preview.empty() && !sheet.save(preview)) {
        ENG_LOGE("animgen: cannot write the preview %s", preview.c_str());
        status = 1;
    }
    // Closed after the sheet that was given it has been saved, and before TTF_Quit, because
    // SDL_ttf fonts must be closed while the library is still running.
    if (label) TTF_CloseFont(label);
    TTF_Quit();
    return status;
}
