// Recruiting: the recruit popup's free and paid draws with their checks and
// countdowns, the draw result's cards, and the hero card used from the item
// popup. A draw is paid, made and written before any card shows, and a draw
// that gives nothing takes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "heroes/HeroDraw.h"
#include "heroes/OpenHero.h"
#include "heroes/OpenHeroReceive.h"
#include "heroes/RecruitWorld.h"
#include "shell/codes/DrawMode.h"
#include "shell/rules/HeroGradePools.h"
#include "shell/codes/ItemAction.h"
#include "shell/codes/PanelCode.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ItemLists.h"
#include "widgets/Countdown.h"

using recruittest::RecruitWorld;

namespace {

// ---- the draw rules ----

TEST(HeroDrawRule, GradeCountAndPickRollsFollowTheirBoundaries) {
    // The rows sit on both sides of each boundary. The grade steps at 0.4, 0.7 and 0.9. The counts
    // fit 1 + floor(4r), so 0.7 gives 1 + 2 = 3 and only r = 1 gives 5. The place in the pool fits
    // floor(4r), where r = 1 would give 4, one past the end of a pool of 4.
    struct {
        float r;
        int grade, count, index;  // grade of the low set, heroes of a rolled draw, place in a pool of 4
    } cases[] = {
        {0.0f, 1, 1, 0},  {0.3999f, 1, 2, 1}, {0.4f, 2, 2, 1},   {0.6999f, 2, 3, 2},
        {0.7f, 3, 3, 2},  {0.8999f, 3, 4, 3}, {0.9f, 4, 4, 3},   {1.0f, 4, 5, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.r);
        EXPECT_EQ(HeroDraw::grade(1, k.r), k.grade);
        EXPECT_EQ(HeroDraw::grade(3, k.r), k.grade + 2) << "the money set is two grades higher";
        EXPECT_EQ(HeroDraw::rolledCount(k.r), k.count);
        EXPECT_EQ(HeroDraw::index(4, k.r), k.index) << "r = 1 folds back to the first";
    }
}

TEST(HeroDrawRule, ChargeAndRefundOfEveryKind) {
    // Each row is the start less one price: 250 money or 6000 gold for a single, 500 money or
    // 12000 gold for ten, so gold ten leaves 20000 - 12000 = 8000. The free kinds leave both
    // purses alone and move only their own time, by a day of 86400 seconds for money and an hour
    // of 3600 for gold.
    struct {
        int mode;
        int money, gold;          // after the charge, from 1000 money and 20000 gold
        uint32_t free1, free2;    // the free-draw times after it, at the clock 5000
    } cases[] = {
        {DrawMode::kMoneySingle, 750, 20000, 0, 0}, {DrawMode::kGoldSingle, 1000, 14000, 0, 0},
        {DrawMode::kMoneyTen, 500, 20000, 0, 0},    {DrawMode::kGoldTen, 1000, 8000, 0, 0},
        {DrawMode::kMoneyFree, 1000, 20000, 5000 + 86400, 0}, {DrawMode::kGoldFree, 1000, 20000, 0, 5000 + 3600},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        // A fresh character for each kind, so that no charge carries over and both free-draw times
        // start from 0.
        CharObject c;
        c.money = 1000;
        c.gold = 20000;
        HeroDraw::charge(c, k.mode, 5000);
        EXPECT_EQ(c.money, k.money);
        EXPECT_EQ(c.gold, k.gold);
        EXPECT_EQ(c.timesummond1, k.free1);
        EXPECT_EQ(c.timesummond2, k.free2);
        // The refund gets the kind but no clock. It returns the price of a paid draw, and for a
        // free one sets the time to 0, which counts as due at whatever time it is read.
        HeroDraw::refund(c, k.mode);
        EXPECT_EQ(c.money, 1000);
        EXPECT_EQ(c.gold, 20000);
        EXPECT_EQ(c.timesummond1, 0u) << "a free draw given back is due again";
        EXPECT_EQ(c.timesummond2, 0u);
    }
}

TEST(HeroGradePools, ACatalogWithoutAGradeIsReportedAndItsDrawsRefused) {
    PlayerClass p;
    for (int id = 1; id <= 6; ++id) {
        auto e = std::make_shared<HeroObjectOpen>();
        e->id = id;
        // The stars come out as 1, 2, 3, 4, 4, 6: grade 4 has two heroes, ids 4 and 5, and grade 5
        // has none.
        e->star = id == 5 ? 4 : id;  // no hero of grade 5
        p.heroCatalog.insert(id, e);
    }
    auto card = std::make_shared<ItemObjectOpen>();
    card->id = 18;
    card->type = HeroGradePools::kHeroCardType;
    // The card covers levels 1 to 6 and its level is the grade it gives, so the gap at grade 5
    // must be reported for the card as well as for the draws.
    card->lvmin = 1;
    card->lvmax = 6;
    p.itemCatalog.insert(18, card);
    // The capture has to exist before the check runs, since the check's log lines are tested
    // below.
    eng::LogCapture log;
    EXPECT_EQ(HeroGradePools::checkCatalog(p), std::vector<int>{5});
    EXPECT_TRUE(log.contains("no hero of grade 5"));
    EXPECT_TRUE(log.contains("hero card 18 of level 5"));
    EXPECT_EQ(HeroGradePools::pool(p, 4), (std::vector<int>{4, 5}));
    EXPECT_FALSE(HeroDraw::canDraw(p, DrawMode::kMoneySingle)) << "grades 3 to 6 include 5";
    EXPECT_TRUE(HeroDraw::canDraw(p, DrawMode::kGoldTen)) << "grades 1 to 4 are all there";
    EXPECT_FALSE(HeroDraw::canDraw(p, 7));
}

// ---- the recruit popup ----

class Recruit : public RecruitWorld {
protected:
    // Opens the popup and lets half a second pass before handing it back, so that taps come after
    // its opening. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value; callers test the pointer themselves.
    OpenHero* openRecruit() {
        EXPECT_TRUE(c->openPopup(PopupTag::kRecruit));
        h().advance(0.5);
        return popup<OpenHero>(PopupTag::kRecruit);
    }
    // Null while no draw result is up, which is how the tests below tell a refused draw from one
    // that was made.
    OpenHeroReceive* result() { return popup<OpenHeroReceive>(PopupTag::kDrawResult); }
    // Counts the whole hero list, including those owned before the draw. A city opened without a
    // hero count starts with one.
    int owned() { return static_cast<int>(model().heroes.size()); }
};

TEST_F(Recruit, AFreeMoneyDrawMovesItsTimeAndIsWrittenWithItsHeroBeforeTheCardShows) {
    ASSERT_NE(open(0, 0), nullptr);
    // A free draw is due once the clock reaches its stored time. The money time equals the clock
    // and is free, while the gold time is one second ahead and is not, so the two sides pin the
    // boundary.
    character().timesummond1 = w->now();  // due this very second
    character().timesummond2 = w->now() + 1;
    OpenHero* r = openRecruit();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->caption(r->moneySingle())->string(), text(20));
    EXPECT_EQ(r->caption(r->moneySingle())->color(), eng::Color3B(0, 255, 0));
    EXPECT_EQ(r->caption(r->goldSingle())->string(), text(18)) << "one second early is not free";
    EXPECT_EQ(r->moneyCountdown()->string(), "");

