// Every kind of step of the game that writes several files, taken on the
// real city with its files on a simulated disk that stops ("the process is
// killed") after any one of its operations: after the next start finishes
// or drops what the kill left, the step's files are all as before it or all
// as after it, never a mix.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "city/city.h"
#include "heroes/HeroView.h"
#include "heroes/HeroesWorld.h"
#include "heroes/OpenHero.h"
#include "items/LorenView.h"
#include "items/ShopView.h"
#include "items/ShopViewGo.h"
#include "modes/ArchiView.h"
#include "modes/BossView.h"
#include "modes/OpenHouseGo.h"
#include "modes/board.h"
#include "shell/codes/ItemAction.h"
#include "shell/codes/PanelCode.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStore.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"
#include "support/StoppingFileSystem.h"
#include "topup/OpenGiftcode.h"
#include "topup/OpenGoldPurchace.h"
#include "topup/TopupSettings.h"
#include "topup/VipPanel.h"

namespace {

using citytest::Character;
using citytest::World;

using Files = std::map<std::string, std::string>;

// One run of the game: its simulated disk (the built assets read from the
// real one), the world on it and what a step's set-up leaves for the step.
struct GameRun {
    StoppingFileSystem fs{testsupport::builtAssets()};
    World w{nullptr, "", &fs};
    city* c = nullptr;
    eng::Node* popup = nullptr;  // the popup the step is taken in
    eng::MenuItem* button = nullptr;  // the button that takes it, when it is one tap
    int value = 0;                    // what else the step needs (a stack's idrd)

    PlayerClass& model() { return w.model(); }
    CharObject& character() { return *w.model().character; }
    eng::Harness& h() { return w.harness(); }
    template <class T>
    T* popupAs() const { return dynamic_cast<T*>(popup); }

