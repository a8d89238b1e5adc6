/*
 * Checks the damage calculation from its parts up to whole attacks. Plain tests call the base
 * damage, the hit and critical rolls and the choice of targets with hand-made units; a table then
 * runs updateSatthuong for one attacker and one target, and the last tests add several targets,
 * kills, rewards, scores and enemy skills. The results depend on queued random values, drawn per
 * target as hit, critical, and then either experience and gold for a kill or the height of the
 * number shown. A change in the order or count of draws therefore shifts the values for later
 * targets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "battle/BattleFixture.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/Saturating.h"

namespace {

// Builds a unit outside any field. Stats not listed keep their defaults, so a row names just the
// ones that matter to it.
MonterObject unit(int type, std::initializer_list<std::pair<int, int>> stats) {
    MonterObject u;
    u.type = type;
    for (const auto& [k, v] : stats) u.upc[k] = v;
    return u;
}

// Worked numbers: a defence stops a tenth plus its value in thousandths, less the break in
// percent, held between 0.1 and 0.75. With attacks of 100, defences of 100 and a first break of
// 10, the parts are 90 and 80, together 170. Stat 11 raises damage against a type the attacker
// beats and stat 12 lowers it for a defender with the advantage, both up to 0.75: 90 becomes 157
// or 22, with fractions cut off.
TEST(BaseDamage, FollowsAttacksDefencesAdvantageAndBonus) {
    struct Case {
        const char* what;
        MonterObject a, t;
        int b1, b2, expected;
    };
    const Case cases[] = {
        {"plain attack 1", unit(1, {{1, 100}}), unit(3, {}), 0, 0, 90},
        {"both attacks", unit(1, {{1, 100}, {2, 100}}), unit(3, {}), 0, 0, 180},
        {"defence 100", unit(1, {{1, 100}}), unit(3, {{4, 100}}), 0, 0, 80},
        {"defence 650 lets a quarter through", unit(1, {{1, 100}}), unit(3, {{4, 650}}), 0, 0, 25},
        {"defence 2000 held at 0.75", unit(1, {{1, 100}}), unit(3, {{4, 2000}}), 0, 0, 25},
        {"break 30 on defence 2 of 100 held at 0.1", unit(1, {{2, 100}}), unit(3, {{5, 100}}), 0, 30, 90},
        {"break 1 meets defence 1 only", unit(1, {{1, 100}, {2, 100}}), unit(3, {{4, 100}, {5, 100}}), 10, 0, 170},
        {"advantage over type 2", unit(1, {{1, 100}, {11, 25}}), unit(2, {}), 0, 0, 112},
        {"advantage held at 0.75", unit(1, {{1, 100}, {11, 100}}), unit(2, {}), 0, 0, 157},
        {"type 5 over type 1", unit(5, {{1, 100}, {11, 25}}), unit(1, {}), 0, 0, 112},
        {"type 5 resists type 1", unit(1, {{1, 100}}), unit(5, {{12, 25}}), 0, 0, 67},
        {"resistance held at 0.75", unit(2, {{1, 100}}), unit(1, {{12, 100}}), 0, 0, 22},
        {"no relation", unit(1, {{1, 100}, {11, 25}}), unit(3, {{12, 25}}), 0, 0, 90},
        {"damage bonus", unit(1, {{1, 100}, {9, 50}}), unit(3, {}), 0, 0, 135},
        {"negative becomes 10", unit(1, {{1, -100}}), unit(3, {}), 0, 0, 10},
        {"zero stays zero", unit(1, {}), unit(3, {}), 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaySatthuongProcess::getSatthuong(&c.a, &c.t, c.b1, c.b2), c.expected) << c.what;
}

TEST(AttackRolls, HitAndCriticalChancesAreClamped) {
    eng::Random random;
    PlaySatthuongProcess damage(random);
    struct Case {
        int stat, bonus;
        double r;
        bool yes;
    };
    // The chance starts at 0.70 and gains a thousandth per stat point and a hundredth per bonus
    // point, so stat 280 reaches 0.98. Stat 900 gets no further: 0.99 still misses. Pairs of draws
    // lie just under and just over each expected limit.
    const Case hits[] = {{0, 0, 0.69, true},   {0, 0, 0.71, false},  {280, 0, 0.97, true}, {280, 0, 0.99, false},
                         {900, 0, 0.99, false}, {0, 20, 0.89, true}, {0, 20, 0.91, false}, {900, 40, 1.0, false}};
    for (const Case& c : hits) {
        MonterObject a = unit(1, {{7, c.stat}});
        random.queueUniform(c.r);
        EXPECT_EQ(damage.checkChinhxac(&a, c.bonus), c.yes) << c.stat << " +" << c.bonus << " r " << c.r;
    }
    // Criticals start at 0.05 and stop at 0.40, reached by stat 350. A stat of -900 does not
    // remove the chance, since a draw of 0.04 still succeeds.
    const Case crits[] = {{0, 0, 0.04, true},   {0, 0, 0.06, false},  {350, 0, 0.39, true}, {350, 0, 0.41, false},
                          {900, 0, 0.41, false}, {0, 20, 0.24, true}, {0, 20, 0.26, false}, {-900, 0, 0.04, true}};
    for (const Case& c : crits) {
        MonterObject a = unit(1, {{6, c.stat}});
        random.queueUniform(c.r);
        EXPECT_EQ(damage.checkChimang(&a, c.bonus), c.yes) << c.stat << " +" << c.bonus << " r " << c.r;
    }
}

TEST(TargetChoice, FollowsTheAttackersTypeAndPlace) {
    eng::Random random;
    PlaySatthuongProcess damage(random);
    struct Case {
        int type, place;
        std::vector<int> enemies, hit;
    };
    // Places 1 to 9 form rows 1-3, 4-6 and 7-9. Types 1 and 3 hit a column and type 2 a row; when
    // their own is empty they move to another one. From place 9 an empty column 3-6-9 leads to
    // 1-4-7 before 2-5-8, and from place 7 an empty row leads to 4-6 before 1-3. The targets keep
    // the order of the enemy list.
    const Case cases[] = {
        {1, 1, {2, 5, 3, 8}, {2, 5, 8}},  // column 1-4-7 empty
        {3, 9, {1, 7, 2}, {1, 7}},
        {1, 5, {9, 3}, {9, 3}},
        {2, 5, {2, 8}, {2}},  // row 4-6 empty, then row 1-3
        {2, 1, {8, 5}, {5}},
        {2, 2, {7, 1, 3}, {1, 3}},
        {2, 8, {5, 2, 8}, {8}},
        {2, 7, {2, 5}, {5}},
        {4, 1, {3, 9}, {3, 9}},
        {5, 1, {4}, {4}},
    };
    // One process object serves all cases, so each choice must also replace the targets of the one
    // before.
    for (const Case& c : cases) {
        UnitList other;
        for (int p : c.enemies) {
            other.push_back(std::make_shared<MonterObject>());
            other.back()->place = p;
        }
        switch (c.type) {
            case 1: damage.getMonterSatthuong1(other, c.place); break;
            case 2: damage.getMonterSatthuong2(other, c.place); break;
            case 3: damage.getMonterSatthuong3(other, c.place); break;
            case 4: damage.getMonterSatthuong4(other, c.place); break;
            default: damage.getMonterSatthuong5(other, c.place); break;
        }
        std::vector<int> got;
        for (const auto& t : damage.targets()) got.push_back(t->place);
        EXPECT_EQ(got, c.hit) << "type " << c.type << " at " << c.place;
    }
    EXPECT_EQ(random.queued(), 0u);
}

TEST(TargetChoice, TypesFourAndFiveDropRandomUnitsDownToThree) {
    eng::Random random;
    PlaySatthuongProcess damage(random);
    UnitList five;
    for (int p = 1; p <= 5; ++p) {
        five.push_back(std::make_shared<MonterObject>());
        five.back()->place = p;
    }
    struct Case {
        double r1, r2;
        std::vector<int> hit;
    };
    // r = 1 picks the last unit (a draw reaching n is folded back).
    const Case cases[] = {{0.0, 0.99, {2, 3, 4}}, {1.0, 1.0, {1, 2, 3}}, {0.5, 0.0, {2, 4, 5}}};
    // Draws 0.5 and 0.0 remove index 2 of five, which is place 3, and then index 0 of the
    // remaining four, which is place 1; places 2, 4 and 5 stay. The same list is used again for
    // the next case, so the choice must not shorten the list it is given.
    for (const Case& c : cases) {
        random.queueUniform(c.r1);
        random.queueUniform(c.r2);
        damage.getMonterSatthuong4(five, 1);
        std::vector<int> got;
        for (const auto& t : damage.targets()) got.push_back(t->place);
        EXPECT_EQ(got, c.hit);
        EXPECT_EQ(random.queued(), 0u);
    }
}

// One attack of an own type-1 unit on place 1 against one enemy of type 3.
struct AttackCase {
    const char* name;
    Stats attacker;
    int bonus9 = 0, critBonus10 = 0;
    std::vector<EffectObject> attackerEffects;
    Stats target;
    std::vector<EffectObject> targetEffects;
    // 0 is a normal attack; 1 and 2 use the skill in that slot of the attacker's hero.
    int slot = 0;
    // The defaults give a hit without a critical. A row changes rHit to 0.99 for a miss or rCrit
    // to 0.0 for a critical.
    double rHit = 0.0, rCrit = 0.99;
    int loss = 0;      // target hit points lost
    int attackerHp = 1000;
    std::vector<EffectObject> attackerLeft, targetLeft;  // kinds and uses left
};

class AttackTable : public BattleFixture, public ::testing::WithParamInterface<AttackCase> {};

// The form of std::equal with both ends also compares the lengths, so an effect left over on
// either side fails the check.
bool sameEffects(const std::vector<EffectObject>& a, const std::vector<EffectObject>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const EffectObject& x, const EffectObject& y) { return x.kind == y.kind && x.uses == y.uses; });
}

// Runs one attack and compares both units, the number shown, the gauge, the icons and the
// animation. The effect lists are set before the attack and compared after it, which shows both
// what an effect did and how many uses it cost.
TEST_P(AttackTable, ResolvesThePipelineInOrder) {
    const AttackCase& c = GetParam();
    addSkill(500, 1, 200, 0);
    MonterObject* a = place(true, 1, 1, 1, c.attacker);
    a->upc[9] = c.bonus9;
    a->upc[10] = c.critBonus10;
    a->effects = c.attackerEffects;
    // The record added last belongs to the attacker just placed. Skill parts are read from it and
    // not from the unit, so slot 1 finds skill 500 here and slot 2 an id without a catalog entry.
    HeroObject& h = *player.heroes.back();
    h.skstatic1 = 500;
    h.skup1 = 3;
    h.skup1_equip = 1;
    h.skstatic2 = 501;  // not in the catalog
    h.skup2 = 4;
    MonterObject* t = place(false, 2, 3, 1, c.target);
    t->effects = c.targetEffects;
    queue({c.rHit, c.rCrit, 0.0});
    damage.updateSatthuong(c.slot, field, a, field.units(false));
    EXPECT_EQ(t->hp, c.target.hp - c.loss);
    EXPECT_EQ(a->hp, c.attackerHp);
    if (c.loss >= 1)
        EXPECT_EQ(numbers(), std::vector<int>{c.loss});
    else
        EXPECT_TRUE(numbers().empty());
    // Hit points may exceed the full value in stat 3, but the gauge stops there.
    EXPECT_EQ(view.gauge({false, 2}).value, std::min(t->hp, t->upc[3]));
    EXPECT_TRUE(sameEffects(a->effects, c.attackerLeft));
    EXPECT_TRUE(sameEffects(t->effects, c.targetLeft));
    EXPECT_EQ(view.icons({false, 2}).size(), c.targetLeft.size());
    auto hit = view.eventsNamed("skillEffect");
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0].name, "skill_last_10005");  // the type-1 hit animation
}

Stats atk(int a1, int a2 = 0, int hp = 1000) { return Stats{a1, a2, hp, 0, 0, 0}; }
Stats def(int d1, int d2) { return Stats{100, 0, 1000, d1, d2, 0}; }

// Order matters because each step cuts fractions: 90 weakened is 81, and rage makes it 121. A miss
// halves the normal part but not the skill part, hence 67 + 256. Two reflections pass on 45 and
// then 22, leaving the target a loss of 22. An armour break spends one use per attack part, so a
// last use helps the first part alone: 90 + 80 = 170. In the shield row with two 45 effects the
// loss stays 0, yet all three effects are spent.
INSTANTIATE_TEST_SUITE_P(
    Damage, AttackTable,
    ::testing::Values(
        AttackCase{"plain", atk(100), 0, 0, {}, atk(0), {}, 0, 0.0, 0.99, 90},
        AttackCase{"miss", atk(100), 0, 0, {}, atk(0), {}, 0, 0.99, 0.99, 45},
        AttackCase{"critical", atk(100), 0, 50, {}, atk(0), {}, 0, 0.0, 0.0, 135},
        AttackCase{"missAndCritical", atk(100), 0, 50, {}, atk(0), {}, 0, 0.99, 0.0, 67},
        AttackCase{"skillPart", atk(100), 0, 0, {}, atk(0), {}, 1, 0.0, 0.99, 90 + 256},
        AttackCase{"skillPartNotHalved", atk(100), 0, 50, {}, atk(0), {}, 1, 0.99, 0.0, 67 + 256},
        AttackCase{"skillMissingFromCatalog", atk(100), 0, 0, {}, atk(0), {}, 2, 0.0, 0.99, 90},
        AttackCase{"shield", atk(100), 0, 0, {}, atk(0), {{26, 1}}, 0, 0.0, 0.99, 0},
        AttackCase{"exposed", atk(100), 0, 0, {}, atk(0), {{45, 1}, {26, 1}, {45, 1}}, 0, 0.0, 0.99, 0, 1000, {}, {}},
        AttackCase{"exposedOnce", atk(100), 0, 0, {}, atk(0), {{45, 1}}, 0, 0.0, 0.99, 108},
        AttackCase{"weakened", atk(100), 0, 0, {{13, 3}}, atk(0), {}, 0, 0.0, 0.99, 81, 1000, {{13, 2}}, {}},
        AttackCase{"weakenedThenRaged", atk(100), 0, 0, {{13, 1}, {44, 1}}, atk(0), {}, 0, 0.0, 0.99, 121},
        AttackCase{"rage", atk(100), 0, 0, {{44, 1}}, atk(0), {}, 0, 0.0, 0.99, 135},
        AttackCase{"reflection", atk(100), 0, 0, {}, atk(0), {{7, 1}}, 0, 0.0, 0.99, 45, 955},
        AttackCase{"reflectionTwice", atk(100), 0, 0, {}, atk(0), {{7, 1}, {7, 1}}, 0, 0.0, 0.99, 22, 1000 - 45 - 22},
        AttackCase{"reflectionKeepsOneHp", atk(100, 0, 30), 13, 0, {}, atk(0), {{7, 1}}, 0, 0.0, 0.99, 50, 1},
        AttackCase{"armourBreak", atk(100, 100), 0, 0, {}, def(100, 100), {{14, 3}}, 0, 0.0, 0.99, 180, 1000, {},
                   {{14, 1}}},
        AttackCase{"armourBreakLastUse", atk(100, 100), 0, 0, {}, def(100, 100), {{14, 1}}, 0, 0.0, 0.99, 170},
        AttackCase{"deepBreak", atk(0, 100), 0, 0, {}, def(0, 100), {{22, 3}}, 0, 0.0, 0.99, 90, 1000, {}, {{22, 2}}},
        AttackCase{"focus", atk(100), 0, 0, {{16, 3}}, atk(0), {}, 0, 0.85, 0.99, 90, 1000, {{16, 2}}, {}},
        AttackCase{"unfocused", atk(100), 0, 0, {}, atk(0), {}, 0, 0.85, 0.99, 45},
        AttackCase{"fury", atk(100), 0, 50, {{15, 1}}, atk(0), {}, 0, 0.0, 0.2, 135}),
    [](const ::testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.name); });

class DamageTest : public BattleFixture {};

// The blow is 90 for each target. It kills the unit with 50 hit points and also the one with
// exactly 90, since zero counts as dead. Low draws give 200 experience and 100 gold, high draws
// 210 and 150. Removal happens while the attack goes through its targets, so the survivor in the
// middle checks that none is skipped.
TEST_F(DamageTest, KillingHitsRemoveUnitsBookRewardsAndShowNoNumber) {
    player.battleMode = BattleMode::kBoss;
    MonterObject* a = place(true, 1, 4, 5);
    MonterObject* e1 = place(false, 11, 3, 1, atk(0, 0, 50));
    MonterObject* e2 = place(false, 12, 3, 2, atk(0, 0, 1000));
    MonterObject* e3 = place(false, 13, 3, 3, atk(0, 0, 90));
    startTurns();
    // Per target: hit, critical; then the kill's experience and gold, or the number's height.
    queue({0.0, 0.99, 0.0, 0.0, /*e2*/ 0.0, 0.99, 0.0, /*e3*/ 0.0, 0.99, 1.0, 1.0});
    damage.updateSatthuong(0, field, a, field.units(false));
    EXPECT_EQ(random.queued(), 0u);
    ASSERT_EQ(field.units(false).size(), 1u);
    EXPECT_EQ(field.units(false).front().get(), e2);
    EXPECT_EQ(e2->hp, 910);
    EXPECT_EQ(numbers(), std::vector<int>{90});
    EXPECT_EQ(player.expTally, 200 + 210);
    EXPECT_EQ(player.goldTally, 100 + 150);
    EXPECT_EQ(player.killCount, 2);
    EXPECT_EQ(player.character->bosshp, 270);  // the whole damage, also beyond what was left
    EXPECT_EQ(damage.targets().size(), 1u);
    EXPECT_EQ(turns.turnList().size(), 2u);
    EXPECT_FALSE(view.onField({false, 11}));
    EXPECT_FALSE(view.onField({false, 13}));
    (void)e1;
    (void)e3;
}

