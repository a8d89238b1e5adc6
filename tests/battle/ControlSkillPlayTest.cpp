// The command bar: who chooses, the automatic rule's order, readiness by
// wall-clock ready times, the player's countdown and the reports.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "battle/ControlSkillPlay.h"
#include "battle/MonterObject.h"
#include "harness/Harness.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/PlayerClass.h"
#include "support/QuietDelegate.h"

namespace {

using Report = std::pair<int, int>;

// Keeps the reports as (code, value) in order of arrival. Code 10 is the attack that ends a
// choice, with the 1-based slot of the attack skill or 0 for the normal attack; 11 is a fired
// support with its skill id; 23 is a press on the automatic switch.
class Recorder : public testsupport::QuietDelegate {
public:
    void actionDelegate(int code, int value) override { reports.emplace_back(code, value); }
    const char* getText(int id) override { return id == 188 ? "Your turn" : ""; }
    std::vector<Report> reports;
};

constexpr int kPassive = 0, kAttack = 1, kSupport = 2;

class CommandBar : public ::testing::Test {
protected:
    CommandBar() {
        scene = eng::Node::create();
        h.scene()->addChild(scene);
        player.character = std::make_shared<CharObject>();
        player.battleMode = BattleMode::kCampaign;
        // Skill id = 100 + slot type; timers 5 s, support 7 has timer 0.
        for (int type : {kPassive, kAttack, kSupport}) addSkill(100 + type, type, 5);
        addSkill(7, kSupport, 0);
        hero = std::make_shared<HeroObject>();
        hero->id = 1;
        hero->idrd = 42;
        hero->status = 3;
        player.heroes.push_back(hero);
        // The bar finds an own unit's hero through this id, which must equal the hero's idrd; a
        // matching place is not enough.
        unit.heroIdrd = 42;
        unit.place = 3;
        unit.own = true;
    }

    void addSkill(int id, int type, int timer) {
        auto s = std::make_shared<SkillObject>();
        s->id = id;
        s->type = type;
        s->timer = timer;
        player.skillCatalog.insert(id, s);
    }

    // Gives the hero's slots 1.. these skill ids (0 empty).
    void skills(std::vector<int> ids) {
        // This order fixes the slot index i shared by button(i) and readyTimes[i]; attack reports
        // use i + 1.
        int* slots[6] = {&hero->skstatic1,  &hero->skstatic2,  &hero->skdynamic1,
                         &hero->skdynamic2, &hero->skdynamic3, &hero->skdynamic4};
        for (size_t i = 0; i < 6; ++i) *slots[i] = i < ids.size() ? ids[i] : 0;
    }

    // Builds a new bar in place of the old one. The battle mode must be set before this call,
    // because a replay switches player.autoBattle on during it.
    ControlSkillPlay& makeBar() {
        bar = std::make_unique<ControlSkillPlay>(h.clock());
        bar->setDelegate(&recorder);
        bar->setPlayer(&player);
        bar->addSkillIni(scene.get());
        return *bar;
    }

    // A press on an item as the menu delivers it: only enabled items answer.
    static void press(eng::MenuItem* item) {
        // A failed ASSERT returns from press only, so a disabled item is not activated but the
        // calling test goes on.
        ASSERT_TRUE(item->isEnabled());
        item->activate();
    }

    int now() const { return static_cast<int>(const_cast<eng::Harness&>(h).clock().now()); }

    eng::Harness h;
    eng::RefPtr<eng::Node> scene;
    PlayerClass player;
    std::shared_ptr<HeroObject> hero;
    MonterObject unit;
    Recorder recorder;
    // Declared last, so it is destroyed first, while the clock, scene, player and recorder it was
    // given still exist.
    std::unique_ptr<ControlSkillPlay> bar;
};

// The slots are read from the left until a ready attack skill is found. In {S, 7, A, S} both
// supports report, slot 3 ends the choice and the support in slot 4 is not reached. Passive,
// cooling and unknown skills are passed over but still count as slots, so {999, A} reports 2. With
// no ready attack skill the normal attack follows.
TEST_F(CommandBar, TheAutomaticRuleFiresSupportsBeforeTheFirstReadyAttackSkill) {
    const int S = 100 + kSupport, A = 100 + kAttack, P = 100 + kPassive;
    struct Case {
        std::vector<int> skills;
        std::vector<int> notReadySlots;  // 0-based slots whose ready time is in the future
        std::vector<Report> reports;
    };
    const Case cases[] = {
        {{S, A}, {}, {{11, S}, {10, 2}}},
        {{A, S}, {}, {{10, 1}}},
        {{S, 7, A, S}, {}, {{11, S}, {11, 7}, {10, 3}}},
        {{P, A}, {}, {{10, 2}}},
        {{}, {}, {{10, 0}}},
        {{A}, {0}, {{10, 0}}},
        {{S}, {}, {{11, S}, {10, 0}}},
        {{999, A}, {}, {{10, 2}}},
    };
    player.autoBattle = true;
    for (const Case& c : cases) {
        makeBar();
        recorder.reports.clear();
        skills(c.skills);
        // Skills fired in the case before have set ready times ahead of now; without this reset
        // they would be skipped here.
        unit.readyTimes = {};
        for (int s : c.notReadySlots) unit.readyTimes[s] = now() + 3;
        bar->setHero(&unit);
        EXPECT_EQ(recorder.reports, c.reports);
        EXPECT_FALSE(bar->playersTurn());
    }
}

TEST_F(CommandBar, AReadyTimeEqualToNowIsReadyAndFiringSetsNowPlusTheTimer) {
    player.autoBattle = true;
    makeBar();
    skills({100 + kAttack});
    // This is the boundary: if readiness needed a time before now, slot 1 would be passed over and
    // the report would be {10, 0}.
    unit.readyTimes[0] = now();
    bar->setHero(&unit);
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{10, 1}}));
    EXPECT_EQ(unit.readyTimes[0], now() + 5);
}

