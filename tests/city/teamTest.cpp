// The formation scene on the built assets, opened from the city: dragging
// heroes onto places and tapping them off, the limit of five and the swap,
// the type tabs, stored places that clash or do not exist, drops off the
// places, cancelled drags and other fingers during a drag, and the closing
// that writes and saves the battle team and returns to the city. After
// every step the places, cells, counter and combat power must agree.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "city/PanelView.h"
#include "city/team.h"
#include "scene/Label.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PanelCode.h"
#include "support/CityWorld.h"
#include "support/ScreenChecks.h"
#include "widgets/ControlObject.h"
#include "widgets/WidgetLabel.h"

namespace {

using citytest::Character;
using citytest::World;

// The formation opened from a city on the character, each owned hero given
// the combat power 100 × (its index + 1); the character's power starts as
// the sum of its placed heroes'.
class Formation {
public:
    explicit Formation(Character ch) {
        c_ = w.open(ch);
        if (!c_) return;
        int power = 0;
        for (size_t i = 0; i < w.model().heroes.size(); ++i) {
            HeroObject& h = *w.model().heroes[i];
            h.lc = 100 * static_cast<int>(i + 1);
            if (h.status > 0) power += h.lc;
        }
        w.model().character->lc = power;
        c_->leaveFor(ModelNumber::kFormation);
        t = dynamic_cast<team*>(w.root().getChildByTag(ModelNumber::kFormation));
        if (!t) return;
        // What the power is apart from the heroes the scene put on places.
        base_ = w.model().character->lc;
        for (const auto& h : w.model().heroes)
            if (placeOf(h->idrd) >= 0) base_ -= h->lc;
    }

    World w;
    team* t = nullptr;

    HeroObject& hero(size_t i) { return *w.model().heroes.at(i); }
    ControlObject* cellOf(size_t heroIndex) {
        for (const auto& cell : t->cells())
            if (cell->id == hero(heroIndex).idrd) return cell.get();
        return nullptr;
    }
    eng::Vec2 placeAt(int number) { return t->places().at(static_cast<size_t>(number - 1))->position(); }
    // Drags the hero's cell to a design point.
    void drag(size_t heroIndex, eng::Vec2 to) {
        ControlObject* cell = cellOf(heroIndex);
        ASSERT_NE(cell, nullptr) << "hero " << heroIndex << " has no cell";
        w.harness().drag(cell->position(), to, 0.3, 3);
        w.harness().advance(0.1);
    }
    std::string label(int tag) {
        auto* l = dynamic_cast<eng::Label*>(t->getChildByTag(tag));
        return l ? l->getString() : "<none>";
    }
    // The place number (1-9) holding a hero's idrd, or -1.
    int placeOf(int idrd) {
        for (const auto& p : t->places())
            if (p->id == idrd) return p->kind + 1;
        return -1;
    }

    // The scene's invariants: a place is on exactly when it holds a hero,
    // which stands there by its status and on no other place; a cell is on
    // and marked exactly when its hero is placed; count, counter and power agree.
    void expectConsistent() {
        int filled = 0, power = base_;
        std::set<int> standing;
        for (const auto& p : t->places()) {
            SCOPED_TRACE(p->kind + 1);
            const bool has = p->id != 0;
            EXPECT_EQ(p->isEnabled(), has);
            EXPECT_EQ(p->getChildByTag(team::kFigureTag) != nullptr, has);
            if (!has) continue;
            ++filled;
            EXPECT_TRUE(standing.insert(p->id).second) << "hero " << p->id << " stands on two places";
            HeroObject* h = t->getHeroByHoid(p->id);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->status, p->kind + 1);
            power += h->lc;
        }
        int placedHeroes = 0;
        for (const auto& h : w.model().heroes) placedHeroes += h->status > 0;
        EXPECT_EQ(placedHeroes, filled);
        EXPECT_EQ(t->placedCount(), filled);
        for (const auto& cell : t->cells()) {
            if (cell->id == 0) continue;
            const bool placed = standing.count(cell->id) != 0;
            EXPECT_EQ(cell->isEnabled(), placed) << "cell of " << cell->id;
            EXPECT_EQ(cell->overlay->isVisible(), placed) << "cell of " << cell->id;
        }
        EXPECT_EQ(label(team::kCounterTag), std::to_string(filled) + "/5");
        auto* counter = dynamic_cast<eng::Label*>(t->getChildByTag(team::kCounterTag));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->color(), filled > 4 ? eng::Color3B(255, 0, 0) : eng::Color3B(0, 255, 0));
        EXPECT_EQ(w.model().character->lc, power);
        EXPECT_EQ(label(team::kPowerTag), std::to_string(power));
        EXPECT_EQ(t->attackButton()->isEnabled(), filled > 0);
        EXPECT_EQ(t->getChildByTag(team::kDragTag), nullptr) << "no figure is left following a finger";
    }

