// The built sprite sheets: every frame the game asks for is in the sheet it
// is loaded from, at its size; every property list matches its texture; and
// the generator is reproducible and refuses broken descriptions.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The build has to define both macros as string literals, which ties the tests to one build tree.
// The generator is looked for in a tools folder beside the built assets.
const std::string kAssets = BELQ_BUILD_ASSETS;
const std::string kArtSrc = std::string(BELQ_SOURCE_DIR) + "/assets/src/art";
const std::string kArtgen = std::string(BELQ_BUILD_ASSETS) + "/../tools/artgen";

// In texture pixels from the top left. w and h are sizes and not a far corner, so the last column
// of a frame is x + w - 1.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The frames are a vector and not a map, so that the order of the property list survives (the
// fixture tests compare it) and a name listed twice in one sheet stays visible to the tests that
// look for repeats.
struct SheetFile {
    std::string texture;  // textureFileName
    int width = 0, height = 0;
    std::vector<std::pair<std::string, FrameRect>> frames;
};

// Flattens the brace notation into its numbers: {{2,2},{56,60}} gives 2, 2, 56, 60. The nesting is
// not checked and an empty string passes with no numbers, so a caller must test how many it got.
// Any character other than digits, minus, comma, braces and space refuses the string.
bool parseBraces(const std::string& s, std::vector<int>* nums) {
    nums->clear();
    std::string digits;
    for (char c : s) {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        } else if (c == ',' || c == '}') {
            // A number ends at a comma or a closing brace. The second of two closing braces finds
            // no digits waiting and adds nothing.
            if (!digits.empty()) nums->push_back(std::stoi(digits));
            digits.clear();
        } else if (c != '{' && c != ' ') {
            return false;
        }
    }
    return true;
}

// Reads one property list of the frame cache's form; false when it is not one.
bool readPlist(const std::string& path, SheetFile* out, std::string* why) {
    pugi::xml_document doc;
    auto r = doc.load_file(path.c_str());
    if (!r) {
        *why = std::string("XML: ") + r.description();
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    pugi::xml_node frames, meta;
    // A property list keeps keys and values side by side as siblings, not nested, so a value is
    // reached by stepping from its key to the next sibling of the wanted kind. The walk over the
    // outer dictionary does not care which of the two sections comes first.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        if (name == "frames") frames = k.next_sibling("dict");
        if (name == "metadata") meta = k.next_sibling("dict");
    }
    if (!frames || !meta) {
        *why = "no frames or metadata dictionary";
        return false;
    }
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        // Takes the next node whatever its name. Asking for the next dict, as above, would skip
        // over a wrong value and pair this key with the dictionary of a later frame.
        pugi::xml_node d = k.next_sibling();
        if (std::string(d.name()) != "dict") {
            *why = "frame entry without a dictionary";
            return false;
        }
        std::string rect;
        for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key"))
            if (std::string(fk.text().get()) == "frame") rect = fk.next_sibling("string").text().get();
        // An entry without a frame key leaves rect empty, which parses to no numbers and is
        // refused by the count of four. The numbers come in the order x, y, width, height.
        std::vector<int> n;
        if (!parseBraces(rect, &n) || n.size() != 4) {
            *why = "bad frame rectangle '" + rect + "'";
            return false;
        }
        out->frames.push_back({k.text().get(), FrameRect{n[0], n[1], n[2], n[3]}});
    }
    for (pugi::xml_node k = meta.child("key"); k; k = k.next_sibling("key")) {
        // A missing texture name or size is not refused here: the fields keep their empty and zero
        // defaults, and the rectangle test then finds them different from the real picture.
        std::string name = k.text().get();
        std::string value = k.next_sibling("string").text().get();
        if (name == "textureFileName") out->texture = value;
        if (name == "size") {
            std::vector<int> n;
            if (!parseBraces(value, &n) || n.size() != 2) {
                *why = "bad size '" + value + "'";
                return false;
            }
            out->width = n[0];
            out->height = n[1];
        }
    }
    return true;
}