    // Taken before the tap, because the draw stores its next time counted from the clock at that
    // moment.
    const uint32_t now = w->now();
    ASSERT_TRUE(h().tap(r->moneySingle()));
    EXPECT_EQ(character().timesummond1, now + 86400);
    EXPECT_EQ(character().money, 0) << "free: nothing paid";
    EXPECT_EQ(c->getChildByTag(PopupTag::kRecruit), nullptr);
    OpenHeroReceive* d = result();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cards().size(), 1u);
    EXPECT_EQ(d->cards()[0]->position(), eng::Vec2(400, 250));
    EXPECT_EQ(d->title()->string(), text(100));
    EXPECT_EQ(owned(), 2);
    // A hero holds only its catalog id here, so its grade is looked up in the catalog. New heroes
    // go to the back of the list.
    const int grade = model().heroCatalog.find(model().heroes.back()->id)->star;
    EXPECT_GE(grade, 3);
    EXPECT_LE(grade, 6);

    // On disk already, before any card is opened: the time and the hero.
    std::unique_ptr<PlayerClass> disk = w->reread();
    // The reread builds a second player from the saved files, so these checks cannot pass on what
    // is only in memory.
    EXPECT_EQ(disk->slots.at(0)->timesummond1, now + 86400);
    ASSERT_EQ(disk->heroes.size(), 2u);
    // The instance id is compared, not the catalog id, which another hero of the same kind could
    // share.
    EXPECT_EQ(disk->heroes.back()->idrd, model().heroes.back()->idrd);

    // Recruit again a second later: the countdown reads from the stored time.
    ASSERT_TRUE(h().tap(d->openAllButton()));
    h().advance(0.7);
    // The clock must be set before continue is tapped, because that tap opens the new recruit
    // popup. One second of the 86400 has gone, leaving 86399, shown as 23:59:59, and the gold time
    // of now + 1 is reached exactly.
    h().clock().set(now + 1);
    ASSERT_TRUE(h().tap(d->continueButton()));
    OpenHero* again = popup<OpenHero>(PopupTag::kRecruit);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(c->getChildByTag(PopupTag::kDrawResult), nullptr);
    EXPECT_EQ(again->moneyCountdown()->string(), "23:59:59");
    EXPECT_EQ(again->caption(again->moneySingle())->string(), text(18));
    EXPECT_EQ(again->caption(again->goldSingle())->string(), text(20)) << "the gold draw came due meanwhile";
}

