// The house list and the house upgrade on the real city: the rules of price,
// duration and finish-now price, the rows of the list and where they lead,
// an upgrade started, counted down on the wall clock and finished now,
// completion at opening after the end time (also across a restart), the
// level caps, the saves of both files a completion touches, and what houses
// 3 and 4 give the shop and the war bag.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>

#include "items/BagView.h"
#include "items/ShopView.h"
#include "modes/HouseView.h"
#include "modes/OpenHouseGo.h"
#include "scene/Label.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "support/CityWorld.h"
#include "support/TextPlates.h"
#include "widgets/WidgetLabel.h"
#include "widgets/Countdown.h"

namespace {

using citytest::Character;
using citytest::World;
using citytest::labelText;

std::string text(World& w, int id) { return w.root().getText(id); }

// The fallback colour (1, 2, 3) equals neither kGreen nor kRed, so an absent label fails a colour
// check instead of passing it by chance.
eng::Color3B labelColour(eng::Node* parent, int tag) {
    auto* l = parent ? dynamic_cast<eng::Label*>(parent->getChildByTag(tag)) : nullptr;
    return l ? l->color() : eng::Color3B(1, 2, 3);
}

// Searches the node and everything below it, depth first, for a label whose whole string equals s.
// A label that merely contains s does not count, so callers must build the complete sentence.
bool shows(const eng::Node* node, const std::string& s) {
    if (!node) return false;
    if (auto* l = dynamic_cast<const eng::Label*>(node); l && l->getString() == s) return true;
    for (const auto& child : node->children())
        if (shows(child.get(), s)) return true;
    return false;
}

constexpr eng::Color3B kGreen{0, 255, 0}, kRed{255, 0, 0};

// Whether a countdown shown at the last tick (now, or the second before) counts down to the end time.
bool countsDownTo(World& w, const std::string& shown, uint32_t end) {
    // The label is written on a tick while the clock may have moved a second since, so two strings
    // are accepted. With 4379 seconds left, the text for 4379 or 4380 passes. It makes sense only
    // while the end time is still ahead.
    return shown == Countdown::hours(end - w.now()) || shown == Countdown::hours(end - w.now() + 1);
}

// Returns a reference so tests can set levels directly in the model. EXPECT_NE does not stop the
// test, so an unknown id still needs something to refer to: the static object, which is shared by
// later failed lookups and keeps whatever was written to it.
HouseObjectOpen& house(PlayerClass& m, int id) {
    HouseObjectOpen* h = m.houses.find(id);
    EXPECT_NE(h, nullptr) << id;
    static HouseObjectOpen none;
    return h ? *h : none;
}

// Opens the upgrade popup of a house as the house list's row does.
OpenHouseGo* openUpgrade(World& w, city& c, int id) {
    // The list has to be open before the row's report, because the city is told the list's tag and
    // the house id just as after a tap. The result is null when no upgrade popup came up, so
    // callers assert on it.
    c.openPopup(PopupTag::kHouseList);
    w.harness().advance(0.5);
    c.actionDelegate(PopupTag::kHouseList, id);
    w.harness().advance(0.5);
    return dynamic_cast<OpenHouseGo*>(c.getChildByTag(OpenHouseGo::kTag));
}

TEST(Houses, PriceDurationFinishPriceAndCountdownByTheRules) {
    // The main house costs 1500 * (level + 1), so level 4 gives 7500. The other houses cost 500 *
    // (level + 2), so level 10 gives 6000. The time is 2220 + 1080 * level seconds, capped at
    // 72000: level 64 gives 71340, while level 65 would give 72420 and is cut.
    const struct {
        int house, level;
        int64_t price, seconds;
    } levels[] = {{1, 0, 1500, 2220},  {1, 4, 7500, 6540},   {3, 0, 1000, 2220},    {3, 10, 6000, 13020},
                  {2, 64, 33000, 71340}, {5, 65, 33500, 72000}, {4, 200, 101000, 72000}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        EXPECT_EQ(OpenHouseGo::upgradePrice(l.house, l.level), l.price);
        EXPECT_EQ(OpenHouseGo::upgradeTime(l.level), l.seconds);
    }
    // One unit of money buys up to 20 seconds, and a started block is charged in full: 20 seconds
    // cost 1, 21 cost 2. Nothing left, or a negative rest, costs 0.
    const std::pair<int64_t, int64_t> finish[] = {{-5, 0}, {0, 0}, {1, 1}, {20, 1}, {21, 2}, {3600, 180}, {72000, 3600}};
    for (auto [left, money] : finish) EXPECT_EQ(OpenHouseGo::finishPrice(left), money) << left;
    // 4000 seconds are 1 hour, 6 minutes and 40 seconds, each part padded to two digits.
    EXPECT_EQ(Countdown::hours(4000), "01:06:40");
    EXPECT_EQ(Countdown::hours(72000), "20:00:00");
}

TEST(Houses, TheListShowsEveryHouseInFileOrderAndARowLeadsToItsUpgrade) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 20});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // Two houses are made to differ from the rest before the list opens: one with a level, one
    // with an upgrade still running. The loop below then shows that neither changes whether a row
    // can be tapped.
    house(m, 2).lv = 7;
    house(m, 4).isup = true;
    house(m, 4).timeup = w.now() + 50;
    c->openPopup(PopupTag::kHouseList);
    w.harness().advance(0.5);
    auto* list = dynamic_cast<HouseView*>(c->getChildByTag(HouseView::kTag));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->zOrder(), 1000);
    ASSERT_EQ(list->rows().size(), m.houses.size());
    // The fixed count guards the loop and the index 2 used further down, which would otherwise
    // read past the rows.
    ASSERT_EQ(list->rows().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Row i is compared with item i of the model, so this checks the order as well as the
        // content.
        const HouseObjectOpen& h = *m.houses.items()[i];
        AppObject& row = *list->rows()[i];
        EXPECT_EQ(row.id, h.id);
        EXPECT_EQ(labelText(&row, HouseView::kNameTag), h.name);
        EXPECT_EQ(labelText(&row, HouseView::kLevelTag), text(w, HouseView::kLevelText) + " " + std::to_string(h.lv));
        EXPECT_TRUE(row.isButtonEnable()) << "whatever its level or upgrade";
    }

    // Index 2 is the third row, which stands for house 3. The tap goes through the real button,
    // unlike openUpgrade, which reports the row to the city itself.
    ASSERT_TRUE(w.harness().tap(list->rows()[2]->button())) << w.harness().lastError();
    w.harness().advance(0.5);
    EXPECT_EQ(c->getChildByTag(HouseView::kTag), nullptr);
    auto* upgrade = dynamic_cast<OpenHouseGo*>(c->getChildByTag(OpenHouseGo::kTag));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->house(), m.houses.find(3));
    EXPECT_EQ(m.battleTarget, 3) << "the selection value holds the house";
    // The city takes no input while a popup is up. Closing the popup must switch it on again,
    // which is checked after the close below.
    EXPECT_FALSE(c->isEnable());
    ASSERT_TRUE(w.harness().tap(upgrade->closeButton()));
    w.harness().advance(1.0);
    EXPECT_EQ(c->getChildByTag(OpenHouseGo::kTag), nullptr);
    EXPECT_EQ(c->getChildByTag(HouseView::kTag), nullptr) << "the list does not come back";
    EXPECT_TRUE(c->isEnable());
}

