/*
 * Fills the tables that turn a number reported by a popup, a dialog or the feature panel into a
 * step of the city. The small helpers write the recurring kinds of row, standard() lists the rows,
 * and the four lookups hand back a row or null. The rows written here capture no city: they get it
 * as an argument when they run, so a router can be filled before its city exists. Popups are
 * reached by tag at that moment too, so one that has gone is not found.
 */
#include "city/CityRouter.h"

#include "city/PanelView.h"
#include "city/city.h"
#include "modes/WorldView.h"
#include "modes/WorldViewGo.h"
#include "shell/GameplayDelegate.h"
#include "shell/PlayerClass.h"
#include "topup/TopupRoutes.h"
#include "widgets/WidgetStyle.h"

namespace {

using R = CityRouter;

// A report whose value only closes its popup.
void close(CityRouter& r, int tag) {
    r.addAction(tag, [tag](city& c, int v) { c.closeStep(tag, v); });
}

// A report whose non-zero value leads on to `next`.
void lead(CityRouter& r, int tag, std::function<bool(city&, int)> next) {
    // The inner lambda borrows next and v by reference, so it may be used only while closeStep
    // runs and must not be stored. The same v goes to next: a world list report of 3 becomes
    // PopupArgs{3} for the stage list.
    r.addAction(tag, [tag, next](city& c, int v) { c.closeStep(tag, v, [&](city& h) { return next(h, v); }); });
}

// A save request.
void save(CityRouter& r, int code, void (GameplayDelegate::*op)()) {
    r.addAction(code, [op](city& c, int) {
        if (c.delegate()) (c.delegate()->*op)();
    });
}

// A popup's own dialog: confirm calls it back, cancel turns it on again.
void askedBy(CityRouter& r, int tag) {
    // One number serves as the dialog type, the key of the popup row and the child tag, so the
    // answer finds its popup without a stored pointer. The row, its call-back and the child are
    // each tested, because the popup can be gone or the call-back empty when the answer comes.
    R::DialogRow row;
    row.confirm = [tag](city& c) {
        const CityPopup* p = c.router().popup(tag);
        eng::Node* popup = c.getChildByTag(tag);
        if (p && p->confirm && popup) p->confirm(popup);
    };
    row.cancel = [tag](city& c) {
        const CityPopup* p = c.router().popup(tag);
        eng::Node* popup = c.getChildByTag(tag);
        if (p && p->enable && popup) p->enable(popup, true);
    };
    r.addDialog(tag, row);
}

// The city's own confirmation: both answers turn the city on; confirm runs the flow.
void ownDialog(CityRouter& r, int type, void (city::*flow)()) {
    R::DialogRow row;
    // The city is turned on first, so a flow that turns it off again has the last word.
    row.confirm = [flow](city& c) {
        c.setEnable(true);
        (c.*flow)();
    };
    row.cancel = [](city& c) { c.setEnable(true); };
    r.addDialog(type, row);
}

bool open(city& c, int tag, PopupArgs args = {}) { return c.openPopup(tag, args); }
bool follow(city& c, int tag, PopupArgs args = {}) { return c.openPopup(tag, args, false, false); }

}  // namespace

// Uses find, not operator[], which would insert an empty row for an unknown tag. The pointer stays
// good while the router keeps the row; addPopup on the same tag changes the row it points to.
const CityPopup* CityRouter::popup(int tag) const {
    auto it = popups_.find(tag);
    return it == popups_.end() ? nullptr : &it->second;
}

const CityRouter::ActionRow* CityRouter::action(int code) const {
    auto it = actions_.find(code);
    return it == actions_.end() ? nullptr : &it->second;
}

// A row that is found may still hold empty functions, as type 0 does, so confirm and cancel need
// their own test before a call.
const CityRouter::DialogRow* CityRouter::dialog(int type) const {
    auto it = dialogs_.find(type);
    return it == dialogs_.end() ? nullptr : &it->second;
}

const CityRouter::PanelRow* CityRouter::panel(int code) const {
    auto it = panels_.find(code);
    return it == panels_.end() ? nullptr : &it->second;
}

