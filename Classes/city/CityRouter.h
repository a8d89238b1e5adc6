#pragma once
// The city's routing tables, kept in one place so that each feature popup
// joins the city with one row: the popups the city can open (by tag, with
// their z-order, their maker and the call-backs the city makes on them),
// the action codes the popups report, the dialog types the message dialog
// answers with, and the feature panel's codes. A feature whose popup is
// not built has no popup row: its opener and the rows that call it back do
// nothing and the city stays as it was. Owned by the city scene (one copy
// per city, so tests may add rows of their own) and lives as long as it.

#include <functional>
#include <map>

#include "scene/Node.h"

class city;
struct ItemObject;

// What an opener or a follow-up hands to a popup's maker.
struct PopupArgs {
    int a = 0;                    // world id, house id, draw mode, skill grade, forge tab, hero idrd
    int b = 0;                    // a second number (the hero card's draw count)
    ItemObject* item = nullptr;   // the forge's item, or none
};

// One popup the city can open, with the calls the routers make on it.
struct CityPopup {
    int z = 500;
    // Builds, wires and fills the popup (null: it could not be made).
    std::function<eng::RefPtr<eng::Node>(city& host, const PopupArgs& args)> make;
    // A row of the popup reported a value the popup itself acts on.
    std::function<void(eng::Node* popup, int value)> call;
    // The confirm of a dialog the popup asked for.
    std::function<void(eng::Node* popup)> confirm;
    // Turns the popup's own buttons on or off (after a dialog's cancel).
    std::function<void(eng::Node* popup, bool on)> enable;
    // An item action the popup refreshes itself after (or carries out).
    std::function<void(eng::Node* popup, int code, ItemObject* item)> item;
    // A skill action code of the skill information popup.
    std::function<void(eng::Node* popup, int code)> skill;
    // A store purchase was credited while the popup is open (the package's value).
    std::function<void(eng::Node* popup, int value)> recharge;
};

class CityRouter {
public:
    using ActionRow = std::function<void(city& host, int value)>;
    struct DialogRow {
        std::function<void(city& host)> confirm;
        std::function<void(city& host)> cancel;
    };
    // Runs a panel code's opener; true when it opened something or left the city.
    using PanelRow = std::function<bool(city& host)>;
    // The item processor's own work on the model for codes 1, 3 and 5 (none: skipped).
    using ItemProcessRow = std::function<void(city& host, int code, ItemObject* item)>;

    // Popup tags of the city.
    static constexpr int kRename = 100, kHeroList = 200, kShop = 300, kRecruit = 500, kDrawResult = 501;
    static constexpr int kQuests = 600, kRanking = 700, kWorldList = 1000, kStageList = 1001;
    static constexpr int kBuySilver = 1700, kSettings = 1800, kCardTopUp = 2000, kGiftCode = 2002;
    static constexpr int kHouseUpgrade = 2003, kPanel = 2005, kDuel = 2006, kMedals = 2007, kHeroScreen = 2008;
    static constexpr int kForge = 2009, kWarBag = 2010, kManuals = 2011, kHouseList = 2014, kBoss = 2021;
    static constexpr int kStore = 2100;

    // The tables every city starts with.
    static CityRouter standard();

    // Adds or replaces the popup row of a tag.
    void addPopup(int tag, CityPopup popup) { popups_[tag] = std::move(popup); }
    // The popup row of a tag, or null when that popup is not built.
    const CityPopup* popup(int tag) const;
    // Adds or replaces the row of an action code.
    void addAction(int code, ActionRow row) { actions_[code] = std::move(row); }
    // The row of an action code, or null.
    const ActionRow* action(int code) const;
    // Adds or replaces the row of a dialog type.
    void addDialog(int type, DialogRow row) { dialogs_[type] = std::move(row); }
    // The row of a dialog type, or null.
    const DialogRow* dialog(int type) const;
    // Adds or replaces the opener of a panel code.
    void addPanel(int code, PanelRow row) { panels_[code] = std::move(row); }
    // The opener of a panel code, or null.
    const PanelRow* panel(int code) const;
    // The item processor (none until it is built).
    ItemProcessRow itemProcess;

private:
    std::map<int, CityPopup> popups_;
    std::map<int, ActionRow> actions_;
    std::map<int, DialogRow> dialogs_;
    std::map<int, PanelRow> panels_;
};
