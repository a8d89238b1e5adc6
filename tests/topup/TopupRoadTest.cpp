// From the title to every top-up screen with taps only, as a player goes:
// the title, the character slots, the city's "+" by the money (the store),
// the store's card button (the card top-up), a card value (the card entry),
// and from the city the gift-code button and the "+" by the gold (buy
// silver).

#include <gtest/gtest.h>

#include "shell/codes/ModelNumber.h"
#include "topup/OpenCave.h"
#include "topup/OpenGiftcode.h"
#include "topup/OpenGold.h"
#include "topup/OpenGoldNapthe.h"
#include "topup/OpenGoldPurchace.h"
#include "topup/TopupWorld.h"

using namespace topuptest;

namespace {

TEST(TopupRoad, EveryTopUpScreenIsReachedFromTheTitleByTaps) {
    NEED_ASSETS();
    World w;
    eng::Harness& h = w.harness();
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kTitle);
    auto tap = [&h](float x, float y) {
        h.tapAt({x, y});
        h.advance(1.0);
    };
    tap(500, 190);  // the title: on to the character slots
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
    tap(680, 50);  // start the first slot
    city* c = w.scene();
    ASSERT_NE(c, nullptr);

    tap(465, 455);  // "+" by the money
    auto* store = dynamic_cast<OpenGoldPurchace*>(c->getChildByTag(OpenGoldPurchace::kTag));
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(h.tap(store->panel()->getChildByTag(OpenGoldPurchace::kMenuTag)->children().at(1).get()));
    h.advance(1.0);
    auto* card = dynamic_cast<OpenGold*>(c->getChildByTag(OpenGold::kTag));
    ASSERT_NE(card, nullptr);
    tap(150, 268);  // the first card value's button
    ASSERT_NE(dynamic_cast<OpenGoldNapthe*>(card->getChildByTag(OpenGold::kEntryTag)), nullptr);
    tap(554, 404);  // the entry's close
    EXPECT_EQ(card->getChildByTag(OpenGold::kEntryTag), nullptr);
    tap(700, 411);  // the card top-up's close
    EXPECT_EQ(c->getChildByTag(OpenGold::kTag), nullptr);
    ASSERT_TRUE(c->isEnable());

    tap(750, 200);  // the gift-code button
    auto* gift = dynamic_cast<OpenGiftcode*>(c->getChildByTag(OpenGiftcode::kTag));
    ASSERT_NE(gift, nullptr);
    tap(554, 336);  // its close
    EXPECT_EQ(c->getChildByTag(OpenGiftcode::kTag), nullptr);

    tap(635, 455);  // "+" by the gold
    EXPECT_NE(dynamic_cast<OpenCave*>(c->getChildByTag(OpenCave::kTag)), nullptr);
}

}  // namespace
