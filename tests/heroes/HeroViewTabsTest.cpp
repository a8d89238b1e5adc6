// The hero screen's four tabs on the game's own catalogs and texts: what
// each shows of a hero, what its buttons ask or report, and the one-row
// patches and growth steps the hero screen calls them for.

#include <gtest/gtest.h>

#include <array>

#include "heroes/HeroTabStyle.h"
#include "heroes/HeroViewTab1.h"
#include "heroes/HeroViewTab2.h"
#include "heroes/HeroViewTab3.h"
#include "heroes/HeroViewTab4.h"
#include "heroes/HeroesWorld.h"
#include "heroes/StarGrowthTable.h"
#include "shell/codes/ActionCode.h"
#include "shell/rules/BondRule.h"
#include "widgets/RuneClass.h"
#include "widgets/WidgetStyle.h"

namespace {

using citytest::Character;
using citytest::World;
using herotest::Probe;
using herotest::Report;
using S = HeroTabStyle;

// Expected texts come from the game's own text table, so a reworded text does not break these
// tests.
std::string T(World& w, int id) { return w.root().getText(id); }

// ---- level tab ----

TEST(LevelTab, ShowsTheLevelAgainstTheCharactersAndTheTypesGrowthInTwentyFourRows) {
    NEED_ASSETS();
    World w;
    Character ch;
    // The character's level is the hero's cap: at 12 of 15 the hero can still grow, so the up
    // button is on.
    ch.lv = 15;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    HeroObject* hero = herotest::ownHero(w, 1, 12);  // catalog hero 1 is of type 1
    ASSERT_NE(hero, nullptr);
    hero->exp = 700;
    hero->upc9 = 0;
    hero->upc13 = 2;
    // The probe stands in for the hero screen and records what the tab asks of it: naps for
    // requests for items, actions for reports.
    Probe probe(w.root());
    HeroViewTab1* tab = herotest::hostTab<HeroViewTab1>(w, c, probe, hero);

    EXPECT_EQ(tab->levelLabel()->string(), "12");
    // The caption reads the level cap, not the experience.
    EXPECT_EQ(tab->caption()->string(), T(w, 16) + " 12/15");
    // The gauge measures experience, 700 against the need of level 12, while the caption beside it
    // shows levels.
    EXPECT_EQ(tab->gauge()->max(), w.root().getExp(12));
    EXPECT_EQ(tab->gauge()->value(), 700);
    EXPECT_TRUE(tab->upButton()->isEnabled());

    ASSERT_EQ(tab->list()->rows.size(), 24u);
    // One level's growth for type 1, in the order upc1 to upc5. A stat without growth still has
    // its row and shows "+0".
    const char* growth[5] = {"+3", "+0", "+25", "+3", "+3"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(herotest::texts(tab->list()->rows[1 + k].get()),
                  (std::vector<std::string>{T(w, 31 + k), growth[k]}));
    // Row 8 shows upc1, row 18 upc9 as a percentage and row 22 upc13 with a plus sign. New rows
    // above them would shift these numbers.
    EXPECT_EQ(herotest::texts(tab->list()->rows[8].get()),
              (std::vector<std::string>{T(w, 31), std::to_string(hero->upc1)}));
    EXPECT_EQ(herotest::texts(tab->list()->rows[18].get()), (std::vector<std::string>{T(w, 125), "0%"}));
    EXPECT_EQ(herotest::texts(tab->list()->rows[22].get()), (std::vector<std::string>{T(w, 129), "+2"}));

    // A second showing rebuilds the same 24 rows.
    tab->setHeroInfoView(hero);
    EXPECT_EQ(tab->list()->rows.size(), 24u);

    // The button asks the hero screen for hero-experience items and turns the tab off.
    ASSERT_TRUE(w.harness().tap(tab->upButton())) << w.harness().lastError();
    // The 12 is the experience item's number, not the hero's level, which happens to be the same
    // here. The star tab asks with 14 in this place.
    EXPECT_EQ(probe.naps, (std::vector<Report>{{0, 12}}));
    EXPECT_FALSE(tab->list()->isEnable());
}

TEST(LevelTab, AtTheCharactersLevelTheButtonStaysOffAndBeforeAHeroTheCaptionIsEmpty) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 15;
    city* c = w.open(ch);
    Probe probe(w.root());
    // A tab must stand being built without a hero: it shows zeros and an empty list.
    HeroViewTab1* blank = herotest::hostTab<HeroViewTab1>(w, c, probe, nullptr);
    EXPECT_EQ(blank->caption()->string(), T(w, 16) + ": 0/0");
    EXPECT_TRUE(blank->list()->rows.empty());
    // The first tab is taken off the city before the next one is put on it, and blank is not used
    // from here on.
    c->removeChildByTag(9100);

    HeroObject* hero = herotest::ownHero(w, 1, 15);
    HeroViewTab1* tab = herotest::hostTab<HeroViewTab1>(w, c, probe, hero);
    EXPECT_FALSE(tab->upButton()->isEnabled());
    // Turning the whole tab on again must not revive the button: the level cap outranks the
    // general switch.
    tab->setEnable(true);
    EXPECT_FALSE(tab->upButton()->isEnabled());
    EXPECT_FALSE(w.harness().tap(tab->upButton()));
    EXPECT_TRUE(probe.naps.empty());
}

// Two calls add two rows of growth: twice 3, 0, 25, 3 and 3. The level and the power stay as they
// were, since this step adds stats alone.
TEST(LevelTab, UpLevelAddsOneGrowthRowOfTheHerosTypeAndRedrawsNothing) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.lv = 30;
    city* c = w.open(ch);
    HeroObject* hero = herotest::ownHero(w, 1, 10);
    const HeroObject before = *hero;
    Probe probe(w.root());
    HeroViewTab1* tab = herotest::hostTab<HeroViewTab1>(w, c, probe, hero);
    tab->upLevel();
    tab->upLevel();
    EXPECT_EQ(hero->upc1, before.upc1 + 6);
    EXPECT_EQ(hero->upc2, before.upc2);
    EXPECT_EQ(hero->upc3, before.upc3 + 50);
    EXPECT_EQ(hero->upc4, before.upc4 + 6);
    EXPECT_EQ(hero->upc5, before.upc5 + 6);
    EXPECT_EQ(hero->lv, 10);
    EXPECT_EQ(hero->lc, before.lc);
    // The row keeps the old number until the hero is shown again, so a caller that wants the new
    // one on screen has to call setHeroInfoView.
    EXPECT_EQ(herotest::texts(tab->list()->rows[8].get())[1], std::to_string(before.upc1)) << "redraws nothing";
}

