// The result popup on the real root layer: stage progress and luck, drops
// and a full store, multi-level rises and their quests, the duel's stakes,
// the boss and arena tallies, and the saves read back.

#include "BattleFlowFixture.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "heroes/HeroGrowth.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/Saturating.h"
#include "shell/save/SaveStore.h"
#include "shell/save/SlotsFile.h"
#include "shell/rules/TypeGrowthTable.h"

namespace {

using Report = std::pair<int, int>;

// Stands in for the battle scene: forwards to the root as the scene does and records.
class SceneRelay : public ActionDelegate {
public:
    // The relay keeps a plain reference, so the root has to outlive it.
    explicit SceneRelay(GameControl& root) : root_(root) {}
    // The report is stored before it is forwarded, so the list shows the order in which the popup
    // asked for things. Codes without a case are recorded and go no further.
    void actionDelegate(int code, int value) override {
        reports.emplace_back(code, value);
        switch (code) {
            case 20: root_.saveData(); break;
            case 21: root_.saveHeroOpen(); break;
            case 22: root_.saveItemOpen(); break;
            case 28: root_.saveBoardOpen(); break;
            case 2000: root_.checkArchi(value); break;
            default: break;
        }
    }
    const char* getText(int id) override { return root_.getText(id); }
    // A null text is kept as an empty string, because building a std::string from a null pointer
    // is undefined.
    void openMessage(const char* text) override { messages.emplace_back(text ? text : ""); }
    int getExp(int level) override { return root_.getExp(level); }
    eng::Node* getAnimationDelegate(int, int, float, float) override { return nullptr; }
    void viewDialog(int, int, const char*, bool) override {}
    HeroObject* newHero(HeroObjectOpen* e) override { return root_.newHero(e); }
    ItemObject* newItem(ItemObjectOpen* e, int l, int c, int i, int t) override { return root_.newItem(e, l, c, i, t); }
    // True means there is no room. The flag answers first, so a test can have a full store without
    // filling one, and the root is then not asked.
    bool checkCountItem(int type, int n, int cap) override { return storeFull || root_.checkCountItem(type, n, cap); }
    bool checkCountHero(int n, int cap) override { return root_.checkCountHero(n, cap); }
    void viewSkill(int, SkillObject*, int, int, int, bool) override {}
    void viewItem(int, ItemObject*, bool) override {}
    PlatformDoor& platform() override { return root_.platform(); }

    // Code and value must both match, so {2000, 3} does not count a report of {2000, 7}.
    int count(Report r) const { return static_cast<int>(std::count(reports.begin(), reports.end(), r)); }

    std::vector<Report> reports;
    std::vector<std::string> messages;
    bool storeFull = false;

private:
    GameControl& root_;
};

class ResultPopup : public BattleFlow {
protected:
    // A skip inside the base SetUp only returns from that function. Without the check the next
    // line would go on and dereference a root that may not have been set up.
    void SetUp() override {
        BattleFlow::SetUp();
        if (IsSkipped()) return;
        relay = std::make_unique<SceneRelay>(*root);
    }

    // The battle values the battle scene leaves, then the popup opened on them.
    OpenOver& open(int mode, int target, bool win, int grade, int exp, int gold, int kills = 0, int enemies = 0) {
        // The popup reads its input from the model, so these values have to be in place before it
        // opens. Kills and enemies stay zero for the modes whose tests do not need them.
        PlayerClass& m = model();
        m.battleMode = mode;
        m.battleTarget = target;
        m.win = win;
        m.battleGrade = grade;
        m.expTally = exp;
        m.goldTally = gold;
        m.killCount = kills;
        m.enemyCount = enemies;
        // Random source, delegate and player are handed over before the popup joins the scene. The
        // tests read the results as soon as this function returns, without running a frame, so
        // draws must be queued before calling it.
        popup = OpenOver::create(h->random());
        popup->setDelegate(relay.get());
        popup->setPlayer(&m);
        h->scene()->addChild(popup);
        return *popup;
    }