TEST_F(CommandBar, ThePlayersTurnShowsTheCountdownAndAnAttackSkillEndsIt) {
    player.autoBattle = false;
    makeBar();
    skills({100 + kSupport, 100 + kAttack, 100 + kPassive});
    bar->setHero(&unit);
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_TRUE(bar->playersTurn());
    EXPECT_EQ(bar->countdownLabel()->getString(), "10");
    EXPECT_EQ(bar->turnLabel()->getString(), "Your turn");
    EXPECT_TRUE(bar->button(0)->isEnabled());
    EXPECT_TRUE(bar->button(1)->isEnabled());
    EXPECT_FALSE(bar->button(2)->isEnabled()) << "a passive skill stays locked";
    EXPECT_TRUE(bar->normalItem()->isEnabled());

    // A support keeps the turn.
    press(bar->button(0));
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{11, 100 + kSupport}}));
    EXPECT_TRUE(bar->playersTurn());
    EXPECT_EQ(unit.readyTimes[0], now() + 5);
    EXPECT_FALSE(bar->button(0)->isEnabled());

    // The attack skill reports its slot and ends the turn.
    press(bar->button(1));
    EXPECT_EQ(recorder.reports.back(), (Report{10, 2}));
    EXPECT_EQ(unit.readyTimes[1], now() + 5);
    EXPECT_FALSE(bar->playersTurn());
    EXPECT_FALSE(bar->normalItem()->isEnabled());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(bar->button(i)->isEnabled()) << i;

    // Later ticks of an ended turn do nothing.
    const size_t reported = recorder.reports.size();
    // On a running turn, 0 fires the normal attack; this turn has already ended, so a second
    // attack must not follow.
    bar->updateSesond(0);
    EXPECT_EQ(recorder.reports.size(), reported);
}

TEST_F(CommandBar, ASupportWithoutCooldownIsReadyAgainAtTheNextTickAndZeroFiresTheNormalAttackOnce) {
    player.autoBattle = false;
    makeBar();
    skills({7});
    bar->setHero(&unit);
    press(bar->button(0));
    // With a timer of 0 the skill is ready at once, yet its button stays locked until a tick
    // refreshes it.
    EXPECT_FALSE(bar->button(0)->isEnabled());
    bar->updateSesond(9);
    EXPECT_TRUE(bar->button(0)->isEnabled());
    EXPECT_EQ(bar->countdownLabel()->getString(), "09");
    press(bar->button(0));
    // The first 0 fires the normal attack and ends the turn; the second finds no running turn and
    // adds no report.
    bar->updateSesond(0);
    bar->updateSesond(0);
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{11, 7}, {11, 7}, {10, 0}}));
}

TEST_F(CommandBar, TheSwitchReportsAndLeavesTheRunningTurnToThePlayer) {
    player.autoBattle = false;
    makeBar();
    bar->setHero(&unit);
    // The turn went to the player in setHero, and the switch does not take it back: no attack
    // report follows the 23.
    press(bar->autoItem());
    EXPECT_TRUE(player.autoBattle);
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{23, 0}}));
    EXPECT_TRUE(bar->playersTurn());
}

TEST_F(CommandBar, AReplayForcesTheAutomaticRuleAndUnitsWithoutAnOwnedHeroOnlyAttack) {
    player.battleMode = BattleMode::kArenaReplay;
    player.autoBattle = false;
    makeBar();
    EXPECT_TRUE(player.autoBattle);
    EXPECT_FALSE(bar->autoItem()->isEnabled());
    skills({100 + kAttack});
    // No owned hero has idrd 0, so the attack skill in slot 1 is not used; with it the report
    // would be {10, 1}.
    unit.heroIdrd = 0;  // a replay's own side holds generated heroes
    bar->setHero(&unit);
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{10, 0}}));
}

TEST_F(CommandBar, AnEnemyUnitUsesTheFirstEnemyHeroOnItsPlace) {
    player.autoBattle = false;
    makeBar();
    auto enemy = std::make_shared<HeroObject>();
    enemy->id = 1;
    // An enemy hero is matched by its status against the unit's place, both 4 here.
    enemy->status = 4;
    enemy->skstatic1 = 100 + kAttack;
    player.enemyTeam.push_back(enemy);
    MonterObject foe;
    foe.own = false;
    foe.place = 4;
    bar->setHero(&foe);
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{10, 1}})) << "enemies always choose automatically";
    EXPECT_EQ(bar->countdownLabel()->getString(), "");
}

}  // namespace
