// The ranking of simulated rivals: a fresh ranking built from nothing, the
// exact draws of a new rival and of an aging step, aging by the clock and
// the character's level, the file read back, and damaged or thin input.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/Random.h"
#include "shell/model/PlayerClass.h"
#include "shell/rules/RankClass.h"
#include "shell/model/Saturating.h"
#include "shell/save/SaveStore.h"
#include "support/TempDir.h"
#include "shell/save/RankFile.h"

namespace {

// Runs RankClass on a ranking file in a temporary folder, with a clock set by hand and a random
// stream that can be given its next draws. A run reads the rows, turns blank ones into rivals,
// ages those that are due by one step, writes the file if something changed and lists the rivals
// in player.ranking. The tests then compare file and list, whose power differs by 5000 for an
// empty hero slot. Draws are used in a fixed order, so tests that queue them also check that none
// is left over.
constexpr int64_t kNow = 1800000000;
const std::string kRankFile = std::string("save/") + "\\belqorin5rank.xml";

class RankClassTest : public ::testing::Test {
protected:
    // The folder and the character are set up before a run, since setPlayer does its whole work at
    // once and reads the character's level for aging.
    RankClassTest() : fs(tmp.path(), tmp.path() + "save"), store(fs), clock(kNow) {
        tmp.write("save/.keep", "");
        player.character = std::make_shared<CharObject>();
        player.character->id = 1;
        player.character->lv = 30;
        // Forty names are more than the thirty rows of a new ranking, so no rival has to share
        // one. Eight heroes likewise exceed the five slots of a rival.
        for (int i = 0; i < 40; ++i) player.rivalNames.push_back("Rival" + std::to_string(i));
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8}) addHero(id);
    }

    void addHero(int id) {
        auto h = std::make_shared<HeroObjectOpen>();
        h->id = id;
        player.heroCatalog.insert(id, h);
    }

    // One character start's ranking step on a fresh list.
    void run() {
        // The list is emptied first and the RankClass lives for this one call, so two runs are
        // linked through the file, the clock, the random stream and the model, as two starts of
        // the game would be.
        player.ranking.clear();
        RankClass(store, random, clock).setPlayer(&player);
    }

    void writeRank(const std::string& xml) { tmp.write(kRankFile, xml); }
    std::optional<std::string> rankFile() const { return tmp.read(kRankFile); }

    // The rows of the ranking file as written.
    std::vector<RankObject> fileRows() {
        std::vector<RankObject> out;
        std::optional<std::string> bytes = rankFile();
        // No file gives no rows, the same as a file with an empty root. Tests that index the
        // result check its size first.
        if (!bytes) return out;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(bytes->c_str()));
        for (pugi::xml_node a : doc.child("at").children("a")) {
            RankObject r;
            RankFile::fields().read(a, r);
            out.push_back(r);
        }
        return out;
    }

    // Copies the values and not the pointers, so a list from before a run can be compared by
    // content with the one after it.
    std::vector<RankObject> listed() const {
        std::vector<RankObject> out;
        for (const auto& r : player.ranking) out.push_back(*r);
        return out;
    }

    // The order of these members matters: fs is built from the folder's path and store from fs.
    TempDir tmp;
    eng::FileSystem fs;
    SaveStore store;
    eng::Random random{7};
    eng::ManualClock clock;
    PlayerClass player;
};

// One named rival row with the given attributes.
std::string row(int id, const std::string& name, int lc, int lv, int cup, const std::vector<int>& heroes,
                uint32_t timeupdate) {
    // The name goes in without XML escaping, so callers must pass names free of quotes, ampersands
    // and angle brackets.
    std::string s = "<a id=\"" + std::to_string(id) + "\" name=\"" + name + "\" lc=\"" + std::to_string(lc) +
                    "\" lv=\"" + std::to_string(lv) + "\" cup=\"" + std::to_string(cup) + "\"";
    // Attributes count from hero1 while the vector counts from 0. A shorter vector leaves the
    // later attributes out altogether, which is not the same as writing 0.
    for (size_t i = 0; i < heroes.size(); ++i) s += " hero" + std::to_string(i + 1) + "=\"" + std::to_string(heroes[i]) + "\"";
    return s + " timeupdate=\"" + std::to_string(timeupdate) + "\"/>";
}