    std::unique_ptr<SceneRelay> relay;
    eng::RefPtr<OpenOver> popup;
};

TEST_F(ResultPopup, WinningTheHighestStageUnlocksTheNextAndGivesTheDropsAndTheQuest) {
    PlayerClass& m = model();
    CharObject& c = character();
    addHero(1, 5);
    // The stage won below is also the highest one open, which is what makes this win unlock stage
    // 6 and refill the luck from 40.
    c.vuotaiid = 5;
    c.mayman = 40;
    const size_t storeBefore = m.store.size();
    h->random().queueUniform(1.0);  // the rare slot's draw: 100 is never below the luck
    OpenOver& over = open(1, 5, true, 6, 500, 300, 2, 2);
    EXPECT_EQ(c.vuotaiid, 6);
    EXPECT_EQ(c.mayman, 100) << "a new world brings full luck";
    // World 1's slots 1, 3, 4 and 5.
    const WorldObject& w = *m.worlds[0];
    // The list closes up over the missing rare slot 2: index 1 holds slot 3's item, and the fifth
    // button has nothing to show and stays disabled.
    ASSERT_EQ(over.drops().size(), 4u);
    EXPECT_EQ(over.drops()[0].id, w.it1);
    EXPECT_EQ(over.drops()[1].id, w.it3);
    EXPECT_EQ(over.drops()[3].id, w.it5);
    EXPECT_GT(m.store.size(), storeBefore);
    for (int l = 0; l < 4; ++l) EXPECT_TRUE(over.dropSlots()[l]->isEnabled()) << l;
    EXPECT_FALSE(over.dropSlots()[4]->isEnabled());
    EXPECT_EQ(relay->count({2000, 5}), 1);
    EXPECT_TRUE(m.quests.find(5)->isok);
    EXPECT_TRUE(relay->messages.empty());
    // Saves in order, after the stage quest.
    auto at = [&](Report r) { return std::find(relay->reports.begin(), relay->reports.end(), r) - relay->reports.begin(); };
    EXPECT_LT(at({2000, 5}), at({20, 0}));
    EXPECT_LT(at({20, 0}), at({21, 0}));
    EXPECT_LT(at({21, 0}), at({22, 0}));

    // An empty model is filled from the files alone, so whatever matches below must have been
    // written by the popup's saves.
    PlayerClass back;
    SaveStore store(h->files());
    store.read(SlotsFile::kFile, back);
    // The first read fills the slots, and the character has to be begun from one of them before
    // its own kinds can be read into the model.
    back.beginCharacter(back.slots[0]);
    ASSERT_TRUE(store.readKinds(ReadAt::PlayedStart, back));
    // Objects are compared by value, since the model read back holds its own copies behind
    // different pointers.
    EXPECT_EQ(*back.character, c);
    ASSERT_EQ(back.heroes.size(), m.heroes.size());
    for (size_t i = 0; i < m.heroes.size(); ++i) EXPECT_EQ(*back.heroes[i], *m.heroes[i]);
    ASSERT_EQ(back.store.size(), m.store.size());
    for (size_t i = 0; i < m.store.size(); ++i) EXPECT_EQ(*back.store[i], *m.store[i]);
}

TEST_F(ResultPopup, SuccessiveRareDropsLowerTheLuckToTwentyAndNoFurther) {
    CharObject& c = character();
    // Stage 1 lies below the highest open stage, so winning it unlocks nothing. With vuotaiid at 1
    // the first win would open stage 2 and put the luck back to 100.
    c.vuotaiid = 2;
    c.mayman = 100;
    // Each rare drop leaves two thirds of the luck, rounded down: 100, 66, 44, 29. The next step
    // would be 19, so the floor of 20 takes over and holds from then on.
    for (int expected : {66, 44, 29, 20, 20}) {
        // A draw of 0 is below the luck in every round, so the rare slot is always given and all
        // five items are listed.
        h->random().queueUniform(0.0);
        OpenOver& over = open(1, 1, true, 6, 0, 0);
        EXPECT_EQ(c.mayman, expected);
        ASSERT_EQ(over.drops().size(), 5u);
        popup->removeFromParent();
    }
}

TEST_F(ResultPopup, LossesAndOldStagesDropSlotsByTheirDraws) {
    CharObject& c = character();
    struct Case {
        bool win;
        int stage, vuotaiid;
        std::vector<double> draws;  // in the order the rules take them
        std::vector<int> listed;    // world 1 slots
    };
    // To drop a slot here means to strike it from the list. In the last case slot 1 passes with
    // 0.6 but falls on 0.3; slot 2 falls on 0.0 and takes no second draw; slots 3 and 4 pass twice
    // with 0.7; slot 5 falls on 0.1. That uses up exactly eight draws, so a draw too many or too
    // few would shift the later slots.
    const Case cases[] = {
        // A loss: each slot by its draw, the rare slot never.
        {false, 1, 1, {0.6, 0.1, 0.7, 0.2, 0.9}, {1, 3, 5}},
        // An old stage won: draw below 0.4 drops, the rare slot never.
        {true, 1, 9, {0.5, 0.0, 0.3, 0.45, 0.39}, {1, 4}},
        // An old stage lost: both tests apply.
        {false, 1, 9, {0.6, 0.3, 0.0, 0.7, 0.7, 0.7, 0.7, 0.1}, {3, 4}},
    };
    for (const Case& k : cases) {
        c.vuotaiid = k.vuotaiid;
        c.mayman = 100;
        for (double r : k.draws) h->random().queueUniform(r);
        OpenOver& over = open(1, k.stage, k.win, 1, 0, 0);
        const WorldObject& w = *model().worlds[0];
        // The filler at index 0 lets the slot numbers 1 to 5 be used as they are.
        const int items[6] = {0, w.it1, w.it2, w.it3, w.it4, w.it5};
        std::vector<int> ids;
        for (const auto& d : over.drops()) ids.push_back(d.id);
        std::vector<int> expected;
        for (int slot : k.listed) expected.push_back(items[slot]);
        EXPECT_EQ(ids, expected) << "win " << k.win << " vuotaiid " << k.vuotaiid;
        // Neither a loss nor a win on an old stage moves the progress, and as no rare item is
        // given the luck stays at 100.
        EXPECT_EQ(c.vuotaiid, k.vuotaiid);
        EXPECT_EQ(c.mayman, 100);
        popup->removeFromParent();
    }
}

TEST_F(ResultPopup, AFullStoreGroupLocksTheDropsAndSaysSoOnce) {
    PlayerClass& m = model();
    character().vuotaiid = 2;
    // Only the answer about room is forced; the real store may have plenty, so an unchanged size
    // shows that the popup respected the answer.
    relay->storeFull = true;
    const size_t before = m.store.size();
    h->random().queueUniform(0.0);
    OpenOver& over = open(1, 1, true, 6, 0, 0);
    // The items are still listed although none can be taken.
    ASSERT_EQ(over.drops().size(), 5u);
    for (const auto& slot : over.dropSlots()) EXPECT_FALSE(slot->isEnabled());
    EXPECT_EQ(m.store.size(), before);
    // Five refusals lead to a single message, not one for each slot.
    EXPECT_EQ(relay->messages, (std::vector<std::string>{m.getText(197)}));
}

TEST_F(ResultPopup, ABigTallyRaisesSeveralLevelsAndCompletesEachPassedLevelQuestOnce) {
    PlayerClass& m = model();
    CharObject& c = character();
    HeroObject& placed = addHero(1, 5);
    HeroObject& benched = addHero(2, 0);
    c.lv = 4;
    c.exp = 0;
    // Levels 4..15 need 800, 1100, ..., 7400: the sum takes the character to 16.
    int tally = 0;
    for (int l = 4; l <= 15; ++l) tally += root->getExp(l);
    // The loop pays for the twelve levels from 4 to 15 exactly; the extra 7 must be left over as
    // experience at level 16.
    tally += 7;
    open(1, 3, true, 6, tally, 0);
    EXPECT_EQ(c.lv, 16);
    EXPECT_EQ(c.exp, 7);
    EXPECT_TRUE(popup->levelledUp());
    // The rise passes many levels in one go, yet each quest reached on the way is reported a
    // single time, and quest 9 is not reached at level 16.
    EXPECT_EQ(relay->count({2000, 3}), 1);
    EXPECT_EQ(relay->count({2000, 7}), 1);
    EXPECT_EQ(relay->count({2000, 9}), 0);
    EXPECT_TRUE(m.quests.find(3)->isok);
    EXPECT_TRUE(m.quests.find(7)->isok);
    // The placed hero gains half and rises several levels; the benched one gains nothing.
    int lv = 1, exp = tally / 2;
    while (exp >= root->getExp(lv) && lv < 16) exp -= root->getExp(lv++);
    // The expected level comes from the same rule worked by hand: half the tally, spent level by
    // level and stopped at the character's own level 16.
    EXPECT_EQ(placed.lv, lv);
    EXPECT_EQ(placed.exp, exp);
    EXPECT_GT(placed.lv, 3);
    EXPECT_EQ(benched.lv, 1);
    EXPECT_EQ(benched.exp, 0);
    // The benched hero gets no slot in the popup either.
    ASSERT_EQ(popup->heroSlots().size(), 1u);
}

TEST_F(ResultPopup, ALevelWonInBattleGivesWhatALevelFedOnTheHeroScreenGives) {
    PlayerClass& m = model();
    CharObject& c = character();
    // High enough that the character's level, which caps its heroes, cannot cut the three levels
    // short.
    c.lv = 10;
    // One hero of each type placed for the battle, and its twin (same
    // start) fed experience potions on the hero screen's rule.
    std::vector<HeroObject*> fought, fed;
    std::vector<int> types;
    int place = 1;
    for (const auto& entry : m.heroCatalog) {
        // Catalog gaps and types outside 1 to 5 are passed over, and the next check keeps the
        // first hero of each type.
        if (!entry || entry->type < 1 || entry->type > 5) continue;
        if (std::find(types.begin(), types.end(), entry->type) != types.end()) continue;
        types.push_back(entry->type);
        HeroObject& a = addHero(entry->id, place++, 100 + entry->type, 5000);
        HeroObject& b = addHero(entry->id, 0);
        // Copying the whole object gives both heroes the same starting stats. The copy also brings
        // along the id and the tile, so the twin then gets an id of its own and status 0, which
        // keeps it out of the battle's reward.
        b = a;
        b.idrd = a.idrd + 1000000;
        b.status = 0;
        fought.push_back(&a);
        fed.push_back(&b);
    }
    ASSERT_EQ(types.size(), 5u) << "the catalog has a hero of every type";
    // Three levels: 260 + 380 + 560 = 1200 experience, half the tally.
    const int need = root->getExp(1) + root->getExp(2) + root->getExp(3);
    const int powerBefore = c.lc;
    open(1, 3, true, 6, 2 * need, 0);
    ItemObject* potions = root->newItem(m.itemCatalog.find(HeroGrowth::kExpItem), 6, 100, 1, 1);
    ASSERT_NE(potions, nullptr);
    // Potions come in whole pieces. If one did not divide 1200 evenly, the twin would be fed a
    // different amount and the comparison would mean nothing.
    ASSERT_EQ(need % potions->upc1, 0);
    HeroGrowth growth(m, *relay);
    for (size_t i = 0; i < fought.size(); ++i) {
        SCOPED_TRACE(types[i]);
        // Taken before feeding, because feedExp changes the hero in place. As the twins began
        // equal, it is also the fought hero's starting point.
        const HeroObject start = *fed[i];
        ASSERT_TRUE(growth.feedExp(*fed[i], *potions, need / potions->upc1).done);
        EXPECT_EQ(fought[i]->lv, 4);
        EXPECT_EQ(fed[i]->lv, 4);
        const TypeGrowthTable::Row& row = TypeGrowthTable::row(types[i]);
        // The row's first entry is added to upc1 and its third to upc3 once for each of the three
        // levels.
        EXPECT_EQ(fought[i]->upc1, start.upc1 + 3 * row[0]);
        EXPECT_EQ(fought[i]->upc3, start.upc3 + 3 * row[2]);
        for (auto stat : {&HeroObject::upc1, &HeroObject::upc2, &HeroObject::upc3, &HeroObject::upc4, &HeroObject::upc5,
                          &HeroObject::lc, &HeroObject::exp})
            EXPECT_EQ(fought[i]->*stat, fed[i]->*stat) << "a level is a level, however it was won";
    }
    // Five placed heroes rising three levels at 50 each make 750. The twins have gained the same
    // levels by now but, not being placed, add nothing.
    EXPECT_EQ(c.lc, powerBefore + 50 * 3 * 5) << "the placed heroes' levels are the character's power";
}

TEST_F(ResultPopup, AHeroNeverRisesAboveTheCharacter) {
    CharObject& c = character();
    HeroObject& placed = addHero(1, 5);
    c.lv = 30;
    c.exp = 0;
    placed.lv = 2;
    placed.exp = 5000000;  // stored from earlier: worth far more than 30 levels
    // A tally of 2 gives the hero a single point, enough to have its stored experience worked off
    // up to level 30 and no further.
    open(1, 3, true, 6, 2, 0);
    EXPECT_EQ(placed.lv, c.lv);
    EXPECT_GT(placed.exp, root->getExp(placed.lv)) << "the rest stays as experience";
}

TEST_F(ResultPopup, TalliesStopAtTheTopOfTheirRangeInsteadOfWrapping) {
    CharObject& c = character();
    HeroObject& placed = addHero(1, 5);
    c.gold = INT_MAX;
    c.lv = 9999;
    // Even with the full 5000 added this would be 2,000,004,990, which still fits an int, so the
    // expected limit lies below INT_MAX and is more than a guard against wrapping.
    c.exp = 1'999'999'990;
    placed.lv = 9999;
    placed.exp = INT_MAX - 5;
    c.atkcupwin = 100;
    // A win adds 100 cups to a score only 10 short of INT_MAX, so a plain addition would overflow.
    c.thecup = INT_MAX - 10;
    open(2, 0, true, 6, 5000, 5000, 1, 1);
    EXPECT_EQ(c.gold, sat::kAmount.hi) << "never wrapped below zero";
    EXPECT_EQ(c.exp, sat::kAmount.hi);
    EXPECT_EQ(c.lv, 9999) << "the top level is never passed";
    EXPECT_EQ(placed.exp, sat::kAmount.hi);
    EXPECT_EQ(c.thecup, sat::kScore.hi);
}

TEST_F(ResultPopup, TheDuelPaysItsStakeByKillsAndMovesTheCups) {
    CharObject& c = character();
    struct Case {
        bool win;
        int kills, enemies, gold, cups, cupChange;
        const char* line;  // the cups line
    };
    // Gold is the stake by the share of kills: 1000 × 1 / 5 = 200. With no enemies there is
    // nothing to divide by, and a win pays the whole stake while a loss pays none. A loss takes 12
    // cups but never more than there are: 5 cups give −5, and none give a plain 0.
    const Case cases[] = {
        {true, 5, 5, 1000, 100, +30, "+30"}, {false, 1, 5, 200, 100, -12, "-12"}, {false, 0, 0, 0, 100, -12, "-12"},
        {true, 3, 0, 1000, 100, 30, "+30"},  {false, 1, 5, 200, 5, -5, "-5"},     {false, 1, 5, 200, 0, 0, "0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        c.atkgold = 1000;
        c.atkcupwin = 30;
        c.atkcuplose = 12;
        c.thecup = k.cups;
        c.timeattack = 555;
        const int goldBefore = c.gold;
        // The 999 is a decoy: the duel replaces the gold tally with its own stake, as the next
        // check shows.
        open(2, 0, k.win, k.win ? 6 : 1, 0, 999, k.kills, k.enemies);
        EXPECT_EQ(model().goldTally, k.gold) << k.kills << "/" << k.enemies;
        EXPECT_EQ(c.gold, goldBefore + k.gold);
        EXPECT_EQ(c.thecup, k.cups + k.cupChange);
        EXPECT_EQ(c.timeattack, 0u);
        auto* shown = dynamic_cast<eng::Label*>(popup->getChildByTag(14));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getString(), k.line) << "a loss that takes nothing has no sign";
        popup->removeFromParent();
    }
}

TEST_F(ResultPopup, BossAndArenaAttackGrantRandomTalliesAndTheArenaWritesTheRoundScore) {
    PlayerClass& m = model();
    // Both modes run on the same data, so the difference between them is just the score that mode
    // 11 writes to the board.
    for (int mode : {4, 11}) {
        // The player's entrant (one level-10 hero) meets entrant 502 (one level-10 hero) in round 4.
        auto own = std::make_shared<BoardObjectOpen>();
        own->id = 501;
        own->idname1 = 0;
        own->isatk = true;
        own->heroid1_1 = 1, own->herolv1_1 = 10;
        // The rival's id in atk4 together with boardid 4 below ties the two entrants together for
        // round 4, and the score lands in atkscore4.
        own->atk4 = 502;
        auto rival = std::make_shared<BoardObjectOpen>();
        rival->id = 502;
        rival->idname1 = 3;
        rival->heroid1_1 = 2, rival->herolv1_1 = 10;
        // The second pass needs fresh entrants, with isatk set and no score from the pass before.
        m.entrants.clear();
        m.entrants.insert(501, own);
        m.entrants.insert(502, rival);
        character().boardid = 4;
        // Half of the opponent's hit points taken.
        m.damageScore = 4321;
        m.enemyHp = 8642;
        // The first draw is for gold and the second for experience, replacing the 5000s passed in.
        // Over the 90 values from 10 to 99, 0.0 gives 10 and 0.999 gives 10 + 89 = 99.
        h->random().queueUniform(0.0);
        h->random().queueUniform(0.999);
        relay->reports.clear();
        open(mode, 1, true, 6, 5000, 5000);
        EXPECT_EQ(m.goldTally, 10) << mode;
        EXPECT_EQ(m.expTally, 99) << "the top of 10..99, mode " << mode;
        if (mode == 11) {
            // The opponent's mean estimate against the player: 4500 + 3000 / 2 − 200 / 2 = 5900; half of it.
            EXPECT_EQ(own->atkscore4, 2950);
            EXPECT_FALSE(own->isatk);
            EXPECT_EQ(relay->count({28, 0}), 1);
            auto* shown = dynamic_cast<eng::Label*>(popup->getChildByTag(14));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getString(), "2950");
        } else {
            // The boss battle leaves the entrant untouched and asks for no board save.
            EXPECT_TRUE(own->isatk);
            EXPECT_EQ(relay->count({28, 0}), 0);
        }
        popup->removeFromParent();
    }
}

}  // namespace

namespace {

TEST_F(ResultPopup, TheFullScreenAdvertisementComesOnlyWithTheAdsFlagAndPastLevelSeven) {
    struct Case {
        bool ads;
        int lv;
        int shown;
    };
    // Levels 7 and 8 sit on either side of the limit, and level 20 without the flag shows that the
    // level alone is not enough.
    for (const Case& k : {Case{true, 7, 0}, Case{true, 8, 1}, Case{false, 20, 0}}) {
        model().adsOn = k.ads;
        model().character->lv = k.lv;
        // The bridge keeps counting from round to round, so only the difference belongs to this
        // popup.
        const int before = bridge.count("showInterstitialAd");
        open(1, 1, true, 3, 0, 0);
        EXPECT_EQ(bridge.count("showInterstitialAd") - before, k.shown) << k.ads << " " << k.lv;
        popup->removeFromParent();
        popup = nullptr;
    }
}

}  // namespace