TEST(Houses, TheListsTwoCloseButtonsBothCloseIt) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 20});
    ASSERT_NE(c, nullptr);
    // Both buttons are tried on the same city, so the second round also shows that the list can be
    // opened again after the first close.
    for (bool bottom : {true, false}) {
        SCOPED_TRACE(bottom);
        c->openPopup(PopupTag::kHouseList);
        w.harness().advance(0.5);
        auto* list = dynamic_cast<HouseView*>(c->getChildByTag(HouseView::kTag));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(w.harness().tap(bottom ? list->cancelButton() : list->closeButton()));
        w.harness().advance(1.0);
        EXPECT_EQ(c->getChildByTag(HouseView::kTag), nullptr);
        EXPECT_EQ(c->getChildByTag(OpenHouseGo::kTag), nullptr);
        EXPECT_TRUE(c->isEnable());
    }
}

TEST(Houses, AnUpgradeIsPaidCountedDownAndFinishedNowForItsPrice) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 20, .money = 0, .gold = 5000, .power = 300});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    HouseObjectOpen& h = house(m, 3);
    // The main house's level is the cap for house 3, so it must be above 2 for the upgrade to be
    // allowed. It is also the second number in the label, 2/5.
    house(m, 1).lv = 5;
    h.lv = 2;
    OpenHouseGo* p = openUpgrade(w, *c, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kLevelTag), text(w, OpenHouseGo::kLevelText) + ": 2/5");
    EXPECT_EQ(labelColour(p->panel(), OpenHouseGo::kLevelTag), kGreen);
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kPriceTag), text(w, OpenHouseGo::kPriceText) + ": 2000");
    // Nothing is running yet, so there is nothing to finish.
    EXPECT_FALSE(p->finishButton()->isEnabled());

    ASSERT_TRUE(w.harness().tap(p->upgradeButton()));
    // Level 2 takes 2220 + 2 * 1080 = 4380 seconds. The end time is taken right after the tap,
    // before the clock is moved. The price is 500 * (2 + 2) = 2000, which leaves 3000 of the 5000
    // gold.
    const uint32_t end = w.now() + 4380;
    EXPECT_EQ(m.character->gold, 3000);
    EXPECT_TRUE(h.isup);
    EXPECT_EQ(h.timeup, end);
    EXPECT_FALSE(p->upgradeButton()->isEnabled());
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kGoldTag), text(w, OpenHouseGo::kOwnText) + ": 3000");
    {
        // The saved data is read into a separate model, so these checks see what was written and
        // not what the running game holds. The houses are read by the extra readKinds call, so
        // that must come before looking at them.
        std::unique_ptr<PlayerClass> saved = w.reread();
        EXPECT_EQ(saved->character->gold, 3000) << "the gold paid is saved";
        SaveStore(w.harness().files()).readKinds(ReadAt::CharacterStart, *saved);
        ASSERT_NE(saved->houses.find(3), nullptr);
        EXPECT_TRUE(saved->houses.find(3)->isup) << "the running upgrade is saved";
        EXPECT_EQ(saved->houses.find(3)->timeup, end);
    }

    // Without money the finish-now line is red and its button off.
    w.harness().advance(1.0);
    // The added 19 makes the integer division round up. With 4380 or 4379 seconds left the price
    // is 219 either way, so a tick one second old does not upset the comparison.
    const int64_t left = end - w.now();
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kStatusTag), text(w, OpenHouseGo::kStatusText));
    EXPECT_TRUE(countsDownTo(w, labelText(p->panel(), OpenHouseGo::kCountdownTag), end));
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kFinishPriceTag), std::to_string((left + 19) / 20));
    EXPECT_EQ(labelColour(p->panel(), OpenHouseGo::kFinishPriceTag), kRed);
    EXPECT_FALSE(p->finishButton()->isEnabled());

    // With money it turns green at the next tick; the confirm charges the price of then.
    m.character->money = 500;
    // The wall clock and the frame time are moved separately: the first jump shortens the upgrade,
    // and the advance after it gives the popup a tick to repaint. The price is then about 169,
    // well within the 500 money.
    w.harness().clock().advance(1000);
    w.harness().advance(1.0);
    EXPECT_EQ(labelColour(p->panel(), OpenHouseGo::kFinishPriceTag), kGreen);
    ASSERT_TRUE(w.harness().tap(p->finishButton()));
    // Worked out again from the clock at this moment, because the price shown without money
    // earlier is out of date after the jump of 1000 seconds.
    const int64_t price = (end - w.now() + 19) / 20;
    ASSERT_TRUE(shows(c->getChildByTag(city::kDialogTag), text(w, OpenHouseGo::kSpendText) + " " +
                                                              std::to_string(price) + " " +
                                                              text(w, OpenHouseGo::kAskFinishText)));
    // Answers the question by calling the city directly with the popup's tag, as a confirmed
    // dialog would. The charge and the completion both have to happen inside this call, since no
    // time passes before the checks.
    c->buttonDelegate(OpenHouseGo::kTag, OpenHouseGo::kTag, 0);
    EXPECT_EQ(m.character->money, 500 - price);
    EXPECT_EQ(h.lv, 3);
    EXPECT_FALSE(h.isup);
    // A completed level adds 50 combat power times the level reached: level 3 gives 150 on top of
    // the 300 the character began with.
    EXPECT_EQ(m.character->lc, 300 + 150);
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kLevelTag), text(w, OpenHouseGo::kLevelText) + ": 3/5");
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kCountdownTag), "");
    EXPECT_EQ(labelText(p->panel(), OpenHouseGo::kFinishPriceTag), "");
    EXPECT_TRUE(p->upgradeButton()->isEnabled()) << "the next level costs 2500 of the 3000 gold";
    // Finishing touches the character's records and the house records, so both are read back.
    // Saving just one would leave the money spent without the level, or the level without its
    // payment.
    std::unique_ptr<PlayerClass> saved = w.reread();
    EXPECT_EQ(saved->character->money, 500 - price);
    EXPECT_EQ(saved->character->lc, 450);
    SaveStore(w.harness().files()).readKinds(ReadAt::CharacterStart, *saved);
    EXPECT_EQ(saved->houses.find(3)->lv, 3);
    EXPECT_FALSE(saved->houses.find(3)->isup);
}

