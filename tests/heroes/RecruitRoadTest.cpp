// From the title to the recruit popup, its draw result and back again with
// taps only, as a player goes: the title, the character slots, the city's
// town panel, recruit, the free money draw, open all, continue, close.

#include <gtest/gtest.h>

#include "heroes/OpenHero.h"
#include "heroes/OpenHeroReceive.h"
#include "shell/codes/PopupTag.h"
#include "support/CityWorld.h"

namespace {

TEST(RecruitRoad, TheRecruitPopupAndTheDrawResultAreReachedFromTheTitleByTaps) {
    NEED_ASSETS();
    citytest::World w;
    eng::Harness& h = w.harness();
    auto tap = [&h](float x, float y) {
        h.tapAt({x, y});
        h.advance(1.0);
    };
    tap(500, 190);  // the title: on to the character slots
    tap(680, 50);   // start the first slot
    h.advance(3.0);
    city* c = w.scene();
    ASSERT_NE(c, nullptr);
    const size_t heroes = w.model().heroes.size();

    tap(60, 60);    // the town panel
    tap(100, 350);  // recruit
    ASSERT_NE(dynamic_cast<OpenHero*>(c->getChildByTag(PopupTag::kRecruit)), nullptr);
    tap(140, 90);  // the free money draw
    auto* result = dynamic_cast<OpenHeroReceive*>(c->getChildByTag(PopupTag::kDrawResult));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(w.model().heroes.size(), heroes + 1);
    tap(330, 50);  // open all
    tap(470, 50);  // continue: recruit again
    EXPECT_EQ(c->getChildByTag(PopupTag::kDrawResult), nullptr);
    ASSERT_NE(c->getChildByTag(PopupTag::kRecruit), nullptr);
    tap(700, 411);  // the recruit popup's close
    EXPECT_EQ(c->getChildByTag(PopupTag::kRecruit), nullptr);
    EXPECT_TRUE(c->isEnable());
}

}  // namespace
