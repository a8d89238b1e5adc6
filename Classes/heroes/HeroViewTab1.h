#pragma once
// The hero screen's level tab: the shown hero's level on a ring, its
// experience gauge toward the next level with the caption "Level 12/15"
// (the hero's level against the character's, its cap), the level-up button
// that asks the hero screen for hero-experience items, and a list of 24
// rows: what one level of the hero's type adds (upc1..upc5), the eight base
// stats and the six bonus stats. It changes the model only in upLevel and
// saves nothing. Held by the hero screen as its child 100 from one tab
// switch to the next.

#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "widgets/ListApp.h"
#include "widgets/RuneClass.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
struct HeroObject;

class HeroViewTab1 : public eng::Sprite {
public:
    static constexpr int kLevelTag = 15, kGaugeTag = 16;
    static constexpr int kLevelText = 16, kButtonText = 120;
    static constexpr int kGrowthText = 146, kStatsText = 147, kBonusText = 124;
    static constexpr int kFirstStatText = 31;
    static constexpr int kAskedItemType = 12;
    static constexpr int kRowCount = 24;

    static eng::RefPtr<HeroViewTab1> create();
    bool init();
    const char* typeName() const override { return "HeroViewTab1"; }

    // Stores the city's delegate (texts, the experience curve).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the hero screen, which the level-up button asks.
    void setNaptheDelegate(NaptheDelegate* napthe) { napthe_ = napthe; }
    // Stores the model and builds the ring, the gauge, the caption, the list and the button.
    void setPlayer(PlayerClass* player);
    // Shows the hero (again): level line, button state and the 24 rows; a
    // hero without a catalog entry leaves the tab as it was.
    void setHeroInfoView(HeroObject* hero);
    // Adds one level's growth row of the hero's type to its upc1..upc5 (redraws nothing).
    void upLevel();
    // Turns the button's menu and the list on or off (the button keeps its own state).
    void setEnable(bool on);
    // The level-up button: asks the hero screen for hero-experience items.
    void menuUpCallback(eng::MenuItem* sender = nullptr);

    ListApp* list() const { return list_; }
    eng::MenuItem* upButton() const { return button_; }
    WidgetLabel* levelLabel() const { return level_; }
    WidgetLabel* caption() const { return caption_; }
    RuneClass* gauge() const { return gauge_; }

private:
    void addRow(int id, const std::string& name, const std::string& value, eng::Color3B colour);
    void addHeading(int textId);
    void addLine();

    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* napthe_ = nullptr;
    PlayerClass* player_ = nullptr;
    HeroObject* hero_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* button_ = nullptr;
    WidgetLabel* level_ = nullptr;
    WidgetLabel* caption_ = nullptr;
    RuneClass* gauge_ = nullptr;
};
