/*
 * Casts support skills through updateHotro on a field of two against two and checks the waits, hit
 * points, effect lists and animations that result. A fixture sets known starting values, a table
 * compares the state after one cast per skill id, and separate tests cover repeated casts, icon
 * positions and units killed by a drain. Random draws come from a queue filled before the call
 * under test, so its values must stand in the order in which they are drawn.
 */
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "shell/codes/BattleMode.h"

namespace {

using Effects = std::vector<std::pair<int, int>>;  // kind, uses left

// Turns effects into plain pairs that gtest can compare. List order is kept, so the expectations
// also fix that a new effect goes to the end.
Effects effectsOf(const MonterObject* u) {
    Effects out;
    for (const EffectObject& e : u->effects) out.emplace_back(e.kind, e.uses);
    return out;
}

// Caster (own, place 1) and an ally (own, place 2) against two enemies.
class SupportField : public BattleFixture {
protected:
    // The events of the setup are cleared last, so a test counts just what its own cast plays. The
    // starting effects of the ally and enemy1 let a row tell an effect added behind an old one
    // from a list that was cleared.
    SupportField() {
        for (int id : {2, 6, 7, 12, 13, 14, 15, 16, 18, 22, 26, 29, 30, 32, 34, 44, 45, 46, 50, 3}) addSkill(id, 2);
        addSkill(40, 1);  // an attack skill
        caster = place(true, 1, 1, 1);
        ally = place(true, 2, 1, 2);
        enemy1 = place(false, 11, 2, 1);
        enemy2 = place(false, 12, 2, 2);
        caster->wait = 0;
        ally->wait = 35;
        enemy1->wait = 35;
        enemy2->wait = 40;
        give(ally, 15, 2);
        give(enemy1, 13, 1);
        startTurns();
        view.clearEvents();
    }
    void cast(int id) { support.updateHotro(id, field, caster, field.units(true), field.units(false)); }

    // Plain pointers to units held by the field's lists. A test that reads a unit after its
    // removal must first hold a shared_ptr to it.
    MonterObject* caster;
    MonterObject* ally;
    MonterObject* enemy1;
    MonterObject* enemy2;
};

// State expected after one cast; the lists put the caster before the ally and enemy1 before
// enemy2.
struct SupportCase {
    int id;
    std::vector<int> ownWait, enemyWait, ownHp, enemyHp;
    std::vector<Effects> ownEffects, enemyEffects;
    size_t flashes;  // "ui_dachenggong" effects played
};

class SupportTable : public SupportField, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SupportTable, AppliesTheSkillOfItsId) {
    const SupportCase& c = GetParam();
    queue({0.99});  // the drain picks the second enemy
    cast(c.id);
    EXPECT_EQ((std::vector<int>{caster->wait, ally->wait}), c.ownWait);
    EXPECT_EQ((std::vector<int>{enemy1->wait, enemy2->wait}), c.enemyWait);
    EXPECT_EQ((std::vector<int>{caster->hp, ally->hp}), c.ownHp);
    EXPECT_EQ((std::vector<int>{enemy1->hp, enemy2->hp}), c.enemyHp);
    EXPECT_EQ((std::vector<Effects>{effectsOf(caster), effectsOf(ally)}), c.ownEffects);
    EXPECT_EQ((std::vector<Effects>{effectsOf(enemy1), effectsOf(enemy2)}), c.enemyEffects);
    auto flashes = view.eventsNamed("skillEffect");
    EXPECT_EQ(flashes.size(), c.flashes);
    for (const auto& f : flashes) EXPECT_EQ(f.name, "ui_dachenggong");
    // Gauges never show more than full.
    EXPECT_LE(view.gauge({true, 1}).value, 1000);
}

// Starting state from the SupportField constructor, for sides a skill leaves alone. A change there
// must be repeated here.
const std::vector<int> kOwnWait{0, 35}, kEnemyWait{35, 40}, kHp{1000, 1000};
const std::vector<Effects> kOwnFx{{}, {{15, 2}}}, kEnemyFx{{{13, 1}}, {}};