TEST(Houses, TheCountdownCompletesAtTheEndTimeAndAConfirmAfterItChargesNothing) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 20, .money = 1000, .gold = 5000});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    HouseObjectOpen& h = house(m, 1);
    // The main house is capped by the character's level, 20 here, so no other house needs
    // preparing. From level 0 it costs 1500 and takes 2220 seconds.
    h.lv = 0;
    OpenHouseGo* p = openUpgrade(w, *c, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(w.harness().tap(p->upgradeButton()));
    EXPECT_EQ(m.character->gold, 3500);
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(p->finishButton()));
    ASSERT_NE(c->getChildByTag(city::kDialogTag), nullptr);
    // The question stays open while the end time passes.
    w.harness().clock().advance(2220);
    // The tick after the end time completes the upgrade while the question is still on screen:
    // level 1, and 50 combat power for it.
    w.harness().advance(1.0);
    EXPECT_EQ(h.lv, 1);
    EXPECT_FALSE(h.isup);
    EXPECT_EQ(m.character->lc, 50);
    // The late answer finds no running upgrade, so it must neither take money nor add another
    // level.
    c->buttonDelegate(OpenHouseGo::kTag, OpenHouseGo::kTag, 0);
    EXPECT_EQ(m.character->money, 1000);
    EXPECT_EQ(h.lv, 1) << "no second level";
    EXPECT_EQ(w.reread()->character->lc, 50) << "the completion saved the character records";
}