TEST_F(DamageTest, MultiTargetAttacksSpendAttackerEffectsAsDocumented) {
    MonterObject* a = place(true, 1, 4, 5);
    give(a, 16, 3);  // once per attack
    give(a, 44, 1);  // once per target hit
    for (int p = 1; p <= 3; ++p) place(false, 10 + p, 3, p);
    // Three targets are within the limit, so no draw is needed to drop one, and three values per
    // target suffice. The first hit uses up the 44 effect, which is why only 135 is raised.
    queue({0.0, 0.99, 0.0, 0.0, 0.99, 0.0, 0.0, 0.99, 0.0});
    damage.updateSatthuong(0, field, a, field.units(false));
    EXPECT_EQ(numbers(), (std::vector<int>{135, 90, 90}));
    ASSERT_EQ(a->effects.size(), 1u);
    EXPECT_EQ(a->effects[0].kind, 16);
    EXPECT_EQ(a->effects[0].uses, 2);
    EXPECT_EQ(view.icons({true, 1}).size(), 1u);
}

TEST_F(DamageTest, ArenaScoreCountsFullDamageAndShieldsAddNothing) {
    player.battleMode = BattleMode::kArenaAttack;
    MonterObject* a = place(true, 1, 1, 1);
    place(false, 11, 3, 1, atk(0, 0, 40));
    MonterObject* shielded = place(false, 12, 3, 4);
    give(shielded, 26, 1);
    // Places 1 and 4 share a column, so both are hit. The first dies and draws its reward; the
    // shielded one takes no damage and needs no number height, so two values end the queue.
    queue({0.0, 0.99, 0.5, 0.5, 0.0, 0.99});
    damage.updateSatthuong(0, field, a, field.units(false));
    EXPECT_EQ(player.damageScore, 90);
    EXPECT_EQ(player.character->bosshp, 0);
    EXPECT_EQ(shielded->hp, 1000);
    EXPECT_TRUE(shielded->effects.empty());
}

