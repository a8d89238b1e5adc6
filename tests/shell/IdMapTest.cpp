// The id dictionary of the catalogs and the character's records: found by
// id whatever the id's size or sign, kept in storing order, a repeated id
// replacing its record in place; a fill deferred to the first use.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/model/IdMap.h"

namespace {

// The tests store small tagged records in the id map and check lookup, order, replacement,
// clearing and deferred filling. The tag tells two records with one id apart, so reading the tags
// in map order shows both where a record stands and which version of it is there. A deferred fill
// is a callback that receives the map and inserts into it; the tests count its runs to see when it
// is set off. Looking at the map is itself a use that sets off waiting fills, so the order of the
// checks matters.
struct Rec {
    int id = 0;
    int tag = 0;
};

// Reads through the range loop, which follows storing order and also runs fills that are still
// waiting.
std::vector<int> tagsInOrder(const IdMap<Rec>& map) {
    std::vector<int> tags;
    for (const auto& r : map) tags.push_back(r->tag);
    return tags;
}

TEST(IdMap, FindsEveryIdItStoredAndNoOther) {
    // Small ids, the edges of the plain array, large and negative ones, out of order.
    const int ids[] = {3, 1, 0, 4095, 4096, 250000, -1, INT_MIN, INT_MAX, 17};
    IdMap<Rec> map;
    int tag = 0;
    // Tags count up from 1 in storing order, so the loop below can recompute the expected tag of
    // an id by counting again.
    for (int id : ids) map.insert(id, std::make_shared<Rec>(Rec{id, ++tag}));
    ASSERT_EQ(map.size(), std::size(ids));
    tag = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        ++tag;
        ASSERT_NE(map.find(id), nullptr);
        EXPECT_EQ(map.find(id)->tag, tag);
        EXPECT_TRUE(map.contains(id));
        // Both lookups must lead to the same object, not to equal copies, because a change made
        // through one has to be seen through the other.
        EXPECT_EQ(map.findShared(id).get(), map.find(id));
    }
    // These ids lie next to stored ones: 4094 and 4097 enclose the pair 4095 and 4096, and 2 lies
    // between 1 and 3. A place that exists in the storage but was not filled must read as absent.
    for (int absent : {2, 4094, 4097, 249999, -2, 18}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(map.find(absent), nullptr);
        EXPECT_FALSE(map.contains(absent));
        EXPECT_EQ(map.findShared(absent), nullptr);
    }
    // Iteration ignores the id's value: INT_MIN is the smallest id but was stored eighth, so its
    // tag 8 stands eighth.
    EXPECT_EQ(tagsInOrder(map), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(IdMap, ARepeatedIdReplacesItsRecordWhereItStood) {
    // One small id, one beyond the 4095/4096 edge and one negative, so that replacement is tried
    // in the different id ranges.
    for (int id : {2, 9000, -5}) {
        SCOPED_TRACE(id);
        IdMap<Rec> map;
        map.insert(1, std::make_shared<Rec>(Rec{1, 10}));
        map.insert(id, std::make_shared<Rec>(Rec{id, 20}));
        map.insert(3, std::make_shared<Rec>(Rec{3, 30}));
        // The second insert of the id keeps its place between 1 and 3: tags 10, 21, 30 and size 3.
        // Appending would give four records or move 21 to the end.
        map.insert(id, std::make_shared<Rec>(Rec{id, 21}));
        EXPECT_EQ(map.size(), 3u);
        EXPECT_EQ(tagsInOrder(map), (std::vector<int>{10, 21, 30}));
        EXPECT_EQ(map.find(id)->tag, 21);
    }
}

TEST(IdMap, ClearForgetsEveryIdSoTheyCanBeStoredAgain) {
    IdMap<Rec> map;
    for (int id : {5, 7000, -3}) map.insert(id, std::make_shared<Rec>(Rec{id, id}));
    map.clear();
    EXPECT_TRUE(map.empty());
    for (int id : {5, 7000, -3}) EXPECT_EQ(map.find(id), nullptr);
    // Stored again in another order than before, 7000 ahead of 5. A position remembered from
    // before the clear would put the records in the wrong place or make find return a wrong one.
    map.insert(7000, std::make_shared<Rec>(Rec{7000, 1}));
    map.insert(5, std::make_shared<Rec>(Rec{5, 2}));
    EXPECT_EQ(tagsInOrder(map), (std::vector<int>{1, 2}));
    EXPECT_EQ(map.find(5)->tag, 2);
}

}  // namespace

// A deferred fill runs once, at the first look or change of any kind,
// after the fills deferred before it, and before what that change stores.
TEST(IdMap, ADeferredFillRunsOnceAtTheFirstUseWhateverItIs) {
    using Use = void (*)(IdMap<Rec>&);
    // The lambdas capture nothing, so they convert to the plain function pointer Use. The results
    // are cast to void because what counts is whether the call sets off the fills.
    const std::pair<const char*, Use> uses[] = {
        {"find", [](IdMap<Rec>& m) { (void)m.find(1); }},
        {"findShared", [](IdMap<Rec>& m) { (void)m.findShared(1); }},
        {"contains", [](IdMap<Rec>& m) { (void)m.contains(1); }},
        {"size", [](IdMap<Rec>& m) { (void)m.size(); }},
        {"empty", [](IdMap<Rec>& m) { (void)m.empty(); }},
        {"items", [](IdMap<Rec>& m) { (void)m.items(); }},
        {"range loop", [](IdMap<Rec>& m) { (void)tagsInOrder(m); }},
        {"insert", [](IdMap<Rec>& m) { m.insert(1, std::make_shared<Rec>(Rec{1, 99})); }},
        {"reserve", [](IdMap<Rec>& m) { m.reserve(8); }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        // A new map for each use, since the fills of a map that has been used are already gone.
        IdMap<Rec> map;
        int runs = 0;
        // The fill inserts into the map while it is being run. Those inserts are uses too, yet
        // they must not start the fills again, or runs would pass 2.
        map.defer([&runs](IdMap<Rec>& m) {
            ++runs;
            m.insert(1, std::make_shared<Rec>(Rec{1, 10}));
            m.insert(2, std::make_shared<Rec>(Rec{2, 20}));
        });
        // Queued behind the first fill and not in place of it; its record 3 therefore comes after
        // 1 and 2.
        map.defer([&runs](IdMap<Rec>& m) {
            ++runs;
            m.insert(3, std::make_shared<Rec>(Rec{3, 30}));
        });
        EXPECT_EQ(runs, 0);
        // deferred() can be asked without setting off the fills, unlike size() or empty().
        EXPECT_TRUE(map.deferred());
        use(map);
        EXPECT_EQ(runs, 2);
        EXPECT_FALSE(map.deferred());
        // The insert stores id 1 after the fills have put tag 10 there, so it replaces that record
        // in place and gives 99, 20, 30. If it were stored before the fills ran, the first fill
        // would overwrite 99 with 10.
        const std::vector<int> expected =
            std::string(name) == "insert" ? std::vector<int>{99, 20, 30} : std::vector<int>{10, 20, 30};
        EXPECT_EQ(tagsInOrder(map), expected) << "the deferred records come first, in their order";
        // tagsInOrder above was a second use of the map, so this checks that the fills were
        // dropped once they had run.
        EXPECT_EQ(runs, 2) << "a fill runs once";
    }
}

TEST(IdMap, ClearDropsAFillNotYetRun) {
    IdMap<Rec> map;
    bool ran = false;
    map.defer([&ran](IdMap<Rec>& m) {
        ran = true;
        m.insert(1, std::make_shared<Rec>(Rec{1, 10}));
    });
    // Unlike the other changes, clear throws the waiting fill away instead of running it first.
    map.clear();
    EXPECT_FALSE(map.deferred());
    // empty() would run a fill that was still waiting, so checking ran after it shows that the
    // fill is gone and not just postponed.
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(ran);
}