TEST_F(Recruit, CountdownsTickWithTheClockAndSurviveARestart) {
    ASSERT_NE(open(0, 0), nullptr);
    OpenHero* r = openRecruit();
    ASSERT_NE(r, nullptr);
    const uint32_t now = w->now();
    // With no gold in the purse this draw can only be the free one, so it starts the hour's wait.
    ASSERT_TRUE(h().tap(r->goldSingle()));
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(character().timesummond2, now + 3600);

    // The next start reads the time back and counts from the clock it finds.
    std::unique_ptr<PlayerClass> disk = w->reread();
    EXPECT_EQ(disk->slots.at(0)->timesummond2, now + 3600);
    // The result is removed directly and not through its close button, so the test turns the city
    // on itself before it opens the next popup.
    c->removePopup(PopupTag::kDrawResult);
    c->setEnable(true);
    h().clock().set(now + 1);
    r = openRecruit();
    EXPECT_EQ(r->goldCountdown()->string(), "59:59");
    // Setting the clock alone does not redraw the text of an open popup; the second that is then
    // advanced lets the countdown update. At now + 3600 the wait is over, so the text empties and
    // the caption turns to free.
    h().clock().set(now + 3600);
    h().advance(1.0);
    EXPECT_EQ(r->goldCountdown()->string(), "");
    EXPECT_EQ(r->caption(r->goldSingle())->string(), text(20));
    // The minutes form does not carry into hours, so a full gold wait reads 60:00. The hours form
    // likewise shows a full day as 24:00:00 and does not wrap to zero.
    EXPECT_EQ(Countdown::minutes(3600), "60:00");
    EXPECT_EQ(Countdown::hours(86400), "24:00:00");
}

