// The secret manuals: the pool that fills with the wall clock (at opening
// in whole periods, then one credit per tick), training with its
// conditions and costs, feeding skill-experience items through the item
// chooser, and the bonus rows, which are what the battle adds.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/ControlHeroAddUpc.h"
#include "harness/Harness.h"
#include "heroes/BikipView.h"
#include "heroes/HeroesWorld.h"
#include "heroes/RecruitWorld.h"
#include "scene/Label.h"
#include "shell/root/ActionDelegate.h"
#include "shell/rules/ManualRule.h"
#include "shell/codes/PanelCode.h"
#include "shell/codes/PopupTag.h"
#include "support/QuietDelegate.h"
#include "widgets/ItemLists.h"
#include "widgets/ItemViewSelect.h"

namespace {

// ---- the rule ----

TEST(ManualRule, CostsFollowTheirFormulasAndOnlyThePoolCostHasACap) {
    // The last two rows share the pool cost of 10000 while the gold cost goes from 19770 to 21720.
    // A level above the cap thus costs more gold but no more pool points.
    struct Case {
        int manual, level, pool, gold;
    } cases[] = {{1, 0, 550, 670}, {2, 0, 700, 880}, {4, 10, 6300, 6720}, {4, 19, 10000, 19770}, {4, 20, 10000, 21720}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << k.manual << " level " << k.level);
        EXPECT_EQ(ManualRule::poolCost(k.manual, k.level), k.pool);
        EXPECT_EQ(ManualRule::goldCost(k.manual, k.level), k.gold);
    }
}

TEST(ManualRule, PerLevelAmountsScaleTheFirstThreeGrowthValuesAndTruncate) {
    // The first two rows differ in the manual alone: the first and third amounts grow from 3 to 4
    // and from 25 to 37, while the last two stay at 3. Types 0 and 6 and manual 5 lie outside the
    // ranges and give zeros.
    struct Case {
        int type, manual;
        ManualRule::Amounts perLevel;
    } cases[] = {
        {1, 1, {3, 0, 25, 3, 3}},  {1, 2, {4, 0, 37, 3, 3}}, {2, 4, {10, 7, 25, 1, 1}},
        {0, 1, {0, 0, 0, 0, 0}},   {6, 3, {0, 0, 0, 0, 0}},  {1, 5, {0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " manual " << k.manual);
        EXPECT_EQ(ManualRule::perLevel(k.type, k.manual), k.perLevel);
    }
    // The truncated amount of one level is multiplied, so 37 × 3 makes 111. Scaling first and
    // truncating at the end could give a different sum.
    EXPECT_EQ(ManualRule::atLevel(1, 2, 3), (ManualRule::Amounts{12, 0, 111, 9, 9}));
}

TEST(ManualRule, OnlyWholePeriodsAreCredited) {
    // A period is 240 seconds and worth 10 points: 239 seconds give nothing, 240 give 10, and 1000
    // hold four whole periods for 40. A clock ahead of the present gives 0, not a negative credit.
    // The last row has a time too large for a signed 32-bit number.
    struct Case {
        uint32_t since;
        int64_t now;
        int points;
    } cases[] = {{1000, 1000, 0}, {1000, 1239, 0}, {1000, 1240, 10}, {1000, 2000, 40}, {1000, 999, 0},
                 {0, int64_t{4000000000}, 166666660}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.now);
        EXPECT_EQ(ManualRule::credit(k.since, k.now), k.points);
    }
}

// ---- the popup's rows against the battle ----

// Texts read "T<id>"; every report is kept.
class Probe : public testsupport::QuietDelegate {
public:
    void actionDelegate(int code, int value) override { reports.emplace_back(code, value); }
    // The returned pointer must outlive the call, so the text is kept in the map, whose nodes do
    // not move when others are added. Asking for the same id again finds the stored text and
    // leaves it untouched.
    const char* getText(int id) override { return texts.emplace(id, "T" + std::to_string(id)).first->second.c_str(); }
    void openMessage(const char* t) override { toasts.emplace_back(t); }
    std::map<int, std::string> texts;
    std::vector<std::pair<int, int>> reports;
    std::vector<std::string> toasts;
};

