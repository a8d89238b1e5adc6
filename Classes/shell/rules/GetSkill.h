#pragma once
// A pool of skill ids handed out at random without repeats: filled from the
// skill catalog by hero type or by star, then drawn one id at a time. Made
// by its user (new hero, new skill book, generated enemy) for one job and
// deleted after it; it draws from the game's one random stream.

#include <vector>

#include "base/Random.h"
#include "shell/model/IdMap.h"
#include "shell/model/SkillObject.h"

class GetSkill {
public:
    // An empty pool drawing from the given stream.
    explicit GetSkill(eng::Random& random);

    // The pool becomes the catalog's ids from 10(t−1)+1 to 10t, in catalog
    // order; for a type outside 1..5 both bounds are 0.
    void addSkillIdByAtt(const IdMap<SkillObject>& catalog, int type);
    // The pool becomes the ids of the catalog's skills of that star.
    void addSkillIdByStar(const IdMap<SkillObject>& catalog, int star);
    // The pool becomes every id of the catalog.
    void addSkillId(const IdMap<SkillObject>& catalog);
    // 0 when slot is above tier (pool unchanged) or the pool is empty;
    // otherwise the id at position int(r·n) (n folded to 0), removed.
    int getSkillId(int slot, int tier);
    // The ids still in the pool, in order.
    const std::vector<int>& pool() const { return pool_; }

private:
    eng::Random& random_;
    std::vector<int> pool_;
};