// Binary mode keeps the bytes as they are on disk, which the byte comparisons of the generator
// tests depend on. A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a command, returning its exit status and (merged) output.
int run(const std::string& cmd, std::string* output) {
    // Standard error is folded into the output, so a test can search for a message without knowing
    // which stream carried it, and can print the whole log on failure.
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    output->clear();
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output->append(buf, n);
    // The output has been read to its end by now, so the command cannot be stuck on a full pipe
    // while pclose waits for it. pclose returns a wait status and not an exit code, hence the
    // macros. A command ended by a signal gives -1, as one that popen could not start does.
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps a path with spaces together as one shell word. The path must not hold a single quote
// itself, as nothing is escaped.
std::string quote(const std::string& s) { return "'" + s + "'"; }

// Every sheet the game loads and the frames it must hold.
struct Family {
    // The path under the asset folder without an ending, in the same form as the keys that loadAll
    // makes, so the two can be compared directly.
    const char* sheet;
    const char* pattern;  // "%d" replaced by each number from..to; no "%d" for one name
    // Both ends are included. A name without a number does not use them, and its lines carry 0, 0.
    int from, to;
    int w, h;
};

// The size and home of each frame, expanded by expectedFrames. The built sheets are held to this
// list both ways: a listed frame must exist, and a listed sheet may hold nothing else, so a new
// drawing needs a line here too. As an example, btoption%d.png with 2 to 11 stands for ten frames
// of 89 x 82, while btoption12.png has its own line because it is 60 x 60.
const Family kFamilies[] = {
    {"logo/logo", "holmbrek.png", 0, 0, 400, 240},
    {"map/mapplay0", "mapbg0.png", 0, 0, 800, 480},
    {"map/mapplay1", "mapbg1.png", 0, 0, 800, 480},
    {"map/mapplay2", "mapbg2.png", 0, 0, 800, 480},
    {"map/mapplay3", "mapbg3.png", 0, 0, 800, 480},
    {"map/mapplay4", "mapbg4.png", 0, 0, 800, 480},
    {"map/mapplay5", "mapbg5.png", 0, 0, 800, 480},
    {"component/main", "logoload%d.png", 1, 3, 513, 20},
    {"component/main", "bgmessage.png", 0, 0, 600, 70},
    {"component/main", "mvloading.png", 0, 0, 48, 48},
    {"component/main", "logo.png", 0, 0, 420, 160},
    {"component/main", "btplaygo.png", 0, 0, 220, 90},
    {"component/main", "btfacebook.png", 0, 0, 100, 56},
    {"component/main", "btlanguge%d.png", 0, 1, 100, 56},
    {"component/main", "btlanguge%d_dis.png", 0, 1, 100, 56},
    {"component/main", "sound%d.png", 0, 1, 64, 64},
    {"component/form", "bgmask.png", 0, 0, 800, 480},
    {"component/form", "formview.png", 0, 0, 700, 440},
    {"component/form", "formview4.png", 0, 0, 425, 450},
    {"component/form", "formview2.png", 0, 0, 425, 250},
    {"component/form", "formview3.png", 0, 0, 550, 450},
    {"component/form", "formviewct.png", 0, 0, 430, 360},
    {"component/form", "formtype.png", 0, 0, 260, 260},
    {"component/form", "mvtitle.png", 0, 0, 200, 60},
    {"component/form", "close.png", 0, 0, 52, 52},
    {"component/form", "mvtxt.png", 0, 0, 64, 43},
    {"component/form2", "btsmall.png", 0, 0, 120, 66},
    {"component/form2", "btsmall_dis.png", 0, 0, 120, 66},
    {"component/form2", "bttab.png", 0, 0, 144, 56},
    {"component/form2", "bttab_dis.png", 0, 0, 144, 56},
    {"component/form2", "btguide.png", 0, 0, 56, 56},
    {"component/form2", "btadd.png", 0, 0, 44, 44},
    {"component/form2", "btadd_dis.png", 0, 0, 44, 44},
    {"component/form2", "btdown.png", 0, 0, 44, 44},
    {"component/form2", "btdown_dis.png", 0, 0, 44, 44},
    {"component/form2", "checkbox_on.png", 0, 0, 44, 44},
    {"component/form2", "checkbox_off.png", 0, 0, 44, 44},
    {"component/form2", "mvlistinfo.png", 0, 0, 380, 30},
    {"component/form2", "mvlistinfo_big.png", 0, 0, 380, 103},
    {"component/form2", "mvlistmid.png", 0, 0, 380, 75},
    {"component/form2", "mvlistbig.png", 0, 0, 660, 75},
    {"component/form2", "mvlistbig_dis.png", 0, 0, 660, 75},
    {"component/form2", "mvlist.png", 0, 0, 380, 115},
    {"component/form2", "mvline.png", 0, 0, 360, 4},
    {"component/form2", "mvshop1.png", 0, 0, 150, 144},
    {"component/form2", "mvshop1_dis.png", 0, 0, 150, 144},
    {"component/form2", "mvexpct.png", 0, 0, 150, 14},
    {"component/form2", "mvexp.png", 0, 0, 150, 14},
    {"component/form2", "mvexp_dis.png", 0, 0, 150, 14},
    {"component/form2", "mvtimect.png", 0, 0, 90, 14},
    {"component/form2", "mvtime.png", 0, 0, 90, 14},
    {"component/form2", "mvtime_dis.png", 0, 0, 90, 14},
    {"component/component", "mvlevelct.png", 0, 0, 700, 50},
    {"component/component", "mvmoneyct.png", 0, 0, 90, 28},
    {"component/component", "mvlucchientext.png", 0, 0, 40, 28},
    {"component/component", "mvmoney.png", 0, 0, 36, 36},
    {"component/component", "mvgold.png", 0, 0, 36, 36},
    {"component/component", "mvthecup.png", 0, 0, 36, 36},
    {"component/component", "mvdolla.png", 0, 0, 36, 36},
    {"component/component", "mvx2.png", 0, 0, 40, 28},
    {"component/component", "btmenu.png", 0, 0, 96, 96},
    {"component/component", "btoption1.png", 0, 0, 100, 90},
    {"component/component", "btoption0.png", 0, 0, 60, 60},
    {"component/component", "btoption17.png", 0, 0, 60, 60},
    {"component/component", "btoption12.png", 0, 0, 60, 60},
    {"component/component", "btoptiontab1.png", 0, 0, 100, 110},
    {"component/component", "btoption%d.png", 2, 11, 89, 82},
    {"component/component", "btoption13.png", 0, 0, 89, 82},
    {"component/component", "btoption%d_dis.png", 10, 11, 89, 82},
    {"component/component", "btoption8_dis.png", 0, 0, 89, 82},
    {"component/component", "btoption2_dis.png", 0, 0, 89, 82},
    {"component/component", "btoption4_dis.png", 0, 0, 89, 82},
    {"component/component", "btoption13_dis.png", 0, 0, 89, 82},
    {"component/component", "btoption1_1.png", 0, 0, 130, 110},
    {"component/component", "mvisland%d.png", 1, 3, 68, 80},
    {"component/component", "mvisland%d_dis.png", 2, 3, 68, 80},
    {"component/component", "btoption_lvrq.png", 0, 0, 36, 36},
    {"component/component", "btoption_lvrq%d.png", 2, 3, 36, 36},
    {"component/component", "npctitle.png", 0, 0, 150, 30},
    {"component/component", "mvherostand.png", 0, 0, 80, 80},
    {"component/component", "mvherostand_dis.png", 0, 0, 80, 80},
    {"component/component", "mvattack.png", 0, 0, 60, 60},
    {"component/component", "mvattackstatus.png", 0, 0, 40, 24},
    {"component/component", "mvruouct.png", 0, 0, 110, 150},
    {"component/component", "mvruouct_open.png", 0, 0, 110, 150},
    {"component/component", "mvruouctvang.png", 0, 0, 110, 150},
    {"component/component", "mvexpicon.png", 0, 0, 48, 28},
    {"component/component", "mvlencap.png", 0, 0, 60, 40},
    {"component/component", "mvvs.png", 0, 0, 80, 60},
    {"component/component", "star_0.png", 0, 0, 120, 120},
    {"component/component", "star_1.png", 0, 0, 120, 120},
    {"component/component", "star_5.png", 0, 0, 120, 120},
    {"component/component", "mvattacklv1.png", 0, 0, 64, 90},
    {"component/component", "mvattacklv1_dis.png", 0, 0, 64, 90},
    {"component/component", "mvattacklv2.png", 0, 0, 64, 90},
    {"map/mapobject", "mvroadtip.png", 0, 0, 340, 50},
    {"map/mapobject", "mvishero.png", 0, 0, 30, 20},
    {"map/mapobject", "mvismonter.png", 0, 0, 30, 20},
    {"map/mapobject", "btatknormal.png", 0, 0, 64, 64},
    {"map/mapobject", "btatkauto.png", 0, 0, 50, 50},
    {"map/mapobject", "btatkauto_dis.png", 0, 0, 50, 50},
    {"map/mapobject", "js_shengli.png", 0, 0, 320, 320},
    {"map/mapobject", "js_shibai.png", 0, 0, 320, 320},
    {"map/mapobject", "gochienthang.png", 0, 0, 300, 90},
    {"map/mapobject", "gothatbai.png", 0, 0, 300, 90},
    {"map/mapobject", "gochienthang_en.png", 0, 0, 300, 90},
    {"map/mapobject", "gothatbai_en.png", 0, 0, 300, 90},
    {"player/typeass", "herotype%d.png", 0, 8, 60, 60},
    {"player/typeass", "herotype%d_dis.png", 0, 8, 60, 60},
    {"player/typeass", "itemtype%d.png", 1, 6, 48, 48},
    {"player/typeass", "itemtype15.png", 0, 0, 48, 48},
    {"player/typeass", "itemtype16.png", 0, 0, 48, 48},
    {"player/typeass", "itemtype18.png", 0, 0, 48, 48},
    {"player/typeass", "itemtype19.png", 0, 0, 48, 48},
    {"player/typeass", "mvskilltype%d.png", 0, 2, 40, 24},
    {"player/typeass", "mvskilltype_dis.png", 0, 0, 40, 24},
    {"player/infoass", "donghanh%d.png", 0, 6, 44, 44},
    {"player/infoass", "mvstarsmall%d.png", 1, 6, 20, 20},
    {"player/infoass", "mvstarsmall.png", 0, 0, 20, 20},
    {"player/infoass", "mvstarsmall_dis.png", 0, 0, 20, 20},
    {"player/vipass", "vip%d.png", 0, 9, 120, 80},
    {"player/heroass", "heroicon%d.png", 1, 15, 56, 56},
    {"player/heroass", "heroicon%d_dis.png", 1, 15, 56, 56},
    {"player/heroass", "heroiconvong%d.png", 1, 15, 52, 52},
    {"player/itemass", "mvitem%d.png", 0, 7, 60, 60},
    {"player/itemass", "mvitemlock.png", 0, 0, 48, 48},
    {"player/itemass", "mvitemunlock.png", 0, 0, 48, 48},
    {"player/itemass", "mvitem0lock.png", 0, 0, 60, 60},
    {"player/itemass", "mvitem0select.png", 0, 0, 60, 60},
    {"player/itemass", "mvitemempty.png", 0, 0, 60, 60},
    {"player/itemass", "mvitememptyvong.png", 0, 0, 80, 80},
    {"player/itemass", "mvitem_dead.png", 0, 0, 60, 60},
    {"player/skillass", "skillicon%d.png", 1, 50, 56, 56},
    {"player/skillass", "mvitemvong%d.png", 0, 6, 60, 60},
    {"player/skillass", "mvitemvong0lock.png", 0, 0, 60, 60},
    {"player/skillass", "mvitemvonglock.png", 0, 0, 48, 48},
    {"player/skillbkass", "skillbkiconct.png", 0, 0, 90, 90},
    {"player/skillbkass", "skillbkiconct_dis.png", 0, 0, 90, 90},
    {"player/skillbkass", "mvplayeat.png", 0, 0, 36, 36},
    {"player/rankass", "mvstep%d.png", 1, 3, 50, 50},
    {"player/rankass", "huychuong%d.png", 1, 16, 96, 110},
    {"player/rankass", "mvhuychuongct.png", 0, 0, 190, 300},
    {"player/rankass", "mvhuychuongct_dis.png", 0, 0, 190, 300},
    {"player/npcass", "mvhouse%d.png", 1, 5, 70, 70},
    {"player/naptheass", "napthe%d.png", 1, 7, 110, 80},
    {"player/hpass", "mvnamechar.png", 0, 0, 89, 22},
    {"player/hpass", "mvnamecharhp.png", 0, 0, 89, 22},
    {"player/hpass", "mvnamecharhp_dis.png", 0, 0, 89, 22},
};

// Item icons: catalog id and its level range.
const int kItemLevels[][3] = {
    {1, 1, 10}, {2, 1, 10}, {3, 1, 10}, {4, 1, 10}, {5, 1, 10}, {6, 1, 10}, {7, 1, 10},
    {8, 1, 10}, {9, 1, 10}, {10, 1, 10}, {11, 1, 6}, {12, 1, 6}, {13, 1, 6}, {14, 1, 6},
    {15, 1, 10}, {16, 1, 14}, {17, 1, 4}, {18, 1, 6}, {19, 1, 1}, {20, 1, 1}, {21, 1, 6},
    {22, 1, 6}, {23, 1, 1}, {24, 1, 1}, {25, 1, 1}, {26, 1, 6}, {28, 1, 1}, {29, 1, 6},
};

// Expanded to twelve frames in player/naptheass, a plain and a _dis one for each name.
const char* kCarriers[] = {"viettel", "vms", "vnp", "vnm", "vcoin", "gate"};

// What is demanded of one frame; its name is the key of the map that expectedFrames returns.
struct Expected {
    std::string sheet;
    int w, h;
};

// Flattens the tables into one map keyed by the frame name alone, so a name can be expected in one
// sheet only. The item icons, the skill book icons and the carrier pictures are added by their own
// loops, as their names do not fit the single-number patterns of kFamilies.
std::map<std::string, Expected> expectedFrames() {
    std::map<std::string, Expected> out;
    auto add = [&](const std::string& sheet, const std::string& name, int w, int h) {
        // emplace keeps the first entry and returns false for a repeat, so two table lines that
        // produce one name fail the calling test instead of the later one silently replacing the
        // earlier.
        EXPECT_TRUE(out.emplace(name, Expected{sheet, w, h}).second) << "listed twice: " << name;
    };
    for (const auto& f : kFamilies) {
        std::string p = f.pattern;
        auto at = p.find("%d");
        if (at == std::string::npos) {
            add(f.sheet, p, f.w, f.h);
            continue;
        }
        // The number takes the place of the two characters of %d: heroicon%d_dis.png with 7
        // becomes heroicon7_dis.png.
        for (int i = f.from; i <= f.to; ++i)
            add(f.sheet, p.substr(0, at) + std::to_string(i) + p.substr(at + 2), f.w, f.h);
    }
    // A row is the id, the first level and the last: {17, 1, 4} gives itemicon17_1.png to
    // itemicon17_4.png.
    for (const auto& r : kItemLevels)
        for (int lv = r[1]; lv <= r[2]; ++lv)
            add("player/itemass", "itemicon" + std::to_string(r[0]) + "_" + std::to_string(lv) + ".png", 56, 56);
    // Five slots of four pictures make twenty frames, skillbkicon1_1.png to skillbkicon5_4.png.
    for (int slot = 1; slot <= 5; ++slot)
        for (int m = 1; m <= 4; ++m)
            add("player/skillbkass", "skillbkicon" + std::to_string(slot) + "_" + std::to_string(m) + ".png", 80, 80);
    for (const char* c : kCarriers) {
        add("player/naptheass", std::string("nt") + c + ".png", 120, 56);
        add("player/naptheass", std::string("nt") + c + "_dis.png", 120, 56);
    }
    return out;
}

// Reading kFamilies alone is enough, because the three sheets that the other loops add to,
// player/itemass, player/skillbkass and player/naptheass, have lines there too. A sheet that gets
// frames only from such a loop would be missed here. The set folds the many lines of one sheet
// into one entry.
std::set<std::string> expectedSheets() {
    std::set<std::string> s;
    for (const auto& f : kFamilies) s.insert(f.sheet);
    return s;
}

// The sheets the animation generator draws (the portraits, cut from the
// hero figures); artgen draws every other one.
const std::set<std::string> kAnimgenSheets = {"player/heroass"};

// Every property list under a folder, keyed by its path relative to it (without ".plist").
std::map<std::string, SheetFile> loadAll(const std::string& root) {
    std::map<std::string, SheetFile> out;
    // With an error code, a folder that cannot be opened gives the end iterator instead of an
    // exception, so the result is an empty map and the tests report what they miss.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || it->path().extension() != ".plist") continue;
        std::string rel = fs::relative(it->path(), root).string();
        // Six is the length of .plist, so component/main.plist becomes component/main.
        rel = rel.substr(0, rel.size() - 6);
        SheetFile f;
        std::string why;
        // A list that cannot be read is reported and left out, and the walk goes on, so a single
        // run names each bad list.
        if (readPlist(it->path().string(), &f, &why)) out[rel] = std::move(f);
        else ADD_FAILURE() << rel << ".plist: " << why;
    }
    return out;
}