// The numbers after '+' on the stat rows of a list, from row `first` on.
std::array<int, 5> amounts(const ListApp& list, size_t first) {
    // A stat row has two labels, the name and the amount. The names must be texts 31 to 35 in
    // order, which ties each number to its stat. A row of another shape fails its check and leaves
    // 0, so the remaining rows are still compared.
    std::array<int, 5> out{};
    for (size_t k = 0; k < 5; ++k) {
        const std::vector<std::string> row = herotest::texts(list.rows.at(first + k).get());
        EXPECT_EQ(row.size(), 2u);
        if (row.size() != 2u) continue;
        EXPECT_EQ(row[0], "T" + std::to_string(31 + k));
        out[k] = std::stoi(row[1].substr(row[1].rfind('+') + 1));
    }
    return out;
}

// Puts the popup and the battle side by side on one player, so a change to the manual amounts in
// one of them alone shows up here.
class ManualsMatchTheBattle : public BattleFixture {
protected:
    // The harness comes first among the members and takes its options from a static function,
    // which can be called before the fixture's own members exist.
    ManualsMatchTheBattle() : harness(options()) { bonus.setPlayer(&player); }
    static eng::HarnessOptions options() {
        eng::HarnessOptions o;
        o.assetRoot = std::string(BELQ_SOURCE_DIR) + "/tests/fixtures/widgets";
        return o;
    }
    // Builds a new unit on each call, as the bonuses are added onto the unit's values and would
    // pile up on a used one. The five stats are upc[1] to upc[5]; index 0 is left out.
    std::array<int, 5> unit(const HeroObject& h) {
        MonterObject* u = field.addHeroEp(h, true);
        EXPECT_NE(u, nullptr);
        if (!u) return {};
        bonus.addHero(h, *u);
        return {u->upc[1], u->upc[2], u->upc[3], u->upc[4], u->upc[5]};
    }
    eng::Harness harness;
    Probe probe;
    ControlHeroAddUpc bonus;
};

TEST_F(ManualsMatchTheBattle, EachManualsRowsAreWhatItsLevelsAddToAUnitOfTheOwnHerosType) {
    constexpr int kLevel = 3;
    for (int type = 1; type <= 5; ++type) {
        // The character's own hero is the catalog hero of its id; the fixture's catalog hero `type` has that type.
        player.character->id = type;
        // The own hero is the only one in the list, so no other hero's bonus mixes into the unit.
        auto h = hero(10 + type, type, 5);
        player.heroes = {h};
        for (int n = 1; n <= ManualRule::kManuals; ++n) {
            SCOPED_TRACE(testing::Message() << "type " << type << " manual " << n);
            // With the four manuals at 0 the first unit is the base line. The second differs only
            // in manual n at level 3, so their difference is what that manual adds.
            player.character->bk1 = player.character->bk2 = player.character->bk3 = player.character->bk4 = 0;
            const std::array<int, 5> without = unit(*h);
            *ManualRule::level(*player.character, n) = kLevel;
            const std::array<int, 5> with = unit(*h);

            eng::RefPtr<BikipView> view = BikipView::create();
            view->setDelegate(&probe);
            view->setPlayer(&player);
            // Called for manual 1 as well, so the list is built for the chosen manual in each
            // round and does not rely on the default selection.
            view->menuHeroCallback(view->manualButtons().at(static_cast<size_t>(n - 1)).get());
            const ListApp& list = *view->list();
            ASSERT_EQ(list.rows.size(), 15u);
            EXPECT_EQ(herotest::texts(list.rows[0].get()), std::vector<std::string>{"T16 3"});
            // Rows 3 to 7 hold what one level gives and rows 10 to 14 what the present level
            // gives. The latter must equal the battle's difference and three times the former.
            const std::array<int, 5> perLevel = amounts(list, 3), present = amounts(list, 10);
            for (size_t k = 0; k < 5; ++k) {
                EXPECT_EQ(present[k], with[k] - without[k]) << "stat " << k + 1;
                EXPECT_EQ(kLevel * perLevel[k], present[k]) << "stat " << k + 1;
            }
        }
    }
}

