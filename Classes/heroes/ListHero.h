#pragma once
// The hero list: every owned hero as a card, four to a row in a scrolling
// list, filtered by six type tabs (all heroes, or one hero type 1 to 5).
// A card shows the hero's portrait in its grade's frame, its raised stars,
// its level and grade badges and, for a hero on the formation, a brighter
// frame and the placed mark; its button reports (PopupTag::kHeroList, idrd)
// at once, and the city opens that hero's screen. The close button reports
// (kHeroList, 0) after the closing. Reads the model only. Held by the city under kHeroList
// until its first report; every opening starts on the tab of all heroes.

#include <vector>

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/AppObject.h"
#include "widgets/ControlObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct HeroObject;
struct HeroObjectOpen;

class ListHero : public eng::Sprite {
public:
    static constexpr int kReportCode = PopupTag::kHeroList;
    static constexpr int kListTag = 13, kTabMenuTag = 21, kCloseMenuTag = 22;
    static constexpr int kTitleText = 23, kButtonText = 24;
    static constexpr int kTypeTabs = 6, kPerRow = 4;
    // Four cards a little smaller than full size and the column of filters
    // beside them both fit the panel's field, the filters clear of its rim.
    static constexpr float kCardX = 76, kCardPitch = 152, kCardScale = 0.95f;
    static constexpr float kTabX = 655, kTabScale = 0.9f;

    static eng::RefPtr<ListHero> create();
    bool init();
    const char* typeName() const override { return "ListHero"; }

    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the popup, opens the tab of all heroes and starts the opening.
    void setPlayer(PlayerClass* player);
    // A type tab was tapped: it becomes the selected (disabled) one and its heroes are listed.
    void menuTypeCallback(eng::MenuItem* sender);
    // Lists the heroes of a type (0: all) in owned order, four to a row.
    void openlistmap(int type);

    // The type tabs in tab order, the cards now shown in list order.
    const std::vector<ControlObject*>& tabs() const { return tabs_; }
    const std::vector<eng::RefPtr<AppObject>>& cards() const { return cards_; }
    // The list of rows.
    ListApp* list() const { return list_; }
    // The type now listed.
    int type() const { return type_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void addShopItem(AppObject* row, const HeroObject& hero, const HeroObjectOpen& entry, float x, float y);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* closeMenu_ = nullptr;
    std::vector<ControlObject*> tabs_;
    std::vector<eng::RefPtr<AppObject>> cards_;
    int type_ = 0;
};