TEST_F(Recruit, APaidGoldDrawOfExactlyItsPriceGivesOneToFiveHeroesAllWritten) {
    ASSERT_NE(open(0, 6000), nullptr);
    // Puts the free draw out of reach, so that the tap has to pay.
    character().timesummond2 = w->now() + 100;
    OpenHero* r = openRecruit();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(h().tap(r->goldSingle()));
    EXPECT_EQ(character().gold, 0);
    const int made = owned() - 1;
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 5);
    // Starts at 1 to skip the hero owned from the start, whose grade says nothing about the draw.
    // The gold set runs from grade 1 to grade 4.
    for (int i = 1; i < owned(); ++i) {
        const int grade = model().heroCatalog.find(model().heroes[i]->id)->star;
        EXPECT_GE(grade, 1);
        EXPECT_LE(grade, 4);
    }
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(static_cast<int>(result()->cards().size()), made);
    EXPECT_EQ(result()->title()->string(), text(101));
    std::unique_ptr<PlayerClass> disk = w->reread();
    EXPECT_EQ(static_cast<int>(disk->heroes.size()), owned()) << "in the hero file though no card was opened";
    EXPECT_EQ(disk->slots.at(0)->gold, 0);
}

TEST_F(Recruit, ARollOfOneGivesFiveHeroesWhichIsWhyAPaidSingleAsksForFivePlaces) {
    // Exactly the price of a money single, and 19 heroes, so that the largest roll just fits: 19 +
    // 5 = 24, the most the list may hold.
    ASSERT_NE(open(250, 0, 19), nullptr);
    character().timesummond1 = w->now() + 100;
    OpenHero* r = openRecruit();
    // Queued after the popup is open and just before the tap, so that the draw's first roll takes
    // it. For a paid single that roll is the count, and 1.0 gives five heroes.
    h().random().queueUniform(1.0);
    ASSERT_TRUE(h().tap(r->moneySingle()));
    EXPECT_EQ(owned(), 24);
    EXPECT_EQ(character().money, 0);
}

TEST_F(Recruit, RefusedDrawsChargeNothingAndLeaveThePopupAsItWas) {
    // The room asked for depends on the kind, against a list of 24. A paid single needs five
    // places, so 19 passes and 20 would reach 25; ten needs ten, so 14 passes and 15 does not; a
    // free single needs one, so 23 passes and 24 does not.
    struct Case {
        const char* why;
        int money, gold, heroes;
        bool freeDue;
        int button;  // 0 money single, 1 money ten, 2 gold single, 3 gold ten
        bool drawn;  // else refused
        int message;  // 45 dialog, 198 toast, 0 none
    } cases[] = {
        {"249 money", 249, 0, 1, false, 0, false, 45},
        {"250 money", 250, 0, 1, false, 0, true, 0},
        {"499 money, ten", 499, 0, 1, false, 1, false, 45},
        {"5999 gold", 0, 5999, 1, false, 2, false, 45},
        {"12000 gold, ten", 0, 12000, 1, false, 3, true, 0},
        {"20 heroes, paid single", 250, 0, 20, false, 0, false, 198},
        {"19 heroes, paid single", 250, 0, 19, false, 0, true, 0},
        {"23 heroes, free single", 0, 0, 23, true, 2, true, 0},
        {"24 heroes, free single", 0, 0, 24, true, 2, false, 198},
        {"15 heroes, ten", 500, 0, 15, false, 1, false, 198},
        {"14 heroes, ten", 500, 0, 14, false, 1, true, 0},
        {"a free single is due: no money needed", 0, 0, 1, true, 0, true, 0},
        {"ten is never free", 0, 0, 1, true, 1, false, 45},
        {"the room is checked after the price", 249, 0, 20, false, 0, false, 45},
    };
    ASSERT_NE(open(0, 0, 24), nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // The same city for every case, set back to the case's start.
        c->removePopup(PopupTag::kRecruit);
        c->removePopup(PopupTag::kDrawResult);
        // A dialog or toast left by the case before would otherwise be read as this case's
        // message.
        c->removeChildByTag(city::kDialogTag, true);
        w->root().removeChildByTag(GameControl::kToastTag, true);
        c->setEnable(true);
        while (owned() > k.heroes) model().heroes.pop_back();
        while (owned() < k.heroes) herotest::ownHero(*w, 1);
        character().money = k.money;
        character().gold = k.gold;
        // Zero is always in the past and so due, while 50 seconds ahead is not. Both sides get the
        // same time, so the flag holds whichever button the case taps.
        const uint32_t due = k.freeDue ? 0 : w->now() + 50;
        character().timesummond1 = character().timesummond2 = due;
        OpenHero* r = openRecruit();
        ASSERT_NE(r, nullptr);
        // The order must match the button numbers in the case table, which index this array.
        eng::MenuItem* b[] = {r->moneySingle(), r->moneyTen(), r->goldSingle(), r->goldTen()};
        ASSERT_TRUE(h().tap(b[k.button]));
        if (k.drawn) {
            EXPECT_NE(result(), nullptr);
            EXPECT_GT(owned(), k.heroes);
            // A draw that was made replaces the recruit popup with the result, so the checks
            // below, which need the popup still there, are for refused cases only.
            continue;
        }
        EXPECT_EQ(popup<OpenHero>(PopupTag::kRecruit), r) << "the popup stays";
        EXPECT_TRUE(r->menu()->isEnabled());
        EXPECT_EQ(result(), nullptr);
        EXPECT_EQ(owned(), k.heroes);
        EXPECT_EQ(character().money, k.money);
        EXPECT_EQ(character().gold, k.gold);
        EXPECT_EQ(character().timesummond1, due);
        // Compared both ways, so a case also fails when the wrong message shows. With 249 money
        // and 20 heroes both rules are broken, and the dialog about the price must win.
        EXPECT_EQ(dialogShows(text(45)), k.message == 45);
        EXPECT_EQ(toast() == text(198), k.message == 198);
    }
}