// Stats, bonuses, score and hit points all start near the limits of their ranges. Each sum has to
// stop at its limit: a wrapped loss could heal the target, and a wrapped score could turn
// negative.
TEST_F(DamageTest, HugeStatsSaturateEveryStepInsteadOfWrapping) {
    player.battleMode = BattleMode::kArenaAttack;
    player.damageScore = 1'999'999'000;
    MonterObject* a = place(true, 1, 1, 1);
    a->upc[1] = a->upc[2] = INT_MAX;
    a->upc[6] = 1000;  // always critical
    a->upc[9] = a->upc[10] = INT_MAX;
    give(a, 44, 1);  // +50 %
    MonterObject* t = place(false, 11, 3, 1);
    t->hp = -2'000'000'000;  // a survivor far below zero still takes the blow
    t->upc[3] = INT_MAX;
    queue({0.0, 0.0, 0.5, 0.5});
    damage.updateSatthuong(0, field, a, field.units(false));
    EXPECT_TRUE(field.units(false).empty()) << "struck down, its hit points held at the bottom of int";
    EXPECT_EQ(player.damageScore, sat::kScore.hi);
}

TEST_F(DamageTest, AnOwnUnitKilledByAnEnemyBooksNoReward) {
    MonterObject* enemy = place(false, 11, 1, 1);
    place(true, 1, 3, 4, atk(0, 0, 10));
    startTurns();
    // Just hit and critical are queued, because the death of an own unit draws no experience or
    // gold.
    queue({0.0, 0.99});
    damage.updateSatthuong(0, field, enemy, field.units(true));
    EXPECT_TRUE(field.units(true).empty());
    EXPECT_EQ(player.killCount, 0);
    EXPECT_EQ(player.expTally, 0);
    EXPECT_EQ(turns.turnList().size(), 1u);
}

