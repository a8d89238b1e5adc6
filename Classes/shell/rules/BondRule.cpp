/*
 * Reads the partner ids of a catalog entry and finds where a partner stands among the player's
 * heroes, with a status above 0 meaning on the formation.
 */
#include "shell/rules/BondRule.h"

#include "shell/model/PlayerClass.h"

std::array<int, BondRule::kPartners> BondRule::partners(const HeroObjectOpen& e) {
    return {e.hero1, e.hero2, e.hero3, e.hero4, e.hero5, e.hero6, e.hero7};
}

BondRule::Partner BondRule::partner(const PlayerClass& player, int partnerId) {
    if (partnerId == 0 || !player.heroCatalog.find(partnerId)) return Partner::None;
    Partner found = Partner::NotOwned;
    for (const auto& h : player.heroes) {
        if (!h || h->id != partnerId) continue;
        if (h->status > 0) return Partner::Placed;
        // An unplaced copy does not end the search, since a later copy of the same hero may be
        // placed.
        found = Partner::Owned;
    }
    return found;
}

bool BondRule::placed(const PlayerClass& player, int partnerId) {
    if (partnerId == 0) return false;
    for (const auto& h : player.heroes)
        if (h && h->id == partnerId && h->status > 0) return true;
    return false;
}