// Rows are packed without padding, so a pixel starts at (y * w + x) * 4 and its bytes are red,
// green, blue, alpha. The cast makes that product a size_t. alpha does no range check: x and y
// must lie inside the picture.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

// Converts whatever pixel format the file decodes to into RGBA32, so the tests can read colours by
// byte position. Each surface is freed on each way out, and out is written only after the
// conversion has succeeded.
bool loadPicture(const std::string& path, Picture* out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out->w = c->w;
    out->h = c->h;
    out->rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    // Copied row by row because the surface may pad its rows: pitch can be longer than the w * 4
    // bytes that Picture keeps.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&out->rgba[static_cast<size_t>(y) * c->w * 4], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return true;
}

// The property lists are read once for the whole suite, since parsing them again for each test
// would only repeat work. The tests share the map and must not change it, or their results would
// depend on the order they run in. It sits behind a pointer so that the suite hooks decide when it
// is built and freed.
class SpriteSheets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sheets_ = new std::map<std::string, SheetFile>(loadAll(kAssets)); }
    static void TearDownTestSuite() {
        delete sheets_;
        sheets_ = nullptr;
    }
    static std::map<std::string, SheetFile>* sheets_;
};
std::map<std::string, SheetFile>* SpriteSheets::sheets_ = nullptr;