// ---- skills tab ----

TEST(SkillsTab, ANewHeroHasTwoRedInnateRowsAndFourLearnableRowsThatReportTheirSlot) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    HeroObject* hero = herotest::ownHero(w, 2, 1);
    ASSERT_NE(hero->skstatic1, 0);
    Probe probe(w.root());
    HeroViewTab2* tab = herotest::hostTab<HeroViewTab2>(w, c, probe, hero);
    // The headings sit at rows 0 and 3, so slots 1 and 2 are rows 1 and 2 while slots 3 to 6 are
    // rows 4 to 7. Use tab->row(slot) rather than the list index.
    ASSERT_EQ(tab->list()->rows.size(), 8u);  // two headings, six slots
    EXPECT_EQ(herotest::texts(tab->list()->rows[0].get()), (std::vector<std::string>{T(w, 129), T(w, 149)}));
    EXPECT_EQ(herotest::texts(tab->list()->rows[3].get()), (std::vector<std::string>{T(w, 130), T(w, 150)}));

    for (int slot = 1; slot <= 2; ++slot) {
        SCOPED_TRACE(slot);
        AppObject* row = tab->row(slot);
        ASSERT_NE(row, nullptr);
        const SkillObject* skill = w.model().skillCatalog.find(slot == 1 ? hero->skstatic1 : hero->skstatic2);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(herotest::colourOf(row, skill->name), WidgetStyle::starColor(skill->star));
        // A support skill shows a note in place of its level, so the level checks below do not fit
        // it.
        if (skill->type == HeroViewTab2::kSupportSkill) continue;
        // Level 1 is not below the hero's level 1: red.
        EXPECT_EQ(herotest::colourOf(row, "1"), S::kRed);
        EXPECT_TRUE(row->isButtonEnable());
        // Two separate flags: isButtonEnable() is true while buttonEnabled is false for a skill at
        // the hero's level. Checking one of them does not cover the other.
        EXPECT_FALSE(row->buttonEnabled);
    }
    // Empty learnable slots keep a working button, but with another caption than a filled one.
    for (int slot = 3; slot <= 6; ++slot) {
        SCOPED_TRACE(slot);
        AppObject* row = tab->row(slot);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isButtonEnable());
        auto* caption = dynamic_cast<WidgetLabel*>(row->button()->getChildByTag(AppObject::kCaptionTag));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->string(), T(w, 148));
    }
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(tab->row(1)->button())) << w.harness().lastError();
    // The lower rows come into view as the list is dragged up.
    w.harness().drag({565, 100}, {565, 400}, 0.4, 12);
    // The list needs time to come to rest, otherwise the tap could miss the moving row.
    w.harness().advance(2.0);
    ASSERT_TRUE(w.harness().tap(tab->row(4)->button())) << w.harness().lastError();
    // The reports carry the slot, not the list index: slot 4 is row 5 of the list. Row 1 reports
    // its tap even though its buttonEnabled is false.
    EXPECT_EQ(probe.actions, (std::vector<Report>{{ActionCode::kHeroSkillRow, 1}, {ActionCode::kHeroSkillRow, 4}}));
}

