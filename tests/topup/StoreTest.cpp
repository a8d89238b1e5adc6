// The store popup on the real city: its cells by the advertisement flag,
// a purchase started by a tap and credited once when the platform part
// reports it (on the next frame), the open popup's refresh, the ad removal
// that survives a restart, and the way on to the card top-up.

#include <gtest/gtest.h>

#include "shell/save/SaveStore.h"
#include "support/ScreenChecks.h"
#include "topup/OpenGold.h"
#include "topup/OpenGoldPurchace.h"
#include "topup/TopupWorld.h"
#include "widgets/ControlObject.h"
#include "widgets/WidgetLabel.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/SlotsFile.h"

using namespace topuptest;

namespace {

// Takes the store popup from a tap on a package, through the platform's report, to the credited
// character, the redrawn popup and the saved records. Each test opens a city from a TopUp state
// and gets the popup from openStore, which calls the city's callback and waits half a second. A
// purchase needs three steps in this order: the tap sends the request, purchaseReported answers
// it, and the next frame applies the credit. The VIP tests use the same popup, because its claim
// block reads the top-up points that purchases add.
OpenGoldPurchace* openStore(World& w, city& c) {
    c.menuNaptheCallback(nullptr);
    w.harness().advance(0.5);
    return dynamic_cast<OpenGoldPurchace*>(c.getChildByTag(OpenGoldPurchace::kTag));
}

// Each package's diamonds ("1000X2") and its price stand clear of its
// picture, doubled or not: the letters and the drawn part of the picture
// share no pixel row and column.
TEST(Store, EachPackagesDiamondsAndPriceStandClearOfItsPicture) {
    NEED_ASSETS();
    for (bool doubles : {true, false}) {
        World w;
        city* c = openWith(w, TopUp{.countnap = 5, .doubles = doubles});
        ASSERT_NE(c, nullptr);
        OpenGoldPurchace* store = openStore(w, *c);
        ASSERT_NE(store, nullptr);
        // Another second passes before anything is measured, so that positions are read with the
        // popup at rest.
        w.harness().advance(1.0);
        screencheck::Screen screen(w.harness(), testsupport::builtAssets());
        for (const auto& cell : store->cells()) {
            ASSERT_NE(cell->extra, nullptr);
            // The drawn part of the picture is measured and not its frame, so transparent margins
            // may lie under the text.
            const eng::Rect picture = screen.inkOf(cell->extra);
            for (const auto& child : cell->children()) {
                auto* label = dynamic_cast<eng::Label*>(child.get());
                // Children that are not labels and labels without text have no letters to measure.
                if (!label || label->getString().empty()) continue;
                const eng::Rect both = screen.lettersOf(label).intersect(picture);
                EXPECT_TRUE(both.empty()) << "package " << cell->id << " (" << cell->extra->frameName() << "): \""
                                          << label->getString() << "\" overlaps its picture by " << both.size.width
                                          << " x " << both.size.height;
            }
        }
    }
}

TEST(Store, ListsSixPackagesAndTheAdRemovalOnlyWhileAdsAreShown) {
    NEED_ASSETS();
    struct Case {
        int countnap;
        std::vector<int> packages;
    };
    // The top-up points decide whether advertisements are shown: a character with 0 points sees
    // them and is offered package 7, one with 5 points is not.
    const Case cases[] = {{5, {1, 2, 3, 4, 5, 6}}, {0, {1, 2, 3, 4, 5, 6, 7}}};
    for (const Case& k : cases) {
        World w;
        city* c = openWith(w, TopUp{.countnap = k.countnap});
        ASSERT_NE(c, nullptr);
        OpenGoldPurchace* store = openStore(w, *c);
        ASSERT_NE(store, nullptr);
        std::vector<int> ids;
        for (size_t i = 0; i < store->cells().size(); ++i) {
            const AppObject& cell = *store->cells()[i];
            ids.push_back(cell.id);
            // Three columns of 160 with cells centred in them: indexes 0, 1 and 2 stand at 80, 240
            // and 400, and index 3 starts the next row at 80 again.
            EXPECT_FLOAT_EQ(cell.position().x, 80.0f + 160.0f * (i % 3)) << cell.id;
            EXPECT_EQ(cell.getChildByTag(OpenGoldPurchace::kBadgeTag) != nullptr, cell.id != 7) << cell.id;
        }
        EXPECT_EQ(ids, k.packages);
        // A doubled package shows its plain amount with the mark, 500X2, and not the 1000 that it
        // pays.
        EXPECT_EQ(labelText(store->cells()[2].get(), OpenGoldPurchace::kMoneyLabelTag), "500X2");
        EXPECT_FALSE(c->isEnable()) << "the city waits under the popup";
    }
}

TEST(Store, APurchaseIsCreditedOnceOnTheNextFrameAndRefreshesTheOpenPopup) {
    NEED_ASSETS();
    World w;
    city* c = openWith(w, TopUp{.money = 7, .countnap = 200});
    ASSERT_NE(c, nullptr);
    OpenGoldPurchace* store = openStore(w, *c);
    ASSERT_NE(store, nullptr);
    CharObject& ch = *w.model().character;
    // The first level needs 250 points, so 200 leave the button off.
    EXPECT_FALSE(store->vip().claimButton()->isEnabled()) << "200 points reach no level";
    EXPECT_EQ(labelText(store->panel(), VipPanel::kPointsTag), text(w, 143) + ": 200");
    EXPECT_EQ(dynamic_cast<eng::Label*>(store->panel()->getChildByTag(VipPanel::kNeedTag))->color(),
              eng::Color3B(255, 0, 0))
        << "250 are needed";

    // The reference is used again after the credit, which works because the open popup changes its
    // cells in place and does not build new ones.
    AppObject& cell3 = *store->cells()[2];
    ASSERT_TRUE(w.harness().tap(cell3.button())) << w.harness().lastError();
    ASSERT_EQ(w.bridge().count("addBuy"), 1);
    EXPECT_EQ(w.bridge().calls.back().args, (std::vector<int>{3}));
    EXPECT_EQ(ch.money, 7) << "a tap charges and credits nothing";

    purchaseReported(3);
    EXPECT_EQ(ch.money, 7) << "nothing happens off the game thread";
    w.harness().frame(1.0 / 60);
    // 7 + 1000 = 1007. The points grow by the same 1000, from 200 to 1200.
    EXPECT_EQ(ch.money, 1007);
    EXPECT_EQ(ch.countnap, 1200);
    EXPECT_FALSE(ch.isnappc3);
    EXPECT_EQ(w.toast(), text(w, 236) + " 1000 " + text(w, 237));
    EXPECT_EQ(cell3.getChildByTag(OpenGoldPurchace::kBadgeTag), nullptr);
    EXPECT_EQ(labelText(&cell3, OpenGoldPurchace::kMoneyLabelTag), "500") << "the double mark goes with the badge";
    EXPECT_NE(store->cells()[3]->getChildByTag(OpenGoldPurchace::kBadgeTag), nullptr) << "other packages keep theirs";
    // Levels lie 250 points apart, so 1200 covers the 1000 of level 4 but not the 1250 of level 5.
    EXPECT_TRUE(store->vip().claimButton()->isEnabled()) << "1200 points reach level 4";
    EXPECT_EQ(labelText(store->panel(), VipPanel::kPointsTag), text(w, 143) + ": 1200") << "the open VIP block follows";
    EXPECT_EQ(dynamic_cast<eng::Label*>(store->panel()->getChildByTag(VipPanel::kNeedTag))->color(),
              eng::Color3B(0, 255, 0));
    EXPECT_EQ(labelText(c, city::kMoneyTag), "1007");
    EXPECT_EQ(w.reread()->character->money, 1007) << "the character records were saved";

    // A new tap is needed because the first report used up its request. Of the two reports that
    // follow, only one finds a purchase to credit.
    ASSERT_TRUE(w.harness().tap(cell3.button())) << w.harness().lastError();
    purchaseReported(3);
    purchaseReported(3);  // a second report of one purchase
    w.harness().frame(1.0 / 60);
    // 1007 + 500 = 1507, and the points go from 1200 to 1700: the double flag was spent on the
    // first purchase.
    EXPECT_EQ(ch.money, 1507) << "the second purchase pays the plain price, once";
    EXPECT_EQ(ch.countnap, 1700);
    EXPECT_EQ(w.toast(), text(w, 236) + " 500 " + text(w, 237));
}

TEST(Store, ThePaidAdRemovalLastsAcrossARestart) {
    NEED_ASSETS();
    World w;
    // 0 points keep the advertisements on, without which the seventh cell would not be listed.
    city* c = openWith(w, TopUp{.countnap = 0});
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(w.model().adsOn);
    OpenGoldPurchace* store = openStore(w, *c);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->cells().size(), 7u);
    // The third row comes into view at the list's far end.
    eng::TableView* table = dynamic_cast<ListApp*>(store->panel()->getChildByTag(OpenGoldPurchace::kListTag))->table();
    // The cell has to be scrolled into view before the tap, and the frame lets the new offset take
    // effect.
    table->setContentOffset({0, table->maxOffset()});
    w.harness().frame(1.0 / 60);
    ASSERT_TRUE(w.harness().tap(store->cells()[6]->button()))
        << w.harness().lastError() << " y " << w.harness().info(store->cells()[6]->button()).worldBox.origin.y;
    purchaseReported(7);
    w.harness().frame(1.0 / 60);
    EXPECT_FALSE(w.model().adsOn);
    // This matters for the restart below: the points still say that advertisements are due, so
    // only the saved removal can keep them off.
    EXPECT_EQ(w.model().character->countnap, 0) << "no top-up points for the ad removal";
    EXPECT_EQ(w.toast(), text(w, 235));
    EXPECT_EQ(store->cells().size(), 7u) << "the open list stays as it is";