TEST_F(RankClassTest, AFreshInstallGetsThirtyAgedRivalsFromTheNamesAndTheCatalog) {
    run();
    ASSERT_EQ(player.ranking.size(), 30u);
    const std::vector<RankObject> rows = fileRows();
    ASSERT_EQ(rows.size(), 30u) << "the file is written";
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RankObject& f = rows[i];
        const RankObject& m = *player.ranking[i];
        EXPECT_EQ(f.id, static_cast<int>(i) + 1);
        EXPECT_EQ(m.id, f.id) << "file order";
        EXPECT_NE(std::find(player.rivalNames.begin(), player.rivalNames.end(), f.name), player.rivalNames.end());
        names.insert(f.name);
        // 55..80 at birth, one aging step may add a level.
        EXPECT_GE(f.lv, 55);
        EXPECT_LE(f.lv, 81);
        EXPECT_GE(f.cup, 100);
        // Power at birth is 100000 plus up to 1000 * 100 and 10 * 20, so at most 200200. The one
        // aging step then adds between -500 and 9500.
        EXPECT_GE(f.lc, 100000 - 500);
        EXPECT_LE(f.lc, 200200 + 9500);
        EXPECT_EQ(f.timeupdate, static_cast<uint32_t>(kNow + 3600)) << "aged once, in the same pass";
        std::set<int> heroes;
        for (int h : {f.hero1, f.hero2, f.hero3, f.hero4, f.hero5}) {
            // 0 marks an empty slot and may occur several times; real heroes must differ within a
            // rival.
            if (h == 0) continue;
            EXPECT_TRUE(player.heroCatalog.contains(h)) << h;
            EXPECT_TRUE(heroes.insert(h).second) << "hero " << h << " twice in rival " << f.id;
        }
        // The file keeps the full power. If the lowered value were stored, the next start would
        // subtract the same slots again.
        EXPECT_EQ(m.lc, f.lc - 5000 * f.emptyHeroSlots()) << "empty slots lower the listed power only";
        EXPECT_EQ(m.lv, f.lv);
        EXPECT_EQ(m.cup, f.cup);
        EXPECT_EQ(m.name, f.name);
    }
    EXPECT_EQ(names.size(), 30u) << "new rivals of one run never share a name";
}

TEST_F(RankClassTest, AStartWithinTheHourReadsTheSameRankingAndLeavesTheFile) {
    run();
    const std::vector<RankObject> first = listed();
    const std::optional<std::string> bytes = rankFile();
    ASSERT_TRUE(bytes);

    // One second short of the due time kNow + 3600. The character's level is raised as well, to
    // show that a new level alone does not set off an aging step.
    clock.advance(3599);
    player.character->lv = 60;
    run();
    EXPECT_EQ(listed(), first);
    EXPECT_EQ(rankFile(), bytes) << "nothing changed, nothing written";
}