    // Every file of the save folder, by name.
    Files saved() const {
        Files out;
        for (const auto& [path, bytes] : fs.files())
            if (path.rfind(fs.writablePath(), 0) == 0) out[path.substr(fs.writablePath().size())] = bytes;
        return out;
    }
};

// A kind of step: how its character and screen are set up (nothing of the
// step itself is done yet; false when that failed) and the step itself.
struct StepKind {
    const char* name;
    std::function<bool(GameRun&)> prepare;
    std::function<void(GameRun&)> take;
};

// A kind shows as its name in the test's messages.
void PrintTo(const StepKind& kind, std::ostream* os) { *os << kind.name; }

// Taps the run's button.
void tapButton(GameRun& r) { r.h().tap(r.button); }

// Opens slot 1 as the character; its record is on disk as played, as a
// first start leaves it (the world opens it in memory only).
city* openPlayed(GameRun& r, const Character& ch) {
    city* c = r.w.open(ch);
    if (c) r.w.root().saveData();
    return c;
}

// Exactly these entries (catalogue id, count, level) in the shop's stock.
void setStock(PlayerClass& m, const std::vector<std::tuple<int, int, int>>& rows) {
    for (const auto& e : m.itemCatalog) {
        e->isshop = false;
        e->countshop = 0;
    }
    for (auto [id, count, level] : rows)
        if (ItemObjectOpen* e = m.itemCatalog.find(id)) {
            e->isshop = true;
            e->countshop = count;
            e->lvshop = level;
        }
}

ShopView* openShop(GameRun& r) {
    r.c->openPopup(PopupTag::kShop);
    r.h().advance(0.5);
    return dynamic_cast<ShopView*>(r.c->getChildByTag(ShopView::kTag));
}

OpenHouseGo* openHouse(GameRun& r, int id) {
    r.c->openPopup(PopupTag::kHouseList);
    r.h().advance(0.5);
    r.c->actionDelegate(PopupTag::kHouseList, id);
    r.h().advance(0.5);
    return dynamic_cast<OpenHouseGo*>(r.c->getChildByTag(OpenHouseGo::kTag));
}

constexpr int kChest = 23, kOtherChest = 19, kExpPotion = 12, kSword = 1, kStone = 15;

const StepKind kSteps[] = {
    {"recruit draw",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.lv = 20});
         if (!r.c || !herotest::ownHero(r.w, 1, 1, 5)) return false;
         r.character().timesummond1 = r.w.now();  // the free money draw is due
         if (!r.c->openPopup(PopupTag::kRecruit)) return false;
         r.h().advance(0.5);
         auto* recruit = dynamic_cast<OpenHero*>(r.c->getChildByTag(PopupTag::kRecruit));
         r.button = recruit ? recruit->moneySingle() : nullptr;
         return r.button != nullptr;
     },
     tapButton},
    {"hero screen",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.lv = 20});
         HeroObject* hero = r.c ? herotest::ownHero(r.w, 1, 1, 5) : nullptr;
         if (!hero) return false;
         r.value = herotest::stack(r.w, kExpPotion, 1, 3)->idrd;
         if (!r.c->openPopup(PopupTag::kHeroScreen, PopupArgs{hero->idrd})) return false;
         r.h().advance(0.5);
         r.popup = r.c->getChildByTag(PopupTag::kHeroScreen);
         return r.popupAs<HeroView>() != nullptr;
     },
     [](GameRun& r) { r.popupAs<HeroView>()->OkNap(r.value, 2); }},  // the chooser's OK with two potions
    {"forge",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.lv = 10});
         if (!r.c) return false;
         ItemObject* sword = herotest::stack(r.w, kSword, 3, 1);
         ItemObject* stones = herotest::stack(r.w, kStone, 1, 5);
         // The item popup's upgrade: the forge on its first tab with the sword.
         if (!r.c->openPopup(PopupTag::kForge, PopupArgs{LorenView::kUpgrade, 0, sword})) return false;
         r.h().advance(0.5);
         auto* forge = dynamic_cast<LorenView*>(r.c->getChildByTag(LorenView::kTag));
         if (!forge) return false;
         for (int i = 0; i < 3; ++i) forge->updateItemStatus(stones, ItemAction::kIntoForgeSlot);
         r.h().random().queueUniform(0.1);
         r.button = forge->okButton();
         return r.button->isEnabled();
     },
     tapButton},
    {"shop purchase",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.gold = 7});
         if (!r.c) return false;
         const ItemObjectOpen* chest = r.model().itemCatalog.find(kChest);
         if (!chest) return false;
         r.character().money = 2 * chest->pricem;
         r.character().shoptime = r.w.now() + 300;
         setStock(r.model(), {{kChest, 3, 1}, {kOtherChest, 1, 1}});
         ShopView* shop = openShop(r);
         AppObject* card = shop ? shop->cardOf(kChest) : nullptr;
         if (!card || !r.h().tap(card->button())) return false;
         r.h().advance(0.5);
         r.button = shop->purchase() ? shop->purchase()->buyButton() : nullptr;
         return r.button != nullptr;
     },
     tapButton},
    {"shop refresh",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.money = 20});
         if (!r.c) return false;
         r.character().shoptime = r.w.now() + 100;
         setStock(r.model(), {{kChest, 1, 1}});
         ShopView* shop = openShop(r);
         // The question of the paid refresh; the step is its yes.
         return shop && r.h().tap(shop->refreshButton());
     },
     [](GameRun& r) { r.c->buttonDelegate(ShopView::kTag, 0, 0); }},
    {"house upgrade",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.lv = 20, .gold = 5000, .power = 300});
         if (!r.c || !r.model().houses.find(1) || !r.model().houses.find(3)) return false;
         r.model().houses.find(1)->lv = 5;
         r.model().houses.find(3)->lv = 2;
         OpenHouseGo* p = openHouse(r, 3);
         r.button = p ? p->upgradeButton() : nullptr;
         return r.button && r.button->isEnabled();
     },
     tapButton},
    {"house finished now",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.lv = 20, .money = 5000, .gold = 5000, .power = 300});
         if (!r.c || !r.model().houses.find(1) || !r.model().houses.find(3)) return false;
         r.model().houses.find(1)->lv = 5;
         r.model().houses.find(3)->lv = 2;
         OpenHouseGo* p = openHouse(r, 3);
         if (!p || !r.h().tap(p->upgradeButton())) return false;
         r.h().advance(1.0);
         // The question of the finish for money; the step is its yes.
         return r.h().tap(p->finishButton());
     },
     [](GameRun& r) { r.c->buttonDelegate(OpenHouseGo::kTag, OpenHouseGo::kTag, 0); }},
    {"quest claim",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.lv = 10});
         ArchiObjectOpen* quest = r.c ? r.model().quests.find(1) : nullptr;
         if (!quest) return false;
         quest->isok = true;
         quest->isget = false;
         r.model().store.clear();
         if (!r.c->openPopup(PopupTag::kQuests)) return false;
         r.h().advance(1.0);
         auto* quests = dynamic_cast<ArchiView*>(r.c->getChildByTag(PopupTag::kQuests));
         AppObject* row = quests ? quests->rowOf(1) : nullptr;
         r.button = row ? row->button() : nullptr;
         return r.button != nullptr;
     },
     tapButton},
    {"VIP gift",
     [](GameRun& r) {
         r.model().slots.at(0)->countnap = 2250;
         r.c = openPlayed(r, Character{});
         if (!r.c) return false;
         r.c->menuNaptheCallback(nullptr);
         r.h().advance(0.5);
         auto* store = dynamic_cast<OpenGoldPurchace*>(r.c->getChildByTag(OpenGoldPurchace::kTag));
         r.button = store ? store->vip().claimButton() : nullptr;
         return r.button && r.button->isEnabled();
     },
     tapButton},
    {"gift code",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{.money = 5, .gold = 5});
         if (!r.c) return false;
         r.c->cityGiftcodeCallback(nullptr);
         r.h().advance(0.5);
         auto* gift = dynamic_cast<OpenGiftcode*>(r.c->getChildByTag(OpenGiftcode::kTag));
         if (!gift || !r.h().setText(gift->codeBox(), TopupSettings{}.giftCodes[0])) return false;
         r.button = gift->okButton();
         return true;
     },
     tapButton},
    {"boss claim",
     [](GameRun& r) {
         // Between two windows (16:30 local), with a pool to claim.
         r.h().clock().setTimeZoneOffset(7 * 3600);
         r.h().clock().set(1767225600 + 16 * 3600 + 30 * 60 - 7 * 3600);
         r.c = openPlayed(r, Character{.lv = 20});
         if (!r.c) return false;
         r.character().bosshp = 5001;
         r.character().bosscount = 3;
         r.w.root().saveData();
         if (!r.c->openPopup(PopupTag::kBoss)) return false;
         r.h().advance(1.0);
         auto* boss = dynamic_cast<BossView*>(r.c->getChildByTag(BossView::kTag));
         r.button = boss ? boss->claimButton() : nullptr;
         return r.button && r.button->isEnabled();
     },
     tapButton},
    {"arena season",
     [](GameRun& r) {
         r.c = openPlayed(r, Character{});
         if (!r.c) return false;
         r.c->actionDelegate(PopupTag::kPanel, PanelCode::kArena);
         r.h().advance(0.05);
         auto* arena = dynamic_cast<board*>(r.w.root().getChildByTag(board::kModel));
         if (!arena) return false;
         // Round 23 over with the player first: the season's reward is due.
         r.character().boardid = 23;
         for (const auto& e : r.model().entrants) {
             e->isatk = false;
             e->timeup = 0;
             e->atkscore23 = e->idname1 == 0 ? 100000 : 10;
         }
         r.h().advance(1.0);
         for (double u : {0.1, 0.1, 0.1}) r.h().random().queueUniform(u);
         r.button = arena->rewardButton();
         return r.button->isEnabled();
     },
     tapButton},
};

