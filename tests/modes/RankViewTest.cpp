// The ranking popup on the real city: the thirty rivals of the ranking file
// and the player's own entry all listed on each of the three tabs, highest
// first, with the position pictures, the player's name in magenta, the
// tab's value and the hero cells; the player's entry refreshed at every
// opening and never doubled; the road from the title.

#include <gtest/gtest.h>

#include <algorithm>

#include "modes/RankView.h"
#include "modes/TitleRoad.h"
#include "scene/Label.h"
#include "shell/rules/RankClass.h"
#include "shell/model/RankObject.h"
#include "support/CityWorld.h"
#include "widgets/WidgetLabel.h"

namespace {

using citytest::Character;
using citytest::World;

// Null both without a city and when the popup is not open, so the tests also use it to check that
// the popup has closed.
RankView* ranking(city* c) { return c ? dynamic_cast<RankView*>(c->getChildByTag(RankView::kTag)) : nullptr; }

// Null as well when the tag belongs to another kind of node, such as the pictures that mark the
// first three positions.
WidgetLabel* label(eng::Node* parent, int tag) {
    return parent ? dynamic_cast<WidgetLabel*>(parent->getChildByTag(tag)) : nullptr;
}

// Fills the ranking list with thirty rivals whose keys put the player in the middle or at the end.
void fillRivals(PlayerClass& m, int playerKeyBelow) {
    // Also drops any entry of the player from before. The ids start at 1 because 0 marks the
    // player's own entry.
    m.ranking.clear();
    for (int id = 1; id <= 30; ++id) {
        auto r = std::make_shared<RankObject>();
        r->id = id;
        r->name = "Rival " + std::to_string(id);
        // Each rival's level is above the given one: with 9 they run from 10 to 39.
        r->lv = playerKeyBelow + id;
        // 7 shares no factor with 30, so the products give every remainder from 0 to 29 once. The
        // powers are all different and do not follow the ids: rival 1 has 107000, rival 5 has
        // 105000. The cups below work the same way with 11.
        r->lc = 100000 + 1000 * ((id * 7) % 30);
        r->cup = 4000 + 10 * ((id * 11) % 30);
        // Every third rival has no first hero; the others get an id from 2 to 15.
        r->hero1 = id % 3 == 0 ? 0 : id % 15 + 1;
        m.ranking.push_back(r);
    }
}

TEST(Ranking, EveryRivalAndThePlayerAreListedOnEveryTabHighestFirst) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 9;
    // 4100 falls in the middle of the rivals' 4000 to 4290 and ties with rival 20, while the power
    // of 250000 is above all of theirs. With the level at the bottom, the player takes a different
    // place on each tab.
    ch.cups = 4100;
    ch.power = 250000;
    ch.name = "Lan";
    // Each pair is a hero's id and its status. Status 0 means not placed, so hero 7 must not show
    // up in the ranking.
    ch.heroes = {{4, 1}, {7, 0}, {9, 5}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // Every rival out-levels the player: on the level tab the player sorts last.
    fillRivals(m, 9);
    ASSERT_TRUE(c->openPopup(PopupTag::kRanking));
    RankView* view = ranking(c);
    ASSERT_NE(view, nullptr);
    // Opening the popup added the player's entry to the thirty rivals.
    EXPECT_EQ(m.ranking.size(), 31u);
    for (int tab : {RankView::kByLevel, RankView::kByPower, RankView::kByCups}) {
        SCOPED_TRACE(tab);
        view->selectTab(tab);
        // The button of the tab in view is off and the other two are on.
        for (int t = 1; t <= 3; ++t) EXPECT_EQ(view->tabButton(t)->isEnabled(), t != tab);
        ASSERT_EQ(view->rows().size(), 31u) << "thirty rivals and the player";
        // Starting from the largest value lets the first row pass. Later rows may equal the one
        // before, which the tie in cups needs.
        int players = 0, last = INT32_MAX;
        const char* heading = w.root().getText(tab == 1 ? 16 : tab == 2 ? 15 : 117);
        for (size_t i = 0; i < view->rows().size(); ++i) {
            AppObject& row = *view->rows()[i];
            const RankObject* entry = nullptr;
            // Looked up by id and not by position, because the order of the rows changes with the
            // tab and need not be that of the model's list.
            for (const auto& e : m.ranking)
                if (e->id == row.id) entry = e.get();
            ASSERT_NE(entry, nullptr);
            const int key = RankView::keyOf(*entry, tab);
            EXPECT_LE(key, last) << "highest first";
            last = key;
            WidgetLabel* name = label(&row, RankView::kNameTag);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->string(), entry->name);
            EXPECT_EQ(name->color(), row.id == 0 ? eng::Color3B(255, 0, 255) : eng::Color3B(255, 150, 0));
            players += row.id == 0;
            EXPECT_EQ(label(&row, RankView::kValueTag)->string(), std::string(heading) + " " + std::to_string(key));
            eng::Node* mark = row.getChildByTag(RankView::kPositionTag);
            ASSERT_NE(mark, nullptr);
            // The first three places carry numbered pictures, mvstep1.png to mvstep3.png; from the
            // fourth row on the place is written as a number.
            if (i < 3) {
                auto* picture = dynamic_cast<eng::Sprite*>(mark);
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->frameName(), "mvstep" + std::to_string(i + 1) + ".png");
            } else {
                EXPECT_EQ(label(&row, RankView::kPositionTag)->string(), std::to_string(i + 1));
            }
        }
        EXPECT_EQ(players, 1);
        if (tab == RankView::kByLevel) EXPECT_EQ(view->rows().back()->id, 0) << "last, and still listed";
    }
    // The player's entry carries the placed heroes in owned order, the rest locked.
    const RankObject& own = RankView::playerEntry(m);
    // Hero 7 leaves no gap: 4 and 9 move together and the remaining places are 0.
    EXPECT_EQ((std::array<int, 5>{own.hero1, own.hero2, own.hero3, own.hero4, own.hero5}),
              (std::array<int, 5>{4, 9, 0, 0, 0}));
    EXPECT_EQ(own.lc, 250000);
    EXPECT_EQ(own.cup, 4100);
}