TEST_F(DamageTest, ASkillWhoseHeroIsMissingChangesNothing) {
    MonterObject* a = place(true, 1, 1, 1);
    MonterObject* t = place(false, 11, 3, 1);
    // The unit stays on the field while its hero record is gone, so a skill attack has nowhere to
    // read its skill from and must stop before it plays or changes anything.
    player.heroes.clear();
    view.clearEvents();
    damage.updateSatthuong(1, field, a, field.units(false));
    EXPECT_EQ(t->hp, 1000);
    EXPECT_TRUE(view.events().empty());
    // A normal attack needs no hero record.
    queue({0.0, 0.99, 0.0});
    damage.updateSatthuong(0, field, a, field.units(false));
    EXPECT_EQ(t->hp, 910);
}

TEST_F(DamageTest, EnemySkillsComeFromItsPlaceAndInAReplayFromItsSide) {
    addSkill(600, 1, 100);
    addSkill(700, 1, 300);
    // An attack of 0 leaves the skill as the sole source of damage, so the loss shows directly
    // which hero record was used.
    MonterObject* own = place(true, 1, 3, 2, atk(0, 0, 5000));
    MonterObject* e = place(false, 11, 1, 2, atk(0));
    player.enemyTeam.back()->skstatic1 = 700;
    queue({0.0, 0.99, 0.0});
    damage.updateSatthuong(1, field, e, field.units(true));
    EXPECT_EQ(own->hp, 5000 - 300);

    // An arena replay holds both teams in the enemy team; two may share a place.
    player.battleMode = BattleMode::kArenaReplay;
    auto mine = hero(21, 1, 2);
    mine->isown = 1;
    mine->skstatic1 = 600;
    // The own hero stands first and shares place 2 with the attacker. A search by place alone
    // would find it and use skill 600, ending at 5000 - 400; matching the side as well repeats the
    // 300 of skill 700.
    player.enemyTeam.insert(player.enemyTeam.begin(), mine);
    queue({0.0, 0.99, 0.0});
    damage.updateSatthuong(1, field, e, field.units(true));
    EXPECT_EQ(own->hp, 5000 - 600);
}

}  // namespace
