// The hero list inside the city: cards four to a row in owned order, what a
// card shows, the type tabs, a card's way to the hero screen and the close.

#include <gtest/gtest.h>

#include <algorithm>

#include "heroes/HeroView.h"
#include "heroes/HeroesWorld.h"
#include "heroes/ListHero.h"
#include "shell/codes/PopupTag.h"

namespace {

using citytest::Character;
using citytest::World;

// Null when the list is closed, which the tests use to tell a finished closing from a running one.
ListHero* listOf(city* c) { return dynamic_cast<ListHero*>(c->getChildByTag(PopupTag::kHeroList)); }

// Looks at direct children only, unlike a search in depth, and keeps repeated names. The star
// checks need that, since a card holds several copies of the same picture.
std::vector<std::string> frames(const eng::Node* card) {
    std::vector<std::string> out;
    for (const auto& child : card->children()) out.push_back(child->frameName());
    return out;
}

int count(const std::vector<std::string>& v, const std::string& s) { return static_cast<int>(std::count(v.begin(), v.end(), s)); }

TEST(ListHero, NineHeroesMakeRowsOfFourFourAndOneInOwnedOrderAndEachTypeTabFilters) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    ASSERT_NE(c, nullptr);
    // Catalog ids 1..9 are of types 1, 2, 3, 4, 5, 1, 2, 3, 4.
    for (int id = 1; id <= 9; ++id) herotest::ownHero(w, id, id, id == 4 ? 2 : 0);
    // Made last, so that the nine listed heroes keep the same index in the model and among the
    // cards.
    HeroObject* stale = herotest::ownHero(w, 10, 1);
    stale->id = 777;  // no catalog entry: not listed
    w.model().heroes[8]->upstar = 3;  // catalog hero 9 is of grade 3
    c->openPopup(PopupTag::kHeroList);
    ListHero* list = listOf(c);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(c->isEnable());
    EXPECT_FALSE(list->tabs()[0]->isEnabled()) << "the tab of all heroes is selected";

    ASSERT_EQ(list->cards().size(), 9u);
    // Nine cards fill two rows of four and leave one over for a third. The last row must hold that
    // single card and no placeholders.
    ASSERT_EQ(list->list()->rows.size(), 3u);
    EXPECT_EQ(list->list()->rows[2]->children().size(), 1u);
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        AppObject* card = list->cards()[i].get();
        EXPECT_EQ(card->id, w.model().heroes[i]->idrd);
        // The column is the remainder and the row the quotient of the index by four: card 5 stands
        // in column 1 of row 1.
        EXPECT_FLOAT_EQ(card->position().x, ListHero::kCardX + ListHero::kCardPitch * float(i % 4)) << "four to a row";
        EXPECT_EQ(card->parent(), list->list()->rows[i / 4].get());
        EXPECT_TRUE(herotest::texts(card).front() == std::to_string(i + 1)) << "the level";
    }
    // Card 3 is catalog hero 4, the only one with a formation place. It gets the bright frame and
    // the status mark, while its unplaced neighbour on card 2 gets the dimmed frame.
    const std::vector<std::string> placed = frames(list->cards()[3].get());
    EXPECT_EQ(list->cards()[3]->frameName(), "mvshop1.png");
    EXPECT_EQ(count(placed, "mvattackstatus.png"), 1);
    EXPECT_EQ(list->cards()[2]->frameName(), "mvshop1_dis.png");
    EXPECT_EQ(count(frames(list->cards()[2].get()), "mvattackstatus.png"), 0);
    const std::vector<std::string> starred = frames(list->cards()[8].get());
    // Three lit and four dimmed stars: the row has seven places whatever the hero has reached.
    EXPECT_EQ(count(starred, "mvstarsmall3.png"), 3);
    EXPECT_EQ(count(starred, "mvstarsmall_dis.png"), 4);
    EXPECT_EQ(count(starred, "heroicon9.png"), 1);
    EXPECT_EQ(count(starred, "donghanh3.png"), 1);

    // The tab of all heroes comes last because it is selected at the opening and would take no tap
    // as the first case.
    struct Case {
        int tab;
        std::vector<int> ids;  // catalog ids listed
    } cases[] = {{1, {1, 6}}, {4, {4, 9}}, {5, {5}}, {0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    w.harness().advance(1.0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tab);
        ASSERT_TRUE(w.harness().tap(list->tabs()[k.tab])) << w.harness().lastError();
        EXPECT_EQ(list->type(), k.tab);
        // A card carries the idrd, so it is matched back to its hero for the catalog id. The outer
        // loop runs over the cards, which makes the comparison check their order too.
        std::vector<int> ids;
        for (const auto& card : list->cards())
            for (const auto& h : w.model().heroes)
                if (h->idrd == card->id) ids.push_back(h->id);
        EXPECT_EQ(ids, k.ids);
        EXPECT_FALSE(list->tabs()[k.tab]->isEnabled());
        EXPECT_FALSE(w.harness().tap(list->tabs()[k.tab])) << "the selected tab takes no tap";
    }
}

TEST(ListHero, ACardOpensItsHeroAndTheCloseReportsAfterTheClosing) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    herotest::ownHero(w, 2, 1);
    HeroObject* second = herotest::ownHero(w, 3, 1);
    c->openPopup(PopupTag::kHeroList);
    ListHero* list = listOf(c);
    ASSERT_NE(list, nullptr);
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(list->cards()[1]->button())) << w.harness().lastError();
    // No time is advanced after the tap: the list gives way to the hero screen at once, without
    // the closing animation that the close button plays.
    EXPECT_EQ(listOf(c), nullptr);
    auto* screen = dynamic_cast<HeroView*>(c->getChildByTag(PopupTag::kHeroScreen));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->hero(), second);
    EXPECT_FALSE(c->isEnable());

    // The screen goes before the heroes are cleared, because it still refers to one of them.
    c->removePopup(PopupTag::kHeroScreen);
    w.model().heroes.clear();
    c->openPopup(PopupTag::kHeroList);
    list = listOf(c);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->cards().empty());
    w.harness().advance(1.0);
    eng::Node* close = list->panel()->getChildByTag(ListHero::kCloseMenuTag)->children().at(0).get();
    ASSERT_TRUE(w.harness().tap(close)) << w.harness().lastError();
    // The list stays a child of the city while its closing animation runs. Its report, which
    // removes it and turns the city on, comes after that.
    EXPECT_NE(listOf(c), nullptr) << "still closing";
    w.harness().advance(0.6);
    EXPECT_EQ(listOf(c), nullptr);
    EXPECT_TRUE(c->isEnable());
}

}  // namespace
