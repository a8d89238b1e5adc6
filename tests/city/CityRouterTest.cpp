// The city's routing of popup reports, dialog answers and item actions,
// with stand-in popups for the features built elsewhere.

#include <gtest/gtest.h>

#include <functional>

#include "scene/Label.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/BattleMode.h"
#include "shell/codes/ItemAction.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PanelCode.h"
#include "shell/codes/PopupTag.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStore.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"
#include "widgets/OpenDialog.h"

namespace {

using CityRouterOnANewCity = citytest::CityTest;

using citytest::Character;
using citytest::FakePopups;
using citytest::World;

using Opener = std::function<void(city&)>;

// A display button's opener.
Opener button(void (city::*op)(eng::MenuItem*)) {
    // The callback gets no menu item, so an opener listed this way must work without its sender.
    return [op](city& c) { (c.*op)(nullptr); };
}
// A popup opened through the route table, as the panel and the follow-ups open it.
Opener route(int tag, PopupArgs args = {}, bool click = true, bool disable = true) {
    // Tag, arguments and flags are copied into the function, because the table calls it long after
    // route() has returned.
    return [=](city& c) { c.openPopup(tag, args, click, disable); };
}

// How one popup is opened and what must follow: the tag it is found under, its z order among the
// city's children, and whether the opening plays a click.
struct OpenCase {
    const char* name;
    Opener opener;
    int tag;
    int z;
    bool click;
};

// The forge is the exception in this table: it opens with argument 1, without a click and with the
// city left on. The z order differs by popup, so a new row must carry the value its own popup
// uses.
const OpenCase kOpeners[] = {
    {"store", button(&city::menuNaptheCallback), PopupTag::kStore, 800, true},
    {"card top-up", route(PopupTag::kCardTopUp), PopupTag::kCardTopUp, 800, true},
    {"buy silver", button(&city::menuSilverCallback), PopupTag::kBuySilver, 800, true},
    {"medals", button(&city::cityCupCallback), PopupTag::kMedals, 800, true},
    {"settings", button(&city::citySoundCallback), PopupTag::kSettings, 800, true},
    {"recruit", route(PopupTag::kRecruit), PopupTag::kRecruit, 500, true},
    {"hero list", route(PopupTag::kHeroList), PopupTag::kHeroList, 500, true},
    {"quests", route(PopupTag::kQuests), PopupTag::kQuests, 500, true},
    {"manuals", route(PopupTag::kManuals), PopupTag::kManuals, 500, true},
    {"war bag", route(PopupTag::kWarBag), PopupTag::kWarBag, 500, true},
    {"shop", route(PopupTag::kShop), PopupTag::kShop, 500, true},
    {"duel", route(PopupTag::kDuel), PopupTag::kDuel, 500, true},
    {"boss", route(PopupTag::kBoss), PopupTag::kBoss, 500, true},
    {"ranking", route(PopupTag::kRanking), PopupTag::kRanking, 500, true},
    {"gift code", button(&city::cityGiftcodeCallback), PopupTag::kGiftCode, 500, true},
    {"house list", route(PopupTag::kHouseList), PopupTag::kHouseList, 1000, true},
    {"rename", route(PopupTag::kRename), PopupTag::kRename, 1000, true},
    {"house upgrade", route(PopupTag::kHouseUpgrade), PopupTag::kHouseUpgrade, 500, true},
    {"forge", route(PopupTag::kForge, PopupArgs{1}, false, false), PopupTag::kForge, 500, false},
};

TEST_F(CityRouterOnANewCity, EveryOpenerAddsItsPopupAndTheCloseReportRemovesExactlyItAndTurnsTheCityOn) {
    FakePopups fakes;
    for (const OpenCase& k : kOpeners) fakes.add(*c, k.tag, k.z);
    for (const OpenCase& k : kOpeners) {
        SCOPED_TRACE(k.name);
        int clicks = w.clicks();
        k.opener(*c);
        eng::Node* popup = c->getChildByTag(k.tag);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->zOrder(), k.z);
        EXPECT_EQ(w.clicks() - clicks, k.click ? 1 : 0);
        // The forge was opened with disable set to false, so the city is still on at this point.
        if (k.tag != PopupTag::kForge) EXPECT_FALSE(c->isEnable());
        size_t children = c->children().size();
        c->actionDelegate(k.tag, 0);
        EXPECT_EQ(c->getChildByTag(k.tag), nullptr);
        EXPECT_EQ(c->children().size(), children - 1);
        EXPECT_TRUE(c->isEnable());
        // A second report finds nothing to remove and only turns the city on.
        c->setEnable(false);
        c->actionDelegate(k.tag, 0);
        EXPECT_EQ(c->children().size(), children - 1);
        EXPECT_TRUE(c->isEnable());
    }
}