class KillAtEveryStep : public ::testing::TestWithParam<StepKind> {};

TEST_P(KillAtEveryStep, LeavesTheStepsFilesAllBeforeOrAllAfter) {
    NEED_ASSETS();
    const StepKind& kind = GetParam();
    // The whole step once: its files before and after, and how many
    // changing operations of the disk it takes.
    Files before, after;
    int operations = 0;
    {
        GameRun whole;
        ASSERT_TRUE(kind.prepare(whole)) << "the step's set-up";
        before = whole.saved();
        const int start = whole.fs.operations();
        kind.take(whole);
        operations = whole.fs.operations() - start;
        after = whole.saved();
    }
    ASSERT_NE(before, after) << "the step wrote nothing";
    ASSERT_GT(operations, 0);

    for (int stop = 0; stop < operations; ++stop) {
        SCOPED_TRACE("killed after " + std::to_string(stop) + " of " + std::to_string(operations) + " operations");
        GameRun run;
        ASSERT_TRUE(kind.prepare(run));
        ASSERT_EQ(run.saved(), before) << "the same set-up leaves the same files";
        run.fs.stopAfter(stop);
        kind.take(run);  // what it does once killed no longer reaches the disk
        run.fs.stopAfter(-1);
        {
            // The next start, on what the kill left.
            PlayerClass next;
            SaveStore(run.fs).iniPlayer(next);
        }
        const Files now = run.saved();
        EXPECT_TRUE(now == before || now == after) << "the step's files are a mix of before and after";
        if (now != before && now != after) {
            for (const auto& [name, bytes] : now) {
                const bool old = before.count(name) && before.at(name) == bytes;
                const bool fresh = after.count(name) && after.at(name) == bytes;
                if (!old || !fresh) ADD_FAILURE() << name << (old ? " as before" : fresh ? " as after" : " neither");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, KillAtEveryStep, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepKind>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