CityRouter CityRouter::standard() {
    CityRouter r;

    // ---- popups the city opens: tag, z-order, maker and call-backs ----
    r.addPopup(kPanel, {500, [](city& c, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
                            eng::RefPtr<PanelView> p = PanelView::create();
                            if (!p) return nullptr;
                            p->setDelegate(&c);
                            p->setPlayer(c.player(), a.a);
                            return p;
                        }});
    r.addPopup(kWorldList, {500, [](city& c, const PopupArgs&) -> eng::RefPtr<eng::Node> {
                                eng::RefPtr<WorldView> p = WorldView::create();
                                if (!p) return nullptr;
                                p->setDelegate(&c);
                                p->setPlayer(c.player());
                                return p;
                            }});
    r.addPopup(kStageList, {500, [](city& c, const PopupArgs& a) -> eng::RefPtr<eng::Node> {
                                eng::RefPtr<WorldViewGo> p = WorldViewGo::create();
                                if (!p) return nullptr;
                                p->setDelegate(&c);
                                p->setPlayer(c.player());
                                // The world is opened after the delegate and the player are set.
                                // When that fails, null is returned as for a failed create, and
                                // the popup made above is released.
                                if (!p->openWorld(a.a)) return nullptr;
                                return p;
                            }});
    addTopupPopups(r);
    // Store purchase 2100 (z 800), card top-up 2000 (800), buy-silver 1700 (800),
    // medals 2007 (800), settings 1800 (800), recruit 500, draw result 501,
    // hero list 200, hero screen 2008, quests 600, manuals 2011, war bag 2010,
    // shop 300, forge 2009, duel 2006, boss 2021, ranking 700, gift code 2002,
    // house list 2014 (1000), house upgrade 2003, rename 100 (1000) join here
    // with their popups.

    // ---- action codes ----
    r.addAction(1, [](city& c, int v) { c.setModel(v); });
    r.addAction(20, [](city& c, int) {
        if (c.delegate() && c.player()) c.delegate()->saveData(c.player()->slots);
    });
    save(r, 21, &GameplayDelegate::saveHeroOpen);
    save(r, 22, &GameplayDelegate::saveItemOpen);
    r.addAction(23, [](city& c, int) {
        if (c.delegate()) c.delegate()->saveConfig(c.player());
    });
    save(r, 24, &GameplayDelegate::saveHouseOpen);
    save(r, 32, &GameplayDelegate::saveItemIn);
    // The popup is closed with 0 whatever it reports, then a value under 1 ends the step. The
    // rename popup reports 1 after storing the name in the character, so both the save and the
    // message below see the new name.
    r.addAction(kRename, [](city& c, int v) {
        c.closeStep(kRename, 0);
        if (v < 1 || !c.player() || !c.player()->character) return;
        c.setModel(3);
        if (c.delegate()) c.delegate()->saveData(c.player()->slots);
        // The name comes from the save file: it is only ever an argument.
        std::string text = WidgetStyle::line("%s %s", c.getText(8), c.player()->character->name.c_str());
        c.viewDialog(0, 0, text.c_str(), false);
    });
    lead(r, kHeroList, [](city& c, int v) { return c.openPopup(kHeroScreen, PopupArgs{v}, false, true); });
    r.addAction(201, [](city& c, int) { c.updateHero(); });
    close(r, kShop);
    // Sub-codes such as 301, 601, 2001 and 2101 hand the value to the open popup and make no
    // closeStep call.
    r.addAction(301, [](city& c, int v) { c.callPopup(kShop, v); });
    close(r, 400);
    lead(r, 401, [](city& c, int v) { return v == 1 ? open(c, kRecruit) : v == 2 ? open(c, kShop) : false; });
    lead(r, kRecruit, [](city& c, int v) {
        c.setModel(1);
        return follow(c, kDrawResult, PopupArgs{v});
    });
    // Leads back to the recruit popup, so the two alternate until one of them reports 0.
    lead(r, kDrawResult, [](city& c, int) { return open(c, kRecruit); });
    close(r, kQuests);
    r.addAction(601, [](city& c, int v) {
        // The save is asked for only when callPopup answers true.
        if (c.callPopup(kQuests, v) && c.delegate()) c.delegate()->saveArchiOpen();
    });
    close(r, kRanking);
    lead(r, kWorldList, [](city& c, int v) { return follow(c, kStageList, PopupArgs{v}); });
    lead(r, kStageList, [](city& c, int v) { return c.startBattle(1, v); });
    close(r, 1600);
    close(r, kBuySilver);
    lead(r, kSettings, [](city& c, int v) {
        if (v == 1) return open(c, kRename);
        if (v == 2) {
            c.cityCloseCallback();
            return true;
        }
        return false;
    });
    close(r, kCardTopUp);
    r.addAction(2001, [](city& c, int v) { c.callPopup(kCardTopUp, v); });
    r.addAction(kGiftCode, [](city& c, int v) {
        c.closeStep(kGiftCode, 0);
        if (v == 0) return;
        c.dropGiftcodeButton();
        c.viewDialog(0, 0, c.getText(108), false);
    });
    r.addAction(kHouseUpgrade, [](city& c, int v) {
        // A finished upgrade keeps the popup open.
        if (v == 0) c.closeStep(kHouseUpgrade, 0);
    });
    close(r, 2004);
    // The reported value is a panel code: 8, for example, finds the row that opens the world list.
    // The table is reached through c.router(), since the local r is gone once standard() returns.
    // An unknown code answers false.
    lead(r, kPanel, [](city& c, int v) {
        const PanelRow* row = c.router().panel(v);
        return row && (*row)(c);
    });
    lead(r, kDuel, [](city& c, int) { return c.startBattle(2, 0); });
    lead(r, kMedals, [](city& c, int) { return open(c, kDuel); });
    // Only -100 leads back to the hero list; the test comes first, so other values open nothing.
    lead(r, kHeroScreen, [](city& c, int v) { return v == -100 && open(c, kHeroList); });
    close(r, kForge);
    close(r, kWarBag);
    close(r, kManuals);
    // The reported number is put in the model before the popup is made, and is also passed as its
    // argument.
    lead(r, kHouseList, [](city& c, int v) {
        if (c.player()) c.player()->battleTarget = v;
        return open(c, kHouseUpgrade, PopupArgs{v});
    });
    r.addAction(2018, [](city& c, int v) { c.callPopup(kHeroScreen, v); });
    // This row removes the popup itself rather than through closeStep, so it must also turn the
    // city on when recruiting doesn't open.
    r.addAction(2019, [](city& c, int) {
        c.removePopup(kHeroScreen);
        if (!open(c, kRecruit)) c.setEnable(true);
    });
    r.addAction(2020, [](city& c, int) {
        c.removePopup(kHeroScreen);
        c.cityTeamCallback();
    });
    lead(r, kBoss, [](city& c, int v) { return c.startBattle(4, v); });
    lead(r, kStore, [](city& c, int v) { return v == 1 && open(c, kCardTopUp); });
    r.addAction(2101, [](city& c, int v) { c.callPopup(kStore, v); });
    r.addAction(50000, [](city& c, int v) {
        if (c.delegate()) c.delegate()->checkArchi(v);
    });

    // ---- the feature panel's codes ----
    r.addPanel(1, [](city& c) { return open(c, kRecruit); });
    r.addPanel(2, [](city& c) { return c.openPopup(kForge, PopupArgs{1}, false, false); });
    r.addPanel(3, [](city& c) { return open(c, kHeroList); });
    r.addPanel(4, [](city& c) { return open(c, kWarBag); });
    r.addPanel(5, [](city& c) { return open(c, kShop); });
    r.addPanel(6, [](city& c) { return open(c, kQuests); });
    r.addPanel(7, [](city& c) {
        c.cityMailCallback();
        return false;
    });
    r.addPanel(8, [](city& c) { return open(c, kWorldList); });
    r.addPanel(9, [](city& c) { return open(c, kRanking); });
    r.addPanel(10, [](city& c) { return open(c, kStore); });
    r.addPanel(11, [](city& c) { return open(c, kBuySilver); });
    r.addPanel(12, [](city& c) { return open(c, kBoss); });
    r.addPanel(13, [](city& c) { return open(c, kDuel); });
    r.addPanel(14, [](city& c) { return open(c, kHouseList); });
    r.addPanel(15, [](city& c) { return open(c, kManuals); });
    r.addPanel(16, [](city& c) {
        c.cityTeamCallback();
        // The city stays (and is turned on again) when that scene is missing.
        return c.delegate() && c.delegate()->hasModel(11);
    });
    r.addPanel(17, [](city& c) {
        c.cityBoardCallback();
        // The city stays (and is turned on again) when that scene is missing.
        return c.delegate() && c.delegate()->hasModel(12);
    });

    // ---- dialog types ----
    r.addDialog(0, {});
    // A tag whose popup row is missing can be listed here too: the row is looked up when the
    // answer arrives.
    for (int tag : {kRename, kShop, kHouseUpgrade, kDuel, kHeroScreen}) askedBy(r, tag);
    ownDialog(r, city::kShareDialog, &city::shareFlow);
    ownDialog(r, city::kInviteDialog, &city::inviteFlow);
    ownDialog(r, city::kVideoDialog, &city::videoFlow);
    return r;
}