TEST_F(CityRouterOnANewCity, AnOpenerWhosePopupIsNotBuiltChangesNothing) {
    // Popups that are built already are taken out of this city's table.
    for (const OpenCase& k : kOpeners) c->routes().replacePopup(k.tag, PopupRow{});
    size_t children = c->children().size();
    int clicks = w.clicks();
    for (const OpenCase& k : kOpeners) k.opener(*c);
    EXPECT_EQ(c->children().size(), children);
    EXPECT_EQ(w.clicks(), clicks);
    EXPECT_TRUE(c->isEnable());
    // Rows that call a popup back find nothing and do nothing.
    for (int code : {ActionCode::kShopRow, ActionCode::kQuestClaim, ActionCode::kCardTopUpRow,
                     ActionCode::kHeroSkillRow, ActionCode::kStoreRow})
        c->actionDelegate(code, 3);
    EXPECT_TRUE(c->isEnable());
    EXPECT_EQ(c->children().size(), children);
}

// A report may carry a value that leads to another popup. The first one must be gone, the next one
// present, and the city still off, because the second popup now owns the input. The argument
// column shows what is passed on: a hero list report of 107 opens the hero screen with 107, while
// a settings report of 1 opens the rename popup with 0.
TEST(CityRouter, FollowUpsReplaceOnePopupByTheNextWithTheCityOffThroughout) {
    NEED_ASSETS();
    struct Case {
        const char* name;
        int from;
        int value;
        int to;       // the popup that follows
        int argument; // what its maker was given
    } cases[] = {
        {"recruit draw", PopupTag::kRecruit, 3, PopupTag::kDrawResult, 3},
        {"draw again", PopupTag::kDrawResult, 1, PopupTag::kRecruit, 0},
        {"hero list card", PopupTag::kHeroList, 107, PopupTag::kHeroScreen, 107},
        {"hero screen list", PopupTag::kHeroScreen, PopupTag::kHeroScreenToList, PopupTag::kHeroList, 0},
        {"medals duel", PopupTag::kMedals, 1, PopupTag::kDuel, 0},
        {"house row", PopupTag::kHouseList, 4, PopupTag::kHouseUpgrade, 4},
        {"settings rename", PopupTag::kSettings, 1, PopupTag::kRename, 0},
        {"store card top-up", PopupTag::kStore, 1, PopupTag::kCardTopUp, 0},
        {"panel shop", PopupTag::kPanel, PanelCode::kShop, PopupTag::kShop, 0},
        {"panel boss", PopupTag::kPanel, PanelCode::kBoss, PopupTag::kBoss, 0},
        {"panel forge", PopupTag::kPanel, PanelCode::kForge, PopupTag::kForge, 1},
    };
    for (const Case& k : cases) {
        // Each case gets its own world, so no popup, click or switched-off city carries over from
        // the case before.
        SCOPED_TRACE(k.name);
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        FakePopups fakes;
        for (int tag : {k.from, k.to}) fakes.add(*c, tag);
        ASSERT_TRUE(c->openPopup(k.from));
        int clicks = w.clicks();
        c->actionDelegate(k.from, k.value);
        EXPECT_EQ(c->getChildByTag(k.from), nullptr);
        ASSERT_NE(c->getChildByTag(k.to), nullptr);
        // The last popup made is the follow-up, and its first argument is compared with the table.
        EXPECT_EQ(fakes.made.back().second.a, k.argument);
        EXPECT_FALSE(c->isEnable());
        // One click at most for the whole change: closing the first popup and opening the second
        // must not both play it.
        EXPECT_LE(w.clicks() - clicks, 1);
    }
}