TEST_F(SpriteSheets, EveryListedFrameIsInItsSheetAtItsSize) {
    auto expected = expectedFrames();
    // Holds a list of places for each name, so that a frame present in two sheets can be reported
    // instead of one hiding the other.
    std::map<std::string, std::vector<std::pair<std::string, FrameRect>>> found;  // name -> (sheet, rect)
    for (const auto& [path, sheet] : *sheets_)
        for (const auto& [name, rect] : sheet.frames) found[name].push_back({path, rect});
    for (const auto& [name, want] : expected) {
        auto it = found.find(name);
        if (it == found.end()) {
            ADD_FAILURE() << name << " is in no sheet (wanted in " << want.sheet << ")";
            continue;
        }
        // Ends the test at the first repeat, since the checks below compare one place only.
        ASSERT_EQ(it->second.size(), 1u) << name << " is in more than one sheet";
        EXPECT_EQ(it->second[0].first, want.sheet) << name;
        EXPECT_EQ(it->second[0].second.w, want.w) << name;
        EXPECT_EQ(it->second[0].second.h, want.h) << name;
    }
    // The sheets unloaded by name hold nothing else, so unloading them removes nothing used later.
    for (const auto& path : expectedSheets()) {
        ASSERT_TRUE(sheets_->count(path)) << path << ".plist was not built";
        size_t listed = 0;
        // The comparison adds 1 when it holds, so listed becomes the number of frames expected in
        // this sheet. Those frames were looked up one by one above, so equal counts leave no room
        // for a frame that is not in the tables.
        for (const auto& [name, want] : expected) listed += want.sheet == path;
        EXPECT_EQ(sheets_->at(path).frames.size(), listed) << path << " holds frames nobody listed";
    }
}

TEST_F(SpriteSheets, NoFrameNameIsInTwoSheets) {
    // Remembers the first sheet a name was seen in, for the message. All the built lists are
    // walked here, also those that kFamilies does not name, and a name that appears twice within
    // one sheet fails as well.
    std::map<std::string, std::string> owner;
    for (const auto& [path, sheet] : *sheets_) {
        for (const auto& [name, rect] : sheet.frames) {
            auto [it, fresh] = owner.emplace(name, path);
            EXPECT_TRUE(fresh) << name << " is in " << it->second << " and " << path;
        }
    }
    // Without this line an asset folder with no lists would pass, as the loops above would have
    // nothing to run over.
    EXPECT_FALSE(owner.empty());
}

TEST_F(SpriteSheets, RectanglesLieInsideTheirTextureAndNeverOverlap) {
    for (const auto& path : expectedSheets()) {
        ASSERT_TRUE(sheets_->count(path)) << path;
        const SheetFile& sheet = sheets_->at(path);
        std::string base = fs::path(path).filename().string();
        // A list and its texture share one name: component/main.plist must point to main.png.
        EXPECT_EQ(sheet.texture, base + ".png") << path;
        Picture pic;
        // The texture name is relative to the folder of its list, so the last part of the sheet's
        // path is dropped before the name is joined on.
        std::string texPath = (fs::path(kAssets) / path).parent_path() / sheet.texture;
        ASSERT_TRUE(loadPicture(texPath, &pic)) << texPath << ": " << IMG_GetError();
        // The size written in the list is held to the real picture, so the bounds test below can
        // use the picture's own size for both.
        EXPECT_EQ(pic.w, sheet.width) << path;
        EXPECT_EQ(pic.h, sheet.height) << path;
        EXPECT_LE(pic.w, 2048);
        EXPECT_LE(pic.h, 2048);
        const auto& fr = sheet.frames;
        for (size_t i = 0; i < fr.size(); ++i) {
            const FrameRect& a = fr[i].second;
            // Far edges are exclusive, so a frame may end exactly at the texture's border: in a
            // texture 512 wide, x = 456 with a width of 56 still fits.
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= pic.w && a.y + a.h <= pic.h)
                << path << ": " << fr[i].first << " lies outside the texture";
            for (size_t j = i + 1; j < fr.size(); ++j) {
                const FrameRect& b = fr[j].second;
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Frames that touch pass: one at x 0 with width 10 and one at x 10
                // share no pixel. Starting j at i + 1 tests each pair once.
                bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << path << ": " << fr[i].first << " overlaps " << fr[j].first;
            }
        }
    }
}

// The frame's rectangle in its sheet, with the sheet's texture loaded.
bool framePixels(const std::map<std::string, SheetFile>& sheets, const std::string& name, Picture* tex,
                 FrameRect* rect) {
    // Searches the sheets in path order and takes the first match, which is enough because another
    // test demands that names are unique. The rectangle is in texture coordinates, so callers add
    // r.x and r.y to a position within the frame. The texture is loaded from disk on each call,
    // and false means either an unknown name or a picture that would not load.
    for (const auto& [path, sheet] : sheets) {
        for (const auto& [n, r] : sheet.frames) {
            if (n != name) continue;
            *rect = r;
            return loadPicture(((fs::path(kAssets) / path).parent_path() / sheet.texture).string(), tex);
        }
    }
    return false;
}

// The kind of pixel rule a case asks for; the switch in PixelsTheGameReliesOn turns each value
// into its checks.
enum class Look { Opaque, MaskDark, ClearCentre, ClearCorners };

struct PixelCase {
    const char* pattern;
    // Both ends are included. Unlike in Family, a name without a number goes through the loop too,
    // so it needs equal ends such as 0, 0 to be tested exactly once.
    int from, to;
    Look look;
};

// Pixels the game relies on: gauge stencils opaque everywhere (only their
// alpha counts), backgrounds opaque, the popup mask about 75 % black (dark
// enough that a popup reads over a live battle, light enough to see it), frames
// clear in the middle so the icon under them shows, round icons clear in
// the corners that their rings do not cover.
const PixelCase kPixelCases[] = {
    {"logoload3.png", 0, 0, Look::Opaque},
    {"mvexp_dis.png", 0, 0, Look::Opaque},
    {"mvtime_dis.png", 0, 0, Look::Opaque},
    {"mvnamecharhp_dis.png", 0, 0, Look::Opaque},
    {"mapbg%d.png", 0, 5, Look::Opaque},
    {"bgmask.png", 0, 0, Look::MaskDark},
    {"mvitem%d.png", 0, 7, Look::ClearCentre},
    {"mvitemvong%d.png", 0, 6, Look::ClearCentre},
    {"skillicon%d.png", 1, 50, Look::ClearCorners},
    {"heroiconvong%d.png", 1, 15, Look::ClearCorners},
};