// ---- the popup on the city ----

class Manuals : public recruittest::RecruitWorld {
protected:
    // Opens slot 1 at level 20 with gold, its Main House at a level.
    BikipView* openManuals(int gold = 0, int house = 2) {
        // The house level is set after the city is open, and the popup is opened after that, so
        // its condition sees the new level. Null is returned when the city could not be opened.
        if (!open(0, gold)) return nullptr;
        if (HouseObjectOpen* h = model().houses.find(1)) h->lv = house;
        return reopen();
    }
    // Tests change the character or the houses and then call this to make the popup read them
    // afresh. Removing the popup directly skips its own closing report, so the city is turned on
    // by hand. Popup pointers from before are stale afterwards.
    BikipView* reopen() {
        c->removePopup(PopupTag::kManuals);
        c->setEnable(true);
        EXPECT_TRUE(c->openPopup(PopupTag::kManuals));
        h().advance(0.5);
        return popup<BikipView>(PopupTag::kManuals);
    }
    std::string next(const char* mmss) { return text(BikipView::kNextText) + ": " + mmss; }
};

TEST_F(Manuals, TheFirstOpeningStartsThePoolAtSixHundredAndItsClockAtFourMinutes) {
    ASSERT_NE(open(0, 0), nullptr);
    // A clock of 0 means the manuals have not been opened yet. Crediting from 0 would count the
    // whole time since the epoch and fill the pool, so the start amount of 600 is given instead.
    character().timebikip = 0;
    character().bkexp = 0;
    const uint32_t now = w->now();
    BikipView* b = reopen();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(character().bkexp, 600);
    EXPECT_EQ(b->poolLabel()->string(), "600/10000");
    EXPECT_EQ(character().timebikip, now + 240);
    EXPECT_EQ(b->countdownLabel()->string(), next("04:00"));
    EXPECT_EQ(b->selected(), 0) << "manual 1 is selected";
}

TEST_F(Manuals, AnOpeningCreditsTheWholePeriodsSinceItsClockAndTheTickOneAtATime) {
    // 1000 seconds hold four periods, so 40 points are credited, and 100 seconds hold none. In the
    // last row 2400 seconds would be worth 100 points, but the cap leaves room for 10.
    struct Case {
        int pool, sinceClock, credited;
    } cases[] = {{1000, 1000, 40}, {1000, 100, 0}, {1000, 0, 0}, {9990, 2400, 10}};
    ASSERT_NE(open(0, 0), nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sinceClock);
        character().bkexp = k.pool;
        const uint32_t now = w->now();
        character().timebikip = now - static_cast<uint32_t>(k.sinceClock);
        BikipView* b = reopen();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(character().bkexp, k.pool + k.credited);
        // Of the 1000 seconds in the first case, 960 are paid for and the other 40 do not shorten
        // the next wait, which starts again at the full four minutes.
        EXPECT_EQ(character().timebikip, now + 240) << "the rest of the time is dropped";
        EXPECT_EQ(b->countdownLabel()->string(), next("04:00"));
    }

    // While it is open: the tick that reaches the clock credits 10, the next counts on.
    character().bkexp = 9995;
    // A clock that still lies ahead is kept by the opening, which therefore shows two seconds and
    // not a fresh four minutes.
    character().timebikip = w->now() + 2;
    BikipView* b = reopen();
    EXPECT_EQ(b->countdownLabel()->string(), next("00:02"));
    // The clock is moved and the tick called by hand, so the test decides which second is seen.
    // 9995 + 10 would pass the cap and ends at 10000.
    h().clock().set(w->now() + 2);
    b->updateSecond();
    EXPECT_EQ(character().bkexp, 10000) << "held at the cap";
    // The crediting tick leaves the countdown empty. It also moves the clock on by 240 seconds, so
    // the tick one second later shows 03:59.
    EXPECT_EQ(b->countdownLabel()->string(), "");
    EXPECT_EQ(b->poolLabel()->string(), "10000/10000");
    h().clock().set(w->now() + 1);
    b->updateSecond();
    EXPECT_EQ(b->countdownLabel()->string(), next("03:59"));
    // Long away in the background: one credit per tick all the same.
    character().bkexp = 0;
    // 5000 seconds hold twenty periods, which an opening would credit together. A tick just sees
    // that the clock has been reached and pays a single 10.
    h().clock().set(w->now() + 5000);
    b->updateSecond();
    EXPECT_EQ(character().bkexp, 10);
}

