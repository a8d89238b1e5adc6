/*
 * Fills the duel block of a character with one opponent, from the model's lists and the shared
 * random stream. draw sets the expiry, picks a name and asks rivalNamed for a ranking entry of
 * that name; without one, generate makes up level, cups and heroes. Hero levels and stakes come
 * last because they depend on the level and cups chosen before. The model is only read; the
 * results go into the character passed in.
 */
#include "modes/DuelDraw.h"

#include <algorithm>
#include <climits>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/RankObject.h"
#include "shell/model/Saturating.h"
#include "shell/model/Utf8Text.h"

DuelDraw::DuelDraw(const PlayerClass& player, eng::Random& random) : player_(player), random_(random) {}

int DuelDraw::cupFactor(int level) {
    if (level <= 4) return 5;
    if (level <= 9) return 20;
    if (level <= 19) return 35;
    if (level <= 29) return 50;
    if (level <= 39) return 60;
    return 70;
}

int DuelDraw::drawFrom(std::vector<int>& pool) {
    // Scales the draw to an index: 0.5 in a pool of 7 gives 3.
    size_t p = static_cast<size_t>(random_.uniform() * static_cast<float>(pool.size()));
    if (p >= pool.size()) p = 0;  // a draw of exactly 1.0
    const int v = pool[p];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(p));
    return v;
}

std::string DuelDraw::nameOf(const PlayerClass& player, const CharObject& c, const std::string& fallback) {
    // Covers the index -1 that draw stores when there are no rival names, and an index past the
    // end of the list.
    if (c.atkidname < 0 || static_cast<size_t>(c.atkidname) >= player.rivalNames.size()) return fallback;
    return Utf8Text::cut(player.rivalNames[static_cast<size_t>(c.atkidname)], RankObject::kNameBytes);
}

const RankObject* DuelDraw::rivalNamed(const PlayerClass& player, int nameIndex) {
    if (nameIndex < 0 || static_cast<size_t>(nameIndex) >= player.rivalNames.size()) return nullptr;
    // The ranking keeps its names cut to its field; compare like with like.
    const std::string name = Utf8Text::cut(player.rivalNames[static_cast<size_t>(nameIndex)], RankObject::kNameBytes);
    for (const auto& entry : player.ranking)
        // Id 0 is the player's own entry, never an opponent.
        if (entry && entry->id != 0 && entry->name == name) return entry.get();
    return nullptr;
}

void DuelDraw::generate(CharObject& c, int heroIds[5]) {
    const float r1 = random_.uniform();
    // The level lies within 5 of the character's: at level 10 a draw of 0.5 gives 10, and the ends
    // are 15 and 5.
    int lv = sat::fromReal(static_cast<double>(c.lv) + 5.0 - 10.0 * r1, sat::kLevel);
    if (lv <= kLeastLevel - 1) lv = kLeastLevel;
    c.atklv = lv;
    const int k = cupFactor(lv);
    const float r2 = random_.uniform();
    // The cups spread evenly from (lv + 1)·k down to (lv − 1)·k. Level 10 has k = 35, so they run
    // from 385 to 315. Up to level 4 the formula gives at most 25, so such opponents end at the
    // minimum of 50.
    const int cups = sat::fromReal((static_cast<double>(lv) + 1.0) * k - 2.0 * k * r2, sat::kScore);
    c.atkcup = cups <= kLeastCups - 1 ? kLeastCups : cups;

    // Heroes are removed from this pool as they are drawn, so one catalog entry cannot fill two
    // slots.
    std::vector<int> pool;
    for (const auto& hero : player_.heroCatalog)
        if (hero) pool.push_back(hero->id);
    bool short_ = false;
    for (int i = 0; i < 5; ++i) {
        heroIds[i] = 0;
        // The chance of an empty slot is drawn first, so a used-up pool is noted only when a slot
        // was really to be filled.
        if (random_.uniform() < kEmptySlotChance) continue;
        if (pool.empty()) {
            short_ = true;
            continue;
        }
        heroIds[i] = drawFrom(pool);
    }
    if (short_) ENG_LOGW("duel: the hero catalog holds %zu heroes; the other slots stay empty", player_.heroCatalog.size());
}

void DuelDraw::draw(CharObject& c, uint32_t now) {
    // Held at the maximum near the end of the 32-bit range; a wrapped sum would be a small time
    // already past.
    c.timeattack = now > UINT32_MAX - kKeepSeconds ? UINT32_MAX : now + kKeepSeconds;

    const int names = static_cast<int>(player_.rivalNames.size());
    if (names > 0) {
        std::vector<int> pool(static_cast<size_t>(names));
        for (int i = 0; i < names; ++i) pool[static_cast<size_t>(i)] = i;
        c.atkidname = drawFrom(pool);
    } else {
        ENG_LOGW("duel: the rival-name list is empty; the opponent has no name of its own");
        c.atkidname = -1;
    }

    int heroIds[5] = {0, 0, 0, 0, 0};
    // An index of -1 finds no rival, so a nameless opponent is generated too.
    if (const RankObject* rival = rivalNamed(player_, c.atkidname)) {
        c.atklv = rival->lv;
        c.atkcup = rival->cup;
        const int ids[5] = {rival->hero1, rival->hero2, rival->hero3, rival->hero4, rival->hero5};
        std::copy(ids, ids + 5, heroIds);
    } else {
        generate(c, heroIds);
    }
    c.atkhero1 = heroIds[0];
    c.atkhero2 = heroIds[1];
    c.atkhero3 = heroIds[2];
    c.atkhero4 = heroIds[3];
    c.atkhero5 = heroIds[4];

    // Halved as an integer, so a hero's level runs from x to 2x: an opponent of level 13 has x = 6
    // and heroes from 6 to 12. An empty slot keeps level 0.
    const int x = c.atklv / 2;
    int* levels[5] = {&c.atkherolv1, &c.atkherolv2, &c.atkherolv3, &c.atkherolv4, &c.atkherolv5};
    for (int i = 0; i < 5; ++i) {
        *levels[i] = 0;
        if (heroIds[i] > 0) *levels[i] = sat::fromReal(x + static_cast<double>(random_.uniform()) * x, sat::kLevel);
    }

    // The stakes never offer more cups than the opponent has, nor take more than the character has.
    c.atkcupwin = std::clamp(static_cast<int>(10.0f * random_.uniform() + 5.0f), 0, std::max(c.atkcup, 0));
    // From 200 to 1000, with no limit taken from either side.
    c.atkgold = static_cast<int>(800.0f * random_.uniform() + 200.0f);
    c.atkcuplose = std::clamp(static_cast<int>(10.0f * random_.uniform() + 5.0f), 0, std::max(c.thecup, 0));
}