TEST_F(SpriteSheets, PixelsTheGameReliesOn) {
    for (const auto& c : kPixelCases) {
        for (int i = c.from; i <= c.to; ++i) {
            std::string name = c.pattern;
            auto at = name.find("%d");
            if (at != std::string::npos) name = name.substr(0, at) + std::to_string(i) + name.substr(at + 2);
            Picture tex;
            FrameRect r;
            ASSERT_TRUE(framePixels(*sheets_, name, &tex, &r)) << name;
            // The two start at opposite ends of the range, so the first pixel sets both.
            int minA = 255, maxA = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    // The type is spelled out because minA is an int and alpha returns a uint8_t,
                    // and std::min cannot deduce one type from two.
                    minA = std::min<int>(minA, tex.alpha(x, y));
                    maxA = std::max<int>(maxA, tex.alpha(x, y));
                }
            switch (c.look) {
            case Look::Opaque:
                // A lowest alpha of 255 means that no pixel of the frame is below it.
                EXPECT_EQ(minA, 255) << name << " has see-through pixels";
                break;
            case Look::MaskDark:
                // Of 255, 180 to 204 is about 71 to 80 % opaque. The lowest and the highest alpha
                // are both held to the band, so the mask must be even over the whole frame. Its
                // colour is not looked at.
                EXPECT_GE(minA, 180) << name;
                EXPECT_LE(maxA, 204) << name;
                break;
            case Look::ClearCentre:
                // Two samples stand for the ring: in a 60 x 60 frame, the middle at (30, 30) must
                // be clear, and the point at (30, 2), just inside the top edge, must be solid.
                EXPECT_EQ(tex.alpha(r.x + r.w / 2, r.y + r.h / 2), 0) << name << " hides the icon under it";
                EXPECT_EQ(tex.alpha(r.x + r.w / 2, r.y + 2), 255) << name << " has no visible rim";
                break;
            case Look::ClearCorners:
                // The first and the last pixel stand for the four corners: (0, 0) and (55, 55) in
                // a 56 x 56 icon. The middle has to be solid, so that an empty frame does not
                // pass.
                EXPECT_EQ(tex.alpha(r.x, r.y), 0) << name;
                EXPECT_EQ(tex.alpha(r.x + r.w - 1, r.y + r.h - 1), 0) << name;
                EXPECT_EQ(tex.alpha(r.x + r.w / 2, r.y + r.h / 2), 255) << name;
                break;
            }
        }
    }
}

// The hero figures of spine/monter, in catalog-id order, as their fields.
std::vector<std::map<std::string, std::string>> heroFigures() {
    std::vector<std::map<std::string, std::string>> figures;
    std::istringstream anim(readFile(std::string(BELQ_SOURCE_DIR) + "/assets/src/anim/skeletons.txt"));
    for (std::string line; std::getline(anim, line);) {
        // Searching backwards from position 0 can only match at the start of the line, which makes
        // this a starts-with test. The space at the end of the text keeps a longer folder name
        // that begins with monter from matching.
        if (line.rfind("creature dir=monter ", 0) != 0) continue;
        std::map<std::string, std::string> f;
        std::istringstream words(line);
        // Words without an equals sign, such as creature, are dropped; dir=monter is kept as the
        // field dir.
        for (std::string w; words >> w;)
            if (auto eq = w.find('='); eq != std::string::npos) f[w.substr(0, eq)] = w.substr(eq + 1);
        // The place in the vector is the hero's id less one, so the order of the creature lines
        // carries meaning: a line added or moved in the middle shifts the heroes after it.
        figures.push_back(f);
    }
    return figures;
}

// One element, one look. The palette names the element of each hero type
// (as the text table does) and its one sign; the badge of a type is drawn
// in that type's colour, every portrait on its hero's element colour, and
// every hero's figure wears a costume in a colour nearest its own element's.
std::vector<std::string> paletteList(const std::string& name) {
    std::istringstream in(readFile(kArtSrc + "/00-palette.art"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string let, key;
        words >> let >> key;
        // Looks for a line of the form let, name, values. The whole name has to match, and the
        // first line that defines the list is the one used.
        if (let != "let" || key != name) continue;
        std::vector<std::string> out;
        for (std::string v; words >> v;) out.push_back(v);
        return out;
    }
    // Reports the missing list and returns an empty one. Callers have to check the size before
    // they index, which the element test does for each of its four lists.
    ADD_FAILURE() << "00-palette.art has no list " << name;
    return {};
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// Reads the first six hex digits, with or without a leading #, and ignores an alpha pair after
// them: #804020ff gives 128, 64, 32. The shifts bind tighter than &, so v >> 16 & 255 is the third
// byte from the right.
Rgb hexColour(const std::string& s) {
    const std::string h = s[0] == '#' ? s.substr(1) : s;
    const long v = std::strtol(h.substr(0, 6).c_str(), nullptr, 16);
    return {static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255), static_cast<int>(v & 255)};
}
// The 1-based index of the colour in the list nearest to c.
int nearest(const std::vector<std::string>& list, Rgb c, size_t count) {
    // Result 0 means that there was nothing to compare; otherwise it counts from 1, like the hero
    // types, so it can be compared with a type number directly. count limits the search to the
    // first entries of the list.
    int best = 0;
    long bestD = -1;
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        const Rgb p = hexColour(list[i]);
        // The squared distance puts colours in the same order as the real distance, so no root is
        // needed.
        const long d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
        // A negative bestD marks the first round, in which any colour is taken. On a tie the
        // earlier entry stays.
        if (bestD < 0 || d < bestD) bestD = d, best = static_cast<int>(i) + 1;
    }
    return best;
}