TEST_F(Manuals, TrainingSpendsBothCostsRaisesTheManualAndIsWritten) {
    // 550 pool points and 670 gold are exactly the cost of manual 1 at level 0, so both must end
    // at 0. The Main House at level 2 keeps its condition out of the way.
    ASSERT_NE(openManuals(670, 2), nullptr);
    character().bk1 = 0;
    character().bkexp = 550;
    BikipView* b = reopen();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->trainButton()->isEnabled());
    ASSERT_TRUE(h().tap(b->trainButton()));
    EXPECT_EQ(character().bk1, 1);
    EXPECT_EQ(character().bkexp, 0);
    EXPECT_EQ(character().gold, 0);
    EXPECT_EQ(b->manualButtons()[0]->label->getString(), "1");
    EXPECT_FALSE(b->trainButton()->isEnabled()) << "nothing left for the next level";
    // The gold label belongs to the city and not to the popup, so the spending has to reach the
    // screen beneath as well.
    auto* gold = dynamic_cast<eng::Label*>(c->getChildByTag(city::kGoldTag));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getString(), "0");
    std::unique_ptr<PlayerClass> disk = w->reread();
    EXPECT_EQ(disk->slots.at(0)->bk1, 1);
    EXPECT_EQ(disk->slots.at(0)->bkexp, 0);
    EXPECT_EQ(disk->slots.at(0)->gold, 0);
}

