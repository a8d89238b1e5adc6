// What the hero screen's tabs tell the player is what the battle adds: the
// level tab's growth rows are what one manual level adds to a unit, the
// star tab's rows are what a starred hero's unit fights with, and the bonds
// tab's percentage is what a placed partner adds. The tabs and the battle
// read the same tables.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/ControlHeroAddUpc.h"
#include "harness/Harness.h"
#include "heroes/HeroViewTab1.h"
#include "heroes/HeroViewTab3.h"
#include "heroes/HeroViewTab4.h"
#include "scene/Label.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/NaptheDelegate.h"
#include "support/QuietDelegate.h"

namespace {

// Texts read "T<id>"; the curve is the game's.
class TextProbe : public testsupport::QuietDelegate, public NaptheDelegate {
public:
    const char* getText(int id) override { return texts.emplace(id, "T" + std::to_string(id)).first->second.c_str(); }
    int getExp(int n) override { return 30 * n * (n + 1) + 200; }
    void OkNap(int, int) override {}
    void OpenMess(const char*) override {}
    void CancelNap() override {}
    std::map<int, std::string> texts;
};

// The labels of a row, in child order.
std::vector<std::string> labels(const eng::Node* row) {
    std::vector<std::string> out;
    for (const auto& c : row->children())
        if (auto* l = dynamic_cast<const eng::Label*>(c.get())) out.push_back(l->getString());
    return out;
}

// The number in "+12", "T33 +5%" and the like: the digits after the last '+'.
int plusNumber(const std::string& s) { return std::stoi(s.substr(s.rfind('+') + 1)); }

class TabsMatchTheBattle : public BattleFixture {
protected:
    TabsMatchTheBattle() : harness(options()) {
        bonus.setPlayer(&player);
        player.character->lv = 60;
        for (int id : {2, 5}) {
            auto house = std::make_shared<HouseObjectOpen>();
            house->id = id;
            player.houses.insert(id, house);
        }
    }
    static eng::HarnessOptions options() {
        eng::HarnessOptions o;
        o.assetRoot = std::string(BELQ_SOURCE_DIR) + "/tests/fixtures/widgets";
        return o;
    }
    // The unit's stats 1..8 once the battle has set it up.
    std::array<int, 8> unit(const HeroObject& h) {
        MonterObject* u = field.addHeroEp(h, true);
        EXPECT_NE(u, nullptr);
        if (!u) return {};
        bonus.addHero(h, *u);
        std::array<int, 8> out{};
        for (int k = 1; k <= 8; ++k) out[k - 1] = u->upc[k];
        return out;
    }
    template <class Tab>
    eng::RefPtr<Tab> tab(HeroObject& h) {
        eng::RefPtr<Tab> t = Tab::create();
        t->setDelegate(&probe);
        t->setNaptheDelegate(&probe);
        t->setPlayer(&player);
        t->setHeroInfoView(&h);
        return t;
    }

    eng::Harness harness;
    TextProbe probe;
    ControlHeroAddUpc bonus;
};

TEST_F(TabsMatchTheBattle, TheLevelTabsGrowthRowsAreWhatOneManualLevelAddsToAUnit) {
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        auto h = hero(10 + type, type, 5);
        player.heroes.push_back(h);
        eng::RefPtr<HeroViewTab1> t = tab<HeroViewTab1>(*h);
        ASSERT_EQ(t->list()->rows.size(), 24u);
        player.character->bk1 = 0;
        const std::array<int, 8> without = unit(*h);
        player.character->bk1 = 1;
        const std::array<int, 8> with = unit(*h);
        for (int k = 0; k < 5; ++k) {
            const std::vector<std::string> row = labels(t->list()->rows[1 + k].get());
            ASSERT_EQ(row.size(), 2u);
            EXPECT_EQ(row[0], "T" + std::to_string(31 + k));
            EXPECT_EQ(plusNumber(row[1]), with[k] - without[k]) << "stat " << k + 1;
        }
    }
}

TEST_F(TabsMatchTheBattle, TheStarTabsRowsAreWhatAHerosUnitFightsWithOnceItHasTheStars) {
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        auto h = hero(20 + type, type, 4);
        h->star = 7;
        player.heroes.push_back(h);
        const std::array<int, 8> before = unit(*h);
        eng::RefPtr<HeroViewTab3> t = tab<HeroViewTab3>(*h);
        // The star-up's step for each star raised.
        for (int star = 1; star <= 7; ++star) {
            h->upstar = star;
            t->upLevel();
        }
        t->setHeroInfoView(h.get());
        ASSERT_EQ(t->list()->rows.size(), 8u);
        std::array<int, 8> shown{};
        for (int star = 1; star <= 7; ++star) {
            const std::vector<std::string> row = labels(t->list()->rows[star].get());
            ASSERT_EQ(row.size(), 3u);  // star number, stat name, amount
            const int stat = std::stoi(row[1].substr(1)) - 30;
            ASSERT_TRUE(stat >= 1 && stat <= 8) << row[1];
            shown[stat - 1] += plusNumber(row[2]);
        }
        const std::array<int, 8> after = unit(*h);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(after[k] - before[k], shown[k]) << "stat " << k + 1;
    }
}

TEST_F(TabsMatchTheBattle, TheBondsTabsPercentIsWhatAPlacedPartnerAddsToItsStat) {
    HeroObjectOpen& entry = *player.heroCatalog.find(1);
    entry.hero3 = 2;  // partner 2 raises stat 3
    struct Case {
        int hitPoints, gain;
    } cases[] = {{1000, 50}, {1019, 50}, {1020, 51}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hitPoints);
        player.heroes.clear();
        auto h = hero(1, 1, 5, Stats{100, 0, k.hitPoints});
        auto partner = hero(2, 2, 0);
        player.heroes = {h, partner};
        const int alone = unit(*h)[2];
        ASSERT_EQ(alone, k.hitPoints) << "nothing else raises stat 3 here";
        partner->status = 3;
        eng::RefPtr<HeroViewTab4> t = tab<HeroViewTab4>(*h);
        const std::vector<std::string> row = labels(t->list()->rows[2].get());
        ASSERT_EQ(row.size(), 2u);  // name, bonus
        EXPECT_EQ(row[1].substr(0, 4), "T33 ");
        const int percent = plusNumber(row[1]);
        const int placed = unit(*h)[2];
        EXPECT_EQ(placed - alone, alone * percent / 100);
        EXPECT_EQ(placed - alone, k.gain);
    }
}

}  // namespace