TEST_F(Recruit, ACatalogLackingAGradeOfTheJarRefusesItsDrawsBeforeAnythingIsPaid) {
    // Enough money for a draw of ten and plenty of room, so that only the catalog can be the
    // reason for the refusal.
    ASSERT_NE(open(1000, 0), nullptr);
    // The heroes of grade 6 become grade 5, which empties one grade of the money set, 3 to 6. The
    // change is made after the city has opened, so the draw must look at the catalog as it is now.
    for (const auto& e : model().heroCatalog)
        if (e->star == 6) e->star = 5;
    character().timesummond1 = w->now() + 50;
    OpenHero* r = openRecruit();
    ASSERT_TRUE(h().tap(r->moneyTen()));
    EXPECT_EQ(toast(), text(420));
    EXPECT_EQ(character().money, 1000);
    EXPECT_EQ(owned(), 1);
    EXPECT_EQ(result(), nullptr);
}

TEST_F(Recruit, ADrawThatCouldMakeNoHeroGivesItsChargeBackAndWritesNothing) {
    ASSERT_NE(open(0, 0), nullptr);
    // The owned hero holds the instance id that r = 0.5 gives.
    model().heroes.front()->idrd = static_cast<int>(0.5f * 999999.0f + 1.0f);
    character().timesummond2 = 0;
    OpenHero* r = openRecruit();
    ASSERT_NE(r, nullptr);
    // The file may or may not exist already, so its state is noted here and compared after the
    // draw; a draw that writes nothing must not create it.
    const bool hadData = w->saved("\\belqorin5data.xml");
    std::unique_ptr<PlayerClass> before = w->reread();
    // The grade roll, the pick, then five instance ids that all clash with the owned hero.
    h().random().queueUniform(0.1);
    h().random().queueUniform(0.1);
    // An instance id is r * 999999 + 1 with the fraction dropped: 0.5 gives 500000.5, so 500000,
    // the id already owned. After five clashes the draw gives up on the hero.
    for (int i = 0; i < 5; ++i) h().random().queueUniform(0.5);
    ASSERT_TRUE(h().tap(r->goldSingle()));
    // An empty queue shows that all seven values were used, so the draw went through every one of
    // its five tries and did not stop early.
    EXPECT_EQ(h().random().queued(), 0u);
    EXPECT_EQ(owned(), 1);
    EXPECT_EQ(result(), nullptr);
    EXPECT_EQ(character().timesummond2, 0u) << "the free draw is still due";
    EXPECT_EQ(toast(), text(421));
    EXPECT_TRUE(c->isEnable());
    std::unique_ptr<PlayerClass> after = w->reread();
    EXPECT_EQ(w->saved("\\belqorin5data.xml"), hadData);
    EXPECT_EQ(after->slots.at(0)->timesummond2, before->slots.at(0)->timesummond2);
    EXPECT_EQ(after->heroes.size(), before->heroes.size());
}