TEST(Houses, AnUpgradeWhoseEndPassedWhileClosedCompletesAtOpeningAlsoAfterARestart) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 20, .gold = 5000, .power = 100});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    house(m, 1).lv = 5;
    house(m, 2).lv = 2;
    OpenHouseGo* p = openUpgrade(w, *c, 2);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(w.harness().tap(p->upgradeButton()));
    // Kept from the first start to compare with after reopening. A start repeated by mistake would
    // give a later end time and take another 2000 gold.
    const uint32_t end = house(m, 2).timeup;
    ASSERT_TRUE(w.harness().tap(p->closeButton()));
    w.harness().advance(1.0);

    // Reopened before the end: the same end time, no new start.
    w.harness().clock().advance(1000);
    // 1000 of the 4380 seconds have passed, so the upgrade is still running and opening the popup
    // must leave it alone.
    p = openUpgrade(w, *c, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(house(m, 2).timeup, end);
    EXPECT_EQ(m.character->gold, 3000);
    w.harness().advance(1.0);
    EXPECT_TRUE(countsDownTo(w, labelText(p->panel(), OpenHouseGo::kCountdownTag), end));
    ASSERT_TRUE(w.harness().tap(p->closeButton()));
    w.harness().advance(1.0);

    // A restart reads the running upgrade back; opened after the end it completes at once.
    std::unique_ptr<PlayerClass> saved = w.reread();
    SaveStore(w.harness().files()).readKinds(ReadAt::CharacterStart, *saved);
    EXPECT_TRUE(saved->houses.find(2)->isup);
    EXPECT_EQ(saved->houses.find(2)->timeup, end);
    // Together with the earlier 1000 seconds, 6000 have now passed since the start, beyond the
    // 4380 the upgrade needs. No popup was open to complete it in the meantime.
    w.harness().clock().advance(5000);
    p = openUpgrade(w, *c, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(house(m, 2).lv, 3);
    EXPECT_FALSE(house(m, 2).isup);
    // Reaching level 3 gives 3 * 50 = 150, added once to the starting 100.
    EXPECT_EQ(m.character->lc, 100 + 150);
    EXPECT_TRUE(p->upgradeButton()->isEnabled());
    saved = w.reread();
    EXPECT_EQ(saved->character->lc, 250) << "the combat power it gave is saved with the level";
    SaveStore(w.harness().files()).readKinds(ReadAt::CharacterStart, *saved);
    EXPECT_EQ(saved->houses.find(2)->lv, 3);
}

TEST(Houses, TheMainHouseIsCappedByTheCharacterAndEveryOtherHouseByTheMainHouse) {
    NEED_ASSETS();
    // For the main house, level and mainLevel describe the same house and must be equal, because
    // the loop writes both into it.
    struct Case {
        const char* name;
        int id, level, mainLevel, characterLevel, gold;
        bool open;
    };
    // The gold sits on the limit where it matters: the main house at level 11 costs 1500 * 12 =
    // 18000, and house 4 at level 2 costs 2000, so 1999 is refused. The 99999 in the capped cases
    // leaves the level as the one reason for refusal.
    const Case cases[] = {
        {"main house below the character", 1, 11, 11, 12, 18000, true},
        {"main house at the character", 1, 12, 12, 12, 99999, false},
        {"another house while the main house is 0", 4, 0, 0, 30, 99999, false},
        {"another house below the main house", 4, 2, 3, 30, 2000, true},
        {"another house at the main house", 4, 3, 3, 30, 99999, false},
        {"gold one short of the price", 4, 2, 3, 30, 1999, false},
    };
    World w;
    city* c = w.open(Character{.lv = 1});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The model is set up before the popup opens, so that the button and the label are judged
        // from the state they are first built with.
        m.character->lv = k.characterLevel;
        m.character->gold = k.gold;
        house(m, 1).lv = k.mainLevel;
        house(m, k.id).lv = k.level;
        OpenHouseGo* p = openUpgrade(w, *c, k.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->upgradeButton()->isEnabled(), k.open);
        // The colour tells about the level cap alone. In the last case house 4 is below the main
        // house, so the label is green although the gold does not suffice and the button is off.
        const bool belowCap = k.level < (k.id == 1 ? k.characterLevel : k.mainLevel);
        EXPECT_EQ(labelColour(p->panel(), OpenHouseGo::kLevelTag), belowCap ? kGreen : kRed);
        // A tap that still arrives changes nothing when the upgrade is refused.
        p->upgradeButton()->activate();
        EXPECT_EQ(m.houses.find(k.id)->isup, k.open);
        if (!k.open) EXPECT_EQ(m.character->gold, k.gold);
        // Cases share houses in one model, so a started upgrade is cleared here. Otherwise the
        // next case for that house would begin with one already running.
        m.houses.find(k.id)->isup = false;
        // The popup is removed directly instead of through its close button, so the city has to be
        // switched on again by hand before the next case.
        c->removePopup(OpenHouseGo::kTag);
        c->setEnable(true);
    }
}