private:
    city* c_ = nullptr;
    int base_ = 0;
};

TEST(Formation, ADraggedHeroStandsOnItsPlaceAndATapOnThePlaceOrTheCellTakesItOff) {
    NEED_ASSETS();
    for (bool tapCell : {false, true}) {
        SCOPED_TRACE(tapCell ? "tap the cell" : "tap the place");
        Character ch;
        ch.power = 0;
        ch.heroes = {{2, 0}, {3, 0}};
        Formation f(ch);
        ASSERT_NE(f.t, nullptr);
        f.expectConsistent();
        EXPECT_EQ(f.label(team::kCounterTag), "0/5");
        EXPECT_FALSE(f.t->attackButton()->isEnabled());

        f.drag(1, f.placeAt(9));
        EXPECT_EQ(f.hero(1).status, 9);
        EXPECT_EQ(f.hero(0).status, 0);
        EXPECT_EQ(f.label(team::kCounterTag), "1/5");
        EXPECT_EQ(f.label(team::kPowerTag), "200");
        f.expectConsistent();

        eng::Node* target = tapCell ? static_cast<eng::Node*>(f.cellOf(1)) : f.t->places().at(8).get();
        ASSERT_TRUE(f.w.harness().tap(target)) << f.w.harness().lastError();
        EXPECT_EQ(f.hero(1).status, 0);
        EXPECT_EQ(f.label(team::kPowerTag), "0");
        f.expectConsistent();
    }
}

// Heroes on the back row stand in front of the scene's banner: wherever a
// hero's figure and the banner (its cloth or its pole) meet, the hero shows.
TEST(Formation, HeroesOnTheBackRowStandInFrontOfTheBanner) {
    NEED_ASSETS();
    Formation f(Character{.lv = 10, .heroes = {{1, 1}, {2, 2}, {3, 3}}});
    ASSERT_NE(f.t, nullptr);
    f.w.harness().advance(1.0);
    eng::Node* banner = nullptr;
    for (const auto& child : f.t->children())
        if (child->position() == eng::Vec2(600, 360)) banner = child.get();
    ASSERT_NE(banner, nullptr);
    screencheck::Screen screen(f.w.harness(), testsupport::builtAssets());
    int met = 0;
    for (int number = 1; number <= 3; ++number) {
        eng::Node* figure = f.t->places().at(static_cast<size_t>(number - 1))->getChildByTag(team::kFigureTag);
        ASSERT_NE(figure, nullptr) << "place " << number;
        const eng::Rect box = screen.picturesOf(figure);
        for (int i = 0; i < 24; ++i)
            for (int j = 0; j < 24; ++j) {
                const eng::Vec2 p(box.minX() + box.size.width * (i + 0.5f) / 24, box.minY() + box.size.height * (j + 0.5f) / 24);
                if (!screen.drawsAt(figure, p) || !screen.drawsAt(banner, p)) continue;
                ++met;
                EXPECT_TRUE(screencheck::within(screen.shownAt(p), figure))
                    << "the banner covers the hero on place " << number << " at " << p.x << ", " << p.y;
            }
    }
    EXPECT_GT(met, 0) << "no hero of the back row meets the banner, so nothing was checked";
}

TEST(Formation, WithFivePlacedAnEmptyPlaceRefusesAndAnOccupiedPlaceSwaps) {
    NEED_ASSETS();
    Character ch;
    ch.heroes = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 0}};
    Formation f(ch);
    ASSERT_NE(f.t, nullptr);
    EXPECT_EQ(f.label(team::kCounterTag), "5/5");
    f.expectConsistent();

    f.drag(5, f.placeAt(9));
    EXPECT_EQ(f.hero(5).status, 0) << "a sixth hero stays in the grid";
    EXPECT_EQ(f.placeOf(f.hero(5).idrd), -1);
    f.expectConsistent();

    f.drag(5, f.placeAt(3));
    EXPECT_EQ(f.hero(5).status, 3);
    EXPECT_EQ(f.hero(2).status, 0) << "the occupant makes room";
    EXPECT_FALSE(f.cellOf(2)->overlay->isVisible());
    EXPECT_EQ(f.label(team::kCounterTag), "5/5");
    EXPECT_EQ(f.w.model().character->lc, 100 + 200 + 600 + 400 + 500);
    f.expectConsistent();
}

