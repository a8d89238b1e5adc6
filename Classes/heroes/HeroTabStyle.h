#pragma once
// What the hero screen's tabs share: their colours, their labels (the
// button font at scale 0.8, by left or right edge, added with a tag), their
// lists (no row touches) and the level-up style button at the tab's top
// right. Stateless; every function is static.

#include <string>

#include "scene/MenuItem.h"
#include "widgets/ListApp.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;

class HeroTabStyle {
public:
    static constexpr eng::Color3B kHeading{255, 138, 0};
    static constexpr eng::Color3B kWhite{255, 255, 255};
    static constexpr eng::Color3B kGreen{0, 255, 0};
    static constexpr eng::Color3B kRed{255, 0, 0};
    static constexpr eng::Color3B kGrey{120, 120, 120};
    static constexpr eng::Color3B kSpecial{0, 155, 255};
    static constexpr int kLabelZ = 600;
    static constexpr float kLabelScale = 0.8f;
    static constexpr int kListTag = 5, kListZ = 10, kListReportTag = 3;
    static constexpr int kMenuTag = 222, kButtonLabelTag = 10;
    static constexpr const char* kButton = "btsmall.png";
    static constexpr const char* kButtonOff = "btsmall_dis.png";

    // The text of an id, cut to a line (empty without a delegate).
    static std::string text(ActionDelegate* d, int textId);
    // A label whose left edge is at x, added to the parent with the colour and tag.
    static WidgetLabel* left(eng::Node* parent, const std::string& text, float x, float y, eng::Color3B colour,
                             int tag, float scale = kLabelScale);
    // A label whose right edge is at x, added to the parent with the colour and tag.
    static WidgetLabel* right(eng::Node* parent, const std::string& text, float x, float y, eng::Color3B colour,
                              int tag, float scale = kLabelScale);
    // A list of the table's figures whose rows report only through their buttons.
    static eng::RefPtr<ListApp> list(ActionDelegate* d, ListApp::Table table);
    // The tab's "btsmall.png" button at (350, 315) with its caption, in a menu
    // (kMenuTag, z 5) added to the tab; the button.
    static eng::MenuItem* addTopButton(eng::Node* tab, const std::string& caption, eng::MenuItem::Callback callback);
};
