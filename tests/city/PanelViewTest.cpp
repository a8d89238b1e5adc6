// The feature panel inside a real city: its two layouts, the level locks,
// the one report per panel and the advertisement requests.

#include <gtest/gtest.h>

#include <map>

#include "city/PanelView.h"
#include "modes/WorldView.h"
#include "scene/Label.h"
#include "shell/codes/PopupTag.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"

namespace {

using PanelViewOnANewCity = citytest::CityTest;

using citytest::Character;
using citytest::World;

// Null serves as "no panel is open": the lookup finds nothing once the city has dropped the panel,
// and the cast also gives null if some other kind of node sits under that tag.
PanelView* panelOf(city* c) { return dynamic_cast<PanelView*>(c->getChildByTag(PanelView::kReportCode)); }

// The badge text on a locked button ("" when it carries none).
std::string badge(eng::MenuItem* item) {
    // The badge is recognised by its place alone, a label at (70, 70) among the item's direct
    // children. Moving it in the view makes a locked button read as "", which looks like an
    // unlocked one to the level test.
    for (const auto& child : item->children())
        if (auto* l = dynamic_cast<eng::Label*>(child.get()); l && l->position() == eng::Vec2(70, 70))
            return l->getString();
    return "";
}

TEST(PanelView, LevelLocksOpenAtTheirLevel) {
    NEED_ASSETS();
    // For each level the panel codes still locked, town and adventure layouts together.
    const std::map<int, std::vector<int>> lockedAt = {
        {4, {14, 2, 9, 15, 4, 13, 12}},
        {5, {14, 2, 9, 15, 12}},
        {8, {14, 2, 15, 12}},
        {10, {14, 15}},
        {12, {15}},
        {15, {}},
    };
    // Each row gets its own world and character, so a lock opened at one level cannot carry over
    // to the next.
    for (const auto& [level, locked] : lockedAt) {
        World w;
        Character ch;
        ch.lv = level;
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        // Both layouts open in the same city, one after the other, so the second pass also depends
        // on the first panel having gone and the city being on again.
        for (auto [open, layout] : {std::pair{&city::menuMenuCallback, 0}, std::pair{&city::menuMenuAtkCallback, 1}}) {
            (c->*open)(nullptr);
            PanelView* p = panelOf(c);
            ASSERT_NE(p, nullptr);
            for (const PanelButton& f : c->routes().panelButtons(layout)) {
                // A code missing from the row must be open. The row mixes both layouts, so some of
                // its codes do not come up in a given pass.
                bool isLocked = std::find(locked.begin(), locked.end(), f.code) != locked.end();
                eng::MenuItem* b = p->button(f.code);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->isEnabled(), !isLocked) << "level " << level << " code " << f.code;
                char expected[8];
                // The badge is two digits wide, so an unlock level of 5 is expected as "05".
                std::snprintf(expected, sizeof expected, "%02d", f.unlockLevel);
                EXPECT_EQ(badge(b), isLocked ? expected : "") << "level " << level << " code " << f.code;
            }
            c->actionDelegate(PanelView::kReportCode, 0);
            EXPECT_EQ(panelOf(c), nullptr);
            EXPECT_TRUE(c->isEnable());
        }
    }
}

TEST(PanelView, ATapTurnsThePanelOffReportsOnceAndTheCityRoutesIt) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 4;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    // The adventure button is found by its position in the display menu, index 4; a button
    // inserted before it would shift this.
    eng::Node* adventure = c->getChildByTag(city::kDisplayMenuTag)->children().at(4).get();
    ASSERT_TRUE(w.harness().tap(adventure)) << w.harness().lastError();
    PanelView* p = panelOf(c);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(c->isEnable());
    // A locked feature ignores the tap.
    w.harness().tap(p->button(13));
    // At level 4 code 13 is locked, so the tap may neither take the panel down nor open the duel
    // popup.
    EXPECT_NE(panelOf(c), nullptr);
    EXPECT_EQ(c->getChildByTag(PopupTag::kDuel), nullptr);
    // The campaign is open at every level.
    eng::RefPtr<PanelView> held(p);
    // The report takes the panel out of the city. The reference held above keeps it alive, so its
    // menu can still be examined after the tap.
    ASSERT_TRUE(w.harness().tap(p->button(8))) << w.harness().lastError();
    auto* menu = dynamic_cast<eng::Menu*>(held->getChildByTag(PanelView::kMenuTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled()) << "off before the report";
    EXPECT_EQ(panelOf(c), nullptr);
    EXPECT_NE(dynamic_cast<WorldView*>(c->getChildByTag(WorldView::kReportCode)), nullptr);
    // The city stays off because the world view has taken the panel's place; it does not come on
    // in between.
    EXPECT_FALSE(c->isEnable());
}

TEST_F(PanelViewOnANewCity, TheTownLayoutIsEveryValueButOneAndNeverOffersMailStoreOrSilver) {
    // 0 is the town layout's own number; 2 and -1 lie on either side of the valid pair 0 and 1 and
    // must fall back to it.
    for (int layout : {0, 2, -1}) {
        eng::RefPtr<PanelView> p = PanelView::create();
        p->setDelegate(c);
        p->setButtons(c->routes().panelButtons(layout));
        p->setPlayer(w.model().character ? &w.model() : nullptr);
        // Code 1 belongs to the town layout and code 17 to the adventure one, so the pair tells
        // which layout was built.
        EXPECT_NE(p->button(1), nullptr) << layout;
        EXPECT_EQ(p->button(17), nullptr) << layout;
    }
    // This looks at the route table itself, so no panel has to be built for it.
    for (int layout : {0, 1})
        for (const PanelButton& f : c->routes().panelButtons(layout))
            EXPECT_TRUE(f.code != 7 && f.code != 10 && f.code != 11) << f.code;
}

TEST(PanelView, AdvertsAreAskedForOnlyWhileTheFlagIsOnButAlwaysRemoved) {
    NEED_ASSETS();
    for (bool ads : {false, true}) {
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        // The flag is set once the city is open, and the counts are taken after that, so requests
        // made during the city's own opening do not enter the differences below.
        w.model().adsOn = ads;
        int added = w.bridge().count("addAds"), removed = w.bridge().count("removeAds");
        c->menuMenuCallback();
        EXPECT_EQ(w.bridge().count("addAds") - added, ads ? 1 : 0);
        c->actionDelegate(PanelView::kReportCode, 0);
        // One frame runs before the count, so a removal that comes with the next frame is still
        // seen.
        w.harness().frame(1.0 / 60);
        EXPECT_EQ(w.bridge().count("removeAds") - removed, 1);
    }
}

}  // namespace