TEST(SkillsTab, SupportSkillsShowTheirNoteAndLevelsShowBonusesUntilAnUpgradePatchesTheRow) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    HeroObject* hero = herotest::ownHero(w, 2, 4);
    const SkillObject* support = herotest::skillOfType(w, 2);
    const SkillObject* attack = herotest::skillOfType(w, 1);
    ASSERT_TRUE(support && attack);
    hero->skstatic1 = support->id;
    // Level 9 is above the hero's level 4, but a support skill's row shows its note and no gauge
    // whatever level is stored.
    hero->skup1 = 9;
    hero->skstatic2 = attack->id;
    hero->skup2 = 3;
    hero->skup2_equip = 2;
    hero->skupexp2 = 50;
    hero->skdynamic2 = 99999;  // no such skill: an empty, learnable row
    Probe probe(w.root());
    HeroViewTab2* tab = herotest::hostTab<HeroViewTab2>(w, c, probe, hero);

    AppObject* supportRow = tab->row(1);
    EXPECT_EQ(herotest::colourOf(supportRow, T(w, 180)), S::kRed);
    EXPECT_EQ(supportRow->getChildByTag(HeroViewTab2::kGaugeTag), nullptr);

    AppObject* row = tab->row(2);
    // The skill's own level decides the colour: 3 is below the hero's 4, so the text is green
    // although 3 + 2 would be above it.
    EXPECT_EQ(herotest::colourOf(row, "3+2"), S::kGreen);
    auto* gauge = dynamic_cast<RuneClass*>(row->getChildByTag(HeroViewTab2::kGaugeTag));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->max(), w.root().getExp(3));
    EXPECT_EQ(herotest::colourOf(row, "50/" + std::to_string(w.root().getExp(3))), S::kWhite);
    EXPECT_TRUE(tab->row(4)->isButtonEnable()) << "an unknown skill id shows as an empty learnable row";

    // One level up: the bare level, still green below the hero's level 4.
    hero->skup2 = 3 + 1;
    hero->skupexp2 = 0;
    // The caller writes the new level to the hero first, then asks for the patch. The row is
    // changed in place: row and gauge, fetched before the call, are read again below.
    tab->upLevel(2);
    // After the upgrade the text is the level without its bonus of 2, and the button goes off with
    // it.
    EXPECT_EQ(herotest::colourOf(row, "4"), S::kRed) << "level 4 is the hero's level";
    EXPECT_FALSE(row->isButtonEnable());
    EXPECT_EQ(gauge->max(), w.root().getExp(4));
    tab->setEnable(true);
    EXPECT_FALSE(row->isButtonEnable()) << "off for good";

    // The arguments are slot, skill, level and bonus, and they alone supply the "1+3" expected
    // below, as the test puts no skill into the hero's slot 5. Level 1 is below the hero's 4,
    // hence green.
    tab->learnSkill(5, attack, 1, 3);
    AppObject* learnt = tab->row(5);
    EXPECT_EQ(herotest::colourOf(learnt, "1+3"), S::kGreen);
    EXPECT_EQ(herotest::colourOf(learnt, "0/" + std::to_string(w.root().getExp(1))), S::kWhite);
    auto* caption = dynamic_cast<WidgetLabel*>(learnt->button()->getChildByTag(AppObject::kCaptionTag));
    // The caption changes from the one for learning to the one for raising a skill, and the button
    // stays on.
    EXPECT_EQ(caption->string(), T(w, 24));
    EXPECT_TRUE(learnt->buttonEnabled);
    tab->learnSkill(9, attack, 1, 0);  // no such row: nothing
    EXPECT_EQ(tab->list()->rows.size(), 8u);
}