    // A new start reads the settings and opens the character again.
    PlayerClass again;
    SaveStore saves(w.harness().files());
    // Both files are read before beginCharacter, which settles adsOn for the opened character and
    // must know of the paid removal by then.
    saves.read(SettingsFile::kFile, again);
    saves.read(SlotsFile::kFile, again);
    again.beginCharacter(again.slots.at(0));
    EXPECT_TRUE(again.adsRemoved);
    EXPECT_FALSE(again.adsOn) << "the removal was paid for";

    // The store opened again no longer offers it.
    ASSERT_TRUE(w.harness().tap(store->panel()->getChildByTag(OpenGoldPurchace::kMenuTag)->children().back().get()));
    w.harness().advance(0.5);
    ASSERT_EQ(c->getChildByTag(OpenGoldPurchace::kTag), nullptr);
    EXPECT_TRUE(c->isEnable());
    // The character is begun again on the running model, so adsOn is worked out anew before the
    // store builds its list.
    w.model().beginCharacter(w.model().slots.at(0));
    store = openStore(w, *c);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->cells().size(), 6u);
}

TEST(Store, TheCardButtonReplacesTheStoreByTheCardTopUp) {
    NEED_ASSETS();
    World w;
    city* c = openWith(w, TopUp{.countnap = 10});
    ASSERT_NE(c, nullptr);
    OpenGoldPurchace* store = openStore(w, *c);
    ASSERT_NE(store, nullptr);
    eng::Node* menu = store->panel()->getChildByTag(OpenGoldPurchace::kMenuTag);
    // Child 1 of the menu is the card button.
    ASSERT_TRUE(w.harness().tap(menu->children().at(1).get())) << w.harness().lastError();
    w.harness().frame(1.0 / 60);
    EXPECT_EQ(c->getChildByTag(OpenGoldPurchace::kTag), nullptr);
    EXPECT_NE(dynamic_cast<OpenGold*>(c->getChildByTag(OpenGold::kTag)), nullptr);
    // The city stays disabled because one popup has taken the place of another; it must not become
    // usable in between.
    EXPECT_FALSE(c->isEnable());
}

