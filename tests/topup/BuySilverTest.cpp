// The buy-silver popup on the real city: the free single draw on the wall
// clock, the paid draws and their refusals, the outcome of each draw by the
// random draw, the rows of the last tap and what is saved.

#include <gtest/gtest.h>

#include "topup/OpenCave.h"
#include "topup/TopupWorld.h"
#include "widgets/Countdown.h"

using namespace topuptest;

namespace {

// Goes through the city's own menu callback, then lets half a second pass before looking the popup
// up by tag. That wait is shorter than the popup's first tick, which the free-draw test relies on.
// The result is null when no child has the tag or it is of another type, so callers assert it.
OpenCave* openCave(World& w, city& c) {
    c.menuSilverCallback(nullptr);
    w.harness().advance(0.5);
    return dynamic_cast<OpenCave*>(c.getChildByTag(OpenCave::kTag));
}

TEST(BuySilver, OutcomeGoldAndCountdownByTheRules) {
    struct Case {
        float r;
        int outcome, gold;
    };
    // The values sit on both sides of each third: 0.34 and 0.66 are the middle outcome, 0.67 and
    // 0.999 the upper one. The draw may return exactly 1.0, and that pays 2000 like the lowest
    // third.
    const Case cases[] = {{0.0f, 3, 2000},  {0.2f, 3, 2000},     {0.34f, 1, 500},
                          {0.66f, 1, 500},  {0.67f, 2, 1000},    {0.999f, 2, 1000},
                          {1.0f, 3, 2000}};
    for (const Case& k : cases) {
        EXPECT_EQ(OpenCave::outcome(k.r), k.outcome) << k.r;
        EXPECT_EQ(OpenCave::goldOf(OpenCave::outcome(k.r)), k.gold) << k.r;
    }
    // 1799 is 29 * 60 + 59. The second value has 61 seconds left after three hours, so it checks
    // the carry into the minutes.
    EXPECT_EQ(Countdown::hours(1799), "00:29:59");
    EXPECT_EQ(Countdown::hours(3 * 3600 + 61), "03:01:01");
}

TEST(BuySilver, TheFreeDrawNeedsNoMoneyAndComesBackAfterHalfAnHour) {
    NEED_ASSETS();
    World w;
    // A due time of 0 lies in the past, so the draw is free, and with no money a charged draw
    // could not pass for it.
    city* c = openWith(w, TopUp{.money = 0, .gold = 10, .timebuysilver = 0});
    ASSERT_NE(c, nullptr);
    OpenCave* cave = openCave(w, *c);
    ASSERT_NE(cave, nullptr);
    auto caption = [cave] { return labelText(cave->singleButton(), OpenCave::kCaptionTag); };
    EXPECT_EQ(caption(), text(w, OpenCave::kSingleText)) << "the free mark waits for the first tick";
    // Together with the half second in openCave this makes 1.1 seconds, enough for the first tick.
    w.harness().advance(0.6);
    EXPECT_EQ(caption(), text(w, OpenCave::kFreeText)) << "the first tick marks the free draw";

    w.harness().random().queueUniform(0.5);  // 500 gold
    ASSERT_TRUE(w.harness().tap(cave->singleButton())) << w.harness().lastError();
    CharObject& ch = *w.model().character;
    EXPECT_EQ(ch.money, 0);
    EXPECT_EQ(ch.gold, 510);
    // The next free draw is due 1800 seconds after the tap. The caption goes back at once, without
    // waiting for a tick.
    EXPECT_EQ(ch.timebuysilver, w.now() + 1800);
    EXPECT_EQ(caption(), text(w, OpenCave::kSingleText));
    EXPECT_EQ(cave->list()->rows.size(), 1u);
    w.harness().advance(1.0);
    // One second later 1800 - 1 = 1799 seconds are left, hence 00:29:59.
    EXPECT_EQ(labelText(cave->panel(), OpenCave::kCountdownTag), "00:29:59");
    EXPECT_EQ(w.reread()->character->timebuysilver, ch.timebuysilver) << "saved with the character records";
    EXPECT_EQ(w.reread()->character->gold, 510);

    // Not due again: with no money the single draw is refused.
    ASSERT_TRUE(w.harness().tap(cave->singleButton()));
    EXPECT_TRUE(shows(dialog(*c), text(w, OpenCave::kPoorText)));
    EXPECT_EQ(ch.gold, 510);
}

TEST(BuySilver, PaidDrawsChargeTheirPriceAndRefuseBelowIt) {
    NEED_ASSETS();
    struct Case {
        int money;
        bool ten;
        bool drawn;
    };
    // A single draw costs 40 and ten cost 380; both are tried one below the price and exactly at
    // it.
    const Case cases[] = {{39, false, false}, {40, false, true}, {379, true, false}, {380, true, true}};
    World w;
    // The free draw is not due.
    city* c = openWith(w, TopUp{.timebuysilver = 0xFFFFFFF0u});
    ASSERT_NE(c, nullptr);
    OpenCave* cave = openCave(w, *c);
    ASSERT_NE(cave, nullptr);
    CharObject& ch = *w.model().character;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.money);
        ch.money = k.money;
        // The world is shared by all cases. The row drawn at 40 would still be listed at 379, and
        // an old dialog could pass for a new refusal.
        cave->list()->clearRows();
        c->removeChildByTag(city::kDialogTag);
        // Gold adds up over the cases, so it is compared with its value just before the tap.
        const int gold = ch.gold;
        ASSERT_TRUE(w.harness().tap(k.ten ? cave->tenButton() : cave->singleButton())) << w.harness().lastError();
        if (!k.drawn) {
            EXPECT_EQ(ch.money, k.money);
            EXPECT_EQ(ch.gold, gold);
            EXPECT_TRUE(shows(dialog(*c), text(w, OpenCave::kPoorText)));
            EXPECT_TRUE(cave->list()->rows.empty());
            continue;
        }
        EXPECT_EQ(ch.money, 0);
        const size_t draws = k.ten ? 10 : 1;
        ASSERT_EQ(cave->list()->rows.size(), draws);
        // A row's id is the gold it paid. No random value is queued here, so the sum is only
        // bounded: 5000 to 20000 for ten draws.
        int sum = 0;
        for (const auto& row : cave->list()->rows) sum += row->id;
        EXPECT_EQ(ch.gold, gold + sum);
        EXPECT_GE(sum, 500 * static_cast<int>(draws));
        EXPECT_LE(sum, 2000 * static_cast<int>(draws));
        EXPECT_EQ(w.reread()->character->money, 0) << "saved";
    }
}