// ---- star tab ----

TEST(StarTab, ANewHeroShowsGreyRowsAndTheFirstStarsNeedAndTwoStarsTurnTheirRowsGreen) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    HeroObject* hero = herotest::ownHero(w, 11, 1);  // type 1, grade 4
    ASSERT_EQ(hero->star, 7);
    Probe probe(w.root());
    HeroViewTab3* tab = herotest::hostTab<HeroViewTab3>(w, c, probe, hero);
    // The first star needs 2000, the same figure that feeding star experience uses.
    EXPECT_EQ(tab->progress()->string(), T(w, 171) + ": 0/2000");
    EXPECT_TRUE(tab->upButton()->isEnabled());
    ASSERT_EQ(tab->list()->rows.size(), 8u);
    // The icons count from 0 and the rows from 1, because row 0 is not a star row. Star 1 is
    // therefore icon 0 and row 1.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tab->starIcon(i)->frameName(), "mvstarsmall_dis.png");
    for (int star = 1; star <= 7; ++star)
        EXPECT_EQ(tab->list()->rows[star]->getChildByTag(HeroViewTab3::kIconTag)->frameName(), "mvstarsmall_dis.png");

    const HeroObject before = *hero;
    // upstar is raised before each call because upLevel adds the row of the star just reached:
    // star 1 gives 200 of upc3, star 2 gives 10 of upc4. Calling it first would add the wrong row.
    hero->upstar = 1;
    tab->upLevel();
    hero->upstar = 2;
    tab->upLevel();
    EXPECT_EQ(hero->upc3, before.upc3 + 200);
    EXPECT_EQ(hero->upc4, before.upc4 + 10);
    EXPECT_EQ(hero->upc5, before.upc5);
    // The hero is shown again so that icons, rows and progress follow the new star count.
    tab->setHeroInfoView(hero);
    for (int star = 1; star <= 7; ++star) {
        SCOPED_TRACE(star);
        eng::Node* row = tab->list()->rows[star].get();
        const eng::Color3B want = star <= 2 ? S::kGreen : S::kGrey;
        // The table names the stat by its number, and its text is 30 plus that number, so upc3
        // reads text 33.
        const StarGrowthTable::Cell cell = StarGrowthTable::cell(1, star);
        EXPECT_EQ(herotest::colourOf(row, T(w, 30 + cell.stat)), want);
        EXPECT_EQ(herotest::colourOf(row, "+" + std::to_string(cell.amount)), want);
        EXPECT_EQ(row->getChildByTag(HeroViewTab3::kIconTag)->frameName(),
                  star <= 2 ? "mvstarsmall4.png" : "mvstarsmall_dis.png");
        EXPECT_EQ(tab->starIcon(star - 1)->frameName(), star <= 2 ? "mvstarsmall4.png" : "mvstarsmall_dis.png");
    }
    // A star needs ten times the experience of the level with the number of stars held: with two
    // stars that is 10 times 380, or 3800.
    EXPECT_EQ(tab->progress()->string(), T(w, 171) + ": 0/" + std::to_string(10 * w.root().getExp(2)));

    hero->upstar = 7;
    tab->setHeroInfoView(hero);
    // With all seven stars there is nothing left to ask for, so the button goes off.
    EXPECT_FALSE(tab->upButton()->isEnabled());
    ASSERT_TRUE(probe.naps.empty());
}

