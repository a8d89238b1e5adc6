#pragma once
// The plates and buttons that texts are written on, and the texts of the
// text table that appear on them. A plate is named by its sprite frame; its
// ink is the part of the frame that is drawn (a text that touches it must
// lie on it), and its text area the part a text may take. Both are in the
// frame's own pixels, y downward. Screens that put text on a new plate add
// a plate row, and each text they write there a text row.

#include <string>
#include <vector>

namespace textplates {

struct Plate {
    const char* frame;
    float width, height;                       // the frame's size
    float inkLeft, inkTop, inkRight, inkBottom;  // the drawn part
    float textLeft, textTop, textRight, textBottom;
};

inline const std::vector<Plate>& plates() {
    static const std::vector<Plate> kPlates = {
        {"btsmall.png", 120, 66, 2, 2, 118, 64, 8, 6, 112, 60},
        {"btsmall_dis.png", 120, 66, 2, 2, 118, 64, 8, 6, 112, 60},
        {"mvtitle.png", 200, 60, 0, 10, 200, 47, 24, 8, 176, 49},
        {"npctitle.png", 150, 30, 0, 0, 150, 30, 5, -4, 145, 34},
        {"btoptiontab1.png", 100, 110, 8, 0, 92, 108, 11, -4, 89, 106},
        {"bttab.png", 144, 56, 10, 2, 134, 56, 16, 4, 128, 54},
        {"bttab_dis.png", 144, 56, 10, 2, 134, 56, 16, 4, 128, 54},
    };
    return kPlates;
}

inline const Plate* plate(const std::string& frame) {
    for (const Plate& p : plates())
        if (frame == p.frame) return &p;
    return nullptr;
}

// A text of the text table written on a plate in a font at a scale.
struct PlateText {
    int textId;
    const char* plate;
    const char* font;
    float scale;
};

inline const std::vector<PlateText>& plateTexts() {
    static const char* kButton = "font_inapp_button.fnt";
    static const std::vector<PlateText> kTexts = {
        // Action buttons: start, go, close, share, continue, leave.
        {0, "btsmall.png", kButton, 0.8f},
        {2, "btsmall.png", kButton, 0.8f},
        {58, "btsmall.png", kButton, 0.8f},
        {167, "btsmall.png", kButton, 0.8f},
        {85, "btsmall.png", kButton, 0.8f},
        {86, "btsmall.png", kButton, 0.8f},
        // Title ribbons: the character slots, the feature panels, the worlds.
        {1, "mvtitle.png", kButton, 0.8f},
        {30, "mvtitle.png", kButton, 0.8f},
        {29, "mvtitle.png", kButton, 0.8f},
        // The feature panels' name plates.
        {17, "npctitle.png", kButton, 0.8f},
        {23, "npctitle.png", kButton, 0.8f},
        {25, "npctitle.png", kButton, 0.8f},
        {27, "npctitle.png", kButton, 0.8f},
        {28, "npctitle.png", kButton, 0.8f},
        {29, "npctitle.png", kButton, 0.8f},
        {191, "npctitle.png", kButton, 0.8f},
        {192, "npctitle.png", kButton, 0.8f},
        {199, "npctitle.png", kButton, 0.8f},
        {200, "npctitle.png", kButton, 0.8f},
        {220, "npctitle.png", kButton, 0.8f},
        {228, "npctitle.png", kButton, 0.8f},
        {229, "npctitle.png", kButton, 0.8f},
        {242, "npctitle.png", kButton, 0.8f},
        // The hero screen: release, list, level-up; the skill, bond and hero-card rows.
        {121, "btsmall.png", kButton, 0.8f},
        {23, "btsmall.png", kButton, 0.8f},
        {120, "btsmall.png", kButton, 0.8f},
        {24, "btsmall.png", kButton, 0.8f},
        {148, "btsmall.png", kButton, 0.8f},
        {17, "btsmall.png", kButton, 0.8f},
        {191, "btsmall.png", kButton, 0.8f},
        // Its three tab buttons and the hero list's ribbon.
        {9, "bttab.png", kButton, 0.8f},
        {10, "bttab.png", kButton, 0.8f},
        {11, "bttab.png", kButton, 0.8f},
        {23, "mvtitle.png", kButton, 0.8f},
        // The formation's attack button and title; the settings' and rename's buttons and titles.
        {191, "mvtitle.png", kButton, 0.8f},
        {97, "mvtitle.png", kButton, 0.8f},
        {3, "mvtitle.png", kButton, 0.8f},
        {3, "btsmall.png", kButton, 0.8f},
        {57, "btsmall.png", kButton, 0.8f},
        {362, "btsmall.png", kButton, 0.8f},
        // The war bag's and the chooser's ribbons, the picker's tabs, the
        // chooser's OK, the list's button, the forge's ribbon, tabs and OK
        // (longer names there, "Equipment", "Cường hóa", "Socket gems", are
        // made smaller to fit).
        {192, "mvtitle.png", kButton, 0.8f},
        {13, "mvtitle.png", kButton, 0.8f},
        {199, "mvtitle.png", kButton, 0.8f},
        {14, "btsmall.png", kButton, 0.8f},
        {13, "btsmall.png", kButton, 0.8f},
        {175, "btsmall.png", kButton, 0.8f},
        {300, "btsmall.png", kButton, 0.8f},
        {139, "bttab.png", kButton, 0.7f},
        {144, "bttab.png", kButton, 0.7f},
        {133, "bttab.png", kButton, 0.7f},
        {144, "btsmall.png", kButton, 0.8f},
        {133, "btsmall.png", kButton, 0.8f},
        // The recruit popup's draw buttons and title; the draw result's buttons.
        {18, "btsmall.png", kButton, 0.8f},
        {19, "btsmall.png", kButton, 0.8f},
        {20, "btsmall.png", kButton, 0.8f},
        {17, "mvtitle.png", kButton, 0.8f},
        {21, "btsmall.png", kButton, 0.8f},
        {22, "btsmall.png", kButton, 0.8f},
        {100, "mvtitle.png", kButton, 0.8f},
        {101, "mvtitle.png", kButton, 0.8f},
        {102, "mvtitle.png", kButton, 0.8f},
        // The manuals' title, train and feed buttons.
        {200, "mvtitle.png", kButton, 0.8f},
        {139, "btsmall.png", kButton, 0.75f},
        {440, "btsmall.png", kButton, 0.8f},
        // The shop, its purchase popup, the house list and the house upgrade.
        {25, "mvtitle.png", kButton, 0.8f},
        {229, "mvtitle.png", kButton, 0.8f},
        {42, "btsmall.png", kButton, 0.8f},
        {44, "btsmall.png", kButton, 0.8f},
        {39, "btsmall.png", kButton, 0.8f},
        {111, "btsmall.png", kButton, 0.7f},
        // The duel, the medals and the ranking: titles, buttons and tabs.
        {228, "mvtitle.png", kButton, 0.8f},
        {116, "btsmall.png", kButton, 0.8f},
        {117, "mvtitle.png", kButton, 0.8f},
        {228, "btsmall.png", kButton, 0.8f},
        {28, "mvtitle.png", kButton, 0.8f},
        {16, "btsmall.png", kButton, 0.8f},
        {15, "btsmall.png", kButton, 0.8f},
        {117, "btsmall.png", kButton, 0.8f},
        // The boss event and its ranking; the quests.
        {220, "mvtitle.png", kButton, 0.8f},
        {226, "btsmall.png", kButton, 0.8f},
        {240, "btsmall.png", kButton, 0.8f},
        {226, "mvtitle.png", kButton, 0.8f},
        {22, "btsmall.png", kButton, 0.8f},
        {27, "mvtitle.png", kButton, 0.8f},
        {60, "btsmall.png", kButton, 0.8f},
        // The city's share and invite pennants.
        {167, "btoptiontab1.png", kButton, 0.7f},
        {168, "btoptiontab1.png", kButton, 0.7f},
    };
    return kTexts;
}

}  // namespace textplates