// Follows one type number through the palette lists, the text table, the drawn badge, the hero
// catalog and the hero's figure, and holds them to one another. The list sizes are asserted first
// because the loops index the lists directly.
TEST_F(SpriteSheets, EachHeroTypeHasOneElementSignAndColourEverywhere) {
    // The five-element cycle of the hero types, then the three outer types.
    const std::map<std::string, std::string> kSign = {
        {"metal", "ic_ingot"}, {"wood", "ic_leaf"}, {"earth", "ic_rock"}, {"water", "ic_drop"},
        {"fire", "ic_flame"},  {"light", "ic_sun"}, {"dark", "ic_moon"},  {"chaos", "ic_spiral"},
    };
    const auto names = paletteList("typeName");
    const auto signs = paletteList("typeSym");
    const auto colours = paletteList("typeC");
    ASSERT_EQ(names.size(), 8u);
    ASSERT_EQ(signs.size(), 8u);
    ASSERT_EQ(colours.size(), 8u);

    pugi::xml_document texts;
    ASSERT_TRUE(texts.load_file((std::string(BELQ_SOURCE_DIR) + "/assets/belqorin5text.xml").c_str()));
    std::vector<std::string> english;
    for (pugi::xml_node a : texts.child("at").children("a")) english.push_back(a.attribute("nameen").as_string());
    // A text is reached by its position among the records, not by an attribute. The last one read
    // below is 210 + 8 = 218, and counting from 0 that needs at least 219 records.
    ASSERT_GT(english.size(), 218u);
    for (int t = 1; t <= 8; ++t) {
        std::string said = english[210 + t];
        // tolower is only defined for values that fit an unsigned char; the type of the lambda's
        // parameter converts a negative char before the call.
        std::transform(said.begin(), said.end(), said.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(names[t - 1], said) << "type " << t << ": the badge is drawn for another element than text " << 210 + t;
        // Has to come before at, which would throw on a name that the table lacks.
        ASSERT_TRUE(kSign.count(names[t - 1])) << names[t - 1];
        EXPECT_EQ(signs[t - 1], kSign.at(names[t - 1])) << "type " << t;

        // The badge's ring, half-way down its left side, is the type's colour.
        const std::string badge = "herotype" + std::to_string(t) + ".png";
        Picture tex;
        FrameRect r;
        ASSERT_TRUE(framePixels(*sheets_, badge, &tex, &r)) << badge;
        // The sample lies 7 pixels in and 30 down, half the height of a 60 x 60 badge. With the
        // frame at (62, 2) in a texture 1024 wide, that is pixel (69, 32), whose bytes start at
        // (32 * 1024 + 69) * 4 = 131348.
        const uint8_t* px = &tex.rgba[(static_cast<size_t>(r.y + 30) * tex.w + r.x + 7) * 4];
        // Asks for the nearest of the eight colours and not an equal one, so shading may shift the
        // ring a little as long as it stays closest to its own type.
        EXPECT_EQ(nearest(colours, {px[0], px[1], px[2]}, 8), t) << badge;
    }

    // Portraits, by hero catalog id: each on its hero's element colour.
    pugi::xml_document heroes;
    ASSERT_TRUE(heroes.load_file((std::string(BELQ_SOURCE_DIR) + "/assets/belqorin5hero.xml").c_str()));
    const auto heroType = paletteList("heroType");
    const auto figures = heroFigures();
    for (pugi::xml_node a : heroes.child("at").children("a")) {
        const int id = a.attribute("id").as_int();
        const int type = a.attribute("type").as_int();
        // The id is used as id - 1 in two lists, so both ends are checked first. A record without
        // an id reads as 0 and stops here. The upper limit is the shorter of the two lists.
        ASSERT_GE(id, 1);
        ASSERT_LE(static_cast<size_t>(id), std::min(heroType.size(), figures.size()));
        // The palette keeps a second copy of each hero's type, as text, and it must agree with the
        // catalog.
        EXPECT_EQ(heroType[id - 1], std::to_string(type)) << "hero " << id;
        const std::string icon = "heroicon" + std::to_string(id) + ".png";
        Picture tex;
        FrameRect r;
        ASSERT_TRUE(framePixels(*sheets_, icon, &tex, &r)) << icon;
        // The ground shows at the left edge, half-way down, beside the figure.
        const uint8_t* px = &tex.rgba[(static_cast<size_t>(r.y + r.h / 2) * tex.w + r.x + 2) * 4];
        // With a count of 5 the result can only be 1 to 5, so this also demands that each hero in
        // the catalog has one of the first five types.
        EXPECT_EQ(nearest(colours, {px[0], px[1], px[2]}, 5), type) << icon << " stands on another element's colour";
        // Compares the main colour written in the figure's creature line, not pixels of a drawing.
        EXPECT_EQ(nearest(colours, hexColour(figures[id - 1].at("main")), 5), type) << "hero " << id << "'s costume";
    }
}

TEST_F(SpriteSheets, TheTwoRecruitJarsTellApart) {
    auto meanColour = [&](const std::string& name) {
        Picture tex;
        FrameRect r;
        // EXPECT and not ASSERT, because an ASSERT can only leave a function that returns nothing,
        // and this lambda returns a colour. It therefore goes on after a failure, and the steps
        // below have to cope with that.
        EXPECT_TRUE(framePixels(*sheets_, name, &tex, &r)) << name;
        double sum[3] = {0, 0, 0};
        long n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                // The rectangle may already be set when its texture fails to load, so the empty
                // test has to come first or alpha would index an empty vector. Pixels less than
                // half opaque are skipped, so clear surroundings and soft edges do not pull the
                // mean.
                if (tex.rgba.empty() || tex.alpha(x, y) < 128) continue;
                const uint8_t* px = &tex.rgba[(static_cast<size_t>(y) * tex.w + x) * 4];
                for (int k = 0; k < 3; ++k) sum[k] += px[k];
                ++n;
            }
        EXPECT_GT(n, 0) << name;
        // The divisor is at least 1, so a frame in which no pixel counted gives black after the
        // failure above instead of a division by zero.
        return Rgb{static_cast<int>(sum[0] / std::max(n, 1L)), static_cast<int>(sum[1] / std::max(n, 1L)),
                   static_cast<int>(sum[2] / std::max(n, 1L))};
    };
    const Rgb diamond = meanColour("mvruouct.png"), gold = meanColour("mvruouctvang.png");
    // The straight-line distance between the two means, on a scale where black to white is about
    // 442. A difference of 52 in each channel gives 90.07 and just passes the limit of 90; 51 in
    // each gives 88.3 and fails.
    const double apart = std::sqrt(double((diamond.r - gold.r) * (diamond.r - gold.r) +
                                          (diamond.g - gold.g) * (diamond.g - gold.g) +
                                          (diamond.b - gold.b) * (diamond.b - gold.b)));
    EXPECT_GE(apart, 90) << "the diamond jar (" << diamond.r << ", " << diamond.g << ", " << diamond.b
                         << ") and the gold jar (" << gold.r << ", " << gold.g << ", " << gold.b << ") look alike";
}

TEST_F(SpriteSheets, NoFrameIsBlank) {
    for (const auto& [path, sheet] : *sheets_) {
        // The map holds all the lists in the asset folder; this test is about the sheets of
        // kFamilies only.
        if (!expectedSheets().count(path)) continue;
        Picture tex;
        ASSERT_TRUE(loadPicture(((fs::path(kAssets) / path).parent_path() / sheet.texture).string(), &tex)) << path;
        for (const auto& [name, r] : sheet.frames) {
            long inked = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) inked += tex.alpha(x, y) > 0;
            // More than one pixel in twenty has to show: a 60 x 60 frame has 3600 pixels and needs
            // over 180 of them. Any alpha above 0 counts, however faint.
            EXPECT_GT(inked, static_cast<long>(r.w) * r.h / 20) << path << ": " << name << " is (nearly) empty";
        }
    }
}

// Every file under a folder, by relative path.
std::map<std::string, std::string> filesUnder(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // Keys keep both the folder and the ending, such as t/s.plist, so a list and its texture are
    // separate entries. The contents are held in memory whole, for comparing byte by byte.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out[fs::relative(it->path(), root).string()] = readFile(it->path().string());
    return out;
}

TEST(ArtGenerator, TwoRunsGiveTheSameBytesAsTheBuild) {
    // Two separate folders, so that the second run cannot find or reuse anything from the first.
    TempDir aDir, bDir;
    const std::string a = aDir.path(), b = bDir.path();
    std::string log;
    ASSERT_EQ(run(quote(kArtgen) + " --src " + quote(kArtSrc) + " --out " + quote(a), &log), 0) << log;
    ASSERT_EQ(run(quote(kArtgen) + " --src " + quote(kArtSrc) + " --out " + quote(b), &log), 0) << log;
    auto first = filesUnder(a), second = filesUnder(b);
    // A sheet is a property list and a texture, hence the 2. kFamilies names 23 sheets and one of
    // them is not drawn by artgen, so 44 files are expected.
    EXPECT_EQ(first.size(), 2 * (expectedSheets().size() - kAnimgenSheets.size()));
    for (const auto& [rel, bytes] : first) {
        ASSERT_TRUE(second.count(rel)) << rel << " missing from the second run";
        // Compared with == inside EXPECT_TRUE, so a mismatch prints the file's name and not the
        // bytes of two whole files.
        EXPECT_TRUE(bytes == second[rel]) << rel << " differs between two runs";
        // The third copy is the one in the build folder, so a build left behind by a change to the
        // descriptions or the generator fails here.
        EXPECT_TRUE(bytes == readFile(kAssets + "/" + rel)) << rel << " differs from the built asset";
    }
}