// Each side of the popup shows its own jar: the diamond jar over the
// diamond draws, the gold jar over the gold draws.
TEST_F(Recruit, EachSideShowsItsOwnJar) {
    ASSERT_NE(open(0, 0), nullptr);
    OpenHero* r = openRecruit();
    ASSERT_NE(r, nullptr);
    // The x position comes first in each pair, so sorting puts the jars in order from left to
    // right, whatever order the panel added them in.
    std::vector<std::pair<float, std::string>> jars;
    for (const auto& child : r->panel()->children())
        if (child->frameName().rfind("mvruouct", 0) == 0) jars.push_back({child->position().x, child->frameName()});
    std::sort(jars.begin(), jars.end());
    ASSERT_EQ(jars.size(), 2u);
    EXPECT_EQ(jars[0].second, "mvruouct.png") << "the diamond side, on the left";
    EXPECT_EQ(jars[1].second, "mvruouctvang.png") << "the gold side, on the right";
}

TEST_F(Recruit, ClosingReportsOnlyAfterTheAnimationAndTurnsTheCityOn) {
    ASSERT_NE(open(0, 0), nullptr);
    OpenHero* r = openRecruit();
    ASSERT_TRUE(h().tap(r->closeButton()));
    // Part way through the closing animation the popup is still a child and the city stays off;
    // the next 0.2 s completes it, and only then is the city handed back.
    h().advance(0.3);
    EXPECT_NE(c->getChildByTag(PopupTag::kRecruit), nullptr);
    EXPECT_FALSE(c->isEnable());
    h().advance(0.2);
    EXPECT_EQ(c->getChildByTag(PopupTag::kRecruit), nullptr);
    EXPECT_TRUE(c->isEnable());
}

// ---- the draw result ----

TEST_F(Recruit, TenCardsLieInTwoRowsAndOpenAllStaggersThemUntilBothButtonsWake) {
    ASSERT_NE(open(500, 0), nullptr);
    OpenHero* r = openRecruit();
    ASSERT_TRUE(h().tap(r->moneyTen()));
    OpenHeroReceive* d = result();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cards().size(), 10u);
    EXPECT_EQ(d->title()->string(), text(102));
    // Five cards to a row, 150 apart. Card 7, for example, is place 2 of the second row: x = 100 +
    // 2 * 150 = 400, y = 340.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d->cards()[i]->position(), eng::Vec2(100.0f + 150.0f * (i % 5), i < 5 ? 165.0f : 340.0f)) << i;
    EXPECT_FALSE(d->continueButton()->isEnabled());
    EXPECT_FALSE(d->closeButton()->isEnabled());
    h().advance(0.5);

    ASSERT_TRUE(h().tap(d->cards()[3].get()));  // one opened by hand first
    h().advance(0.7);
    EXPECT_FALSE(d->continueButton()->isEnabled()) << "nine are still closed";
    // Open all wakes continue and close at once, without waiting for the cards to finish growing.
    ASSERT_TRUE(h().tap(d->openAllButton()));
    EXPECT_FALSE(d->openAllButton()->isEnabled());
    EXPECT_TRUE(d->continueButton()->isEnabled());
    EXPECT_TRUE(d->closeButton()->isEnabled());
    // The growth times of cards 0 and 9 fit 0.5 s plus 0.1 s for each place. At 0.65 s card 0 is
    // done and card 9 is not. Card 3 would need 0.8 s, so its full size here shows that open all
    // did not start it again.
    h().advance(0.65);
    EXPECT_FLOAT_EQ(d->cards()[0]->scaleX(), 1.0f) << "card 0 grew over 0.5 s and settled";
    EXPECT_FLOAT_EQ(d->cards()[3]->scaleX(), 1.0f) << "left as it was";
    EXPECT_LT(d->cards()[9]->scaleX(), 1.0f) << "card 9 grows over 1.4 s";
    h().advance(1.0);
    for (const auto& card : d->cards()) EXPECT_FLOAT_EQ(card->scaleX(), 1.0f);

    ASSERT_TRUE(h().tap(d->closeButton()));
    EXPECT_EQ(result(), nullptr);
    EXPECT_TRUE(c->isEnable());
}

