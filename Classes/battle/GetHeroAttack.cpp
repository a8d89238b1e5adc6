/*
 * Turns hero catalog templates into fighters and appends them to the model's enemy team. The
 * public entry points take templates, levels and places from different sources, and all of them
 * end in one builder that rolls base stats, adds growth, scales the result and draws skills. Every
 * draw comes from one shared random stream, so the order of calls decides the outcome. Teams with
 * random places refill the place pool first, while the boss stands on a fixed place. The enemy
 * team is never emptied here, so a second call adds to it.
 */
#include "battle/GetHeroAttack.h"

#include <memory>

#include "base/Log.h"
#include "shell/rules/GetSkill.h"
#include "shell/rules/HeroBaseStats.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/rules/TypeGrowthTable.h"

namespace {

constexpr int kBossTemplate = 1;
constexpr int kBossPlace = 5;
constexpr int kBossHp = 5000000;

int trunc(float v) { return static_cast<int>(v); }

}  // namespace

GetHeroAttack::GetHeroAttack(eng::Random& random) : random_(random) {}

float GetHeroAttack::levelScale(int level) {
    static constexpr float kScale[12] = {0.5f, 0.8f, 1.1f, 1.2f, 1.5f, 2.0f, 2.9f, 4.2f, 5.3f, 6.4f, 7.3f, 8.6f};
    // Bands are five levels wide: level 12 gives band 2 and the factor 1.1. The test below 5 also
    // keeps a negative level from giving a negative index.
    int band = level < 5 ? 0 : level / 5;
    if (band > 11) band = 11;
    return kScale[band];
}

void GetHeroAttack::addPoss() { pool_ = {1, 2, 3, 4, 5, 6, 7, 8, 9}; }

int GetHeroAttack::getPoss() {
    if (pool_.empty()) return 0;
    const int n = static_cast<int>(pool_.size());
    int i = trunc(random_.uniform() * static_cast<float>(n));
    // A product that reaches n would index past the end, so it takes the first free place instead.
    if (i >= n) i = 0;
    const int place = pool_[i];
    pool_.erase(pool_.begin() + i);
    return place;
}

void GetHeroAttack::upLevel(HeroObject* hero, int type) { TypeGrowthTable::addLevels(*hero, type, hero->lv); }

int GetHeroAttack::tierFor(int level) {
    if (level <= 11) return 2;
    if (level <= 19) return random_.uniform() < 0.5f ? 2 : 3;
    if (level <= 26) {
        // The second test takes its own draw, so tier 2 comes up about 33% of the time, tier 3
        // about 44% and tier 4 about 22%.
        if (random_.uniform() < 0.333f) return 2;
        return random_.uniform() < 0.666f ? 3 : 4;
    }
    // From level 27 the draw 0 becomes tier 6 and 1 becomes tier 2, so tier 2 is twice as likely
    // as each of 3, 4, 5 and 6.
    int t = trunc(random_.uniform() * 6.0f);
    if (t == 0) t = 6;
    if (t == 1) t = 2;
    return t;
}

HeroObject* GetHeroAttack::build(PlayerClass& player, const HeroObjectOpen& open, int level, int place, bool boss) {
    auto hero = std::make_shared<HeroObject>();
    hero->id = open.id;
    hero->status = place;
    hero->lv = level;
    // A template of another type gets no roll, growth or scaling, but still receives skills and
    // joins the team.
    if (open.type >= 1 && open.type <= 5) {
        HeroBaseStats::roll(*hero, open.type, open.star, random_);
        upLevel(hero.get(), open.type);
        const float scale = levelScale(level);
        // Scaling comes after growth, so it multiplies base and growth together: 101 at level 20
        // (factor 1.5) becomes 151.
        hero->upc1 = trunc(static_cast<float>(hero->upc1) * scale);
        hero->upc2 = trunc(static_cast<float>(hero->upc2) * scale);
        hero->upc3 = trunc(static_cast<float>(hero->upc3) * scale);
    }
    if (boss) {
        hero->upc1 = sat::mul(hero->upc1, 2);
        hero->upc2 = sat::mul(hero->upc2, 2);
        hero->upc3 = kBossHp;
    }
    const int tier = tierFor(level);
    GetSkill skills(random_);
    skills.addSkillIdByAtt(player.skillCatalog, open.type);
    int* slots[6] = {&hero->skstatic1, &hero->skstatic2, &hero->skdynamic1,
                     &hero->skdynamic2, &hero->skdynamic3, &hero->skdynamic4};
    for (int i = 0; i < 6; ++i) *slots[i] = skills.getSkillId(i + 1, tier);
    int* levels[6] = {&hero->skup1, &hero->skup2, &hero->skupd1, &hero->skupd2, &hero->skupd3, &hero->skupd4};
    // Each skill level is drawn from 1 up to half the hero's level: at level 10 a draw of 0.5
    // gives 3. Levels 0 and 1 give 1.
    const float half = static_cast<float>(level / 2);
    for (int* l : levels) *l = trunc(random_.uniform() * half + 1.0f);
    // The team's shared pointer keeps the hero alive, so the returned raw pointer is good only
    // while the team holds it.
    player.enemyTeam.push_back(hero);
    return hero.get();
}