TEST(Ranking, ReopeningRefreshesThePlayersEntryWithoutDoublingIt) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 20;
    // All five have a status other than 0, so every hero cell is taken at the first opening.
    ch.heroes = {{1, 1}, {2, 2}, {3, 3}, {5, 4}, {6, 6}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // The rivals a character start makes.
    RankClass(w.root().saveStore(), w.harness().random(), w.harness().clock()).setPlayer(&m);
    // The rivals are made without the player, whose entry comes with the first opening.
    ASSERT_EQ(m.ranking.size(), 30u);
    // Collects the pictures of the hero cells in child order. The z order of 5 picks one layer
    // among the nodes that share the tag, and the cast relies on those being sprites.
    auto heroCells = [](AppObject& row) {
        std::vector<std::string> frames;
        for (const auto& child : row.children())
            if (child->tag() == RankView::kHeroTag && child->zOrder() == 5)
                frames.push_back(static_cast<eng::Sprite*>(child.get())->frameName());
        return frames;
    };
    auto ownRow = [](RankView* v) -> AppObject* {
        for (const auto& row : v->rows())
            if (row->id == 0) return row.get();
        return nullptr;
    };
    ASSERT_TRUE(c->openPopup(PopupTag::kRanking));
    AppObject* row = ownRow(ranking(c));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(heroCells(*row), (std::vector<std::string>{"heroicon1.png", "heroicon2.png", "heroicon3.png",
                                                         "heroicon5.png", "heroicon6.png"}));
    c->removePopup(RankView::kTag);
    c->setEnable(true);

    // Takes out the second and fourth hero, ids 2 and 5. The three that stay must close up and the
    // two freed cells show the lock.
    m.heroes[1]->status = 0;
    m.heroes[3]->status = 0;
    m.character->lv = 21;
    ASSERT_TRUE(c->openPopup(PopupTag::kRanking));
    // Still 31, since the second opening updates the entry with id 0 instead of adding another.
    EXPECT_EQ(m.ranking.size(), 31u);
    EXPECT_EQ(std::count_if(m.ranking.begin(), m.ranking.end(), [](const auto& e) { return e->id == 0; }), 1);
    row = ownRow(ranking(c));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(heroCells(*row), (std::vector<std::string>{"heroicon1.png", "heroicon3.png", "heroicon6.png",
                                                         "mvitemlock.png", "mvitemlock.png"}));
    // The popup opens on the level tab, so the value shown must be the raised level, 21, and not
    // the 20 of the first opening.
    EXPECT_EQ(label(row, RankView::kValueTag)->string(), std::string(w.root().getText(16)) + " 21");
}

TEST(Ranking, AnEmptyRankingStillShowsThePlayer) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 9});
    ASSERT_NE(c, nullptr);
    // With no rivals left, the entry made at opening is the only possible row.
    w.model().ranking.clear();
    ASSERT_TRUE(c->openPopup(PopupTag::kRanking));
    ASSERT_EQ(ranking(c)->rows().size(), 1u);
    EXPECT_EQ(ranking(c)->rows().front()->id, 0);
}

TEST(Ranking, TheRoadFromTheTitleReachesTheRankingWithTapsOnly) {
    NEED_ASSETS();
    World w;
    eng::Harness& h = w.harness();
    auto tap = [&h](float x, float y) { modestest::tapAndWait(h, x, y); };
    // Level 8 is the lowest that opens the ranking button.
    city* c = modestest::startFromTitle(w, 8);
    ASSERT_NE(c, nullptr);
    tap(60, 60);    // the town panel
    tap(400, 220);  // its ranking button (open from level 8)
    RankView* view = ranking(c);
    ASSERT_NE(view, nullptr);
    // Nothing in this test fills the ranking, so the thirty rivals must come from starting the
    // character.
    EXPECT_EQ(view->rows().size(), 31u);
    tap(575 + 50, 383 + 20);  // the cups tab
    EXPECT_EQ(view->tab(), RankView::kByCups);
    tap(650 + 50, 391 + 20);  // close
    EXPECT_EQ(ranking(c), nullptr);
    EXPECT_TRUE(c->isEnable());
}

}  // namespace