// The draw result's close button wakes once every jar is open; the back
// key presses it from then on, and does nothing before.
TEST_F(Recruit, TheBackKeyClosesTheDrawResultOnceItsCloseButtonIsOn) {
    ASSERT_NE(open(500, 0), nullptr);
    OpenHero* r = openRecruit();
    ASSERT_TRUE(h().tap(r->moneyTen()));
    OpenHeroReceive* d = result();
    ASSERT_NE(d, nullptr);
    h().advance(0.5);
    h().back();
    h().advance(0.5);
    EXPECT_EQ(result(), d) << "nothing closes while jars are shut";
    // The early back key must not lead back to the recruit popup either.
    EXPECT_EQ(popup<OpenHero>(PopupTag::kRecruit), nullptr);
    ASSERT_TRUE(h().tap(d->openAllButton()));
    // Longer than the slowest card of ten needs, so the second back key comes when all growth is
    // over.
    h().advance(2.0);
    h().back();
    h().advance(0.5);
    EXPECT_EQ(result(), nullptr);
    EXPECT_TRUE(c->isEnable());
}

TEST_F(Recruit, CardsPlaceInOneCentredRowUpToFive) {
    // The row is centred on x = 400 with 150 between cards, so the first stands at 400 - 75 * (n -
    // 1). Four cards start at 400 - 225 = 175.
    struct {
        int cards;
        std::vector<float> xs;
    } cases[] = {{1, {400}}, {2, {325, 475}}, {3, {250, 400, 550}}, {4, {175, 325, 475, 625}}, {5, {100, 250, 400, 550, 700}}};
    ASSERT_NE(open(0, 0), nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cards);
        // Opening the result with a grade and a count makes the heroes itself, without a charge.
        // They stay in the list from round to round: 1 + 1 + 2 + 3 + 4 + 5 = 16 at the end, still
        // below the limit of 24.
        ASSERT_TRUE(c->openPopup(PopupTag::kDrawResult, PopupArgs{2, k.cards}, false, true));
        OpenHeroReceive* d = result();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cards().size(), k.xs.size());
        for (size_t i = 0; i < k.xs.size(); ++i) EXPECT_EQ(d->cards()[i]->position(), eng::Vec2(k.xs[i], 250));
        c->removePopup(PopupTag::kDrawResult);
        c->setEnable(true);
    }
}

TEST_F(Recruit, AnOpenCardShowsItsOwnHerosPowerAndASecondTapItsName) {
    ASSERT_NE(open(0, 0), nullptr);
    // An older hero of catalog id 2, levelled far beyond a new one.
    HeroObject* old = herotest::ownHero(*w, 2);
    // The card must show the power of the hero it drew. If it looked one up by catalog id, it
    // could find this older one first and show 99999.
    old->lc = 99999;
    const int grade = model().heroCatalog.find(2)->star;
    const std::vector<int> pool = HeroGradePools::pool(model(), grade);
    // The pick is a place in the grade's pool, not a catalog id, so the place of hero 2 is worked
    // out before it is queued.
    const auto at = std::find(pool.begin(), pool.end(), 2) - pool.begin();
    h().random().queueInt(static_cast<int32_t>(at));  // the card's pick: catalog hero 2
    ASSERT_TRUE(c->openPopup(PopupTag::kDrawResult, PopupArgs{grade, 1}, false, true));
    OpenHeroReceive* d = result();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cards().size(), 1u);
    HeroObject* drawn = model().heroes.back().get();
    // Both checks guard the rest of the test: the new hero must be of the same kind as the old one
    // and yet a different hero, or the power shown would prove nothing.
    ASSERT_EQ(drawn->id, 2);
    ASSERT_NE(drawn, old);
    h().advance(0.5);
    ASSERT_TRUE(h().tap(d->cards()[0].get()));
    EXPECT_EQ(d->cards()[0]->label->string(), std::to_string(drawn->lc));
    EXPECT_NE(drawn->lc, 99999);
    EXPECT_TRUE(d->continueButton()->isEnabled()) << "the last closed card was opened";
    // Lets the card finish growing before it is tapped again.
    h().advance(0.7);
    ASSERT_TRUE(h().tap(d->cards()[0].get()));
    EXPECT_EQ(toast(), model().heroCatalog.find(2)->name);
    // The starting hero, the older one added above and the one drawn.
    EXPECT_EQ(owned(), 3) << "a second tap changes nothing";
}