TEST_F(Manuals, TheConditionsAndCostsDecideTheTrainButton) {
    const eng::Color3B red{255, 0, 0}, green{0, 255, 0};
    struct Case {
        const char* why;
        int manual, level, before, house, pool, gold;
        std::string condition;  // "" for none
        eng::Color3B colour;
        bool trains;
    };
    ASSERT_NE(openManuals(), nullptr);
    // Manual 2 at level 3 needs the manual before it to be at level 4, one above its own. The text
    // names that manual and that level.
    const std::string needs4 = text(201) + " 1 " + text(202) + " 4";
    // Each refused row breaks one requirement and meets the others, so a disabled button points to
    // a single cause. The row with the condition in green shows that the text stays when it is met
    // and just changes colour.
    const Case cases[] = {
        {"manual 2 level with the first", 2, 3, 3, 10, 10000, 100000, needs4, red, false},
        {"manual 2 below the first", 2, 3, 4, 10, 10000, 100000, needs4, green, true},
        {"the Main House not above the level", 1, 1, 0, 1, 10000, 100000, text(203), red, false},
        {"level 20 whatever the house", 1, 20, 0, 30, 10000, 100000, text(204), red, false},
        {"pool one short", 1, 0, 0, 2, 549, 670, "", {}, false},
        {"gold one short", 1, 0, 0, 2, 550, 669, "", {}, false},
        {"exactly enough", 1, 0, 0, 2, 550, 670, "", {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        CharObject& ch = character();
        ch.bk1 = ch.bk2 = ch.bk3 = ch.bk4 = 0;
        *ManualRule::level(ch, k.manual) = k.level;
        // Manual 1 has no predecessor, so its rows leave the column unused and no level before it
        // is written.
        if (k.manual > 1) *ManualRule::level(ch, k.manual - 1) = k.before;
        model().houses.find(1)->lv = k.house;
        ch.bkexp = k.pool;
        ch.gold = k.gold;
        BikipView* b = reopen();
        ASSERT_NE(b, nullptr);
        // A reopened popup starts on manual 1, so the manual of the case has to be selected again.
        b->menuHeroCallback(b->manualButtons()[static_cast<size_t>(k.manual - 1)].get());
        EXPECT_EQ(b->conditionLabel()->string(), k.condition);
        // Rows without a condition leave the colour open, so it is compared only when there is a
        // text.
        if (!k.condition.empty()) EXPECT_EQ(b->conditionLabel()->color(), k.colour);
        // The cost colours follow the amounts alone: in the first row both are green although the
        // button is off.
        EXPECT_EQ(b->poolCostLabel()->color(), k.pool >= ManualRule::poolCost(k.manual, k.level) ? green : red);
        EXPECT_EQ(b->goldCostLabel()->color(), k.gold >= ManualRule::goldCost(k.manual, k.level) ? green : red);
        EXPECT_EQ(b->trainButton()->isEnabled(), k.trains);
    }
}

TEST_F(Manuals, WithoutTheMainHouseNothingCanBeTrained) {
    // Gold and pool are ample, so the absent house must be what disables the button. It gives the
    // same text as a house that is too low.
    ASSERT_NE(openManuals(100000), nullptr);
    character().bkexp = 10000;
    // A house file rebuilt without its template keeps no Main House.
    IdMap<HouseObjectOpen>& houses = model().houses;
    // The copied shared pointers keep the houses alive through the clear, and those with another
    // id are put back as they were.
    const std::vector<std::shared_ptr<HouseObjectOpen>> kept = houses.items();
    houses.clear();
    for (const auto& house : kept)
        if (house->id != 1) houses.insert(house->id, house);
    ASSERT_EQ(houses.find(1), nullptr);
    BikipView* b = reopen();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->conditionLabel()->string(), text(203));
    EXPECT_FALSE(b->trainButton()->isEnabled());
}

TEST_F(Manuals, FeedingPoursUnitsUpToTheCapAndSpendsThem) {
    BikipView* b = openManuals();
    ASSERT_NE(b, nullptr);
    ItemObject* scrolls = herotest::stack(*w, BikipView::kFeedItemType, 1, 5);
    ASSERT_EQ(scrolls->upc1, 50);
    // Copied now because the last feeding takes the stack off the store, after which the scrolls
    // pointer must not be followed.
    const int idrd = scrolls->idrd;
    character().bkexp = 9900;

    // The feed button opens the chooser on the popup itself; its answer spends units.
    ASSERT_TRUE(h().tap(b->feedButton()));
    auto* chooser = dynamic_cast<ItemViewSelect*>(b->getChildByTag(ItemViewSelect::kTag));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->selected(), scrolls) << "the only stack of skill scrolls is offered";
    auto* buttons = dynamic_cast<eng::Menu*>(b->panel()->getChildByTag(BikipView::kMenuTag));
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->isEnabled()) << "the popup waits for the chooser";
    // The answer is given directly, with the amount chosen here. Three units of 50 would bring
    // 9900 to 10050, so the feeding is refused as a whole and not cut to what fits. The chooser
    // closes all the same.
    b->OkNap(idrd, 3);
    EXPECT_EQ(b->getChildByTag(ItemViewSelect::kTag), nullptr);
    EXPECT_EQ(toast(), text(207)) << "9900 + 150 is above the cap";
    EXPECT_EQ(character().bkexp, 9900);
    EXPECT_EQ(scrolls->count, 5);

    // Two units reach 10000 exactly, which is allowed: only going above the cap is refused.
    b->OkNap(idrd, 2);
    EXPECT_EQ(character().bkexp, 10000);
    EXPECT_EQ(scrolls->count, 3);
    EXPECT_EQ(b->poolLabel()->string(), "10000/10000");
    // The units spent and the points they gave reach the files together.
    std::unique_ptr<PlayerClass> disk = w->reread();
    EXPECT_EQ(disk->slots.at(0)->bkexp, 10000);
    // Found by its idrd and not by position. The ASSERT comes first because the lookup gives null
    // for an absent stack.
    ASSERT_NE(ItemLists::byIdrd(disk->store, idrd), nullptr);
    EXPECT_EQ(ItemLists::byIdrd(disk->store, idrd)->count, 3);

    // The last units take the stack off the store.
    character().bkexp = 0;
    b->OkNap(idrd, 3);
    EXPECT_EQ(character().bkexp, 150);
    EXPECT_EQ(ItemLists::byIdrd(model().store, idrd), nullptr);
    EXPECT_EQ(ItemLists::byIdrd(w->reread()->store, idrd), nullptr);

    // An answer naming no owned stack, or more units than it holds, changes nothing.
    ItemObject* more = herotest::stack(*w, BikipView::kFeedItemType, 1, 2);
    // The first answer names an idrd that nothing in the store has, the second asks for three
    // units of a stack of two. Both leave the pool at 150, and the popup's buttons are on again
    // afterwards.
    b->OkNap(999999, 1);
    b->OkNap(more->idrd, 3);
    EXPECT_EQ(character().bkexp, 150);
    EXPECT_EQ(more->count, 2);
    EXPECT_TRUE(buttons->isEnabled());
}