TEST(BuySilver, RowsShowTheLastTapsDrawsColouredByOutcome) {
    NEED_ASSETS();
    World w;
    city* c = openWith(w, TopUp{.money = 1000, .timebuysilver = 0xFFFFFFF0u});
    ASSERT_NE(c, nullptr);
    OpenCave* cave = openCave(w, *c);
    ASSERT_NE(cave, nullptr);
    // The first three values give one draw of each outcome, and the order of the queue is the
    // order of the rows. The other seven only fill up the ten.
    const float draws[] = {0.5f, 0.8f, 0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    for (float r : draws) w.harness().random().queueUniform(r);
    ASSERT_TRUE(w.harness().tap(cave->tenButton()));
    ASSERT_EQ(cave->list()->rows.size(), 10u);
    struct Row {
        int gold;
        eng::Color3B colour;
    };
    const Row expected[] = {{500, {255, 255, 255}}, {1000, {255, 0, 255}}, {2000, {255, 180, 0}}};
    for (int i = 0; i < 3; ++i) {
        AppObject& row = *cave->list()->rows[static_cast<size_t>(i)];
        EXPECT_EQ(row.id, expected[i].gold);
        auto* value = dynamic_cast<eng::Label*>(row.getChildByTag(11));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getString(), std::to_string(expected[i].gold));
        EXPECT_EQ(value->color(), expected[i].colour);
    }
    // 0.9 lies in the upper third, so the one row left must show 1000.
    w.harness().random().queueUniform(0.9f);
    ASSERT_TRUE(w.harness().tap(cave->singleButton()));
    ASSERT_EQ(cave->list()->rows.size(), 1u) << "a new tap replaces the rows";
    EXPECT_EQ(cave->list()->rows[0]->id, 1000);
    // 1000 - 380 - 40 leaves 580: the ten draws and the single one were each charged once.
    EXPECT_EQ(w.model().character->money, 1000 - 380 - 40);
}

}  // namespace
