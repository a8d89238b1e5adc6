// The skill pool: filling by type or star and drawing without repeats.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "shell/rules/GetSkill.h"

namespace {

// The tests fill a skill pool from a small catalog and then draw from it, checking which ids
// enter, in what order, and what a draw takes out. The catalogs are made by hand with just an id
// and a star, the two fields the filters look at. Where a draw must be predictable, a uniform
// number is queued in the random source before getSkillId runs, since the pool holds on to that
// source from its construction. A fill has to come before the draws, and the pool's contents are
// read back through pool().
IdMap<SkillObject> catalog(std::initializer_list<std::pair<int, int>> idAndStar) {
    IdMap<SkillObject> out;
    for (auto [id, star] : idAndStar) {
        auto s = std::make_shared<SkillObject>();
        s->id = id;
        s->star = star;
        out.insert(id, s);
    }
    return out;
}

TEST(GetSkill, TenDrawsFromTenIdsGiveEachOnceThenZero) {
    IdMap<SkillObject> skills;
    // Ids are stored from 20 down to 11, so the check on the pool can tell catalog order from
    // numeric order; type 2 takes ids 11 to 20 and therefore the whole catalog.
    for (int id = 20; id >= 11; --id) {
        auto s = std::make_shared<SkillObject>();
        s->id = id;
        skills.insert(id, s);
    }
    eng::Random random(12345);
    GetSkill pool(random);
    pool.addSkillIdByAtt(skills, 2);
    ASSERT_EQ(pool.pool(), (std::vector<int>{20, 19, 18, 17, 16, 15, 14, 13, 12, 11})) << "catalog order";
    std::vector<int> drawn;
    for (int i = 0; i < 10; ++i) drawn.push_back(pool.getSkillId(1, 1));
    // The order of the draws depends on the seed, so the ids are sorted before comparing. Ten
    // different ids from ten draws mean that a drawn id leaves the pool.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(pool.getSkillId(1, 1), 0) << "an empty pool gives 0";
}

TEST(GetSkill, SlotAboveTierGivesZeroAndDrawsNothing) {
    IdMap<SkillObject> skills = catalog({{1, 1}, {2, 1}, {3, 2}});
    eng::Random random(1);
    GetSkill pool(random);
    pool.addSkillIdByAtt(skills, 1);
    // The queued number is a marker: if the refused call drew anything, queued() would fall to 0
    // and later draws of the same source would shift.
    random.queueUniform(0.5);
    EXPECT_EQ(pool.getSkillId(3, 2), 0);
    EXPECT_EQ(pool.pool(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(random.queued(), 1u) << "no random number was used";
}

TEST(GetSkill, PositionIsIntegerPartOfRTimesSizeFoldedAtTheTop) {
    IdMap<SkillObject> skills = catalog({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    struct Case {
        double r;
        int expected;
    };
    // With four ids the position is the integer part of r times 4: 0.49 gives 1.96, position 1, id
    // 2, and 0.99 gives 3.96, position 3, id 4. For r = 1.0 the product is 4, one past the end,
    // and it folds back to position 0, id 1.
    for (Case c : {Case{0.0, 1}, Case{0.49, 2}, Case{0.5, 3}, Case{0.99, 4}, Case{1.0, 1}}) {
        eng::Random random(1);
        GetSkill pool(random);
        pool.addSkillId(skills);
        random.queueUniform(c.r);
        EXPECT_EQ(pool.getSkillId(0, 1), c.expected) << "r " << c.r;
        EXPECT_EQ(pool.pool().size(), 3u);
    }
}

TEST(GetSkill, FillsByTypeRangeOrByStar) {
    IdMap<SkillObject> skills = catalog({{0, 5}, {1, 1}, {10, 2}, {11, 2}, {41, 1}, {50, 3}, {51, 1}});
    eng::Random random(1);
    GetSkill pool(random);
    struct Case {
        int type;
        std::vector<int> ids;
    };
    // Types 1 to 5 own ten ids apiece, from 10 * (type - 1) + 1 to 10 * type, so 10 belongs to
    // type 1 and 11 to type 2. Types 0 and 6 leave just id 0 in the pool; 51, which the same
    // formula would give to type 6, is not taken.
    for (const Case& c : {Case{1, {1, 10}}, Case{2, {11}}, Case{5, {41, 50}}, Case{0, {0}}, Case{6, {0}}}) {
        pool.addSkillIdByAtt(skills, c.type);
        EXPECT_EQ(pool.pool(), c.ids) << "type " << c.type;
    }
    pool.addSkillIdByStar(skills, 1);
    EXPECT_EQ(pool.pool(), (std::vector<int>{1, 41, 51}));
    // The same pool is refilled throughout, so a fill replaces what was there. A star that no
    // skill has leaves it empty instead of keeping the star 1 ids.
    pool.addSkillIdByStar(skills, 9);
    EXPECT_TRUE(pool.pool().empty());
    EXPECT_EQ(pool.getSkillId(0, 1), 0);
}

}  // namespace