// The popup is removed even when its value has no follow-up. With no popup left to turn the city
// on later, this report has to do it, or the player could not tap anything.
TEST(CityRouter, AValueThatLeadsNowhereStillTurnsTheCityOn) {
    NEED_ASSETS();
    struct Case {
        int tag, value;
    } cases[] = {{PopupTag::kHeroScreen, 5},
                 {PopupTag::kSettings, 7},
                 {PopupTag::kStore, 3},
                 {PopupTag::kPanel, PanelCode::kMail},
                 {PopupTag::kPanel, 99},
                 {PopupTag::kShop, 1},
                 {PopupTag::kRecruit, 99} /* not a draw */};
    for (const Case& k : cases) {
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        FakePopups fakes;
        fakes.add(*c, k.tag);
        ASSERT_TRUE(c->openPopup(k.tag));
        c->actionDelegate(k.tag, k.value);
        EXPECT_EQ(c->getChildByTag(k.tag), nullptr) << k.tag << " " << k.value;
        EXPECT_TRUE(c->isEnable()) << k.tag << " " << k.value;
    }
}

// Value 6 is not a close: the popup stays for further use and the city stays off behind it. A
// later 0 closes it in the usual way.
TEST_F(CityRouterOnANewCity, AFinishedHouseUpgradeKeepsItsPopupOpen) {
    FakePopups fakes;
    fakes.add(*c, PopupTag::kHouseUpgrade);
    ASSERT_TRUE(c->openPopup(PopupTag::kHouseUpgrade));
    c->actionDelegate(PopupTag::kHouseUpgrade, 6);
    EXPECT_NE(c->getChildByTag(PopupTag::kHouseUpgrade), nullptr);
    EXPECT_FALSE(c->isEnable());
    c->actionDelegate(PopupTag::kHouseUpgrade, 0);
    EXPECT_EQ(c->getChildByTag(PopupTag::kHouseUpgrade), nullptr);
    EXPECT_TRUE(c->isEnable());
}

// The report writes the mode and target into the model and then switches scenes. For the stage
// list and the boss the value is the target, 8 and 7 here; for the duel, 1 merely starts the
// battle and the target is 0.
TEST(CityRouter, BattleReportsWriteModeAndTargetAndSwitchToTheBattle) {
    NEED_ASSETS();
    struct Case {
        int tag, value, mode, target;
    } cases[] = {{PopupTag::kStageList, 8, BattleMode::kCampaign, 8},
                 {PopupTag::kDuel, 1, BattleMode::kDuel, 0},
                 {PopupTag::kBoss, 7, BattleMode::kBoss, 7}};
    for (const Case& k : cases) {
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        FakePopups fakes;
        fakes.add(*c, k.tag);
        ASSERT_TRUE(c->openPopup(k.tag));
        int clicks = w.clicks();
        // The switch removes the city during this call, so c must not be used after it.
        c->actionDelegate(k.tag, k.value);
        EXPECT_EQ(w.model().battleMode, k.mode) << k.tag;
        EXPECT_EQ(w.model().battleTarget, k.target) << k.tag;
        EXPECT_EQ(w.root().currentModel(), ModelNumber::kBattleTransition) << k.tag;
        EXPECT_EQ(w.scene(), nullptr) << "the city is removed by the switch";
        EXPECT_EQ(w.clicks(), clicks) << "a battle start plays nothing";
    }
    // With 0 the same reports only close.
    World w;
    city* c = w.open(Character{});
    ASSERT_NE(c, nullptr);
    // No popup is open here, so the report has nothing to remove; it must not start a battle with
    // target 0 either.
    c->actionDelegate(PopupTag::kBoss, 0);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity);
    EXPECT_EQ(w.model().battleMode, 0);
}