// ---- the VIP block ----

TEST(Vip, TheClaimButtonAndTheNeededPointsFollowTheTopUpPoints) {
    NEED_ASSETS();
    struct Case {
        int countnap, vip;
        bool claimable;
        eng::Color3B needColour;
    };
    // A claim at level v needs 250 x (v + 1) points: 249 just misses the first level and 250 meets
    // it, 100000 is far above the 2250 of the last level, and 600 is short of the 750 that follow
    // level 2.
    const Case cases[] = {
        {249, 0, false, {255, 0, 0}},
        {250, 0, true, {0, 255, 0}},
        {100000, 8, true, {0, 255, 0}},
        {600, 2, false, {255, 0, 0}},
    };
    World w;
    city* c = openWith(w, TopUp{});
    ASSERT_NE(c, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.countnap);
        // One World serves all rows, so points and level are written straight into the model, and
        // the popup is then opened afresh to read them.
        w.model().character->countnap = k.countnap;
        w.model().character->vip = k.vip;
        c->removePopup(OpenGoldPurchace::kTag);
        // The popup is removed directly and not through its close button, so the city is enabled
        // by hand. In the first round there is no popup to remove.
        c->setEnable(true);
        OpenGoldPurchace* store = openStore(w, *c);
        ASSERT_NE(store, nullptr);
        eng::Node* panel = store->panel();
        EXPECT_EQ(store->vip().claimButton()->isEnabled(), k.claimable) << k.countnap;
        // The block shows the level that can be claimed next, one above the level already held.
        EXPECT_EQ(labelText(panel, VipPanel::kLevelTag), text(w, 75) + ": " + std::to_string(k.vip + 1));
        EXPECT_EQ(labelText(panel, VipPanel::kNeedTag), text(w, 77) + ": " + std::to_string(250 * (k.vip + 1)));
        EXPECT_EQ(labelText(panel, VipPanel::kPointsTag), text(w, 143) + ": " + std::to_string(k.countnap));
        auto* need = dynamic_cast<eng::Label*>(panel->getChildByTag(VipPanel::kNeedTag));
        EXPECT_EQ(need->color(), k.needColour) << k.countnap;
        const std::array<int, 3> gift = VipPanel::gift(k.vip);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(store->vip().slots()[i]->id, gift[i]);
    }
}