TEST_F(RankClassTest, ANewRivalAndItsFirstAgingStepFollowTheDraws) {
    player.rivalNames = {"Alpha", "Bravo", "Charlie", "Delta"};
    player.heroCatalog.clear();
    for (int id : {3, 5, 8}) addHero(id);  // fewer heroes than slots
    // Three bytes: a blank row, refilled but keeping its id.
    writeRank("<at>" + row(7, "abc", 1, 2, 3, {1, 1, 1, 1, 1}, 0) + "</at>");
    // The numbers worked through: power is 125100 at birth and 125100 + 2000 - 500 = 126600 after
    // aging. The level goes from 67 to 68, and the cups from 68 * 70 = 4760 to 4830 - 35 = 4795. A
    // filled hero slot takes two draws, one to fill it and one to choose. An empty slot takes one,
    // and so does a slot that finds the pool used up. One draw more or less would shift all later
    // values.
    for (double r : {0.5,                      // name: position 2 of 4
                     0.25, 0.55,               // power: 250 * 100 + 5 * 20 + 100000
                     0.5,                      // level: int(12.5 + 55)
                     0.0,                      // cups: 68 * 70
                     0.05,                     // hero1 empty
                     0.5, 0.0,                 // hero2: first of {3, 5, 8}
                     0.9, 1.0,                 // hero3: a draw of 1.0 takes the first of {5, 8}
                     0.2, 0.3,                 // hero4: 8
                     0.7,                      // hero5: the pool is empty
                     0.1, 0.2005,              // aging: power + 200 * 10 - 500
                     0.3605,                   // d = 360, below 370: one level up
                     0.2, 0.25,                // cups rolled at level 68: 69 * 70 - 35
                     0.6})                     // heroes kept
        random.queueUniform(r);
    run();
    EXPECT_EQ(random.queued(), 0u) << "every draw in its place";
    const std::vector<RankObject> rows = fileRows();
    ASSERT_EQ(rows.size(), 1u);
    RankObject want;
    want.id = 7;
    want.name = "Charlie";
    want.lc = 126600;
    want.lv = 68;
    want.cup = 4795;
    want.hero2 = 3;
    want.hero3 = 5;
    want.hero4 = 8;
    want.timeupdate = static_cast<uint32_t>(kNow + 3600);
    EXPECT_EQ(rows[0], want);
    want.lc -= 10000;  // two empty slots in the list
    ASSERT_EQ(player.ranking.size(), 1u);
    EXPECT_EQ(*player.ranking[0], want);
}

// The draws are listed in the order the step takes them: whether power changes, then its amount if
// so; the level; whether cups are rolled, then the roll if so; and whether the heroes are redrawn.
// The number of draws therefore depends on the earlier ones. The wanted values are those of the
// list, and aged tells whether the file may change.
struct AgingCase {
    const char* label;
    int characterLevel;
    int rivalLevel;
    int lc, cup;
    uint32_t timeupdate;
    std::vector<double> draws;
    int wantLc, wantLv, wantCup;
    bool aged;
};

// RankClassTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class RankAging : public RankClassTest, public ::testing::WithParamInterface<AgingCase> {};

TEST_P(RankAging, OneStepWhenDueRolledByTheCharacterLevel) {
    const AgingCase& c = GetParam();
    player.character->lv = c.characterLevel;
    // The name is long enough to mark a rival, so the row is aged and not refilled as a blank one.
    writeRank("<at>" + row(4, "Veteran", c.lc, c.rivalLevel, c.cup, {1, 2, 3, 4, 5}, c.timeupdate) + "</at>");
    const std::optional<std::string> before = rankFile();
    for (double r : c.draws) random.queueUniform(r);
    run();
    EXPECT_EQ(random.queued(), 0u);
    ASSERT_EQ(player.ranking.size(), 1u);
    const RankObject& m = *player.ranking[0];
    // In powerDown the amount drawn is 0, so 150000 + 0 * 10 - 500 = 149500. In powerSaturates
    // about 9400 is added to INT_MAX - 100, which no int can hold, so the result stops at
    // sat::kScore.hi.
    EXPECT_EQ(m.lc, c.wantLc);
    EXPECT_EQ(m.lv, c.wantLv);
    EXPECT_EQ(m.cup, c.wantCup);
    EXPECT_EQ(m.name, "Veteran");
    if (c.aged) {
        EXPECT_EQ(m.timeupdate, static_cast<uint32_t>(kNow + 3600)) << "one step, due again in an hour";
        ASSERT_EQ(fileRows().size(), 1u);
        EXPECT_EQ(fileRows()[0], m) << "no empty slots: list and file agree";
    } else {
        EXPECT_EQ(m.timeupdate, c.timeupdate);
        // A row that is not due leaves the file the same byte for byte, and its due time is not
        // moved.
        EXPECT_EQ(rankFile(), before);
    }
}