int GetHeroAttack::teamSize(int stage) {
    if (stage <= 2) return 2;
    if (stage >= 32) return 5;
    // Each row is a ladder of thresholds: every rung takes a fresh draw, and
    // the first draw below its threshold gives that rung's size.
    struct Ladder {
        int lastStage;
        int first;              // the size of the first rung
        float thresholds[3];    // 0 ends the ladder
    };
    static constexpr Ladder kLadders[] = {
        {6, 1, {0.5f, 0, 0}},
        {11, 2, {0.333f, 0.666f, 0}},
        {16, 2, {0.25f, 0.5f, 0.75f}},
        {21, 2, {0.2f, 0.4f, 0.6f}},
        {26, 3, {0.2f, 0.4f, 0}},
        {31, 3, {0.1f, 0.2f, 0}},
    };
    // Stages of 32 and more have returned already, so the row ending at 31 stops this search.
    const Ladder* row = &kLadders[0];
    while (stage > row->lastStage) ++row;
    int size = row->first;
    for (float threshold : row->thresholds) {
        if (threshold == 0) break;
        // At stage 9 a first draw below 0.333 gives 2, otherwise a new draw below 0.666 gives 3,
        // otherwise the size is 4.
        if (random_.uniform() < threshold) return size;
        ++size;
    }
    return size;
}

void GetHeroAttack::addHeroId(PlayerClass* player, int) {
    if (!player) return;
    const int stage = player->battleTarget;
    const int n = teamSize(stage);
    addPoss();
    const auto& catalog = player->heroCatalog.items();
    if (catalog.empty()) {
        ENG_LOGW("enemy team: the hero catalog is empty; stage %d has no enemies", stage);
        return;
    }
    const int size = static_cast<int>(catalog.size());
    for (int i = 0; i < n; ++i) {
        int pick = trunc(random_.uniform() * static_cast<float>(size));
        if (pick >= size) pick = size - 1;
        // The stage doubles as the hero's level. Picks are independent, so a template can appear
        // twice.
        if (catalog[pick]) build(*player, *catalog[pick], stage, getPoss(), false);
    }
}

void GetHeroAttack::addHeroId2(PlayerClass* player) {
    if (!player || !player->character) return;
    const CharObject& c = *player->character;
    const int ids[5] = {c.atkhero1, c.atkhero2, c.atkhero3, c.atkhero4, c.atkhero5};
    const int lvs[5] = {c.atkherolv1, c.atkherolv2, c.atkherolv3, c.atkherolv4, c.atkherolv5};
    addPoss();
    for (int i = 0; i < 5; ++i) {
        // Id 0 marks an empty slot; it and an unknown id are skipped without using up a place.
        const HeroObjectOpen* open = ids[i] ? player->heroCatalog.find(ids[i]) : nullptr;
        if (open) build(*player, *open, lvs[i], getPoss(), false);
    }
}

void GetHeroAttack::addHeroId4(PlayerClass* player) {
    if (!player || !player->character) return;
    const HeroObjectOpen* open = player->heroCatalog.find(kBossTemplate);
    if (!open) {
        ENG_LOGW("enemy team: hero %d missing from the catalog; no boss", kBossTemplate);
        return;
    }
    build(*player, *open, player->character->id + 10, kBossPlace, true);
}

void GetHeroAttack::addHeroId11(PlayerClass* player, BoardObjectOpen* entrant, bool own) {
    if (!player) return;
    if (!entrant) {
        ENG_LOGW("enemy team: no arena entrant; its side stays empty");
        return;
    }
    addPoss();
    for (int i = 1; i <= 5; ++i) {
        const int id = *entrant->heroId(i);
        const HeroObjectOpen* open = id ? player->heroCatalog.find(id) : nullptr;
        if (!open) continue;
        HeroObject* hero = build(*player, *open, *entrant->heroLv(i), getPoss(), false);
        // The hero joins the enemy team list either way; only this flag tells the sides apart.
        hero->isown = own ? 1 : 0;
    }
}