// A small description run through the whole pipeline: exact colours and
// straight (not premultiplied) alpha come out where the plist says.
TEST(ArtGenerator, DrawsSmallFixtureExactly) {
    TempDir srcDir, outDir;
    const std::string src = srcDir.path(), out = outDir.path();
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before the generator is started to read it. The loop at the end makes f1.png 2 wide and
    // f2.png 4 wide.
    std::ofstream(src + "/a.art") << "sheet t/s\n"
                                     "frame red.png 4 3\n  fill #ff0000\nend\n"
                                     "frame dot.png 2 2\n  rect 0 0 1 1 #00ff0080\nend\n"
                                     "for i 1 2\n  frame f$i.png {$i*2} 2\n    fill #0000ff\n  end\nend\n";
    std::string log;
    ASSERT_EQ(run(quote(kArtgen) + " --src " + quote(src) + " --out " + quote(out), &log), 0) << log;
    SheetFile sheet;
    std::string why;
    ASSERT_TRUE(readPlist(out + "/t/s.plist", &sheet, &why)) << why;
    // Two frames are written out and the loop adds two more.
    ASSERT_EQ(sheet.frames.size(), 4u);
    // Listed in description order.
    EXPECT_EQ(sheet.frames[0].first, "red.png");
    EXPECT_EQ(sheet.frames[1].first, "dot.png");
    EXPECT_EQ(sheet.frames[2].first, "f1.png");
    EXPECT_EQ(sheet.frames[3].first, "f2.png");
    // The width {$i*2} with i = 2.
    EXPECT_EQ(sheet.frames[3].second.w, 4);
    Picture tex;
    ASSERT_TRUE(loadPicture(out + "/t/" + sheet.texture, &tex));
    // Returns the four bytes as ints, so that a failed comparison prints numbers and not
    // characters.
    auto px = [&](int x, int y) {
        const uint8_t* p = &tex.rgba[(static_cast<size_t>(y) * tex.w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    const FrameRect red = sheet.frames[0].second, dot = sheet.frames[1].second;
    for (int y = 0; y < red.h; ++y)
        for (int x = 0; x < red.w; ++x) EXPECT_EQ(px(red.x + x, red.y + y), (std::vector<int>{255, 0, 0, 255}));
    // The hex alpha 80 is 128, and green stays at its full 255. With premultiplied alpha it would
    // come out as about 128.
    EXPECT_EQ(px(dot.x, dot.y), (std::vector<int>{0, 255, 0, 128}));
    // The rectangle covers one pixel of the 2 x 2 frame, so the one diagonally opposite must stay
    // clear.
    EXPECT_EQ(px(dot.x + 1, dot.y + 1)[3], 0);
}

struct LanguageCase {
    const char* text;    // the body of one sheet "t/s"
    const char* frames;  // the frames it must make: "name WxH" joined by ", "
};

// The description language: loops, choices, reusable drawings with default
// arguments, lists, arithmetic, all seen through the frames they make.
const LanguageCase kLanguageCases[] = {
    {"for i 1 5 2\n  frame f$i.png $i 1\n  end\nend\n", "f1.png 1x1, f3.png 3x1, f5.png 5x1"},
    {"each n a b\n  frame $n.png 2 2\n  end\nend\n", "a.png 2x2, b.png 2x2"},
    {"let sizes 3 5 7\nfor i 1 3\n  frame s$i.png $sizes[{4-$i}] {$i*2}\n  end\nend\n",
     "s1.png 7x2, s2.png 5x4, s3.png 3x6"},
    {"def box name w=4 h=2\n  frame $name.png $w $h\n  end\nend\nuse box a\nuse box b 9\nuse box c 1 8\n",
     "a.png 4x2, b.png 9x2, c.png 1x8"},
    {"if {2 > 1 && 0 == 0}\n  frame yes.png 1 1\n  end\nelse\n  frame no.png 1 1\n  end\nend\n", "yes.png 1x1"},
    {"if 1 > 2\n  frame no.png 1 1\n  end\nelse\n  frame yes.png 1 1\n  end\nend\n", "yes.png 1x1"},
    {"frame e.png {max(2,3)+min(4,1)} {floor(7/2) + 10 % 4}\nend\n", "e.png 4x5"},
    {"frame t.png {1 ? 6 : 9} {(2+3)*2}\nend\n", "t.png 6x10"},
};

// Only names and sizes are read back, so each feature of the language has to show itself in those.
// In the third case sizes is 3 5 7; i = 1 asks for entry 4 - 1 = 3 and s1.png comes out 7 wide,
// which shows that lists count from 1. In the fourth, box b 9 gives a width and takes the default
// height, for 9x2.
TEST(ArtGenerator, DescriptionLanguage) {
    for (const auto& c : kLanguageCases) {
        TempDir srcDir, outDir;
        const std::string src = srcDir.path(), out = outDir.path();
        std::ofstream(src + "/a.art") << "sheet t/s\n" << c.text;
        std::string log;
        ASSERT_EQ(run(quote(kArtgen) + " --src " + quote(src) + " --out " + quote(out), &log), 0) << c.text << log;
        SheetFile sheet;
        std::string why;
        ASSERT_TRUE(readPlist(out + "/t/s.plist", &sheet, &why)) << why;
        // Built in the order of the property list, so a case fixes the order of its frames as well
        // as their sizes.
        std::string got;
        for (const auto& [name, r] : sheet.frames)
            got += (got.empty() ? "" : ", ") + name + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
        EXPECT_EQ(got, c.frames) << c.text;
    }
}

// Colour arithmetic lands on exact pixel values.
TEST(ArtGenerator, ColourFunctions) {
    TempDir srcDir, outDir;
    const std::string src = srcDir.path(), out = outDir.path();
    std::ofstream(src + "/a.art") << "sheet t/s\n"
                                     "frame a.png 1 1\n  fill {shade(#804020,0.5)}\nend\n"
                                     "frame b.png 1 1\n  fill {mix(#000000,#ffffff,0.5)}\nend\n"
                                     "frame c.png 1 1\n  fill {alpha(#ff0000,0.5)}\nend\n"
                                     "frame d.png 1 1\n  fill {shade(#000000,1.5)}\nend\n";
    std::string log;
    ASSERT_EQ(run(quote(kArtgen) + " --src " + quote(src) + " --out " + quote(out), &log), 0) << log;
    SheetFile sheet;
    std::string why;
    ASSERT_TRUE(readPlist(out + "/t/s.plist", &sheet, &why)) << why;
    Picture tex;
    ASSERT_TRUE(loadPicture(out + "/t/" + sheet.texture, &tex));
    // Shading by 0.5 halves 128, 64, 32 to 64, 32, 16. Halfway from 0 to 255 is 127.5, and the
    // wanted value is 128, as it is for the alpha of 0.5. A shade factor above 1 goes towards
    // white, as black at 1.5 becomes a mid grey.
    const std::vector<std::vector<int>> want = {{64, 32, 16, 255}, {128, 128, 128, 255}, {255, 0, 0, 128}, {128, 128, 128, 255}};
    // Has to come before the loop, which uses a position in want as an index into the frames.
    ASSERT_EQ(sheet.frames.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The frames are 1 x 1, so the corner of the rectangle is the whole picture.
        const FrameRect& r = sheet.frames[i].second;
        const uint8_t* p = &tex.rgba[(static_cast<size_t>(r.y) * tex.w + r.x) * 4];
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), want[i]) << sheet.frames[i].first;
    }
}

// Review mode lays every frame out on pages of thirty and writes no sheet.
TEST(ArtGenerator, ContactModeWritesPagesOfEveryFrame) {
    TempDir srcDir, outDir;
    const std::string src = srcDir.path(), out = outDir.path();
    // Thirty-one frames are one more than a page holds, so the run has to start a second page.
    std::ofstream(src + "/a.art") << "sheet t/s\nfor i 1 31\n  frame f$i.png 8 8\n    fill #336699\n  end\nend\n";
    std::string log;
    ASSERT_EQ(run(quote(kArtgen) + " --src " + quote(src) + " --contact " + quote(out), &log), 0) << log;
    auto files = filesUnder(out);
    // The two pages and nothing else, which also proves that no property list or texture was
    // written.
    ASSERT_EQ(files.size(), 2u);
    Picture page;
    ASSERT_TRUE(loadPicture(out + "/page-01.png", &page));
    EXPECT_EQ(page.w, 1320);
    EXPECT_EQ(page.h, 950);
    EXPECT_TRUE(files.count("page-02.png"));
}

// Drawing pushed far outside the frame by large moves and scales draws
// nothing there and harms nothing.
TEST(ArtGenerator, FarOffDrawingLeavesTheFrameClear) {
    TempDir srcDir, outDir;
    const std::string src = srcDir.path(), out = outDir.path();
    std::ofstream(src + "/a.art") << "sheet t/s\nframe x.png 6 6\n"
                                     "  push\n  translate 999999 -999999\n  scale 999999\n  scale 999999\n"
                                     "  circle 900000 1 1 #ffffff\n  rect 900000 900000 5 5 #ffffff stroke=3\n"
                                     "  poly #ffffff -900000 0 -899999 0 -900000 1\n  pop\n"
                                     "  shadow 999999 -999999 999999 #000000\nend\n";
    std::string log;
    // A crash fails here too, since run gives -1 for a command that a signal ended. The picture is
    // then read back to see that no pixel was touched.
    ASSERT_EQ(run(quote(kArtgen) + " --src " + quote(src) + " --out " + quote(out), &log), 0) << log;
    SheetFile sheet;
    std::string why;
    ASSERT_TRUE(readPlist(out + "/t/s.plist", &sheet, &why)) << why;
    Picture tex;
    ASSERT_TRUE(loadPicture(out + "/t/" + sheet.texture, &tex));
    // at throws when the list is empty, which fails the test instead of reading past its end.
    const FrameRect r = sheet.frames.at(0).second;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) EXPECT_EQ(tex.alpha(x, y), 0) << x << "," << y;
}