TEST(StarTab, TheButtonAsksForStarExperienceItems) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    Probe probe(w.root());
    HeroViewTab3* tab = herotest::hostTab<HeroViewTab3>(w, c, probe, herotest::ownHero(w, 3, 1));
    ASSERT_TRUE(w.harness().tap(tab->upButton())) << w.harness().lastError();
    // 14 is the number of the star crystals, where the level tab asks with 12.
    EXPECT_EQ(probe.naps, (std::vector<Report>{{0, 14}}));
}

// The table needs neither assets nor a world, so this test runs without them. Types 0 and 6 lie
// just outside it and must add nothing.
TEST(StarGrowthTable, SevenStarsOfATypeAddUpToItsRowAndNothingOutsideTheTable) {
    struct Case {
        int type;
        std::array<int, 8> gain;  // upc1..upc8 over all seven stars
    } cases[] = {
        {1, {0, 0, 900, 25, 25, 0, 0, 0}},
        {2, {40, 0, 200, 0, 10, 10, 25, 10}},
        {3, {0, 50, 200, 0, 15, 10, 10, 5}},
        {4, {0, 30, 700, 15, 15, 10, 0, 10}},
        {5, {35, 35, 300, 15, 30, 0, 0, 0}},
        {0, {}},
        {6, {}},
    };
    for (const Case& k : cases) {
        HeroObject h;
        // Runs one step past each end: stars 0 and 8 must add nothing, or the totals would be too
        // high. Type 1 adds up to 900, 25 and 25, the same gains that feeding all seven stars
        // gives.
        for (int star = 0; star <= 8; ++star) StarGrowthTable::addStar(h, k.type, star);
        EXPECT_EQ((std::array<int, 8>{h.upc1, h.upc2, h.upc3, h.upc4, h.upc5, h.upc6, h.upc7, h.upc8}), k.gain)
            << "type " << k.type;
    }
}

// ---- bonds tab ----

bool hasFrame(const eng::Node* row, const std::string& frame) {
    // Looks at the row's direct children and no deeper, so a picture nested inside a button is not
    // found.
    for (const auto& child : row->children())
        if (child->frameName() == frame) return true;
    return false;
}