TEST(Formation, ClosingWritesTheTeamInOwnedOrderClearsTheRestSavesAndShowsTheCity) {
    NEED_ASSETS();
    for (bool attack : {false, true}) {
        SCOPED_TRACE(attack ? "attack" : "close");
        Character ch;
        ch.heroes = {{7, 0}, {2, 0}, {3, 0}, {4, 6}, {5, 0}};
        Formation f(ch);
        ASSERT_NE(f.t, nullptr);
        // A team left from before, which the closing must not keep.
        CharObject& c = *f.w.model().character;
        c.hero1 = 4;
        c.hero2 = 1;
        c.hero3 = 2;
        c.hero4 = 3;
        c.hero5 = 6;
        ASSERT_TRUE(f.w.harness().tap(f.t->places().at(5).get()));  // hero 4 off place 6
        f.drag(3, f.placeAt(9));
        f.drag(0, f.placeAt(2));
        f.drag(1, f.placeAt(5));
        f.expectConsistent();
        ASSERT_EQ(f.label(team::kCounterTag), "3/5");

        eng::Node* button = attack ? static_cast<eng::Node*>(f.t->attackButton())
                                   : f.t->getChildByTag(team::kButtonMenuTag)->children().at(1).get();
        ASSERT_TRUE(f.w.harness().tap(button)) << f.w.harness().lastError();
        f.w.harness().advance(0.5);
        // Owned order (7, 2, 4), not place order (2: 7, 5: 2, 9: 4).
        EXPECT_EQ(std::vector<int>({c.hero1, c.hero2, c.hero3, c.hero4, c.hero5}),
                  std::vector<int>({7, 2, 4, 0, 0}));
        EXPECT_EQ(f.w.root().currentModel(), ModelNumber::kCity);
        EXPECT_EQ(f.w.root().getChildByTag(ModelNumber::kFormation), nullptr);

        auto saved = f.w.reread();
        const CharObject& s = *saved->slots.at(0);
        EXPECT_EQ(std::vector<int>({s.hero1, s.hero2, s.hero3, s.hero4, s.hero5}), std::vector<int>({7, 2, 4, 0, 0}));
        EXPECT_EQ(s.lc, c.lc);
        std::vector<int> places;
        for (const auto& h : saved->heroes) places.push_back(h->status);
        EXPECT_EQ(places, std::vector<int>({2, 5, 0, 9, 0}));

        city* back = f.w.scene();
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isEnable());
        std::vector<int> stands;
        for (const auto& stand : back->stands()) stands.push_back(stand->id);
        EXPECT_EQ(stands, std::vector<int>({7, 2, 4, 0, 0}));
    }
}

TEST(Formation, StoredPlacesThatClashOrDoNotExistAreTakenOffOnOpeningAndTheTeamAgrees) {
    NEED_ASSETS();
    Character ch;
    // The second hero on place 3 clashes with the first; 12 and -1 are no places.
    ch.heroes = {{1, 3}, {2, 3}, {3, 12}, {4, -1}, {5, 4}};
    Formation f(ch);
    ASSERT_NE(f.t, nullptr);
    std::vector<int> status;
    for (size_t i = 0; i < 5; ++i) status.push_back(f.hero(i).status);
    EXPECT_EQ(status, std::vector<int>({3, 0, 0, 0, 4}));
    EXPECT_EQ(f.label(team::kCounterTag), "2/5");
    f.expectConsistent();
    // The hero taken off the clash can be placed like any other.
    f.drag(1, f.placeAt(1));
    EXPECT_EQ(f.hero(1).status, 1);
    f.expectConsistent();
    f.t->menuCloseCallback();
    const CharObject& c = *f.w.model().character;
    EXPECT_EQ(std::vector<int>({c.hero1, c.hero2, c.hero3, c.hero4, c.hero5}), std::vector<int>({1, 2, 5, 0, 0}));
}