// One description that must be refused, and a text to look for in the generator's output. The text
// may be any part of the output, which is why some cases give the file and line and others only
// the reason.
struct BadCase {
    const char* text;
    const char* message;
};

// Broken descriptions: each is refused with the place and the reason, and
// nothing already in the output folder is touched.
const BadCase kBadCases[] = {
    {"sheet a/b\nframe x.png 10 10\n  wobble 1 2\nend\n", "bad.art:3: unknown command 'wobble'"},
    {"sheet a/b\nframe x.png 10 10\n  rect 0 0 5 5 #12345\nend\n", "bad.art:3: bad colour"},
    {"sheet a/b\nframe x.png 10 10\n", "bad.art:2: 'frame' block is never closed"},
    {"sheet a/b\nframe x.png 4 4\nend\nsheet a/c\nframe x.png 4 4\nend\n", "bad.art:5: frame x.png is already in sheet a/b"},
    {"sheet ../escape\nframe x.png 4 4\nend\n", "bad.art:1: bad sheet path"},
    {"sheet a/b\nframe x.png 0 10\nend\n", "bad.art:2: frame size"},
    {"sheet a/b\nframe x.png 10 10\n  circle {5/0} 5 5 #ffffff\nend\n", "division by zero"},
    {"sheet a/b\nframe x.png 10 10\n  circle $nope 5 5 #ffffff\nend\n", "bad.art:3: unknown name $nope"},
    {"sheet a/b\nframe x.png 10 10\n  text 5 5 8 #ffffff \"hi\" font=comic\nend\n", "unknown font 'comic'"},
    {"def loop\n  use loop\nend\nsheet a/b\nframe x.png 4 4\n  use loop\nend\n", "too deeply"},
    {"sheet a/b\nframe x.png 2048 2048\nend\nframe y.png 2048 8\nend\n", "a/b: frames do not fit"},
    {"sheet a/b\nend\n", "bad.art:2: 'end' without an open block"},
    {"sheet a/b\ncircle 1 1 1 #ffffff\n", "bad.art:2: 'circle' draws, so it belongs inside a frame"},
    {"sheet a/b\nwobble\n", "bad.art:2: unknown command 'wobble'"},
    {"sheet a/b\nframe x.png 10 10\n  text 5 5 9000 #ffffff \"hi\"\nend\n", "bad.art:3: text size"},
    {"sheet a/b\nframe x.png 4 4\n  rect 0 0 2\nend\n", "bad.art:3: rect: too few arguments"},
    {"sheet a/b\nframe x.png 4 4\n  rect 0 0 2 2 lin(0,0,#fff)\nend\n", "needs its geometry"},
    {"let xs 1 2\nsheet a/b\nframe x.png $xs[3] 4\nend\n", "bad.art:3: $xs[3] is outside its 2 values"},
    {"sheet a/b\nframe x.png 4 4\n  circle 1e30 0 1 #ffffff\nend\n", "bad.art:3: '1e30' is out of range"},
    {"sheet a/b\nframe x.png 4 4\n  star 2 2 2 1 1e5 0 #ffffff\nend\n", "bad.art:3: star: 3 to 64 points"},
    {"sheet a/b\nframe x.png 9 9\n  text 4 4 8 #ffffff \"x\" outline=900\nend\n", "bad.art:3: text outline"},
};

TEST(ArtGenerator, RefusesBrokenDescriptionsAndWritesNothing) {
    for (const auto& c : kBadCases) {
        // Fresh folders for each case, so that nothing a failed case leaves behind can reach the
        // next one.
        TempDir srcDir, outDir;
        const std::string src = srcDir.path(), out = outDir.path();
        std::ofstream(src + "/bad.art") << c.text;
        // An ofstream creates no folders, so this one has to exist before the next line.
        fs::create_directories(out + "/a");
        // Put where a sheet named a/b would be written, so a generator that writes before it has
        // checked the whole description would overwrite it.
        std::ofstream(out + "/a/b.plist") << "kept";
        std::string log;
        EXPECT_NE(run(quote(kArtgen) + " --src " + quote(src) + " --out " + quote(out), &log), 0) << c.text;
        // Looked for as well as the exit status, because a non-zero status alone does not show
        // that the refusal was for the intended reason.
        EXPECT_NE(log.find(c.message), std::string::npos) << "wanted '" << c.message << "' in: " << log;
        auto left = filesUnder(out);
        // The count catches a new file, for instance from the good first sheet of a description
        // whose second sheet is broken; the next line catches an overwritten one. If the file has
        // gone, the lookup there gives an empty string and the comparison fails.
        EXPECT_EQ(left.size(), 1u) << c.text;
        EXPECT_EQ(left["a/b.plist"], "kept") << c.text;
    }
}

}  // namespace
