// Store purchases and social actions reported by the platform part from its
// own thread: they reach the model only on the game thread, credit once per
// report, and a report the game cannot take credits nothing.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "shell/codes/ModelNumber.h"
#include "shell/root/PlatformDoor.h"
#include "shell/root/PlatformListener.h"
#include "shell/RootFixture.h"
#include "shell/save/SaveStore.h"
#include "topup/InterfaceJNI.h"

using rootfixture::World;

namespace {

// A city stand-in that notes what the root layer hands on to it.
class CityProbe : public GameLayer, public PlatformListener {
public:
    // Both overrides append instead of keeping the last value, so tests can check how many reports
    // came and in which order.
    void updateRechage(int value) override { recharges.push_back(value); }
    void updateFacebook(int kind) override { socials.push_back(kind); }
    std::vector<int> recharges;
    std::vector<int> socials;
};

// Declared ahead because the helper below makes its request first and then reports through this
// function.
void reportUnasked(bool purchase, int value);

// Reports from a thread of their own, as the platform part makes them, to
// a request the game made first (a purchase of the package, a share or
// invite dialog).
void reportFromAnotherThread(bool purchase, int value) {
    // The request comes first because a report is accepted only against one that is still open.
    // For social reports, kind 1 belongs to the share dialog and the other kinds use the invite
    // dialog.
    if (purchase)
        InterfaceJNI::door().addBuy(value);
    else if (value == 1)
        InterfaceJNI::door().openDialogShare(0, 0, 1, 0);
    else
        InterfaceJNI::door().openDialogInvite();
    reportUnasked(purchase, value);
}

// A report with no request before it.
void reportUnasked(bool purchase, int value) {
    std::thread t([purchase, value] {
        if (purchase)
            InterfaceJNI::addBuyCppFunction(value);
        else
            InterfaceJNI::addFacebookCppFunction(value);
    });
    // Joining makes the order certain: the report has been handed over when this returns, so a
    // test can first check that nothing has changed and then run the frame that applies it.
    t.join();
}

// Holds a loaded game whose city scene is replaced by a CityProbe. The scene factory captures
// this, so a Shop must stay where it was built. city remains null until openCharacter brings the
// scene up, and it is a plain pointer that does not keep the probe alive.
struct Shop {
    World w;
    GameControl* root = nullptr;
    CityProbe* city = nullptr;
    Shop() {
        root = &w.launchAndLoad();
        root->setSceneFactory(ModelNumber::kCity, [this](GameControl& r, int) -> eng::RefPtr<GameLayer> {
            eng::RefPtr<CityProbe> c = eng::makeRef<CityProbe>();
            c->setDelegate(&r);
            c->setPlayer(&r.model());
            city = c.get();
            return c;
        });
    }
    // The character is begun and marked open before the city is added, so the scene is built on a
    // model that already has its character.
    void openCharacter() {
        PlayerClass& m = root->model();
        m.beginCharacter(m.slots[0]);
        m.slotOpen = true;
        root->addModel(2, 0);
    }
    // The toast's panel and the label inside it carry the same tag, hence the two lookups. An
    // empty result stands for no toast, which the tests of refused reports rely on.
    std::string toast() {
        eng::Node* panel = root->getChildByTag(GameControl::kToastTag);
        auto* label = panel ? dynamic_cast<eng::Label*>(panel->getChildByTag(GameControl::kToastTag)) : nullptr;
        return label ? label->getString() : "";
    }
    // The money of slot 1 in the data file.
    int savedMoney() {
        auto text = w.saved(SavedFiles::sharedName("data"));
        pugi::xml_document doc;
        // -1 stands for a missing file, unreadable XML, no slot 1 or no money attribute, so a
        // failed save cannot pass for a real balance.
        if (!text || !doc.load_string(text->c_str())) return -1;
        for (pugi::xml_node a : doc.child("at").children("a"))
            if (a.attribute("id").as_int() == 1) return a.attribute("money").as_int(-1);
        return -1;
    }
};

// Package three is worth 5 units. With its double flag set it pays 5 x 200 = 1000 and clears the
// flag, so the second purchase pays 5 x 100 = 500 and the total gain is 1500. The top-up points
// grow by the same amounts.
TEST(StoreCredit, PackageThreePaysDoubleOnceThenItsPlainPrice) {
    Shop s;
    s.openCharacter();
    CharObject& c = *s.root->model().character;
    c.isnappc3 = true;
    const int money = c.money, points = c.countnap;

    reportFromAnotherThread(true, 3);
    EXPECT_EQ(c.money, money) << "nothing happens off the game thread";
    s.w.harness().frame(1.0 / 60);
    EXPECT_EQ(c.money, money + 1000);
    EXPECT_EQ(c.countnap, points + 1000);
    EXPECT_FALSE(c.isnappc3);
    EXPECT_EQ(s.savedMoney(), money + 1000) << "the data file was written";
    const std::string expected =
        std::string(s.root->getText(236)) + " 1000 " + s.root->getText(237);
    EXPECT_EQ(s.toast(), expected);
    ASSERT_NE(s.city, nullptr);
    // The city is told 5, the units, and not the package number 3.
    EXPECT_EQ(s.city->recharges, (std::vector<int>{5})) << "the city hears the price units";

    reportFromAnotherThread(true, 3);
    s.w.harness().frame(1.0 / 60);
    EXPECT_EQ(c.money, money + 1500);
    EXPECT_EQ(c.countnap, points + 1500);
    EXPECT_EQ(s.savedMoney(), money + 1500);
    EXPECT_EQ(s.toast(), std::string(s.root->getText(236)) + " 500 " + s.root->getText(237));
}

TEST(StoreCredit, EachPackagePaysItsUnits) {
    const int units[6] = {1, 2, 5, 10, 20, 50};
    for (int p = 1; p <= 6; ++p) {
        Shop s;
        s.openCharacter();
        CharObject& c = *s.root->model().character;
        const int money = c.money;
        // Even packages are tested doubled and odd ones plain: package 4 pays 10 x 200 = 2000,
        // package 3 pays 5 x 100 = 500.
        const bool doubled = p % 2 == 0;
        bool* flags[6] = {&c.isnappc1, &c.isnappc2, &c.isnappc3, &c.isnappc4, &c.isnappc5, &c.isnappc6};
        // The other flags are cleared so that only the tested package's own flag can double the
        // amount.
        for (bool* f : flags) *f = false;
        *flags[p - 1] = doubled;
        // Called on the root directly, which leaves out the thread and the matching request and
        // tests the price table alone.
        s.root->updateRechage(p);
        EXPECT_EQ(c.money - money, units[p - 1] * (doubled ? 200 : 100)) << "package " << p;
        EXPECT_FALSE(*flags[p - 1]);
    }
}

TEST(StoreCredit, PackageSevenTurnsTheAdvertisementsOff) {
    Shop s;
    s.openCharacter();
    PlayerClass& m = s.root->model();
    m.adsOn = true;
    const int money = m.character->money;
    // The settings file is deleted first, so finding it afterwards proves that the purchase wrote
    // it.
    s.w.harness().files().remove(s.w.harness().files().writablePathFor(SavedFiles::sharedName("cf")));
    reportFromAnotherThread(true, 7);
    s.w.harness().frame(1.0 / 60);
    EXPECT_FALSE(m.adsOn);
    EXPECT_EQ(m.character->money, money);
    EXPECT_TRUE(s.w.saved(SavedFiles::sharedName("cf")).has_value()) << "the settings file was written";
    EXPECT_EQ(s.toast(), s.root->getText(235));
    // Package 7 has no price units, so its own number is passed on.
    EXPECT_EQ(s.city->recharges, (std::vector<int>{7}));
}

TEST(StoreCredit, UnknownPackagesAndReportsWithoutACharacterCreditNothing) {
    // 0 and 8 lie just outside the valid packages 1 to 7, and -3 covers negative numbers. Each is
    // requested first, so it is the package number that stops the credit and not a missing
    // request.
    for (int package : {0, 8, -3}) {
        Shop s;
        s.openCharacter();
        CharObject& c = *s.root->model().character;
        // A copy of the whole character, so a change to any compared field fails the test, not
        // only one to the money.
        const CharObject before = c;
        reportFromAnotherThread(true, package);
        s.w.harness().frame(1.0 / 60);
        EXPECT_EQ(c, before) << "package " << package;
        EXPECT_EQ(s.toast(), "");
        EXPECT_EQ(s.city->recharges, (std::vector<int>{package})) << "only the city refresh";
    }

    Shop s;  // no character opened in this run
    // The slots are shared pointers, so the values are copied separately; otherwise the later
    // comparison would set each slot against itself.
    const std::vector<std::shared_ptr<CharObject>> slots = s.root->model().slots;
    std::vector<CharObject> before;
    for (const auto& slot : slots) before.push_back(*slot);
    reportFromAnotherThread(true, 3);
    s.w.harness().frame(1.0 / 60);
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(*slots[i], before[i]);
    EXPECT_EQ(s.toast(), "");
    EXPECT_TRUE(s.w.harness().logged("no character open"));
}

// Two purchases are started and four reports come in. Reports are matched by package and not by
// position: 5 is answered before 3 although 3 was asked for first. Each match uses up its request,
// so the second report for 3 finds none left.
TEST(StoreCredit, ReportsApplyNextFrameInArrivalOrderEachAgainstOneRequest) {
    Shop s;
    s.openCharacter();
    CharObject& c = *s.root->model().character;
    c.isnappc3 = c.isnappc5 = false;
    const int money = c.money;
    InterfaceJNI::door().addBuy(3);
    InterfaceJNI::door().addBuy(5);
    reportUnasked(true, 5);
    reportUnasked(true, 3);
    reportUnasked(true, 3);  // the store answering twice for one purchase
    reportUnasked(true, 6);  // a purchase nobody started
    EXPECT_EQ(c.money, money);
    s.w.harness().frame(1.0 / 60);
    // Package 5 pays 20 x 100 = 2000 and package 3 pays 5 x 100 = 500, both plain because their
    // flags were cleared.
    EXPECT_EQ(c.money, money + 2000 + 500) << "one credit per purchase started";
    EXPECT_EQ(s.city->recharges, (std::vector<int>{20, 5})) << "in the order the reports came";
    EXPECT_TRUE(s.w.harness().logged("purchase of package 3 was never asked for"));
    EXPECT_TRUE(s.w.harness().logged("purchase of package 6 was never asked for"));
}

TEST(SocialReward, OnlyAnOpenedDialogIsRewarded) {
    Shop s;
    s.openCharacter();
    reportUnasked(false, 1);
    reportUnasked(false, 2);
    s.w.harness().frame(1.0 / 60);
    EXPECT_TRUE(s.city->socials.empty());
    // Opening the invite dialog entitles kind 2 only, so of the two reports that follow, kind 1 is
    // still dropped.
    InterfaceJNI::door().openDialogInvite();
    reportUnasked(false, 1);
    reportUnasked(false, 2);
    s.w.harness().frame(1.0 / 60);
    EXPECT_EQ(s.city->socials, (std::vector<int>{2}));
}

TEST(SocialReward, GoesToTheCityOnlyWhenItIsThere) {
    Shop s;
    // No city has been built yet, so the accepted report has no receiver and the log line is the
    // only sign that it was handled.
    reportFromAnotherThread(false, 1);
    s.w.harness().frame(1.0 / 60);
    EXPECT_TRUE(s.w.harness().logged("vl facebook = 1"));
    s.openCharacter();
    reportFromAnotherThread(false, 2);
    EXPECT_TRUE(s.city->socials.empty()) << "not before the next frame";
    s.w.harness().frame(1.0 / 60);
    EXPECT_EQ(s.city->socials, (std::vector<int>{2}));
}

TEST(SocialReward, AReportWhileTheAppIsAwayIsHandledWhenItComesBack) {
    Shop s;
    s.openCharacter();
    // A frame run in the background must leave the report waiting and not lose it; the first frame
    // after the return delivers it once.
    s.w.app().applicationDidEnterBackground();
    reportFromAnotherThread(false, 1);
    s.w.harness().frame(1.0 / 60);
    EXPECT_TRUE(s.city->socials.empty());
    s.w.app().applicationWillEnterForeground();
    s.w.harness().frame(1.0 / 60);
    EXPECT_EQ(s.city->socials, (std::vector<int>{1}));
}

// With no game connected, a report is turned down at once through the return value and is not kept
// for later.
TEST(PlatformReports, WithoutAConnectedGameTheyAreRefused) {
    InterfaceJNI::connectGame(nullptr);
    EXPECT_FALSE(InterfaceJNI::addBuyCppFunction(3));
    EXPECT_FALSE(InterfaceJNI::addFacebookCppFunction(1));
}

}  // namespace
