/*
 * Plays five seeded boss-mode battles on a field of its own and checks after each turn that the
 * field's unit lists, the turn list and the recorded drawing still agree. Each round asks the turn
 * order for an actor, lets it use a support skill on every third turn and then attack. The map,
 * the turn order and both processors draw from the fixture's one random stream, so a seed fixes a
 * whole battle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/BattleFixture.h"
#include "battle/ControlHeroAddUpc.h"
#include "shell/codes/BattleMode.h"

namespace {

// Whole battles the way the scene runs them: the next actor attacks (and
// now and then drains or shields first) until one side is empty.
class BattleExchangeTest : public BattleFixture {};

TEST_F(BattleExchangeTest, WholeBattlesKeepFieldTurnOrderAndDrawingConsistent) {
    // Registered before the loop, because each model copies the skill catalog at its start.
    for (int id : {7, 26, 46, 29}) addSkill(id, 2);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        random.seed(seed);
        PlayerClass model;
        model.character = std::make_shared<CharObject>();
        model.heroCatalog = player.heroCatalog;
        model.skillCatalog = player.skillCatalog;
        model.battleMode = BattleMode::kBoss;
        RecordingBattleFieldView drawn;
        MapClass map(random);
        PlayHeroProcess order(random);
        PlaySatthuongProcess hits(random);
        PlayHotroProcess helps(random);
        ControlHeroAddUpc bonus;
        map.setPlayer(&model);
        map.setView(&drawn);
        map.setPlayHero(&order);
        order.setPlayer(&model);
        hits.setPlayer(&model);
        helps.setPlayer(&model);
        helps.setMap(&map);
        bonus.setPlayer(&model);
        map.iniMap("", eng::TmxMap::parse(battleMapXml(), "map/bgplay.tmx"));
        map.addPlace1();
        map.addPlace2();
        const int ownPlaces[] = {1, 2, 5, 7, 9};
        const int enemyPlaces[] = {1, 3, 4, 5, 6, 8};
        // Ids run on from the own side to the enemy side, 1 to 5 and then 6 to 11, so no two units
        // share one.
        int idrd = 1;
        for (int p : ownPlaces) {
            auto h = hero(idrd, (idrd % 5) + 1, p, Stats{300, 200, 2000, 100, 100, 60 + 10 * idrd});
            ++idrd;
            model.heroes.push_back(h);
            bonus.addHero(*h, *map.addHeroEp(*h, true));
        }
        for (int p : enemyPlaces) {
            // Speeds repeat with the remainder: ids 6 to 11 get 70, 80, 50, 60, 70 and 80, which
            // also ties with own heroes at 70 and 80.
            auto h = hero(idrd, (idrd % 5) + 1, p, Stats{250, 250, 1800, 50, 150, 50 + 10 * (idrd % 4)});
            ++idrd;
            model.enemyTeam.push_back(h);
            bonus.addHero2(*h, *map.addHeroEp(*h, false));
        }
        order.iniViewMonter(map);
        // Taken before the first turn, since the kill count is checked against the enemies lost
        // from here.
        const size_t enemies = map.units(false).size();

        int turnsTaken = 0;
        while (!map.units(true).empty() && !map.units(false).empty() && turnsTaken < 500) {
            MonterObject* actor = order.setMonterObject();
            ASSERT_NE(actor, nullptr);
            ++turnsTaken;
            // The bar shows the head of the turn list, at most five.
            std::vector<RecordingBattleFieldView::UnitKey> head;
            for (size_t j = 0; j < order.turnList().size() && j < 5; ++j)
                head.emplace_back(order.turnList()[j]->own, order.turnList()[j]->heroIdrd);
            ASSERT_EQ(drawn.turnBar(), head);
            EXPECT_EQ(actor->wait, 0);

            UnitList& mine = map.units(actor->own);
            UnitList& theirs = map.units(!actor->own);
            const int support[] = {46, 7, 26, 29};
            // Turns 3, 6, 9 and 12 pick skills 29, 26, 7 and 46, so the four come round every
            // twelve turns.
            if (turnsTaken % 3 == 0) helps.updateHotro(support[turnsTaken % 4], map, actor, mine, theirs);
            // `theirs` refers to the map's own list, so a side emptied by the support skill is
            // seen here and not attacked.
            if (!theirs.empty()) hits.updateSatthuong(turnsTaken % 2, map, actor, theirs);

            // Units below 1 hit point have left; the turn list holds exactly the field's units.
            std::set<const MonterObject*> onField;
            for (bool side : {true, false})
                for (const auto& u : map.units(side)) {
                    EXPECT_GE(u->hp, 1);
                    EXPECT_LE(u->effects.size(), 4u);
                    onField.insert(u.get());
                    EXPECT_TRUE(drawn.onField({u->own, u->heroIdrd}));
                }
            std::set<const MonterObject*> listed;
            for (const auto& u : order.turnList()) listed.insert(u.get());
            // Sets of addresses ignore order; a fallen unit still listed or a standing one dropped
            // makes them differ.
            ASSERT_EQ(listed, onField);
        }
        EXPECT_TRUE(map.units(true).empty() || map.units(false).empty()) << "no side fell in 500 turns";
        EXPECT_EQ(static_cast<size_t>(model.killCount), enemies - map.units(false).size());
        EXPECT_GT(model.character->bosshp, 0);
        EXPECT_EQ(drawn.markerShown(), !order.turnList().empty());
    }
}

}  // namespace
