// The boss event: its windows by the local time (the seconds left, the
// reset that happens once per window whatever the openings, also across a
// restart), the popup on the real city through a window's start, the claim
// of the pool by its thresholds and chances, the damage ranking of ten
// rivals and the player, and a boss attempt fought in battle mode 4.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "battle/BattleFieldSceneView.h"
#include "battle/MonterObject.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "modes/BossObject.h"
#include "modes/BossView.h"
#include "modes/BossViewGo.h"
#include "modes/BossWindow.h"
#include "modes/TitleRoad.h"
#include "scene/Label.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/CharObject.h"
#include "support/CityWorld.h"
#include "widgets/WidgetLabel.h"
#include "widgets/Countdown.h"

namespace {

using citytest::Character;
using citytest::World;

// Seven hours are 25200 seconds. Because the zone is not zero, a window check that read UTC hours
// would fail here: local noon is 05:00 UTC.
constexpr int kZone = 7 * 3600;              // the player's time zone, east of UTC
constexpr int64_t kNewYear = 1767225600;     // 2026-01-01 00:00:00 UTC

// The epoch second at which the local time (zone kZone) is day 1 + `day` of 2026, h:m:s.
int64_t localAt(int day, int h, int m, int s) { return kNewYear + day * 86400 + h * 3600 + m * 60 + s - kZone; }

// Moves the world's clock to a local time. The offset and the instant go together, since localAt
// already subtracts kZone: day 0 at 12:00:00 is kNewYear + 43200 - 25200, which reads as noon
// again only once the offset is set.
void setLocal(World& w, int day, int h, int m, int s) {
    w.harness().clock().setTimeZoneOffset(kZone);
    w.harness().clock().set(localAt(day, h, m, s));
}

// Builds a local time from a throwaway clock of its own, so the window rules can be tested without
// a World and without the game's assets.
eng::LocalTime local(int day, int h, int m, int s) {
    eng::ManualClock clock(localAt(day, h, m, s), kZone);
    return clock.localNow();
}

// The hours 12, 15 and 21 are open, each for a full hour. The count is one less than the distance
// to the next boundary, so the last second before a change reads 0: 12:00:00 gives 3599, and
// 13:00:00 gives 7200 - 1 = 7199 until 15:00. After the 21:00 window the count runs over midnight
// to noon: from 23:30 it is 45000 - 1 = 44999.
TEST(BossWindow, SecondsLeftInAWindowOrUntilTheNext) {
    const struct {
        int h, m, s;
        bool open;
        int left;
    } cases[] = {
        {11, 59, 59, false, 0},      {12, 0, 0, true, 3599},       {12, 59, 59, true, 0},
        {13, 0, 0, false, 7199},     {15, 30, 0, true, 1799},      {16, 0, 0, false, 17999},
        {21, 0, 1, true, 3598},      {23, 30, 0, false, 44999},    {0, 0, 0, false, 43199},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.h << ":" << t.m << ":" << t.s);
        EXPECT_EQ(BossWindow::isOpen(t.h), t.open);
        EXPECT_EQ(BossWindow::secondsLeft(local(0, t.h, t.m, t.s)), t.left);
    }
    // 44999 is 12 hours (43200), 29 minutes (1740) and 59 seconds, so the longest waits still fit
    // a two-digit hour field.
    EXPECT_EQ(Countdown::hours(44999), "12:29:59");
}

