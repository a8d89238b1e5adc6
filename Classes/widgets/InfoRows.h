#pragma once
// The info-row builders of the item and skill information popups: each
// makes one "mvlistinfo.png" row (AppObject) with labels of the button font
// at scale 0.8 centred at y 20 (z 600, kLabelTag) and appends it to a detail
// list. Left texts start at x 20, 40 or 70, right values end at x 345 (the
// upgrade line at 365). Stateless; every function is static and takes the
// list and the text source.

#include <string>

#include "base/Geometry.h"
#include "widgets/AppObject.h"

class ActionDelegate;
class ListApp;
class PlayerClass;

class InfoRows {
public:
    static constexpr int kLabelTag = 10, kLineTag = 5;
    static constexpr int kLabelZ = 600;
    static constexpr float kLabelY = 20;
    static constexpr eng::Color3B kHeading{255, 138, 0};
    static constexpr eng::Color3B kGreen{0, 255, 0};
    static constexpr eng::Color3B kMagenta{255, 0, 255};
    static constexpr eng::Color3B kWhite{255, 255, 255};
    static constexpr eng::Color3B kSpecial{0, 155, 255};

    // A bare row with id rowId, appended to the list.
    static AppObject* row(ListApp* list, int rowId);
    // Heading: text in orange from x 20.
    static AppObject* tip(ListApp* list, ActionDelegate* d, int rowId, int textId);
    // Heading and a green second text 15 after the first one's scaled end.
    static AppObject* tipText(ListApp* list, ActionDelegate* d, int rowId, int textA, int textB);
    // Heading and a green number 15 after the text's scaled end.
    static AppObject* tipNumber(ListApp* list, ActionDelegate* d, int rowId, int textId, int number);
    // Heading, a magenta number after it and, when bonus > 0, a green "+bonus" 10 after that.
    static AppObject* tipLevel(ListApp* list, ActionDelegate* d, int rowId, int textId, int number, int bonus);
    // Stat line: nothing for 0; else the text from x 40 and the value ending at 345, white.
    static AppObject* info(ListApp* list, ActionDelegate* d, int rowId, int textId, int value);
    // Stat line with a green "+bonus" ending at 345 (the value then ends 5 before it).
    static AppObject* infoBonus(ListApp* list, ActionDelegate* d, int rowId, int textId, int value, int bonus);
    // Special line k (1-6): nothing for 0; text 124+k, value "%d%" for k 1-4 else "+%d", blue.
    static AppObject* infoSpecial(ListApp* list, ActionDelegate* d, int rowId, int k, int value);
    // "%s %d" of the text and value, white, from x 20.
    static AppObject* level(ListApp* list, ActionDelegate* d, int rowId, int textId, int value);
    // The text from x 20 and "+value" ending at x 365, white.
    static AppObject* upgrade(ListApp* list, ActionDelegate* d, int rowId, int textId, int value);
    // A carried skill: nothing for id 0 or a skill the catalog lacks; else its
    // picture and ring at (50, 16) scale 0.4, its name from x 70 and "+levels" at 345, green.
    static AppObject* skill(ListApp* list, PlayerClass* player, int rowId, int skillId, int levels);
    // Separator: "mvline.png" at (190, 15), kLineTag, z 100, kept as the row's extra.
    static AppObject* line(ListApp* list);

private:
    static std::string text(ActionDelegate* d, int textId);
};
