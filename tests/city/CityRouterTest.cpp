// The city's routing of popup reports, dialog answers and item actions,
// with stand-in popups for the features built elsewhere.

#include <gtest/gtest.h>

#include "scene/Label.h"
#include "shell/ModelNumber.h"
#include "shell/PopupTag.h"
#include "shell/SaveRequest.h"
#include "shell/SaveStore.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"
#include "widgets/OpenDialog.h"

namespace {

using CityRouterOnANewCity = citytest::CityTest;

using citytest::Character;
using citytest::FakePopups;
using citytest::World;

using Opener = void (city::*)(eng::MenuItem*);

struct OpenCase {
    const char* name;
    Opener opener;
    int tag;
    int z;
    bool click;
};

const OpenCase kOpeners[] = {
    {"store", &city::menuNaptheCallback, 2100, 800, true},
    {"card top-up", &city::menuNapthe2Callback, 2000, 800, true},
    {"buy silver", &city::menuSilverCallback, 1700, 800, true},
    {"medals", &city::cityCupCallback, 2007, 800, true},
    {"settings", &city::citySoundCallback, 1800, 800, true},
    {"recruit", &city::cityRecuitCallback, 500, 500, true},
    {"hero list", &city::cityHeroCallback, 200, 500, true},
    {"quests", &city::cityArchiCallback, 600, 500, true},
    {"manuals", &city::cityBikipCallback, 2011, 500, true},
    {"war bag", &city::cityBagCallback, 2010, 500, true},
    {"shop", &city::cityShopCallback, 300, 500, true},
    {"duel", &city::cityTythiCallback, 2006, 500, true},
    {"boss", &city::cityBossCallback, 2021, 500, true},
    {"ranking", &city::cityRankCallback, 700, 500, true},
    {"gift code", &city::cityGiftcodeCallback, 2002, 500, true},
    {"house list", &city::cityHouseCallback, 2014, 1000, true},
    {"rename", &city::menuPutnameCallback, 100, 1000, true},
    {"house upgrade", &city::menuHouseCallback, 2003, 500, true},
    {"forge", &city::cityReceiveCallback, 2009, 500, false},
};

TEST_F(CityRouterOnANewCity, EveryOpenerAddsItsPopupAndTheCloseReportRemovesExactlyItAndTurnsTheCityOn) {
    FakePopups fakes;
    for (const OpenCase& k : kOpeners) fakes.add(*c, k.tag, k.z);
    for (const OpenCase& k : kOpeners) {
        SCOPED_TRACE(k.name);
        int clicks = w.clicks();
        (c->*k.opener)(nullptr);
        eng::Node* popup = c->getChildByTag(k.tag);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->zOrder(), k.z);
        EXPECT_EQ(w.clicks() - clicks, k.click ? 1 : 0);
        if (k.tag != 2009) EXPECT_FALSE(c->isEnable());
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
    city* host = c;
    for (const OpenCase& k : kOpeners) (host->*k.opener)(nullptr);
    EXPECT_EQ(c->children().size(), children);
    EXPECT_EQ(w.clicks(), clicks);
    EXPECT_TRUE(c->isEnable());
    // Rows that call a popup back find nothing and do nothing.
    for (int code : {301, 601, 2001, 2018, 2101}) c->actionDelegate(code, 3);
    EXPECT_TRUE(c->isEnable());
    EXPECT_EQ(c->children().size(), children);
}

TEST(CityRouter, FollowUpsReplaceOnePopupByTheNextWithTheCityOffThroughout) {
    NEED_ASSETS();
    struct Case {
        const char* name;
        int from;
        int value;
        int to;       // the popup that follows
        int argument; // what its maker was given
    } cases[] = {
        {"recruit draw", 500, 3, 501, 3},
        {"draw again", 501, 1, 500, 0},
        {"hero list card", 200, 107, 2008, 107},
        {"hero screen list", 2008, -100, 200, 0},
        {"medals duel", 2007, 1, 2006, 0},
        {"house row", 2014, 4, 2003, 4},
        {"settings rename", 1800, 1, 100, 0},
        {"store card top-up", 2100, 1, 2000, 0},
        {"panel shop", 2005, 5, 300, 0},
        {"panel boss", 2005, 12, 2021, 0},
        {"panel forge", 2005, 2, 2009, 1},
    };
    for (const Case& k : cases) {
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
        EXPECT_EQ(fakes.made.back().second.a, k.argument);
        EXPECT_FALSE(c->isEnable());
        EXPECT_LE(w.clicks() - clicks, 1);
    }
}

TEST(CityRouter, AValueThatLeadsNowhereStillTurnsTheCityOn) {
    NEED_ASSETS();
    struct Case {
        int tag, value;
    } cases[] = {{2008, 5}, {1800, 7}, {2100, 3}, {2005, 7}, {2005, 99}, {300, 1}, {500, 99} /* not a draw */};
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

TEST_F(CityRouterOnANewCity, AFinishedHouseUpgradeKeepsItsPopupOpen) {
    FakePopups fakes;
    fakes.add(*c, 2003);
    ASSERT_TRUE(c->openPopup(2003));
    c->actionDelegate(2003, 6);
    EXPECT_NE(c->getChildByTag(2003), nullptr);
    EXPECT_FALSE(c->isEnable());
    c->actionDelegate(2003, 0);
    EXPECT_EQ(c->getChildByTag(2003), nullptr);
    EXPECT_TRUE(c->isEnable());
}

TEST(CityRouter, BattleReportsWriteModeAndTargetAndSwitchToTheBattle) {
    NEED_ASSETS();
    struct Case {
        int tag, value, mode, target;
    } cases[] = {{1001, 8, 1, 8}, {2006, 1, 2, 0}, {2021, 7, 4, 7}};
    for (const Case& k : cases) {
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        FakePopups fakes;
        fakes.add(*c, k.tag);
        ASSERT_TRUE(c->openPopup(k.tag));
        int clicks = w.clicks();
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
    c->actionDelegate(2021, 0);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity);
    EXPECT_EQ(w.model().battleMode, 0);
}

TEST_F(CityRouterOnANewCity, ARenameSavesAndShowsTheNameAsPlainText) {
    FakePopups fakes;
    fakes.add(*c, 100, 1000);
    ASSERT_TRUE(c->openPopup(100));
    w.model().character->name = "%s%n%d 100%";
    c->actionDelegate(100, 1);
    EXPECT_EQ(c->getChildByTag(100), nullptr);
    EXPECT_TRUE(c->isEnable());
    auto* name = dynamic_cast<eng::Label*>(c->getChildByTag(city::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "%s%n%d 100%");
    EXPECT_EQ(w.reread()->slots.at(0)->name, "%s%n%d 100%");
    auto* dialog = dynamic_cast<OpenDialog*>(c->getChildByTag(city::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogType(), 0);
    EXPECT_NE(w.harness().dump(dialog).find(std::string(w.model().getText(8)) + " %s%n%d 100%"), std::string::npos)
        << w.harness().dump(dialog);
}

TEST_F(CityRouterOnANewCity, AnAcceptedGiftCodeTakesTheButtonAwayAndSaysSo) {
    FakePopups fakes;
    fakes.add(*c, 2002);
    c->cityGiftcodeCallback();
    c->actionDelegate(2002, 1);
    EXPECT_EQ(c->getChildByTag(2002), nullptr);
    EXPECT_TRUE(c->isEnable());
    ASSERT_NE(c->giftcodeButton(), nullptr);
    EXPECT_FALSE(c->giftcodeButton()->isVisible());
    EXPECT_FALSE(c->giftcodeButton()->isEnabled());
    EXPECT_TRUE(c->giftcodeButton()->children().empty());
    auto* dialog = dynamic_cast<OpenDialog*>(c->getChildByTag(city::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(w.harness().dump(dialog).find(w.model().getText(108)), std::string::npos);
}

TEST(CityRouter, ADialogAnswerCallsTheAskingPopupBackOrTurnsItOn) {
    NEED_ASSETS();
    for (int tag : {100, 300, 2003, 2006, 2008}) {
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
        EXPECT_EQ(std::count_if(c->children().begin(), c->children().end(),
                                [](const auto& n) { return n->tag() == city::kDialogTag; }),
                  1);
        c->buttonDelegate(tag, 0, 0);
        EXPECT_EQ(c->getChildByTag(city::kDialogTag), nullptr);
        c->viewDialog(tag, 0, "again?", true);
        c->closeDelegate(tag, 0, 0);
        EXPECT_EQ(heard, (std::vector<std::string>{"confirm", "on"}));
        EXPECT_FALSE(c->isEnable()) << "the popup, not the city, is turned on";
    }
}

// A war bag and a forge that record what reaches them.
struct ItemStandIns {
    std::vector<std::string> heard;
    PopupArgs forgeArgs;
    void add(city& c) {
        for (int tag : {PopupTag::kForge, PopupTag::kWarBag, PopupTag::kHeroScreen}) {
            PopupRow row;
            row.make = [this, tag](PopupHost&, const PopupArgs& a) {
                if (tag == PopupTag::kForge) forgeArgs = a;
                return eng::Node::create();
            };
            row.item = [this, tag](eng::Node*, int code, ItemObject*) {
                heard.push_back(std::to_string(tag) + ":" + std::to_string(code));
            };
            c.routes().replacePopup(tag, row);
        }
    }
};

TEST(CityRouter, ItemActionsReachTheOpenPopupsOnly) {
    NEED_ASSETS();
    struct Case {
        int code;
        std::vector<int> open;
        std::vector<std::string> heard;
    } cases[] = {
        {9, {2009}, {"2009:9"}},
        {10, {}, {}},
        {11, {2010}, {"2010:11"}},
        {12, {2009}, {}},
        {1, {2009, 2008, 2010}, {"2009:1", "2008:1", "2010:1"}},
        {3, {2010}, {"2010:3"}},
        {5, {2008}, {"2008:5"}},
        {2, {2009}, {}},
        {2, {2008}, {"2008:2"}},
        {0, {2009, 2008, 2010}, {}},
        {77, {2009, 2008, 2010}, {}},
    };
    for (const Case& k : cases) {
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        ItemStandIns s;
        s.add(*c);
        for (int tag : k.open) ASSERT_TRUE(c->openPopup(tag, {}, false, false));
        ItemObject item;
        c->viewItem(k.code, &item, false);
        EXPECT_EQ(s.heard, k.heard) << "code " << k.code;
    }
}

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
        for (const auto& it : back->store)
            if (it->id == 12) savedUnits += it->count;
        EXPECT_EQ(savedUnits, k.left + k.reserved) << "the saved item file no longer holds the used card";
        EXPECT_TRUE(w.saved(SaveStore::characterFileName("hero", m.character->id)));
    }
}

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
    eng::Node* toast = w.root().getChildByTag(GameControl::kToastTag);
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(w.harness().dump(toast).find(w.model().getText(198)), std::string::npos);
}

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
    m.warBagLoaded = true;
    m.warBag.push_back(std::make_shared<ItemObject>(*m.store.back()));
    c->actionDelegate(SaveRequest::kWarBag, 0);
    EXPECT_EQ(w.reread()->warBag.size(), 1u);
}

}  // namespace
