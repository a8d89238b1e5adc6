#pragma once
// The ranking: the thirty simulated rivals of the ranking list and the
// player's own entry (id 0, refreshed from the open character at every
// opening), sorted on three tabs by level, combat power or cups, highest
// first, every entry listed with its position (pictures for the first
// three), its name (the player's in magenta), the tab's value and its five
// heroes. It changes the model in memory only: it adds or refreshes the
// player's entry and sorts the ranking list in place. The close reports
// (PopupTag::kRanking, 0) after the closing. Held by the city under kRanking.

#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct RankObject;

class RankView : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kRanking;
    static constexpr int kMenuTag = 222, kListTag = 13;
    // A row's position mark, name, value and hero pictures.
    static constexpr int kPositionTag = 10, kNameTag = 11, kValueTag = 12, kHeroTag = 44;
    static constexpr int kTitleText = 28, kLevelText = 16, kPowerText = 15, kCupsText = 117;
    // The three tabs.
    enum Tab { kByLevel = 1, kByPower = 2, kByCups = 3 };

    static eng::RefPtr<RankView> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    const char* typeName() const override { return "RankView"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the popup, refreshes the player's entry, shows tab 1 and opens.
    void setPlayer(PlayerClass* player);
    // Switches the tabs, the close button and the list.
    void setEnable(bool on);
    // Refreshes the player's own entry, then selects tab 1.
    void loadData();
    // Selects a tab: sorts the ranking list by its key and rebuilds the rows.
    void selectTab(int tab);

    // The key an entry sorts by on a tab.
    static int keyOf(const RankObject& entry, int tab);
    // Puts the player's own entry (id 0) into the ranking list, or refreshes it.
    static RankObject& playerEntry(PlayerClass& player);

    // The tab shown.
    int tab() const { return tab_; }
    // The rows, in sorted order.
    const std::vector<eng::RefPtr<AppObject>>& rows() const;
    eng::MenuItem* tabButton(int tab) const { return tab >= 1 && tab <= 3 ? tabs_[tab - 1] : nullptr; }
    eng::MenuItem* closeButton() const { return close_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openlistmap(int tab);
    void addShopItem(int position, int tab, int value, const RankObject& entry);
    void addHeroItem(AppObject& row, int heroId, float x, float y);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* tabs_[3] = {nullptr, nullptr, nullptr};
    eng::MenuItem* close_ = nullptr;
    int tab_ = 0;
};