TEST(Formation, DropsOffThePlacesCancelledDragsAndOtherFingersChangeNothing) {
    NEED_ASSETS();
    Character ch;
    ch.heroes = {{1, 1}, {2, 0}, {3, 0}, {4, 2}};
    Formation f(ch);
    ASSERT_NE(f.t, nullptr);
    eng::Harness& h = f.w.harness();
    auto window = [&](eng::Vec2 design) { return h.toWindow(design); };
    auto menusOn = [&] {
        for (int tag : {team::kButtonMenuTag, team::kTabMenuTag, team::kPlaceMenuTag, team::kCellMenuTag})
            if (!f.t->getChildByTag(tag)->isEnabled()) return false;
        return true;
    };

    // A drop between the places.
    f.drag(1, {300, 300});
    EXPECT_EQ(f.hero(1).status, 0);
    EXPECT_TRUE(menusOn());
    f.expectConsistent();

    // A cancelled drag.
    h.down(0, window(f.cellOf(1)->position()));
    EXPECT_TRUE(f.t->isDragging());
    EXPECT_FALSE(menusOn());
    h.move(0, window(f.placeAt(5)));
    h.cancel(0, window(f.placeAt(5)));
    EXPECT_FALSE(f.t->isDragging());
    EXPECT_TRUE(menusOn());
    f.expectConsistent();

    // A second finger during a drag neither starts a drag nor drops the first one's hero.
    h.down(0, window(f.cellOf(1)->position()));
    h.down(1, window(f.cellOf(2)->position()));
    h.move(1, window(f.placeAt(6)));
    h.up(1, window(f.placeAt(6)));
    EXPECT_TRUE(f.t->isDragging()) << "the first finger still drags";
    int figures = 0;
    for (const auto& child : f.t->children()) figures += child->tag() == team::kDragTag;
    EXPECT_EQ(figures, 1);
    h.move(0, window(f.placeAt(7)));
    h.up(0, window(f.placeAt(7)));
    EXPECT_EQ(f.hero(1).status, 7);
    EXPECT_EQ(f.hero(2).status, 0);
    f.expectConsistent();

    // A finger that holds a placed hero's cell keeps the cell menu busy, so a
    // second finger on another placed hero's cell reaches the scene: it must
    // not carry that hero to a second place.
    h.down(0, window(f.cellOf(0)->position()));
    h.down(1, window(f.cellOf(3)->position()));
    h.move(1, window(f.placeAt(9)));
    h.up(1, window(f.placeAt(9)));
    EXPECT_EQ(f.hero(3).status, 2);
    h.cancel(0, window(f.cellOf(0)->position()));
    f.expectConsistent();
}

TEST(Formation, EachTypeTabShowsItsHeroesInOwnedOrderAndAtMostTwentyFour) {
    NEED_ASSETS();
    Character ch;
    // Catalog heroes 6 and 11 are of type 1, hero 2 of type 2; none here is of type 3.
    for (int i = 0; i < 26; ++i) ch.heroes.push_back({i % 2 == 0 ? 6 : 2, 0});
    ch.heroes.push_back({11, 4});
    Formation f(ch);
    ASSERT_NE(f.t, nullptr);
    auto shown = [&] {
        std::vector<int> ids;
        for (const auto& cell : f.t->cells())
            if (cell->id != 0) ids.push_back(cell->value);
        return ids;
    };
    auto tapTab = [&](int tab) {
        ASSERT_TRUE(f.w.harness().tap(f.t->tabs().at(static_cast<size_t>(tab)).get())) << f.w.harness().lastError();
        for (const auto& t : f.t->tabs()) EXPECT_EQ(t->isEnabled(), t->kind != tab) << "the chosen tab is marked";
    };
    std::vector<int> all;
    for (size_t i = 0; i < 24; ++i) all.push_back(f.hero(i).id);
    EXPECT_EQ(shown(), all) << "every type: the first 24 in owned order";

    tapTab(1);
    std::vector<int> typeOne(13, 6);
    typeOne.push_back(11);
    EXPECT_EQ(shown(), typeOne);
    EXPECT_TRUE(f.cellOf(26)->isEnabled()) << "the placed hero's cell is marked";
    EXPECT_EQ(f.cellOf(26)->label->getString(), "21");

    tapTab(3);
    EXPECT_TRUE(shown().empty());
    for (const auto& cell : f.t->cells()) EXPECT_FALSE(cell->isEnabled());
    tapTab(0);
    EXPECT_EQ(shown(), all);
    f.expectConsistent();
}

TEST(Formation, TheTownPanelAndTheBondsRowLeadToItAndItAlwaysReturnsToTheCity) {
    NEED_ASSETS();
    for (bool fromPanel : {true, false}) {
        SCOPED_TRACE(fromPanel ? "town panel" : "bonds row");
        World w;
        Character ch;
        ch.heroes = {{1, 0}};
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        if (fromPanel) {
            c->menuMenuCallback();
            auto* panel = dynamic_cast<PanelView*>(c->getChildByTag(PanelView::kReportCode));
            ASSERT_NE(panel, nullptr);
            w.harness().advance(0.5);
            ASSERT_TRUE(w.harness().tap(panel->button(PanelCode::kFormation))) << w.harness().lastError();
        } else {
            c->actionDelegate(ActionCode::kBondToFormation, 1);
        }
        auto* t = dynamic_cast<team*>(w.root().getChildByTag(ModelNumber::kFormation));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(w.scene(), nullptr) << "the city gave way";
        EXPECT_EQ(w.root().currentModel(), ModelNumber::kFormation);
        w.harness().back();
        EXPECT_EQ(w.root().currentModel(), ModelNumber::kFormation) << "the back key does nothing here";
        ASSERT_TRUE(w.harness().tap(t->getChildByTag(team::kButtonMenuTag)->children().at(1).get()));
        EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity);
        ASSERT_NE(w.scene(), nullptr);
    }
}

}  // namespace
