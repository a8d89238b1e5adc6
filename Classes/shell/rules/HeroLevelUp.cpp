/*
 * Adds level growth and combat power to a hero and, when it is placed, the same power to the
 * player's character.
 */
#include "shell/rules/HeroLevelUp.h"

#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/rules/TypeGrowthTable.h"

bool HeroLevelUp::rise(PlayerClass& player, HeroObject& hero) {
    hero.lv = sat::add(hero.lv, 1, sat::kLevel);
    return grow(player, hero, 1);
}

bool HeroLevelUp::grow(PlayerClass& player, HeroObject& hero, int levels) {
    if (levels <= 0) return false;
    const HeroObjectOpen* entry = player.heroCatalog.find(hero.id);
    // A hero missing from the catalog is passed on as type 0.
    TypeGrowthTable::addLevels(hero, entry ? entry->type : 0, levels);
    const long long power = 1LL * kPower * levels;
    hero.lc = sat::add(hero.lc, power, sat::kScore);
    // The hero has already grown here; false means the character's power was left alone.
    if (hero.status <= 0 || !player.character) return false;
    player.character->lc = sat::add(player.character->lc, power, sat::kScore);
    return true;
}