// The steps run in order on one character and one ranking, so each step starts from the flag and
// the window mark left by the step before it. Only the spent values are put back between them.
TEST(BossWindow, EachWindowIsResetOnceWhateverTheChecksBetween) {
    CharObject c;
    std::vector<std::shared_ptr<BossObject>> ranking;
    auto rival = std::make_shared<BossObject>();
    rival->id = 4;
    rival->name = "Anh";
    rival->score = 90000;
    ranking.push_back(rival);
    // Gives the attempts and the pool values other than zero before each check. Without this, a
    // second reset in the same window would go unnoticed, since the fields would already be 0.
    auto spend = [&c] {
        c.bosscount = 2;
        c.bosshp = 40000;
    };
    const struct {
        const char* when;
        eng::LocalTime at;
        // Whether the check reports a reset is separate from whether a window is open: at 12:40
        // the window is open but was already reset, so the pair is false and true.
        bool reset;
        bool isboss;
    } steps[] = {
        {"the 12:00 window, first look", local(0, 12, 5, 0), true, true},
        {"the same window later", local(0, 12, 40, 0), false, true},
        // No look between the windows: the flag is still set, yet this is a new window.
        {"the 15:00 window, next look", local(0, 15, 10, 0), true, true},
        {"between windows", local(0, 16, 0, 0), false, false},
        {"the 15:00 window of the next day", local(1, 15, 0, 0), true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.when);
        spend();
        // The score is refilled for each step but the name is not, so after the first reset the
        // name is expected to stay empty.
        rival->score = 90000;
        // The check changes the character and the rivals in place and returns whether it started a
        // new window. The lines below read those side effects, so this call must come first.
        EXPECT_EQ(BossWindow::check(c, ranking, step.at), step.reset);
        EXPECT_EQ(c.isboss, step.isboss);
        EXPECT_EQ(c.bosscount, step.reset ? 0 : 2);
        EXPECT_EQ(c.bosshp, step.reset ? 0 : 40000);
        EXPECT_EQ(rival->score, step.reset ? 0 : 90000) << "a new window clears the damage ranking";
        if (step.reset) EXPECT_EQ(rival->name, "");
    }
    // The mark is year, month, day and hour written as one decimal number: 2026, 01, 02 and 15
    // give 2026010215. The day in it is what separates the 15:00 window of one day from that of
    // the next, and the value still fits 32 unsigned bits.
    EXPECT_EQ(c.timeboss, 2026010215u) << "the window is known by its local date and hour";
}

// Looks the popup up by its tag on each call and gives null when it is closed, so the same helper
// proves both that it opened and that it went away.
BossView* boss(city* c) { return c ? dynamic_cast<BossView*>(c->getChildByTag(BossView::kTag)) : nullptr; }

std::string shown(BossView* b, int tag) {
    WidgetLabel* l = b ? b->label(tag) : nullptr;
    return l ? l->string() : "<none>";
}

// Takes the wording from the game's own texts by number, so the tests pin the figures and not the
// translation.
std::string line(World& w, int text, const std::string& rest) { return w.root().getText(text) + rest; }

