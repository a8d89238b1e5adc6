/*
 * Looks up catalog heroes by star and reports the gaps. The check logs both the missing grades and
 * the hero cards that name one, but returns only the grades.
 */
#include "shell/rules/HeroGradePools.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"

std::vector<int> HeroGradePools::pool(const PlayerClass& player, int grade) {
    std::vector<int> ids;
    if (grade < kLowestGrade || grade > kHighestGrade) return ids;
    for (const auto& entry : player.heroCatalog)
        if (entry && entry->star == grade) ids.push_back(entry->id);
    return ids;
}

bool HeroGradePools::hasGrade(const PlayerClass& player, int grade) {
    if (grade < kLowestGrade || grade > kHighestGrade) return false;
    // Stops at the first match and builds no list, unlike pool.
    return std::any_of(player.heroCatalog.begin(), player.heroCatalog.end(),
                       [grade](const auto& entry) { return entry && entry->star == grade; });
}

std::vector<int> HeroGradePools::checkCatalog(const PlayerClass& player) {
    std::vector<int> missing;
    for (int grade = kLowestGrade; grade <= kHighestGrade; ++grade) {
        if (hasGrade(player, grade)) continue;
        ENG_LOGW("hero catalog: no hero of grade %d; draws that can give it are refused", grade);
        missing.push_back(grade);
    }
    for (const auto& item : player.itemCatalog) {
        if (!item || item->type != kHeroCardType) continue;
        // Levels outside 1..6 never have a hero, so the loop ends at level 7 at the latest,
        // however large lvmax is. A card of levels 2 to 4 with only grade 3 missing is logged
        // once, for 3.
        for (int lv = item->lvmin; lv <= item->lvmax; ++lv) {
            if (hasGrade(player, lv)) continue;
            ENG_LOGW("item catalog: hero card %d of level %d names a grade without heroes; it will be refused",
                     item->id, lv);
            // A level range read from a file may be huge: one line per card is enough.
            break;
        }
    }
    return missing;
}