// Skill 50 halves the own waits in whole numbers, 35 to 17. Skill 18 takes 5 off and may pass
// zero, 0 to -5. Skill 46 takes 500 from one enemy and gives each of the two own units 250, past
// their full 1000. The id names the test, so it may stand in one row only.
INSTANTIATE_TEST_SUITE_P(
    Support, SupportTable,
    ::testing::Values(
        SupportCase{2, kOwnWait, {40, 45}, kHp, kHp, kOwnFx, kEnemyFx, 2},
        SupportCase{18, {-5, 30}, kEnemyWait, kHp, kHp, kOwnFx, kEnemyFx, 2},
        SupportCase{34, kOwnWait, {70, 80}, kHp, kHp, kOwnFx, kEnemyFx, 2},
        SupportCase{50, {0, 17}, kEnemyWait, kHp, kHp, kOwnFx, kEnemyFx, 2},
        SupportCase{6, kOwnWait, kEnemyWait, kHp, kHp, {{}, {}}, kEnemyFx, 2},
        SupportCase{30, kOwnWait, kEnemyWait, kHp, kHp, {{}, {}}, kEnemyFx, 2},
        SupportCase{7, kOwnWait, kEnemyWait, kHp, kHp, {{{7, 1}}, {{15, 2}, {7, 1}}}, kEnemyFx, 0},
        SupportCase{26, kOwnWait, kEnemyWait, kHp, kHp, {{{26, 1}}, {{15, 2}, {26, 1}}}, kEnemyFx, 0},
        SupportCase{15, kOwnWait, kEnemyWait, kHp, kHp, {{{15, 3}}, {{15, 2}, {15, 3}}}, kEnemyFx, 0},
        SupportCase{16, kOwnWait, kEnemyWait, kHp, kHp, {{{16, 3}}, {{15, 2}, {16, 3}}}, kEnemyFx, 0},
        SupportCase{13, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, {{{13, 1}, {13, 3}}, {{13, 3}}}, 0},
        SupportCase{14, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, {{{13, 1}, {14, 3}}, {{14, 3}}}, 0},
        SupportCase{22, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, {{{13, 1}, {22, 3}}, {{22, 3}}}, 0},
        SupportCase{29, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, {{{13, 1}, {29, 1}}, {{29, 1}}}, 0},
        SupportCase{45, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, {{{13, 1}, {45, 1}}, {{45, 1}}}, 0},
        SupportCase{44, kOwnWait, kEnemyWait, kHp, kHp, {{{44, 1}}, {{15, 2}}}, kEnemyFx, 0},
        SupportCase{12, kOwnWait, kEnemyWait, {1200, 1000}, kHp, kOwnFx, kEnemyFx, 1},
        SupportCase{32, kOwnWait, kEnemyWait, {1100, 1100}, kHp, kOwnFx, kEnemyFx, 2},
        SupportCase{46, kOwnWait, kEnemyWait, {1250, 1250}, {1000, 500}, kOwnFx, kEnemyFx, 4},
        SupportCase{3, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, kEnemyFx, 0},    // no action
        SupportCase{40, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, kEnemyFx, 0},   // not a support skill
        SupportCase{99, kOwnWait, kEnemyWait, kHp, kHp, kOwnFx, kEnemyFx, 0}),  // not in the catalog
    [](const ::testing::TestParamInfo<SupportCase>& info) { return "skill" + std::to_string(info.param.id); });

class SupportTest : public SupportField {};

// With three effects on each unit beforehand, none of the nine skills may lengthen a list on
// either side. Skill 44 passes that limit once; its second cast adds nothing.
TEST_F(SupportTest, UnitsHoldThreeEffectsAndTheCastersOwn44MayBeAFourth) {
    for (MonterObject* u : {caster, ally, enemy1, enemy2}) {
        u->effects.clear();
        for (int i = 0; i < 3; ++i) give(u, 16, 1);
    }
    for (int id : {7, 13, 14, 15, 16, 22, 26, 29, 45}) {
        cast(id);
        for (MonterObject* u : {caster, ally, enemy1, enemy2}) EXPECT_EQ(u->effects.size(), 3u) << "skill " << id;
    }
    cast(44);
    ASSERT_EQ(caster->effects.size(), 4u);
    EXPECT_EQ(caster->effects.back().kind, 44);
    cast(44);
    EXPECT_EQ(caster->effects.size(), 4u);
    // Four icons stand in one row centred on the unit.
    auto icons = view.icons({true, 1});
    ASSERT_EQ(icons.size(), 4u);
    // Icons stand 30 apart around x 40, the first at 40 - 15 * (n - 1): four start at -5, two at
    // 25, one at 40.
    const float xs[] = {-5, 25, 55, 85};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(icons[i].x, xs[i]);
}

