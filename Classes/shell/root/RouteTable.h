#pragma once
// The table by which a popup host answers its popups: the popups it can
// open (by tag, with their z-order, their maker and the calls the host makes
// on them, the item actions among them), the action codes the popups
// report, the dialog types the message dialog answers with, the feature
// panel's codes with their buttons, and the features' own work on an item
// action. Each feature folder adds its own rows in its registration
// (see its <Folder>Feature.h), called once at start-up on the root layer's
// table; every city starts from a copy of it. A code has one row: a second
// row for a taken code is refused (logged; in a debug build it also stops
// the program at once), so two features can never silently take each
// other's code. Tests put stand-ins over rows with the replace calls.

#include <functional>
#include <map>
#include <vector>

#include "scene/Node.h"
#include "shell/codes/PanelCode.h"
#include "shell/root/PopupHost.h"

// One popup a host can open, with the calls the routes make on it.
struct PopupRow {
    int z = 500;
    // Builds, wires and fills the popup (null: it could not be made).
    std::function<eng::RefPtr<eng::Node>(PopupHost& host, const PopupArgs& args)> make;
    // A row of the popup reported a value the popup itself acts on.
    std::function<void(eng::Node* popup, int value)> call;
    // The confirm of a dialog the popup asked for.
    std::function<void(eng::Node* popup)> confirm;
    // Turns the popup's own buttons on or off (after a dialog's cancel).
    std::function<void(eng::Node* popup, bool on)> enable;
    // An item action the popup refreshes itself after (or carries out): one
    // of its itemCodes, sent while the popup is open.
    std::function<void(eng::Node* popup, int code, ItemObject* item)> item;
    // A skill action code of the skill information popup.
    std::function<void(eng::Node* popup, int code)> skill;
    // A store purchase was credited while the popup is open (the package's value).
    std::function<void(eng::Node* popup, int value)> recharge;
    // The host is about to remove the popup (after its close report or on
    // its own): the popup's last chance to commit what lives only in memory.
    std::function<void(eng::Node* popup)> removing;
    // The item actions the host sends to `item`.
    std::vector<int> itemCodes;
    // The arguments the popup is opened with to show each of its faces on a
    // character with heroes, items, houses and worlds (tests and previews
    // walk every row with them); `noArguments` for a popup opened plainly.
    std::function<std::vector<PopupArgs>(const PlayerClass& model)> samples;

    // The samples of a popup that takes no arguments: one plain opening.
    static std::vector<PopupArgs> noArguments(const PlayerClass&) { return {PopupArgs{}}; }
};

// A feature's button on the feature panel: the panel code it reports, on
// which layout and where, with its pictures, its name and the level that
// unlocks it.
struct PanelButton {
    int layout = PanelLayout::kTown;
    const char* normal = "";         // the button's frame
    const char* disabled = nullptr;  // its locked frame, or null when it never locks
    float x = 0, y = 0;
    int textId = 0;                  // its name
    float labelX = 0, labelY = 0;    // the name's place on the button
    float plateY = 0;                // the plate's height on the button (same x)
    int unlockLevel = 0;             // 0: never locked
    int code = 0;                    // the panel code (set by addPanel)
};

class RouteTable {
public:
    using ActionRow = std::function<void(PopupHost& host, int value)>;
    struct DialogRow {
        std::function<void(PopupHost& host)> confirm;
        std::function<void(PopupHost& host)> cancel;
    };
    // Runs a panel code's opener; true when it opened something or left the host.
    using PanelRow = std::function<bool(PopupHost& host)>;
    // A feature's own work on an item action (a sale, a merge, the forge
    // opened with the item, a hero card used), before the open popups hear it.
    using ItemActionRow = std::function<void(PopupHost& host, ItemObject* item)>;
    // What a popup's report with a non-zero value leads on to; true when it
    // opened a follow-up (or left), false to close and turn the host on.
    using FollowUp = std::function<bool(PopupHost& host, int value)>;

    // Adds the popup row of a tag; false (refused) when the tag has one.
    bool addPopup(int tag, PopupRow row);
    // Adds the row of an action code; false (refused) when the code has one.
    bool addAction(int code, ActionRow row);
    // Adds the row of a dialog type; false (refused) when the type has one.
    bool addDialog(int type, DialogRow row);
    // Adds the opener of a panel code; false (refused) when the code has one.
    bool addPanel(int code, PanelRow row);
    // Adds the opener of a panel code with its button on the panel; false
    // (refused) when the code has one.
    bool addPanel(int code, PanelButton button, PanelRow row);
    // Adds a feature's work on an item action; false (refused) when the action has one.
    bool addItemAction(int code, ItemActionRow row);

    // A popup whose report only closes it: (tag, any value) removes it and turns the host on.
    bool addClose(int tag);
    // A popup whose report with a non-zero value leads on to `next`; with 0,
    // or when `next` opens nothing, it closes and turns the host on.
    bool addLead(int tag, FollowUp next);
    // A popup that asks for confirm dialogs with its tag: confirm calls its
    // row's confirm, cancel its row's enable(true).
    bool addAskedDialog(int tag);

    // Stand-ins: put a row over whatever the tag or code has (tests, previews).
    void replacePopup(int tag, PopupRow row);
    void replaceAction(int code, ActionRow row);

    // The popup row of a tag, or null when that popup is not built.
    const PopupRow* popup(int tag) const;
    // The row of an action code, or null.
    const ActionRow* action(int code) const;
    // The row of a dialog type, or null.
    const DialogRow* dialog(int type) const;
    // The opener of a panel code, or null.
    const PanelRow* panel(int code) const;
    // The buttons of a panel layout (kAdventure, or any other value: the
    // town), top row first, each row from the left.
    std::vector<PanelButton> panelButtons(int layout) const;
    // A feature's work on an item action, or null.
    const ItemActionRow* itemAction(int code) const;
    // The tags that have a popup row, in increasing order.
    std::vector<int> popupTags() const;

private:
    bool refuse(const char* family, int code) const;

    std::map<int, PopupRow> popups_;
    std::map<int, ActionRow> actions_;
    std::map<int, DialogRow> dialogs_;
    std::map<int, PanelRow> panels_;
    std::map<int, PanelButton> panelButtons_;
    std::map<int, ItemActionRow> itemActions_;
};