// 2250 is 9 x 250, exactly enough for the last level. Claims must not spend points: if the first
// one took 250, the ninth would fall short.
TEST(Vip, NineClaimsInARowFromTwoThousandTwoHundredFiftyPoints) {
    NEED_ASSETS();
    World w;
    city* c = openWith(w, TopUp{.countnap = 2250});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    OpenGoldPurchace* store = openStore(w, *c);
    ASSERT_NE(store, nullptr);
    // Each quest a level completes is done inside the claim's step of saves.
    std::vector<bool> doneInStep;
    // The banner maker runs when a quest is completed, which makes it a place to look at the save
    // store in the middle of a claim. It returns no node, so no banner covers the buttons.
    w.root().setQuestBannerMaker([&doneInStep](GameControl& root, const ArchiObjectOpen&) {
        doneInStep.push_back(root.saveStore().inStep());
        return eng::RefPtr<eng::Node>();
    });
    for (int v = 0; v < 9; ++v) {
        SCOPED_TRACE(v);
        // Two gifts are the same at each level, and the third runs through 19, 20, 21 and 22 and
        // starts again: v = 3 gives 22, v = 4 gives 19 and v = 8 gives 19.
        const int i28 = owned(m, 28), i24 = owned(m, 24), third = owned(m, 19 + v % 4);
        ASSERT_TRUE(store->vip().claimButton()->isEnabled());
        ASSERT_TRUE(w.harness().tap(store->vip().claimButton())) << w.harness().lastError();
        EXPECT_EQ(m.character->vip, v + 1);
        EXPECT_EQ(owned(m, 28), i28 + 1);
        EXPECT_EQ(owned(m, 24), i24 + 1);
        EXPECT_EQ(owned(m, 19 + v % 4), third + 1);
        EXPECT_TRUE(shows(dialog(*c), text(w, 51) + " " + std::to_string(v + 1) + " " + text(w, 52)));
        // Answers the dialog, so that the popup can take the next round's tap.
        c->buttonDelegate(0, 0, 0);
    }
    for (int quest : {6, 8, 10}) {
        ASSERT_NE(m.quests.find(quest), nullptr);
        EXPECT_TRUE(m.quests.find(quest)->isok) << quest;
    }
    EXPECT_FALSE(m.quests.find(7)->isok) << "level 2 completes no quest";
    // Three entries for quests 6, 8 and 10. Saving the claim and its quest in separate steps would
    // put a false here.
    EXPECT_EQ(doneInStep, (std::vector<bool>{true, true, true})) << "the claim and its quest are one step";
    EXPECT_FALSE(store->vip().claimButton()->isEnabled()) << "a tenth claim is impossible";
    EXPECT_EQ(labelText(store->panel(), VipPanel::kLevelTag), text(w, 76));
    EXPECT_EQ(labelText(store->panel(), VipPanel::kNeedTag), "");
    // With all nine levels claimed there is no next gift, so the slots are switched off too.
    for (ControlObject* slot : store->vip().slots()) EXPECT_FALSE(slot->isEnabled());

    std::unique_ptr<PlayerClass> back = w.reread();
    EXPECT_EQ(back->character->vip, 9) << "the character records were saved";
    EXPECT_EQ(owned(*back, 28), owned(m, 28)) << "the items were saved";
}

TEST(Vip, AGiftSlotTellsItsItemEvenWhileNothingCanBeClaimed) {
    NEED_ASSETS();
    World w;
    // Level 3 makes the third gift 19 + 3 = 22, and 0 points keep the claim out of reach.
    city* c = openWith(w, TopUp{.countnap = 0, .vip = 3});
    ASSERT_NE(c, nullptr);
    OpenGoldPurchace* store = openStore(w, *c);
    ASSERT_NE(store, nullptr);
    ControlObject* slot = store->vip().slots()[2];
    EXPECT_EQ(slot->id, 22);
    ASSERT_NE(slot->label, nullptr);
    EXPECT_EQ(slot->label->getString(), "1");
    ASSERT_TRUE(w.harness().tap(slot)) << w.harness().lastError();
    // The toast is the item's description from the catalogue: a slot answers a tap by itself,
    // whatever the state of the claim button.
    EXPECT_EQ(w.toast(), w.model().itemCatalog.find(22)->des);
}

}  // namespace