TEST_F(SupportTest, EffectIconsStandLowerOverBossEnemiesAndRecentre) {
    player.battleMode = BattleMode::kBoss;
    enemy1->effects.clear();
    cast(13);
    cast(29);
    auto boss = view.icons({false, 11});
    ASSERT_EQ(boss.size(), 2u);
    EXPECT_EQ(boss[0].x, 25);
    EXPECT_EQ(boss[1].x, 55);
    EXPECT_EQ(boss[0].y, 230);
    cast(7);
    auto own = view.icons({true, 1});
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].x, 40);
    EXPECT_EQ(own[0].y, 130);
}

TEST_F(SupportTest, SecondCastsAddEffectsThatDoNotMerge) {
    cast(13);
    cast(13);
    EXPECT_EQ(enemy2->countEffects(13), 2);
    EXPECT_EQ(enemy1->countEffects(13), 3);
    // Each kind-13 effect takes 10 % off every hit of the unit and spends a
    // use per target: this row attack hits both own units.
    queue({0.0, 0.99, 0.0, 0.0, 0.99, 0.0});
    // Both effects start with 3 uses and spend one on each of the two targets, leaving 1. The cut
    // is a whole number: 10 % of 81 counts as 8, which gives 73.
    damage.updateSatthuong(0, field, enemy2, field.units(true));
    EXPECT_EQ(caster->hp, 1000 - 73);  // 90 → 81 → 73
    EXPECT_EQ(ally->hp, 1000 - 73);
    ASSERT_EQ(enemy2->effects.size(), 2u);
    for (const EffectObject& e : enemy2->effects) EXPECT_EQ(e.uses, 1);
}

TEST_F(SupportTest, ADrainedUnitBelowOneHitPointLeavesAndTheShareStaysPositive) {
    enemy2->hp = 300;
    player.expTally = 0;
    std::shared_ptr<MonterObject> keep = field.units(false)[1];  // outlives its removal
    queue({0.99, 0.0, 0.0});  // pick the second enemy; its kill's experience and gold
    cast(46);
    // The full 500 is taken although 300 were left, and the healing is half of that 500 for each
    // own unit.
    EXPECT_EQ(enemy2->hp, -200);
    ASSERT_EQ(field.units(false).size(), 1u);
    EXPECT_EQ(field.units(false).front().get(), enemy1);
    EXPECT_EQ(player.killCount, 1);
    EXPECT_EQ(player.expTally, 200);
    EXPECT_EQ(caster->hp, 1250);
    EXPECT_EQ(ally->hp, 1250);
    EXPECT_EQ(turns.turnList().size(), 3u);
    EXPECT_FALSE(view.onField({false, 12}));
}

TEST_F(SupportTest, DrainingStraightFromTheFieldsListsRemovesTheFallenSafely) {
    enemy1->hp = 100;
    std::shared_ptr<MonterObject> keep = field.units(false)[0];
    queue({0.0, 0.0, 0.0});
    // The field's own lists go straight in, so removing enemy1 changes the list the drain is
    // working on. The first draw picks enemy1, the other two serve its reward.
    support.update6(field.units(true), field.units(false));
    ASSERT_EQ(field.units(false).size(), 1u);
    EXPECT_EQ(field.units(false).front().get(), enemy2);
    EXPECT_EQ(caster->hp, 1250);
}

TEST_F(SupportTest, AnEnemyDrainKillsAnOwnUnitWithoutReward) {
    ally->hp = 100;
    // The sides are swapped, so 0.99 picks the ally. One value is enough because a fallen own unit
    // brings no reward to draw.
    queue({0.99});
    support.updateHotro(46, field, enemy1, field.units(false), field.units(true));
    EXPECT_EQ(field.units(true).size(), 1u);
    EXPECT_EQ(player.killCount, 0);
    EXPECT_EQ(enemy1->hp, 1250);
    EXPECT_EQ(enemy2->hp, 1250);
}

}  // namespace