TEST(Houses, AMissingHouseOpensNoUpgradeAndLeavesTheCityOn) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 20});
    ASSERT_NE(c, nullptr);
    c->openPopup(PopupTag::kHouseList);
    w.harness().advance(0.5);
    // No house has the id 9. The list must still go away and the city come back on, or the player
    // would be stuck with no popup and no input.
    c->actionDelegate(PopupTag::kHouseList, 9);
    EXPECT_EQ(c->getChildByTag(OpenHouseGo::kTag), nullptr);
    EXPECT_EQ(c->getChildByTag(HouseView::kTag), nullptr);
    EXPECT_TRUE(c->isEnable());
    EXPECT_TRUE(w.harness().logged("no house 9"));
}

TEST(Houses, TheMarketGivesTheShopASlotAndTheStorehouseTheWarBagOne) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 20, .money = 1000, .gold = 9000});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // Houses 3 and 4 start at level 0 and cannot be upgraded while the main house is also at 0.
    house(m, 1).lv = 5;
    m.character->shoptime = w.now() + 3000;
    // Opens the shop afresh for every reading, so the count reflects the house's level at that
    // moment. The -1 for a shop that did not open matches neither 8 nor 9.
    auto shopSlots = [&] {
        c->openPopup(PopupTag::kShop);
        w.harness().advance(0.5);
        auto* shop = dynamic_cast<ShopView*>(c->getChildByTag(ShopView::kTag));
        const int slots = shop ? shop->slots() : -1;
        c->removePopup(ShopView::kTag);
        c->setEnable(true);
        return slots;
    };
    // Builds a bag view on its own, outside the city's popups, with a loader that does nothing, as
    // the test wants the capacity and nothing else. The RefPtr lets the view go when the lambda
    // returns.
    auto bagCapacity = [&] {
        eng::RefPtr<BagView> bag = BagView::create(w.harness().random());
        bag->setDelegate(c);
        bag->setLoader([](PlayerClass&) {});
        bag->setPlayer(&m);
        return bag->capacity();
    };
    auto closeUpgrade = [&] {
        c->removePopup(OpenHouseGo::kTag);
        c->setEnable(true);
    };
    const struct {
        int id;
        std::function<int()> effect;
    } houses[] = {{3, shopSlots}, {4, bagCapacity}};
    for (const auto& k : houses) {
        SCOPED_TRACE(k.id);
        // 8 is the size with the house at level 0. It must hold through the start and the end of
        // the time, and grow only once the level is really gained.
        EXPECT_EQ(k.effect(), 8);
        OpenHouseGo* p = openUpgrade(w, *c, k.id);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(w.harness().tap(p->upgradeButton()));
        closeUpgrade();
        EXPECT_EQ(k.effect(), 8) << "a running upgrade gives nothing yet";
        // Exactly the 2220 seconds a level 0 upgrade takes, so the end time is reached but no
        // upgrade popup is open to act on it.
        w.harness().clock().advance(2220);
        EXPECT_EQ(k.effect(), 8) << "an ended upgrade counts once its popup completes it";
        // Opening the popup completes the ended upgrade, which raises the house to level 1 and the
        // size from 8 to 9.
        ASSERT_NE(openUpgrade(w, *c, k.id), nullptr);
        EXPECT_EQ(house(m, k.id).lv, 1);
        closeUpgrade();
        EXPECT_EQ(k.effect(), 9);
    }
}

}  // namespace

