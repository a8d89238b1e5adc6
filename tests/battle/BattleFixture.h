#pragma once
// A small battle for the rules tests: a model with a hero and skill catalog,
// a 3×3 battle map whose two place layers hold places 1 to 9 on the same
// cells, the field with a recording view, the turn order and the two
// processors, all drawing from one random stream the test can queue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "battle/MapClass.h"
#include "battle/PlayHeroProcess.h"
#include "battle/PlayHotroProcess.h"
#include "battle/PlaySatthuongProcess.h"
#include "battle/RecordingBattleFieldView.h"
#include "map/TmxMap.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/PlayerClass.h"

// A 3×3 map: each place layer holds GIDs 2..10 (places 1..9) row by row from the top.
inline std::string battleMapXml(bool withPlace2 = true) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<map version=\"1.0\" orientation=\"orthogonal\" width=\"3\" height=\"3\" tilewidth=\"32\" "
        "tileheight=\"32\">\n"
        " <tileset firstgid=\"1\" name=\"places\" tilewidth=\"32\" tileheight=\"32\"/>\n"
        " <layer name=\"Place1\" width=\"3\" height=\"3\"><data encoding=\"csv\">2,3,4,\n5,6,7,\n8,9,10</data></layer>\n";
    if (withPlace2)
        xml += " <layer name=\"Place2\" width=\"3\" height=\"3\"><data encoding=\"csv\">2,3,4,\n5,6,7,\n8,9,10</data></layer>\n";
    return xml + "</map>\n";
}

// Base stats of a test hero: the two attacks, hit points, defences, speed.
struct Stats {
    int atk1 = 100;
    int atk2 = 0;
    int hp = 1000;
    int def1 = 0;
    int def2 = 0;
    int speed = 0;
};

class BattleFixture : public ::testing::Test {
protected:
    BattleFixture() {
        player.character = std::make_shared<CharObject>();
        player.battleMode = BattleMode::kCampaign;
        for (int type = 1; type <= 5; ++type) addCatalogHero(type, type, 3);
        field.setPlayer(&player);
        field.setView(&view);
        field.setPlayHero(&turns);
        turns.setPlayer(&player);
        damage.setPlayer(&player);
        support.setPlayer(&player);
        support.setMap(&field);
        field.iniMap("mapbg1.png", eng::TmxMap::parse(battleMapXml(), "map/bgplay.tmx"));
        field.addPlace1();
        field.addPlace2();
    }

    // A hero catalog entry.
    HeroObjectOpen& addCatalogHero(int id, int type, int star) {
        auto h = std::make_shared<HeroObjectOpen>();
        h->id = id;
        h->type = type;
        h->star = star;
        player.heroCatalog.insert(id, h);
        return *h;
    }

    // A skill catalog entry of that type (0 passive, 1 attack, 2 support).
    SkillObject& addSkill(int id, int type, int v1 = 0, int v2 = 0) {
        auto s = std::make_shared<SkillObject>();
        s->id = id;
        s->type = type;
        s->upc1 = v1;
        s->upc2 = v2;
        player.skillCatalog.insert(id, s);
        return *s;
    }

    // A hero record of catalog id `type` (types 1..5 are catalog ids 1..5).
    static std::shared_ptr<HeroObject> hero(int idrd, int type, int place, Stats s = {}) {
        auto h = std::make_shared<HeroObject>();
        h->id = type;
        h->idrd = idrd;
        h->lv = 10;
        h->status = place;
        h->upc1 = s.atk1;
        h->upc2 = s.atk2;
        h->upc3 = s.hp;
        h->upc4 = s.def1;
        h->upc5 = s.def2;
        h->upc8 = s.speed;
        return h;
    }

    // Places an owned hero (own side) or an enemy-team hero (enemy side).
    MonterObject* place(bool own, int idrd, int type, int placeNo, Stats s = {}) {
        auto h = hero(idrd, type, placeNo, s);
        (own ? player.heroes : player.enemyTeam).push_back(h);
        return field.addHeroEp(*h, own);
    }

    // Builds the turn order once every unit stands.
    void startTurns() { turns.iniViewMonter(field); }

    // Puts a status effect straight on a unit.
    static void give(MonterObject* u, int kind, int uses) { u->effects.push_back(EffectObject{kind, uses}); }

    // Queues exact uniform values for the next draws.
    void queue(std::initializer_list<double> rs) {
        for (double r : rs) random.queueUniform(r);
    }

    // The damage numbers drawn so far.
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const auto& e : view.eventsNamed("damageNumber")) out.push_back(e.value);
        return out;
    }

    PlayerClass player;
    eng::Random random{12345};
    RecordingBattleFieldView view;
    MapClass field{random};
    PlayHeroProcess turns{random};
    PlaySatthuongProcess damage{random};
    PlayHotroProcess support{random};
};