// The name contains percent signs that a printf-style call would take as conversions, with
// arguments that do not exist. It must come through unchanged in three places: the label in the
// city, the saved character file and the text of the dialog.
TEST_F(CityRouterOnANewCity, ARenameSavesAndShowsTheNameAsPlainText) {
    FakePopups fakes;
    fakes.add(*c, PopupTag::kRename, 1000);
    ASSERT_TRUE(c->openPopup(PopupTag::kRename));
    // The new name is put into the model first, because the report carries just the value 1 and
    // the city reads the name from there.
    w.model().character->name = "%s%n%d 100%";
    c->actionDelegate(PopupTag::kRename, 1);
    EXPECT_EQ(c->getChildByTag(PopupTag::kRename), nullptr);
    EXPECT_TRUE(c->isEnable());
    auto* name = dynamic_cast<eng::Label*>(c->getChildByTag(city::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "%s%n%d 100%");
    // Read back from the saved file, so a change held in memory alone would not pass.
    EXPECT_EQ(w.reread()->slots.at(0)->name, "%s%n%d 100%");
    auto* dialog = dynamic_cast<OpenDialog*>(c->getChildByTag(city::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogType(), 0);
    EXPECT_NE(w.harness().dump(dialog).find(std::string(w.model().getText(8)) + " %s%n%d 100%"), std::string::npos)
        << w.harness().dump(dialog);
}

// The button stays as a node but is hidden, disabled and emptied of its children. Code that still
// asks for giftcodeButton() therefore gets a valid pointer and not null.
TEST_F(CityRouterOnANewCity, AnAcceptedGiftCodeTakesTheButtonAwayAndSaysSo) {
    FakePopups fakes;
    fakes.add(*c, PopupTag::kGiftCode);
    c->cityGiftcodeCallback();
    c->actionDelegate(PopupTag::kGiftCode, 1);
    EXPECT_EQ(c->getChildByTag(PopupTag::kGiftCode), nullptr);
    EXPECT_TRUE(c->isEnable());
    ASSERT_NE(c->giftcodeButton(), nullptr);
    EXPECT_FALSE(c->giftcodeButton()->isVisible());
    EXPECT_FALSE(c->giftcodeButton()->isEnabled());
    EXPECT_TRUE(c->giftcodeButton()->children().empty());
    auto* dialog = dynamic_cast<OpenDialog*>(c->getChildByTag(city::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(w.harness().dump(dialog).find(w.model().getText(108)), std::string::npos);
}

// A dialog answer goes to the popup whose tag the dialog was opened with. Accepting calls its
// confirm function, and closing calls its enable function with true, so the player can use the
// popup again. The callbacks note what they hear, which also shows that neither answer calls both.
TEST(CityRouter, ADialogAnswerCallsTheAskingPopupBackOrTurnsItOn) {
    NEED_ASSETS();
    for (int tag :
         {PopupTag::kRename, PopupTag::kShop, PopupTag::kHouseUpgrade, PopupTag::kDuel, PopupTag::kHeroScreen}) {
        SCOPED_TRACE(tag);
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        std::vector<std::string> heard;
        PopupRow row;
        row.make = [](PopupHost&, const PopupArgs&) { return eng::Node::create(); };
        row.confirm = [&heard](eng::Node*) { heard.push_back("confirm"); };
        row.enable = [&heard](eng::Node*, bool on) { heard.push_back(on ? "on" : "off"); };
        c->routes().replacePopup(tag, row);
        ASSERT_TRUE(c->openPopup(tag));
        c->viewDialog(tag, 0, "sure?", true);
        c->viewDialog(tag, 0, "really sure?", true);  // replaces the first
        // The second question has to take the place of the first. Two dialogs under the same tag
        // would leave one behind when the answer removes the other.
        EXPECT_EQ(std::count_if(c->children().begin(), c->children().end(),
                                [](const auto& n) { return n->tag() == city::kDialogTag; }),
                  1);
        c->buttonDelegate(tag, 0, 0);
        EXPECT_EQ(c->getChildByTag(city::kDialogTag), nullptr);
        c->viewDialog(tag, 0, "again?", true);
        c->closeDelegate(tag, 0, 0);
        // The list is compared as a whole, so an extra call, such as an "off" when the dialog
        // opens, would fail as well.
        EXPECT_EQ(heard, (std::vector<std::string>{"confirm", "on"}));
        EXPECT_FALSE(c->isEnable()) << "the popup, not the city, is turned on";
    }
}

// A war bag and a forge that record what reaches them.
struct ItemStandIns {
    // Calls in the order they arrive, as "tag:code".
    std::vector<std::string> heard;
    PopupArgs forgeArgs;
    // The rows hold a pointer to this object, so it must stay alive and in place for as long as
    // the city may call them.
    void add(city& c) {
        for (int tag : {PopupTag::kForge, PopupTag::kWarBag, PopupTag::kHeroScreen}) {
            PopupRow row;
            row.make = [this, tag](PopupHost&, const PopupArgs& a) {
                if (tag == PopupTag::kForge) forgeArgs = a;
                return eng::Node::create();
            };
            // The item actions the popup's own row handles reach the stand-in.
            row.itemCodes = c.routes().popup(tag)->itemCodes;
            row.item = [this, tag](eng::Node*, int code, ItemObject*) {
                heard.push_back(std::to_string(tag) + ":" + std::to_string(code));
            };
            c.routes().replacePopup(tag, row);
        }
    }
};

// An action reaches a popup if that popup is open and its row lists the code. Selling has three
// listeners and is heard in the order forge, hero screen, war bag. Wearing is ignored by an open
// forge because it belongs to the hero screen, and taking out of the war bag goes nowhere while
// the bag is closed. The close code and the unknown 77 reach none of them.
TEST(CityRouter, ItemActionsReachTheOpenPopupsOnly) {
    NEED_ASSETS();
    struct Case {
        int code;
        std::vector<int> open;
        std::vector<std::string> heard;
    } cases[] = {
        {ItemAction::kIntoForgeSlot, {PopupTag::kForge}, {"2009:9"}},
        {ItemAction::kOutOfForgeSlot, {}, {}},
        {ItemAction::kIntoWarBag, {PopupTag::kWarBag}, {"2010:11"}},
        {ItemAction::kOutOfWarBag, {PopupTag::kForge}, {}},
        {ItemAction::kSell,
         {PopupTag::kForge, PopupTag::kHeroScreen, PopupTag::kWarBag},
         {"2009:1", "2008:1", "2010:1"}},
        {ItemAction::kMerge, {PopupTag::kWarBag}, {"2010:3"}},
        {ItemAction::kOpenBox, {PopupTag::kHeroScreen}, {"2008:5"}},
        {ItemAction::kWear, {PopupTag::kForge}, {}},
        {ItemAction::kWear, {PopupTag::kHeroScreen}, {"2008:2"}},
        {ItemAction::kClose, {PopupTag::kForge, PopupTag::kHeroScreen, PopupTag::kWarBag}, {}},
        {77, {PopupTag::kForge, PopupTag::kHeroScreen, PopupTag::kWarBag}, {}},
    };
    for (const Case& k : cases) {
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        ItemStandIns s;
        s.add(*c);
        // Opened without turning the city off, so several popups can stand open together.
        for (int tag : k.open) ASSERT_TRUE(c->openPopup(tag, {}, false, false));
        ItemObject item;
        c->viewItem(k.code, &item, false);
        EXPECT_EQ(s.heard, k.heard) << "code " << k.code;
    }
}

// Adds a card to the player's items and returns a shared pointer to it, so a test can still read
// the count after the card has been removed from the list.
std::shared_ptr<ItemObject> heroCard(PlayerClass& m, int count, int reserved) {
    auto card = std::make_shared<ItemObject>();
    card->id = 12;
    card->idrd = 77;
    card->lv = 3;
    card->count = count;
    card->reserved = reserved;
    m.store.push_back(card);
    return card;
}

// Using a card takes one free unit, closes the hero screen and the forge and opens the draw with
// the card's level as its grade. The item and hero files must both be written by then, so that
// leaving the game during the draw does not bring the card back.
TEST(CityRouter, AHeroCardIsUsedUpBeforeTheDrawAndBothFilesAreSaved) {
    NEED_ASSETS();
    struct Case {
        int count, reserved;
        bool stays;
        int left;
    } cases[] = {{1, 0, false, 0}, {2, 0, true, 1}, {1, 1, true, 0}};
    for (const Case& k : cases) {
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        FakePopups fakes;
        fakes.add(*c, PopupTag::kDrawResult);
        ItemStandIns s;
        s.add(*c);
        PlayerClass& m = w.model();
        auto card = heroCard(m, k.count, k.reserved);
        ASSERT_TRUE(c->openPopup(PopupTag::kHeroScreen));
        ASSERT_TRUE(c->openPopup(PopupTag::kForge, {}, false, false));
        c->viewItem(15, card.get(), false);
        ASSERT_NE(c->getChildByTag(PopupTag::kDrawResult), nullptr);
        EXPECT_EQ(fakes.made.back().second.a, 3) << "the card's level is the grade";
        EXPECT_EQ(fakes.made.back().second.b, 1);
        EXPECT_EQ(c->getChildByTag(PopupTag::kHeroScreen), nullptr);
        EXPECT_EQ(c->getChildByTag(PopupTag::kForge), nullptr);
        EXPECT_FALSE(c->isEnable());
        bool inStore = std::any_of(m.store.begin(), m.store.end(), [&](const auto& p) { return p == card; });
        EXPECT_EQ(inStore, k.stays);
        EXPECT_EQ(card->count, k.left);
        auto back = w.reread();
        int savedUnits = 0;
        // The saved file counts reserved units together with free ones. In the third case the
        // count in memory is 0 and the file holds 1, so the reserved unit is not lost on the next
        // load.
        for (const auto& it : back->store)
            if (it->id == 12) savedUnits += it->count;
        EXPECT_EQ(savedUnits, k.left + k.reserved) << "the saved item file no longer holds the used card";
        EXPECT_TRUE(w.saved(SavedFiles::characterName("hero", m.character->id)));
    }
}

// With 24 heroes there is no room for another. The check has to come before the card is used up:
// the count stays 1, no draw opens and the city stays on.
TEST(CityRouter, AHeroCardWithAFullRosterIsRefusedWithAToast) {
    NEED_ASSETS();
    World w;
    Character ch;
    for (int i = 0; i < 24; ++i) ch.heroes.push_back({1 + i % 5, 0});
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    FakePopups fakes;
    fakes.add(*c, PopupTag::kDrawResult);
    auto card = heroCard(w.model(), 1, 0);
    c->viewItem(15, card.get(), false);
    EXPECT_EQ(c->getChildByTag(PopupTag::kDrawResult), nullptr);
    EXPECT_EQ(card->count, 1);
    EXPECT_TRUE(c->isEnable());
    // The toast hangs on the root and not on the city, so it has to be looked up there.
    eng::Node* toast = w.root().getChildByTag(GameControl::kToastTag);
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(w.harness().dump(toast).find(w.model().getText(198)), std::string::npos);
}

// Each step changes the model, sends one save code and reads the files again, which ties the code
// to the file it writes. The order is free of hidden needs except for the last step, which copies
// the item added for the one before.
TEST_F(CityRouterOnANewCity, SaveCodesWriteTheirFiles) {
    PlayerClass& m = w.model();
    m.character->gold = 4321;
    c->actionDelegate(SaveRequest::kCharacters, 0);
    EXPECT_EQ(w.reread()->slots.at(0)->gold, 4321);
    auto h = std::make_shared<HeroObject>();
    h->id = 6;
    h->idrd = 900;
    m.heroes.push_back(h);
    c->actionDelegate(SaveRequest::kHeroes, 0);
    EXPECT_EQ(w.reread()->heroes.size(), 1u);
    heroCard(m, 5, 0);
    c->actionDelegate(SaveRequest::kItems, 0);
    EXPECT_EQ(w.reread()->store.size(), 1u);
    // The bag is filled by hand here, so it is also marked as loaded by hand before it is saved.
    m.warBagLoaded = true;
    // A separate object, so the war bag and the item list do not share one count.
    m.warBag.push_back(std::make_shared<ItemObject>(*m.store.back()));
    c->actionDelegate(SaveRequest::kWarBag, 0);
    EXPECT_EQ(w.reread()->warBag.size(), 1u);
}

}  // namespace