namespace {

TEST(Houses, TheHouseListAndAnUpgradeAreReachedFromTheTitleByTaps) {
    NEED_ASSETS();
    World w;
    eng::Harness& h = w.harness();
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kTitle);
    // A character far enough on for the houses (the panel locks them up to level 11).
    CharObject& slot = *w.model().slots.at(0);
    // The slot is filled in the model, so the road begins with an existing character and needs no
    // steps for making one.
    slot.iscreate = true;
    slot.name = "Lan";
    slot.lv = 12;
    // The second after each tap gives the next scene or popup time to appear. The taps go to fixed
    // positions, so each relies on the one before having opened the right screen.
    auto tap = [&h](float x, float y) {
        h.tapAt({x, y});
        h.advance(1.0);
    };
    tap(500, 190);  // the title: on to the character slots
    tap(680, 50);   // start the first slot
    city* c = w.scene();
    ASSERT_NE(c, nullptr);
    // Shows that the first slot's data became the playing character, on which the house button's
    // lock depends.
    ASSERT_EQ(w.model().character->lv, 12);
    tap(60, 60);    // the feature panel
    tap(250, 220);  // its house button
    auto* list = dynamic_cast<HouseView*>(c->getChildByTag(HouseView::kTag));
    ASSERT_NE(list, nullptr);
    tap(527, 345);  // the main house's button
    auto* upgrade = dynamic_cast<OpenHouseGo*>(c->getChildByTag(OpenHouseGo::kTag));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->house()->id, 1);
    tap(332, 55);   // upgrade
    EXPECT_TRUE(upgrade->house()->isup);
    tap(553, 407);  // close
    EXPECT_EQ(c->getChildByTag(OpenHouseGo::kTag), nullptr);
    EXPECT_TRUE(c->isEnable());
}

}  // namespace