TEST_F(Manuals, ClosingReportsOnlyAfterTheAnimationAndTurnsTheCityOn) {
    BikipView* b = openManuals();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(h().tap(b->closeButton()));
    // After 0.3 seconds the closing is still running, and after 0.5 it is done. Until its report
    // arrives the popup stays a child of the city.
    h().advance(0.3);
    EXPECT_NE(c->getChildByTag(PopupTag::kManuals), nullptr);
    h().advance(0.2);
    EXPECT_EQ(c->getChildByTag(PopupTag::kManuals), nullptr);
    EXPECT_TRUE(c->isEnable());
}

TEST(ManualsRoad, TheManualsAreReachedFromTheTitleByTapsAtLevelFifteen) {
    NEED_ASSETS();
    for (int lv : {14, 15}) {
        SCOPED_TRACE(lv);
        citytest::World w;
        eng::Harness& h = w.harness();
        // The slot is filled in on the model before the title is tapped, so the road starts with
        // an existing character and skips its creation.
        CharObject& slot = *w.model().slots.at(0);
        slot.iscreate = true;
        slot.name = "Lan";
        slot.lv = lv;
        // Each tap is followed by a second of scene time, so a change of scene or an opening popup
        // is finished before the next position is tapped. The taps go by position, so moving a
        // button on this road breaks the test.
        auto tap = [&h](float x, float y) {
            h.tapAt({x, y});
            h.advance(1.0);
        };
        tap(500, 190);  // the title: on to the character slots
        tap(680, 50);   // start the first slot
        city* c = w.scene();
        ASSERT_NE(c, nullptr);
        tap(60, 60);    // the feature panel
        tap(550, 350);  // its manuals button, locked below level 15
        auto* b = dynamic_cast<BikipView*>(c->getChildByTag(PopupTag::kManuals));
        // At level 14 the same tap must leave the popup closed, which shows that the lock holds
        // for a real touch. The remaining taps need the popup, so that round ends here.
        if (lv < 15) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        tap(210, 360);  // manual 2
        EXPECT_EQ(b->selected(), 1);
        tap(700, 411);  // close
        EXPECT_EQ(c->getChildByTag(PopupTag::kManuals), nullptr);
        EXPECT_TRUE(c->isEnable());
    }
}

}  // namespace