TEST(BondsTab, EachPartnerRowSaysWhetherItIsOwnedAndPlacedAndOffersItsShortcut) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    // Catalog hero 1's partners: 6 (stat 1), none, 11 (stat 3), 2 (stat 4), none, none, none.
    HeroObjectOpen* entry = w.model().heroCatalog.find(1);
    // Stops the test if the catalog's partners differ, since every row below is built on these
    // numbers.
    ASSERT_EQ(BondRule::partners(*entry), (std::array<int, 7>{6, 0, 11, 2, 0, 0, 0}));
    // Written before the tab is built, so row 5 is drawn with a partner id that leads nowhere.
    entry->hero5 = 4242;  // not in the catalog
    HeroObject* hero = herotest::ownHero(w, 1, 1, 5);
    herotest::ownHero(w, 11, 1, 0);  // owned, not placed
    // The order matters: a search that stopped at the first copy would find the unplaced one and
    // wrongly show the partner as not placed.
    herotest::ownHero(w, 2, 1, 0);   // an unplaced copy first...
    herotest::ownHero(w, 2, 1, 3);   // ...then a placed one
    Probe probe(w.root());
    HeroViewTab4* tab = herotest::hostTab<HeroViewTab4>(w, c, probe, hero);
    ASSERT_EQ(tab->list()->rows.size(), 7u);
    // This list has no heading, so partner k is at index k - 1, unlike the rows of the star tab.
    auto rowOf = [&](int k) { return tab->list()->rows[k - 1].get(); };
    // Partner k raises stat k, and the stat's text is again 30 plus its number.
    auto bonus = [&](int k) { return T(w, 30 + k) + " +5%"; };

    // Not owned: grey, a recruit button.
    EXPECT_EQ(herotest::colourOf(rowOf(1), bonus(1)), S::kGrey);
    EXPECT_EQ(rowOf(1)->extra->frameName(), "heroicon6_dis.png");
    EXPECT_FALSE(hasFrame(rowOf(1), "checkbox_on.png"));
    // Owned, not placed: grey, the check mark, a team button.
    EXPECT_EQ(herotest::colourOf(rowOf(3), bonus(3)), S::kGrey);
    EXPECT_TRUE(hasFrame(rowOf(3), "checkbox_on.png"));
    EXPECT_FALSE(hasFrame(rowOf(3), "mvattackstatus.png"));
    // Placed (one of two copies): green bonus, the placed mark, no button.
    EXPECT_EQ(herotest::colourOf(rowOf(4), bonus(4)), S::kGreen);
    EXPECT_EQ(herotest::colourOf(rowOf(4), w.model().heroCatalog.find(2)->name), WidgetStyle::starColor(6));
    // A placed partner needs no shortcut, so the row has no button at all rather than one that is
    // off.
    EXPECT_EQ(rowOf(4)->button(), nullptr);
    EXPECT_TRUE(hasFrame(rowOf(4), "mvattackstatus.png"));
    // No partner, or one the catalog lacks: the lock alone.
    for (int k : {2, 5, 6, 7}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(herotest::texts(rowOf(k)).empty());
        EXPECT_EQ(rowOf(k)->button(), nullptr);
        EXPECT_EQ(rowOf(k)->extra->frameName(), "mvitemlock.png");
    }

    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(rowOf(1)->button())) << w.harness().lastError();
    ASSERT_TRUE(w.harness().tap(rowOf(3)->button())) << w.harness().lastError();
    // The reports carry the partner's catalog id, 6 and 11, not the row. The action code tells
    // whether to recruit the hero or to place it.
    EXPECT_EQ(probe.actions,
              (std::vector<Report>{{ActionCode::kBondToRecruit, 6}, {ActionCode::kBondToFormation, 11}}));
}

// Hero 1 becomes its own second partner, and its one owned copy is placed. The shown hero itself
// must therefore count in the search; skipping it would leave the row grey.
TEST(BondsTab, AHeroListedAsItsOwnPlacedPartnerShowsPlaced) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    w.model().heroCatalog.find(1)->hero2 = 1;
    HeroObject* hero = herotest::ownHero(w, 1, 1, 5);
    Probe probe(w.root());
    HeroViewTab4* tab = herotest::hostTab<HeroViewTab4>(w, c, probe, hero);
    EXPECT_EQ(herotest::colourOf(tab->list()->rows[1].get(), T(w, 32) + " +5%"), S::kGreen);
}

}  // namespace