// Five days overdue still means one step and not one for each missed hour; the next due time
// counts from now, not from the old one.
constexpr uint32_t kDaysAgo = static_cast<uint32_t>(kNow - 5 * 86400);
// Draws of a step that changes nothing but (maybe) the level: no power, d, no cups, no heroes.
std::vector<double> levelOnly(int d) { return {0.9, (d + 0.5) / 1000.0, 0.9, 0.9}; }

// A level is gained when d, the draw times 1000 cut to an integer, lies below a limit that falls
// as the character's level rises. At level 30 the limit is 370, as 369 hits and 370 misses. From
// 31 to 35 it is 300, and at 51 it is 50. Levels 40, 45 and 50 are probed from one side: 229 hits,
// 160 misses, 99 hits. The half that levelOnly adds to d keeps rounding from pushing the value
// below the wanted integer. The first two cases show that a row is due only once its time has
// passed, not in the same second.
INSTANTIATE_TEST_SUITE_P(
    Steps, RankAging,
    ::testing::Values(
        AgingCase{"notDue", 30, 60, 150000, 4000, static_cast<uint32_t>(kNow + 10), {}, 150000, 60, 4000, false},
        AgingCase{"dueThisSecond", 30, 60, 150000, 4000, static_cast<uint32_t>(kNow), {}, 150000, 60, 4000, false},
        AgingCase{"daysAgoOneStep", 30, 60, 150000, 4000, kDaysAgo, levelOnly(369), 150000, 61, 4000, true},
        AgingCase{"lv30miss", 30, 60, 150000, 4000, 0, levelOnly(370), 150000, 60, 4000, true},
        AgingCase{"lv31hit", 31, 60, 150000, 4000, 0, levelOnly(299), 150000, 61, 4000, true},
        AgingCase{"lv35miss", 35, 60, 150000, 4000, 0, levelOnly(300), 150000, 60, 4000, true},
        AgingCase{"lv40hit", 40, 60, 150000, 4000, 0, levelOnly(229), 150000, 61, 4000, true},
        AgingCase{"lv45miss", 45, 60, 150000, 4000, 0, levelOnly(160), 150000, 60, 4000, true},
        AgingCase{"lv50hit", 50, 60, 150000, 4000, 0, levelOnly(99), 150000, 61, 4000, true},
        AgingCase{"lv51hit", 51, 60, 150000, 4000, 0, levelOnly(49), 150000, 61, 4000, true},
        AgingCase{"lv51miss", 51, 60, 150000, 4000, 0, levelOnly(50), 150000, 60, 4000, true},
        // 39 -> 40 rolls its cups with k = 70: 41 * 70 - 140 * 0.5.
        AgingCase{"cupsAtRaisedLevel", 30, 39, 150000, 4000, 0, {0.9, 0.0, 0.1, 0.5, 0.9}, 150000, 40, 2800, true},
        // A stored value below 100 stays unless rolled; a roll is at least 100.
        AgingCase{"lowCupsKept", 30, 5, 150000, 50, 0, {0.9, 0.9, 0.9, 0.9}, 150000, 5, 50, true},
        AgingCase{"lowCupsRolled", 30, 5, 150000, 50, 0, {0.9, 0.9, 0.1, 1.0, 0.9}, 150000, 5, 100, true},
        AgingCase{"powerDown", 30, 60, 150000, 4000, 0, {0.1, 0.0, 0.9, 0.9, 0.9}, 149500, 60, 4000, true},
        // A damaged power near the top of int is held to the top of its range instead of wrapping.
        AgingCase{"powerSaturates", 30, 60, INT_MAX - 100, 4000, 0, {0.1, 0.99, 0.9, 0.9, 0.9}, sat::kScore.hi, 60,
                  4000, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RankClassTest, AHeroRedrawReplacesTheSlotsWithDistinctCatalogHeroes) {
    // Hero 9 is not in the catalog of 1 to 8, so a slot that was not replaced would show up as a
    // 9.
    writeRank("<at>" + row(2, "Veteran", 150000, 60, 4000, {9, 9, 9, 9, 9}, 0) + "</at>");
    for (double r : {0.9, 0.9, 0.9, 0.2,                          // no power, no level, no cups, redraw
                     0.5, 0.99, 0.5, 0.99, 0.5, 0.99, 0.5, 0.99,  // four times the last of the pool
                     0.05})                                       // hero5 empty
        random.queueUniform(r);
    run();
    EXPECT_EQ(random.queued(), 0u);
    ASSERT_EQ(player.ranking.size(), 1u);
    const RankObject& m = *player.ranking[0];
    // A chosen hero leaves the pool, so the same draw gives another one each time: 0.99 * 8 is cut
    // to index 7, hero 8; then 0.99 * 7 to index 6, hero 7; and so on down to 5.
    EXPECT_EQ((std::vector<int>{m.hero1, m.hero2, m.hero3, m.hero4, m.hero5}), (std::vector<int>{8, 7, 6, 5, 0}));
    // One empty slot takes 5000 off the stored 150000.
    EXPECT_EQ(m.lc, 145000);
}

TEST_F(RankClassTest, ADamagedOrRootlessFileGivesNoRivalsAndIsNotWrittenOver) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The first text is not well-formed XML. The second parses but has no "at" root, and it must
    // be treated as damage too, not as an empty ranking to be filled.
    for (const Case& c : {Case{"damaged", "<at><a id=\"1\" name=\"Broken"}, Case{"rootless", "<ranks><a id=\"1\"/></ranks>"}}) {
        SCOPED_TRACE(c.label);
        writeRank(c.bytes);
        // Forgets the file set aside in the round before, so that the count below covers this case
        // alone.
        store.clearKeptAside();
        eng::LogCapture log;
        run();
        EXPECT_TRUE(player.ranking.empty());
        EXPECT_TRUE(log.contains("no rivals this start"));
        // The damaged bytes are kept aside by the store, never written over.
        ASSERT_EQ(store.keptAside().size(), 1u);
        EXPECT_EQ(fs.readWhole(store.keptAside()[0]), std::optional<std::string>(c.bytes));
        EXPECT_FALSE(rankFile()) << "no ranking was written in its place";
    }
}

TEST_F(RankClassTest, WithoutRivalNamesBlankRowsStayBlankAndNothingIsWritten) {
    player.rivalNames.clear();
    eng::LogCapture log;
    run();
    EXPECT_TRUE(player.ranking.empty());
    EXPECT_FALSE(rankFile());
    EXPECT_TRUE(log.contains("30 blank rows stay blank"));

    // Rows that already are rivals still age and are listed.
    writeRank("<at>" + row(1, "Veteran", 150000, 60, 4000, {1, 2, 3, 4, 5}, 0) + row(2, "", 0, 0, 0, {0, 0, 0, 0, 0}, 0) +
              "</at>");
    run();
    ASSERT_EQ(player.ranking.size(), 1u);
    EXPECT_EQ(player.ranking[0]->id, 1);
    // The blank row is missing from the list but stays in the file, where a later start that has
    // names can still fill it.
    EXPECT_EQ(fileRows().size(), 2u);
    EXPECT_EQ(fileRows()[0].timeupdate, static_cast<uint32_t>(kNow + 3600));
    EXPECT_EQ(fileRows()[1].name, "");
}

TEST_F(RankClassTest, ThinNameListsAndAnEmptyCatalogStillGiveThirtyRivals) {
    // Two usable names, one too short to mark a rival, one longer than the field.
    const std::string longName(60, 'x');
    // "Ann" has three bytes, and a row with so short a name counts as blank. If it were handed
    // out, that rival would be made anew at each start, so it must never appear below.
    player.rivalNames = {"Ann", "Binh Minh", longName};
    player.heroCatalog.clear();
    run();
    ASSERT_EQ(player.ranking.size(), 30u);
    for (const RankObject& f : fileRows()) {
        // Two usable names serve thirty rivals, so names repeat here. The long one is compared
        // after being cut to the field's size.
        EXPECT_TRUE(f.name == "Binh Minh" || f.name == longName.substr(0, RankObject::kNameBytes)) << f.name;
        EXPECT_EQ(f.emptyHeroSlots(), 5);
    }
    // Five empty slots at 5000 make 25000. The ids run from 1 in file order, so id - 1 is the
    // row's index.
    for (const auto& m : player.ranking) EXPECT_EQ(m->lc, fileRows()[static_cast<size_t>(m->id - 1)].lc - 25000);

    // The next start finds thirty rivals: none is taken for a blank row again.
    const std::optional<std::string> bytes = rankFile();
    run();
    EXPECT_EQ(rankFile(), bytes);
}

TEST_F(RankClassTest, ARowMissingAttributesGetsThemSoItIsNotAgedAgainAtOnce) {
    // Power, cups, heroes and the time are absent. A missing time reads as 0, which makes the row
    // due in this run.
    writeRank("<at><a id=\"3\" name=\"Veteran\" lv=\"60\"/></at>");
    // Four draws of 0.9 decline power, level, cups and heroes in turn, so the step changes nothing
    // but the time.
    for (double r : {0.9, 0.9, 0.9, 0.9}) random.queueUniform(r);
    run();
    ASSERT_EQ(player.ranking.size(), 1u);
    EXPECT_EQ(player.ranking[0]->timeupdate, static_cast<uint32_t>(kNow + 3600));
    // The missing power reads as 0 and the deduction is not stopped there, so a listed power can
    // be negative.
    EXPECT_EQ(player.ranking[0]->lc, -25000) << "no heroes stored: five empty slots";
    const std::optional<std::string> bytes = rankFile();
    ASSERT_TRUE(bytes);
    // No draws are queued for this run: a second aging step would use the free random stream and
    // change at least the stored time.
    run();
    EXPECT_EQ(rankFile(), bytes) << "the stored time holds until the hour is over";
}

TEST_F(RankClassTest, TheNamePoolHandsOutEachIndexOnceAndADrawOfOneTakesTheFirst) {
    player.rivalNames = {"Alpha", "Bravo", "Charlie"};
    RankClass rank(store, random, clock);
    rank.setPlayer(&player);  // binds the model; the file gets thirty rivals
    // Making thirty rivals from three names has already drawn on the pool, so it is filled again
    // to start the check from a known state. setPlayer must come first, since the indexes count
    // the names of the bound model.
    rank.addNameId();
    ASSERT_EQ(rank.namePool(), (std::vector<int>{0, 1, 2}));
    // 1.0 * 3 would be index 3, one past the end of the pool; it has to fall back to the first
    // entry.
    random.queueUniform(1.0);
    EXPECT_EQ(rank.getNameId(), 0);
    // Index 0 is gone from the pool, so these two free draws must give 1 and 2. Their order is
    // open, which is why they are compared as a set.
    std::set<int> rest{rank.getNameId(), rank.getNameId()};
    EXPECT_EQ(rest, (std::set<int>{1, 2}));
    EXPECT_EQ(rank.getNameId(), -1) << "an empty pool gives no index";
}

TEST_F(RankClassTest, SetPlayerWithoutAModelChangesNothing) {
    eng::LogCapture log;
    // The null model is noticed before the ranking file is touched, so not even the thirty blank
    // rows of a new ranking are written.
    RankClass(store, random, clock).setPlayer(nullptr);
    EXPECT_FALSE(rankFile());
    EXPECT_TRUE(log.contains("no model"));
}

}  // namespace
