/*
 * Fills a pool of skill ids from the catalog and draws from it at random; each fill replaces the
 * previous pool, so a fill must come before the draws.
 */
#include "shell/rules/GetSkill.h"

GetSkill::GetSkill(eng::Random& random) : random_(random) {}

void GetSkill::addSkillIdByAtt(const IdMap<SkillObject>& catalog, int type) {
    const bool known = type >= 1 && type <= 5;
    // Type 3 covers ids 21 to 30.
    const int low = known ? 10 * (type - 1) + 1 : 0;
    const int high = known ? 10 * type : 0;
    pool_.clear();
    for (const auto& s : catalog) {
        if (s->id >= low && s->id <= high) pool_.push_back(s->id);
    }
}

void GetSkill::addSkillIdByStar(const IdMap<SkillObject>& catalog, int star) {
    pool_.clear();
    for (const auto& s : catalog) {
        if (s->star == star) pool_.push_back(s->id);
    }
}

void GetSkill::addSkillId(const IdMap<SkillObject>& catalog) {
    pool_.clear();
    for (const auto& s : catalog) pool_.push_back(s->id);
}

int GetSkill::getSkillId(int slot, int tier) {
    // Both refusals return before the random stream is touched, so they do not shift later draws.
    if (slot > tier || pool_.empty()) return 0;
    const size_t n = pool_.size();
    // With n = 4, a draw of 0.6 gives position 2.
    size_t pos = static_cast<size_t>(random_.uniform() * static_cast<float>(n));
    if (pos >= n) pos = 0;  // r = 1 reaches n: fold back into the range
    const int id = pool_[pos];
    pool_.erase(pool_.begin() + static_cast<long>(pos));
    return id;
}