// The popup opens one second before noon and stays open over the boundary. The reset must
// therefore come from the popup's own running update, not from opening it.
TEST(Boss, AWindowThatOpensWhileThePopupShowsResetsTheAttemptsAndThePool) {
    NEED_ASSETS();
    World w;
    setLocal(w, 0, 11, 59, 59);
    city* c = w.open(Character{.lv = 20});
    ASSERT_NE(c, nullptr);
    CharObject& ch = *w.model().character;
    // Set before the popup opens, because its labels and buttons are expected to show these values
    // at once, without a tick in between.
    ch.bosshp = 5000;
    ch.bosscount = 2;
    ASSERT_TRUE(c->openPopup(PopupTag::kBoss));
    BossView* b = boss(c);
    ASSERT_NE(b, nullptr);
    // 11:59:59 is the last second of the wait, which reads 0 by the rule of secondsLeft. The color
    // tells the two countdowns apart: red while waiting, green while the window is open.
    EXPECT_EQ(shown(b, BossView::kTimeTag), line(w, BossView::kNextText, ": 00:00:00"));
    EXPECT_EQ(b->label(BossView::kTimeTag)->color(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(shown(b, BossView::kPoolTag), line(w, BossView::kPoolText, ": 5000"));
    EXPECT_TRUE(b->claimButton()->isEnabled()) << "outside a window with a pool";
    EXPECT_FALSE(b->attackButton()->isEnabled());
    EXPECT_FALSE(b->rankingButton()->isEnabled());

    // One second moves the clock to 12:00:00 exactly, the first second of the window, so the
    // countdown restarts at 3599 seconds, shown as 00:59:59.
    w.harness().advance(1.0);
    EXPECT_EQ(ch.bosshp, 0);
    EXPECT_EQ(ch.bosscount, 0);
    EXPECT_EQ(shown(b, BossView::kPoolTag), line(w, BossView::kPoolText, ": 0")) << "the labels follow the reset";
    EXPECT_EQ(shown(b, BossView::kAttemptsTag), line(w, BossView::kAttemptsText, ": 0/3"));
    EXPECT_EQ(shown(b, BossView::kTimeTag), line(w, BossView::kLeftText, ": 00:59:59"));
    EXPECT_EQ(b->label(BossView::kTimeTag)->color(), eng::Color3B(0, 255, 0));
    EXPECT_TRUE(b->attackButton()->isEnabled());
    EXPECT_TRUE(b->rankingButton()->isEnabled());
    // The claim goes off just as the attack comes on: the window is open and the reset has emptied
    // the pool, so there is nothing to hand out.
    EXPECT_FALSE(b->claimButton()->isEnabled());
    // The reset is saved, so a restart within the window does not give it again.
    std::unique_ptr<PlayerClass> again = w.reread();
    // Read from the records on file, not from memory. The mark ends in the window's hour, 12, and
    // it is this saved mark that tells a later check the window was already reset.
    EXPECT_EQ(again->slots.at(0)->timeboss, 2026010112u);
    EXPECT_EQ(again->slots.at(0)->bosshp, 0);

    // Three attempts used: the attack stays off for the rest of the window.
    ch.bosscount = 3;
    // A pool above zero makes a second reset visible: if the next tick took 12:00:01 for a new
    // window, this would drop to 0 and the attempts would free the attack button again.
    ch.bosshp = 7000;
    w.harness().advance(1.0);
    EXPECT_FALSE(b->attackButton()->isEnabled());
    EXPECT_EQ(ch.bosshp, 7000) << "the same window is not reset twice";
}

// The pool decides which rewards are in reach, and some of those also need a draw below their
// chance. A pool of exactly 5000 gives 21 alone, while 5001 adds 22. Of the drawn rewards, 28
// passes at 0.39 but not at 0.4, 24 at 0.49 but not at 0.5, and 23 at 0.59 but not at 0.6.
TEST(Boss, TheClaimGrantsTheRewardsThePoolReachesAndStartsAgainFromZero) {
    NEED_ASSETS();
    const struct {
        int pool;
        std::vector<double> chances;  // the draws of rewards 28, 24, 23 the pool reaches, in that order
        std::vector<int> items;
    } cases[] = {
        {1000, {}, {}},
        {5000, {}, {21}},
        {5001, {}, {22, 21}},
        {150001, {0.39, 0.5, 0.59}, {28, 23, 22, 21}},
        {150001, {0.4, 0.49, 0.6}, {24, 22, 21}},
        {60000, {0.0}, {23, 22, 21}},
    };
    World w;
    // 16:30 lies between the 15:00 and 21:00 windows. The claim needs a closed window, and no
    // check made here can count as a new window and wipe the pool the case has just set.
    setLocal(w, 0, 16, 30, 0);
    city* c = w.open(Character{.lv = 20});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    for (const auto& t : cases) {
        SCOPED_TRACE(t.pool);
        // All cases share one world, and a claim leaves the popup open. The old popup is removed
        // and the city switched on by hand, so each case opens a fresh popup on its own pool.
        c->removePopup(BossView::kTag);
        c->setEnable(true);
        m.character->bosshp = t.pool;
        // All attempts are marked as used, so the 0 expected after the claim shows that the claim
        // also clears the attempts.
        m.character->bosscount = 3;
        // Emptied so that the items found later come from this claim alone. The save that follows
        // writes the empty store too, which lets the count on file be compared with the case
        // directly.
        m.store.clear();
        w.root().saveData();  // the pool on file, for the claim to clear
        ASSERT_TRUE(c->openPopup(PopupTag::kBoss));
        BossView* b = boss(c);
        ASSERT_NE(b, nullptr);
        w.harness().advance(1.0);
        ASSERT_TRUE(b->claimButton()->isEnabled());
        // Queued just before the tap, so nothing done while opening the popup can use them up.
        // They must follow the order in which the claim draws: with 0.4, 0.49 and 0.6 the first
        // misses 28, the second wins 24 and the third misses 23.
        for (double r : t.chances) w.harness().random().queueUniform(r);
        ASSERT_TRUE(w.harness().tap(b->claimButton())) << w.harness().lastError();

        std::vector<int> got;
        for (const auto& item : m.store) got.push_back(item->id);
        std::vector<int> want = t.items;
        // Both lists are sorted because only the set of items matters, not the order in which the
        // claim stores them.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        if (t.items.empty()) EXPECT_EQ(w.toast(), w.root().getText(BossView::kNothingText));
        EXPECT_EQ(m.character->bosshp, 0);
        EXPECT_EQ(m.character->bosscount, 0);
        EXPECT_EQ(shown(b, BossView::kPoolTag), line(w, BossView::kPoolText, ": 0"));
        EXPECT_FALSE(b->claimButton()->isEnabled()) << "claimed once";
        std::unique_ptr<PlayerClass> again = w.reread();
        EXPECT_EQ(again->slots.at(0)->bosshp, 0) << "the claim is saved";
        EXPECT_EQ(again->store.size(), t.items.size()) << "and so are its items";
    }
}

// The ranking hangs under the boss popup, not under the city, so it has to be looked up through
// the popup and can't be found once that is gone.
BossViewGo* bossRanking(BossView* b) {
    return b ? dynamic_cast<BossViewGo*>(b->getChildByTag(BossView::kRankingTag)) : nullptr;
}

// A row of the ranking copied out as plain text, so it can still be read after the ranking popup
// has closed and its labels are gone.
struct Listed {
    std::string name;
    std::string score;
    bool own;
};

// Keeps the order of the rows, which lets the caller read rank from position: front is the leader
// and back is last. The player's row is recognized by its value of 1, not by its name, since a
// rival could carry the same one.
std::vector<Listed> listed(BossViewGo* r) {
    std::vector<Listed> out;
    for (const auto& row : r->rows()) {
        auto* name = dynamic_cast<WidgetLabel*>(row->getChildByTag(BossViewGo::kNameTag));
        auto* score = dynamic_cast<WidgetLabel*>(row->getChildByTag(BossViewGo::kScoreTag));
        out.push_back({name ? name->string() : "", score ? score->string() : "", row->value == 1});
    }
    return out;
}

TEST(Boss, TheDamageRankingListsTenRivalsAndThePlayerAndKeepsTheRivals) {
    NEED_ASSETS();
    World w;
    setLocal(w, 0, 12, 50, 1);  // 598 seconds left: the last band
    // A name that did not fit the ranking's old fixed field.
    const std::string longName = "Nguyễn Thị Minh Khai Đông";
    // The size counts bytes, not letters: the accented letters take two or three bytes each in
    // UTF-8, so a name of 25 letters can pass 29 bytes.
    ASSERT_GT(longName.size(), 29u);
    city* c = w.open(Character{.lv = 30, .name = longName});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    m.rivalNames = {"Anh", "Binh", "Chi"};  // fewer names than rivals
    ASSERT_TRUE(c->openPopup(PopupTag::kBoss));
    BossView* b = boss(c);
    ASSERT_NE(b, nullptr);
    w.harness().advance(1.0);
    // Set after the window's first tick, as the opening of a new window would clear it. The
    // ranking takes the player's score from this pool, which is why the row must read 10.
    m.character->bosshp = 10;  // below every rival: the player sorts last
    ASSERT_TRUE(w.harness().tap(b->rankingButton())) << w.harness().lastError();
    BossViewGo* r = bossRanking(b);
    ASSERT_NE(r, nullptr);
    std::vector<Listed> rows = listed(r);
    ASSERT_EQ(rows.size(), 11u) << "ten rivals and the player";
    EXPECT_TRUE(rows.back().own) << "last, and still listed";
    EXPECT_EQ(rows.back().name, longName);
    EXPECT_EQ(rows.back().score, w.root().getText(219) + std::string(": 10"));
    ASSERT_EQ(m.bossRanking.size(), 10u) << "the player's row leaves the list again";
    // Keyed by the object itself, because three names shared by ten rivals can't tell them apart.
    std::map<const BossObject*, int> firstScores;
    for (size_t i = 0; i < m.bossRanking.size(); ++i) {
        const BossObject& rival = *m.bossRanking[i];
        EXPECT_FALSE(rival.own);
        EXPECT_TRUE(rival.name == "Anh" || rival.name == "Binh" || rival.name == "Chi") << rival.name;
        // With less than ten minutes left, the scores of the rivals are expected between 190000
        // and 255000, so a player's pool of 10 is below all of them.
        EXPECT_GE(rival.score, 190000);
        EXPECT_LE(rival.score, 255000);
        EXPECT_LE(rival.hits, BossViewGo::kMostHits);
        firstScores[&rival] = rival.score;
    }

    // Closed and opened again: the same rivals, whose scores only grow.
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(r->closeButton())) << w.harness().lastError();
    w.harness().advance(1.5);
    ASSERT_EQ(bossRanking(b), nullptr);
    EXPECT_TRUE(b->rankingButton()->isEnabled()) << "the boss popup is on again";
    // Far above the 255000 a rival could have before, which leaves room for the scores to grow
    // between the two openings and still puts the player first.
    m.character->bosshp = 999999;
    ASSERT_TRUE(w.harness().tap(b->rankingButton())) << w.harness().lastError();
    // Fetched again because the earlier pointer belonged to the popup that was closed.
    r = bossRanking(b);
    ASSERT_NE(r, nullptr);
    rows = listed(r);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_TRUE(rows.front().own) << "a pool above every rival leads";
    ASSERT_EQ(m.bossRanking.size(), 10u);
    for (const auto& rival : m.bossRanking) {
        // Must stop the test before the next line: reading a missing key from the map would insert
        // a score of 0, and any rival would then pass as grown. Ten entries that are all known
        // objects prove that the list was kept and not rebuilt.
        ASSERT_EQ(firstScores.count(rival.get()), 1u);
        EXPECT_GE(rival->score, firstScores[rival.get()]);
    }
}

// Follows one attempt from the popup through loading into the battle and on to its saved result,
// with the team fighting by itself.
TEST(Boss, AnAttemptIsFoughtInBattleModeFourAndItsDamageCounted) {
    NEED_ASSETS();
    World w;
    setLocal(w, 0, 21, 10, 0);
    Character ch;
    ch.lv = 30;
    ch.heroes = {{2, 5}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    m.autoBattle = true;
    HeroObject& own = *m.heroes.front();
    // The hero is made strong directly in the model so that it is sure to leave some damage in the
    // pool. The test does not ask for a win.
    own.lv = 30;
    own.upc1 = own.upc2 = 800;
    own.upc3 = 5000;
    ASSERT_TRUE(c->openPopup(PopupTag::kBoss));
    BossView* b = boss(c);
    ASSERT_NE(b, nullptr);
    w.harness().advance(1.0);
    eng::Node* shownBoss = b->panel()->getChildByTag(BossView::kBossTag);
    ASSERT_NE(shownBoss, nullptr);
    // Copied as a number now, because the attack tap closes the popup and its nodes can't be read
    // after that.
    const float screenScale = shownBoss->scaleY();
    ASSERT_TRUE(w.harness().tap(b->attackButton())) << w.harness().lastError();
    EXPECT_EQ(boss(c), nullptr);
    EXPECT_EQ(m.battleMode, BattleMode::kBoss);
    EXPECT_EQ(m.battleTarget, 1);
    // Loading moves on in timed steps. Eleven of them and a small margin bring the battle up, and
    // the margin keeps rounding of the step length from leaving the last one undone.
    w.harness().advance(11 * playload::kStepSeconds + 0.05);
    // Looks the battle up anew each time, so a screen change gives null instead of a pointer to a
    // scene that is gone.
    auto battle = [&w] { return dynamic_cast<playgame*>(w.root().getChildByTag(playgame::kModel)); };
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(m.character->bosscount, 1) << "the attempt counts when the battle starts";
    w.harness().advance(playgame::kMaskSeconds + 0.1);
    // The boss stands on the field at the size the boss screen shows it, facing the team.
    ASSERT_EQ(battle()->field().units(false).size(), 1u);
    // units(false) is the enemy side, where the boss stands alone, and units(true) is the team.
    const MonterObject& bossUnit = *battle()->field().units(false).front();
    eng::Sprite* standing = battle()->drawing().unitSpriteOf(bossUnit);
    eng::Node* figure = standing ? standing->getChildByTag(BattleFieldSceneView::kSkeletonTag) : nullptr;
    ASSERT_NE(figure, nullptr);
    EXPECT_FLOAT_EQ(figure->scaleY(), screenScale);
    // The minus sign mirrors the figure left to right, which turns the boss toward the team
    // without changing its size.
    EXPECT_FLOAT_EQ(figure->scaleX(), -screenScale);
    const MonterObject& hero = *battle()->field().units(true).front();
    eng::Node* heroFigure = battle()->drawing().unitSpriteOf(hero)->getChildByTag(BattleFieldSceneView::kSkeletonTag);
    EXPECT_LT(heroFigure->scaleY(), screenScale) << "the team stands at a hero's size";
    // Its hit-point gauge stays over its head, higher than a hero's.
    eng::Node* bossGauge = standing->getChildByTag(BattleFieldSceneView::kGaugeTag);
    eng::Node* heroGauge = battle()->drawing().unitSpriteOf(hero)->getChildByTag(BattleFieldSceneView::kGaugeTag);
    ASSERT_TRUE(bossGauge && heroGauge);
    EXPECT_GT(bossGauge->position().y, heroGauge->position().y);
    // Runs in steps of a second for at most 600, and leaves early when the battle ends or its
    // scene disappears. The two assertions after it tell which of these happened.
    for (int s = 0; s < 600 && battle() && !battle()->ended(); ++s) w.harness().advance(1.0);
    ASSERT_NE(battle(), nullptr);
    ASSERT_TRUE(battle()->ended());
    EXPECT_GT(m.character->bosshp, 0);
    EXPECT_EQ(w.reread()->slots.at(0)->bosshp, m.character->bosshp) << "the result saves the pool";
}

// Uses screen points instead of the buttons' own objects, so it also fails when a button is
// covered or stands in the wrong place.
TEST(Boss, TheRoadFromTheTitleReachesTheBossAndItsRankingWithTapsOnly) {
    NEED_ASSETS();
    World w;
    setLocal(w, 0, 15, 20, 0);
    eng::Harness& h = w.harness();
    auto tap = [&h](float x, float y) { modestest::tapAndWait(h, x, y); };
    city* c = modestest::startFromTitle(w, 25);
    ASSERT_NE(c, nullptr);
    tap(735, 50);   // the adventure panel
    tap(600, 220);  // its boss island
    BossView* b = boss(c);
    ASSERT_NE(b, nullptr);
    // Each point is the panel's corner plus the button's place in it: a button at 360, 40 on a
    // panel whose corner is at 50, 20 is tapped at 410, 60.
    tap(360 + 50, 40 + 20);  // the ranking (the panel stands at 400 − 350, 240 − 220)
    ASSERT_NE(bossRanking(b), nullptr);
    tap(366 + 200, 392 + 20);  // its close button (the smaller panel at 400 − 200)
    h.advance(1.0);
    EXPECT_EQ(bossRanking(b), nullptr);
    tap(650 + 50, 391 + 20);  // close the boss popup
    EXPECT_EQ(boss(c), nullptr);
    // Closing the last popup must switch the city on again, or the player could tap nothing
    // afterwards.
    EXPECT_TRUE(c->isEnable());
}

}  // namespace