// ---- the hero card ----

class HeroCard : public Recruit {
protected:
    // Adds a stack of hero cards, item 18, to the store. The level given is the grade of the hero
    // that a card yields.
    ItemObject* card(int lv, int count) {
        ItemObject* it = herotest::stack(*w, 18, lv, count);
        it->upc1 = 0;
        return it;
    }
};

TEST_F(HeroCard, UsingACardGivesAHeroOfItsGradeAndTheFilesHoldTheHeroNotTheCard) {
    ASSERT_NE(open(0, 0), nullptr);
    ItemObject* it = card(3, 1);
    // Kept before the card is used, because the last card of a stack leaves the store; afterwards
    // it is looked for by this id and not through the pointer.
    const int idrd = it->idrd;
    c->viewItem(ItemAction::kUseHeroCard, it, false);
    OpenHeroReceive* d = result();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cards().size(), 1u);
    EXPECT_EQ(d->cards()[0]->position(), eng::Vec2(400, 250));
    EXPECT_EQ(owned(), 2);
    EXPECT_EQ(model().heroCatalog.find(model().heroes.back()->id)->star, 3);
    EXPECT_EQ(ItemLists::byIdrd(model().store, idrd), nullptr) << "the last card is used up";
    std::unique_ptr<PlayerClass> disk = w->reread();
    EXPECT_EQ(disk->heroes.size(), 2u);
    EXPECT_EQ(ItemLists::byIdrd(disk->store, idrd), nullptr);
}

TEST_F(HeroCard, ACardOfAGradeWithoutHeroesIsRefusedAndKept) {
    struct {
        const char* why;
        int lv;
        bool emptyGrade;
    } cases[] = {{"a level above every grade", 7, false}, {"a grade the catalog lost", 3, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        // The old world is destroyed before the new one is built. Assigning alone would build the
        // second while the first still exists, and a fresh world also brings back the catalog that
        // a case has changed.
        w.reset();
        w = std::make_unique<recruittest::World>();
        ASSERT_NE(open(0, 0), nullptr);
        if (k.emptyGrade)
            for (const auto& e : model().heroCatalog)
                if (e->star == k.lv) e->star = 1;
        // A stack of two, so that a count still at 2 shows that no card was taken. A refusal
        // leaves the item in the store, so the pointer can still be read afterwards.
        ItemObject* it = card(k.lv, 2);
        c->viewItem(ItemAction::kUseHeroCard, it, false);
        EXPECT_EQ(result(), nullptr);
        EXPECT_EQ(it->count, 2);
        EXPECT_EQ(owned(), 1);
        EXPECT_EQ(toast(), text(420));
    }
}

TEST_F(HeroCard, WithTwentyFourHeroesTheCardIsRefusedWithTheFullListToast) {
    // The list is already at its limit, so not even the single hero of a card fits.
    ASSERT_NE(open(0, 0, 24), nullptr);
    ItemObject* it = card(2, 1);
    c->viewItem(ItemAction::kUseHeroCard, it, false);
    EXPECT_EQ(result(), nullptr);
    EXPECT_EQ(it->count, 1);
    EXPECT_EQ(toast(), text(198));
}

}  // namespace