namespace {

// The upgrade popup writes the house's name on the title plate, whatever its length.
TEST(Houses, EveryHouseNameStaysOnTheTitlePlateInBothLanguages) {
    NEED_ASSETS();
    pugi::xml_document houses;
    ASSERT_TRUE(houses.load_file((citytest::builtAssets() + "/belqorin5house.xml").c_str()));
    // The plate tells between which x positions of the title picture text may stand.
    const textplates::Plate* plate = textplates::plate("mvtitle.png");
    ASSERT_NE(plate, nullptr);
    World w;
    city* c = w.open(Character{.lv = 20});
    ASSERT_NE(c, nullptr);
    // An overlong name comes first so the fitting is put to work even when all the real names are
    // short enough.
    std::vector<std::string> names = {"A name far too long for any title plate of the game"};
    for (pugi::xml_node a : houses.child("at").children("a"))
        for (const char* language : {"name", "nameen"}) names.push_back(a.attribute(language).as_string());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The same house is reused for every name. The name must be in the model before the popup
        // opens, as the title is written from it.
        house(w.model(), 5).name = name;
        OpenHouseGo* p = openUpgrade(w, *c, 5);
        ASSERT_NE(p, nullptr);
        eng::Node* title = p->panel()->getChildByTag(PopupFrame::kTitleTag);
        auto* label = dynamic_cast<WidgetLabel*>(title ? title->getChildByTag(PopupFrame::kTitleLabelTag) : nullptr);
        ASSERT_NE(label, nullptr);
        // The string must still be complete: a long name is to be made to fit by its scale, not by
        // cutting it.
        EXPECT_EQ(label->string(), name);
        EXPECT_GT(label->scaledWidth(), 0);
        // The label's position is taken as its middle, so half the scaled width lies on each side:
        // at x 200 and 120 wide it spans 140 to 260.
        EXPECT_GE(label->position().x - label->scaledWidth() / 2, plate->textLeft);
        EXPECT_LE(label->position().x + label->scaledWidth() / 2, plate->textRight);
        c->removePopup(OpenHouseGo::kTag);
        c->setEnable(true);
    }
}

}  // namespace
