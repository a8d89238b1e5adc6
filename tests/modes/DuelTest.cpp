// The duel ladder: the opponent's draw (generated levels, cups, heroes and
// stakes, the ranking rival a drawn name stands for, an empty name list or
// a short hero catalog), the popup on the real city (the opponent kept for
// three minutes across closing, redrawn on the tick, the paid redraw and
// its refusal, the attack into battle mode 2), and whole duels fought and
// paid out, a loss never taking the cups below 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "battle/OpenOver.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "modes/AttackView.h"
#include "modes/DuelDraw.h"
#include "modes/TitleRoad.h"
#include "shell/codes/BattleMode.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PanelCode.h"
#include "shell/model/RankObject.h"
#include "support/CityWorld.h"
#include "widgets/OpenDialog.h"
#include "widgets/WidgetLabel.h"

namespace {

using citytest::Character;
using citytest::World;

// A model with rival names, a hero catalog of ids 1..heroes and a ranking.
std::unique_ptr<PlayerClass> model(std::vector<std::string> names, int heroes) {
    auto p = std::make_unique<PlayerClass>();
    p->rivalNames = std::move(names);
    // Ids start at 1 because 0 stands for an empty slot in a team.
    for (int id = 1; id <= heroes; ++id) {
        auto h = std::make_shared<HeroObjectOpen>();
        h->id = id;
        h->name = "Hero " + std::to_string(id);
        h->star = 2;
        p->heroCatalog.insert(id, h);
    }
    return p;
}

// Heroes are given in slot order, with 0 for an empty slot, and gaps are allowed, as in 3, 4, 0,
// 5, 6.
std::shared_ptr<RankObject> rival(int id, const std::string& name, int lv, int cup, std::array<int, 5> heroes) {
    auto r = std::make_shared<RankObject>();
    r->id = id;
    r->name = name;
    r->lv = lv;
    r->cup = cup;
    r->hero1 = heroes[0];
    r->hero2 = heroes[1];
    r->hero3 = heroes[2];
    r->hero4 = heroes[3];
    r->hero5 = heroes[4];
    return r;
}

// Gathers the five separate fields into an array in slot order. levelsOf uses the same order, so
// index i in both speaks of the same hero.
std::array<int, 5> heroesOf(const CharObject& c) { return {c.atkhero1, c.atkhero2, c.atkhero3, c.atkhero4, c.atkhero5}; }
std::array<int, 5> levelsOf(const CharObject& c) {
    return {c.atkherolv1, c.atkherolv2, c.atkherolv3, c.atkherolv4, c.atkherolv5};
}

// The level is int(lv + 5 - 10 * rLevel), at least 3, and the cups are (level + 1) * k - 2 * k *
// rCups, at least 50, where k depends on the drawn level. For level 8 with 0.25 and 0.5 that is
// int(10.5) = 10, then 11 * 35 - 35 = 350.
TEST(DuelDraw, AGeneratedOpponentFollowsTheLevelAndCupRules) {
    // The first three draws: the name, the level, the cups.
    const struct {
        int lv;
        double rLevel, rCups;
        int wantLevel, wantCups;
    } cases[] = {
        {1, 0.5, 0.5, 3, 50},       // int(6 − 5) = 1, raised to 3; k = 5: int(20 − 5), raised to 50
        {8, 0.25, 0.5, 10, 350},    // int(13 − 2.5) = 10; k = 35: 11·35 − 35
        {40, 0.0, 0.0, 45, 3220},   // k = 70: 46·70
        {40, 1.0, 1.0, 35, 2040},   // k = 60: 36·60 − 120
        {40, 0.55, 0.5, 39, 2340},  // int(39.5) = 39; k = 60: 2400 − 60
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.lv << " " << t.rLevel);
        auto p = model({"Anh", "Binh", "Chi"}, 8);
        CharObject c;
        c.lv = t.lv;
        eng::Random r(3);
        // Queued values are handed out in order, so they must match the order of the draws. After
        // these three the seeded generator supplies the heroes and the stakes, which this test
        // leaves open apart from the cups lost.
        r.queueUniform(0.0);
        r.queueUniform(t.rLevel);
        r.queueUniform(t.rCups);
        DuelDraw(*p, r).draw(c, 1000);
        // The field holds the second at which the opponent expires, not the one at which it was
        // drawn.
        EXPECT_EQ(c.timeattack, 1000u + DuelDraw::kKeepSeconds);
        EXPECT_EQ(c.atkidname, 0);
        EXPECT_EQ(c.atklv, t.wantLevel);
        EXPECT_EQ(c.atkcup, t.wantCups);
        EXPECT_EQ(c.atkcuplose, 0) << "a character without cups loses none";
    }
}

// Makes 4 * 4 * 40 = 640 opponents from one generator. The fixed seed keeps a failure repeatable,
// and the trace names the level, cups and round that caused it.
TEST(DuelDraw, SeededDrawsStayWithinTheirBounds) {
    auto p = model({"Anh", "Binh", "Chi", "Dung"}, 15);
    eng::Random r(77);
    for (int characterLevel : {1, 12, 30, 55}) {
        for (int cups : {0, 3, 12, 900}) {
            for (int n = 0; n < 40; ++n) {
                CharObject c;
                c.lv = characterLevel;
                c.thecup = cups;
                DuelDraw(*p, r).draw(c, 5000);
                SCOPED_TRACE(testing::Message() << characterLevel << " " << cups << " " << n);
                ASSERT_GE(c.atkidname, 0);
                ASSERT_LT(c.atkidname, 4);
                // The floor of 3 matters for low levels: a character of level 1 would give -4 to
                // 6, which becomes 3 to 6.
                EXPECT_GE(c.atklv, std::max(3, characterLevel - 5));
                EXPECT_LE(c.atklv, std::max(3, characterLevel + 5));
                // Taken from the opponent's level, not the character's, as that is the level the
                // cups are computed from.
                const int k = DuelDraw::cupFactor(c.atklv);
                EXPECT_GE(c.atkcup, std::max(50, (c.atklv - 1) * k));
                EXPECT_LE(c.atkcup, std::max(50, (c.atklv + 1) * k));
                std::set<int> seen;
                const auto ids = heroesOf(c), lvs = levelsOf(c);
                for (int i = 0; i < 5; ++i) {
                    // An empty slot must have level 0 too. It is skipped before the set, because
                    // two empty slots would otherwise count as a repeated hero.
                    if (ids[i] == 0) {
                        EXPECT_EQ(lvs[i], 0);
                        continue;
                    }
                    EXPECT_TRUE(seen.insert(ids[i]).second) << "the heroes of one opponent are distinct";
                    // A hero's level lies between half the opponent's level, rounded down, and
                    // twice that half. For level 13 this is 6 to 12, so an odd level is not quite
                    // reached.
                    EXPECT_GE(lvs[i], c.atklv / 2);
                    EXPECT_LE(lvs[i], 2 * (c.atklv / 2));
                }
                EXPECT_GE(c.atkcupwin, 5);
                EXPECT_LE(c.atkcupwin, std::min(15, c.atkcup));
                EXPECT_GE(c.atkgold, 200);
                EXPECT_LE(c.atkgold, 1000);
                // With 3 cups the stake is at most 3, and with 900 the general limit of 15
                // applies.
                EXPECT_LE(c.atkcuplose, cups) << "the stake never takes more cups than the character has";
                EXPECT_LE(c.atkcuplose, 15);
            }
        }
    }
}

// The drawn index picks a name, and the name then picks the rival. The list is built so that ids
// and indices clash, which would expose a lookup by either one: index 1 is also the id of the
// rival called Chi, but the name at index 1 is Binh.
TEST(DuelDraw, ARankingRivalLendsItsTeamOnlyToTheNameItCarries) {
    auto p = model({"Anh", "Binh", "Chi"}, 8);
    // Rival id 1 is named like rival name 2; the player's own entry (id 0) like name 0.
    p->ranking = {rival(1, "Chi", 70, 5000, {3, 4, 0, 5, 6}), rival(0, "Anh", 90, 9000, {1, 2, 3, 4, 5}),
                  rival(2, "Dao", 61, 4100, {7, 0, 0, 0, 0})};
    // A draw picks the name at int(draw * 3): 0.9 gives 2, 0.4 gives 1 and 0.0 gives 0.
    const struct {
        double rName;
        int index;
        bool fromRival;
    } cases[] = {{0.9, 2, true}, {0.4, 1, false}, {0.0, 0, false}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.index);
        CharObject c;
        c.lv = 10;
        c.thecup = 100;
        eng::Random r(5);
        // Queues the name alone. Levels, cups and stakes come from the seed, so the checks below
        // give limits for them unless they are taken from the rival.
        r.queueUniform(t.rName);
        DuelDraw(*p, r).draw(c, 0);
        EXPECT_EQ(c.atkidname, t.index);
        if (t.fromRival) {
            EXPECT_EQ(c.atklv, 70);
            EXPECT_EQ(c.atkcup, 5000);
            EXPECT_EQ(heroesOf(c), (std::array<int, 5>{3, 4, 0, 5, 6}));
            // The empty slot in the middle is carried over as it stands, with level 0; the heroes
            // behind it do not move up.
            EXPECT_EQ(levelsOf(c)[2], 0);
            // The hero levels are still drawn for a rival from the ranking, from half of its level
            // 70 upward.
            EXPECT_GE(levelsOf(c)[0], 35);
        } else {
            // Index 1 is rival id 1 and index 0 the player's entry id: neither lends its team.
            EXPECT_LE(c.atklv, 15);
            // A generated opponent for a level 10 character is at most level 15, so cups of 5000
            // or 9000 could come only from the ranking.
            EXPECT_NE(c.atkcup, 5000);
            EXPECT_NE(c.atkcup, 9000);
        }
    }
}

TEST(DuelDraw, NoRivalNamesOrAShortHeroCatalogStillDrawAnOpponent) {
    auto none = model({}, 2);
    CharObject c;
    c.lv = 20;
    c.thecup = 40;
    eng::Random r(9);
    DuelDraw(*none, r).draw(c, 50);
    // The index -1 says that there is no name to point to. nameOf must handle it before reading
    // the list, and returns the given fallback.
    EXPECT_EQ(c.atkidname, -1);
    EXPECT_EQ(DuelDraw::nameOf(*none, c, "Rival"), "Rival");
    int heroes = 0;
    for (int id : heroesOf(c)) {
        EXPECT_TRUE(id == 0 || id == 1 || id == 2) << id;
        // The comparison adds 1 for a filled slot and 0 for an empty one. Since heroes are not
        // repeated, a catalog of two must leave at least three slots empty.
        heroes += id != 0;
    }
    EXPECT_LE(heroes, 2) << "two catalog heroes fill at most two slots";

    // A name longer than any field is cut on a character boundary.
    std::string longName;
    for (int i = 0; i < 30; ++i) longName += "Đ";
    // Thirty letters of two bytes make 60 bytes. The result must be an unbroken beginning of that
    // name, so an even length and a match from position 0 together rule out half a letter at the
    // end.
    auto named = model({longName}, 5);
    eng::Random r2(4);
    // Draws onto the same character again, so the -1 from the empty list must be replaced by a
    // real index.
    DuelDraw(*named, r2).draw(c, 50);
    const std::string shown = DuelDraw::nameOf(*named, c, "Rival");
    EXPECT_LE(shown.size(), RankObject::kNameBytes);
    EXPECT_EQ(shown.size() % 2, 0u) << "Đ is two bytes; none is split";
    EXPECT_EQ(longName.compare(0, shown.size(), shown), 0);
}

// The duel popup shown in the city, or null.
AttackView* duel(city* c) { return c ? dynamic_cast<AttackView*>(c->getChildByTag(AttackView::kTag)) : nullptr; }

std::string shown(AttackView* a, int tag) {
    WidgetLabel* l = a ? a->label(tag) : nullptr;
    return l ? l->string() : "<none>";
}

TEST(Duel, TheLossStakeOfACharacterWithoutCupsReadsZeroWithoutASign) {
    NEED_ASSETS();
    struct Case {
        int cups;
        // Whether a minus sign is expected. The label puts it before a stake above zero, so that
        // no "-0" is shown.
        bool signed_;
    };
    for (const Case& k : {Case{0, false}, Case{30, true}}) {
        SCOPED_TRACE(k.cups);
        World w;
        city* c = w.open(Character{.lv = 12, .cups = k.cups});
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->openPopup(PopupTag::kDuel));
        AttackView* a = duel(c);
        ASSERT_NE(a, nullptr);
        // The stake is drawn at random when the popup opens, so the expected text is built from
        // the stored value.
        const int stake = w.model().character->atkcuplose;
        if (k.signed_) {
            ASSERT_GT(stake, 0);
            EXPECT_EQ(shown(a, AttackView::kLoseTag), "-" + std::to_string(stake));
        } else {
            ASSERT_EQ(stake, 0) << "a loss never takes cups the character does not have";
            EXPECT_EQ(shown(a, AttackView::kLoseTag), "0");
        }
    }
}

// Follows one opponent through its whole time: drawn at opening, kept while the popup is closed,
// and replaced by the open popup's own tick.
TEST(Duel, TheOpponentIsKeptThreeMinutesAcrossClosingAndRedrawnOnTheTick) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.lv = 12, .cups = 30});
    ASSERT_NE(c, nullptr);
    CharObject& ch = *w.model().character;
    // Serves as a marker: finding 777 on file later can only mean that the draw wrote the records,
    // since nothing else here saves them.
    ch.gold = 777;  // in memory only until something saves the records
    ASSERT_TRUE(c->openPopup(PopupTag::kDuel));
    AttackView* a = duel(c);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->zOrder(), 500);
    const uint32_t drawnAt = w.now();
    EXPECT_EQ(ch.timeattack, drawnAt + 180);
    EXPECT_EQ(shown(a, AttackView::kCountdownTag), "") << "empty until the first tick";
    EXPECT_EQ(w.reread()->slots.at(0)->gold, 777) << "a draw saves the character records";
    // A copy of the whole record, not a reference, so it still holds the first opponent after the
    // live one has been redrawn.
    const CharObject drawn = ch;
    EXPECT_EQ(shown(a, AttackView::kLevelTag), std::to_string(drawn.atklv));
    EXPECT_EQ(shown(a, AttackView::kCupsTag), std::to_string(drawn.atkcup));
    EXPECT_EQ(shown(a, AttackView::kWinTag), "+" + std::to_string(drawn.atkcupwin));
    EXPECT_EQ(shown(a, AttackView::kGoldTag), std::to_string(drawn.atkgold));
    EXPECT_EQ(shown(a, AttackView::kLoseTag), "-" + std::to_string(drawn.atkcuplose));
    // The checked access also covers the index: a -1 would turn into a huge position and throw
    // instead of reading outside the list.
    EXPECT_EQ(shown(a, AttackView::kNameTag), w.model().rivalNames.at(static_cast<size_t>(drawn.atkidname)));
    const int ids[5] = {drawn.atkhero1, drawn.atkhero2, drawn.atkhero3, drawn.atkhero4, drawn.atkhero5};
    for (int i = 0; i < 5; ++i) {
        ControlObject& b = *a->heroButtons()[static_cast<size_t>(i)];
        // A slot without a hero is shown as a locked item and can't be tapped.
        EXPECT_EQ(b.isEnabled(), ids[i] != 0) << i;
        EXPECT_EQ(b.icon->frameName(), ids[i] ? "heroicon" + std::to_string(ids[i]) + ".png" : "mvitemlock.png");
    }

    // Closed and opened again a minute later: the same opponent, two minutes left.
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(a->closeButton())) << w.harness().lastError();
    w.harness().advance(59.5);
    ASSERT_EQ(duel(c), nullptr);
    ASSERT_TRUE(c->openPopup(PopupTag::kDuel));
    a = duel(c);
    ASSERT_NE(a, nullptr);
    // Compares the complete record, so closing and reopening may change nothing at all, neither
    // the opponent nor the time it expires.
    EXPECT_EQ(ch, drawn);
    // A kept opponent shows its remaining time at once, while a newly drawn one leaves the label
    // empty until the next tick.
    EXPECT_EQ(shown(a, AttackView::kCountdownTag), a->countdownText(drawn.timeattack - w.now()));
    EXPECT_EQ(a->countdownText(120), w.root().getText(AttackView::kCountdownText) + std::string(": 02:00"));

    // Left open, the tick that reaches the end draws a new one.
    w.harness().advance(drawn.timeattack - w.now() - 0.5);
    // Half a second before the end the old opponent must still stand. The second that follows
    // crosses the end, so the change falls on a tick of the open popup.
    EXPECT_EQ(ch.timeattack, drawn.timeattack);
    w.harness().advance(1.0);
    EXPECT_GT(ch.timeattack, drawn.timeattack);
    // One second of tolerance, since the tick and the end of the advance may fall on different
    // whole seconds.
    EXPECT_NEAR(ch.timeattack, w.now() + 180, 1) << "drawn at this tick";
    EXPECT_EQ(shown(a, AttackView::kCountdownTag), "");
}

// The price is 20, and the two cases stand right at the edge: 20 is enough and leaves 0, while 19
// is refused and keeps both the money and the opponent.
TEST(Duel, ThePaidRedrawTakesTwentyMoneyAndIsRefusedWithLess) {
    NEED_ASSETS();
    const struct {
        int money;
        bool paid;
    } cases[] = {{20, true}, {19, false}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.money);
        World w;
        city* c = w.open(Character{.lv = 8, .money = t.money});
        ASSERT_NE(c, nullptr);
        CharObject& ch = *w.model().character;
        ASSERT_TRUE(c->openPopup(PopupTag::kDuel));
        AttackView* a = duel(c);
        ASSERT_NE(a, nullptr);
        // Lets part of the three minutes pass. A new opponent then expires later than the old one,
        // which makes the redraw visible even if the same name is drawn again.
        w.harness().advance(30);
        const CharObject before = ch;
        ASSERT_TRUE(w.harness().tap(a->refreshButton())) << w.harness().lastError();
        // The dialog is attached to the city, not to the duel popup, and carries the popup's tag
        // as its type so the answer can be matched to the one who asked.
        auto* dialog = dynamic_cast<OpenDialog*>(c->getChildByTag(city::kDialogTag));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->dialogType(), AttackView::kTag);
        eng::Node* buttons = dialog->panel()->getChildByTag(OpenDialog::kMenuTag);
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->children().size(), t.paid ? 3u : 2u) << "a confirm, or a message";
        w.harness().advance(1.0);
        EXPECT_FALSE(w.harness().tap(a->attackButton())) << "the popup waits for the answer";
        // The first button is tapped in both cases: it accepts the payment in the confirm and
        // closes the message in the refusal.
        ASSERT_TRUE(w.harness().tap(buttons->children().front().get())) << w.harness().lastError();
        w.harness().advance(1.0);
        if (t.paid) {
            EXPECT_EQ(ch.money, 0);
            // The draw happens at the tap and one second passes after it, so 180 has become 179.
            EXPECT_EQ(ch.timeattack, w.now() + 179) << "a new opponent, kept anew";
            EXPECT_EQ(w.reread()->slots.at(0)->money, 0) << "the payment is saved with the draw";
        } else {
            EXPECT_EQ(ch.money, 19);
            EXPECT_EQ(ch.timeattack, before.timeattack);
            EXPECT_EQ(ch.atkidname, before.atkidname);
        }
        EXPECT_TRUE(w.harness().tap(a->attackButton())) << "usable again";
    }
}

// Builds a duel block by hand: one hero of the catalog at a level.
void setOpponent(CharObject& c, int heroId, int level, int win, int lose, uint32_t until) {
    // A time still ahead makes the popup keep this block. Past that second it would draw an
    // opponent of its own and overwrite the values set here.
    c.timeattack = until;
    c.atkidname = 0;
    c.atklv = level;
    c.atkcup = 500;
    c.atkhero1 = heroId;
    c.atkherolv1 = level;
    // The other slots are cleared together with their levels, or heroes from an earlier draw would
    // join the fight.
    c.atkhero2 = c.atkhero3 = c.atkhero4 = c.atkhero5 = 0;
    c.atkherolv2 = c.atkherolv3 = c.atkherolv4 = c.atkherolv5 = 0;
    c.atkcupwin = win;
    c.atkgold = 600;
    c.atkcuplose = lose;
}

// The cups won are always 12 here, so 40 + 12 = 52 for the win and 40 - 7 = 33 for the loss. In
// the last case 3 - 12 would be -9, which is held at 0.
TEST(Duel, ADuelIsFoughtOnTheStoredOpponentAndPaysItsStakes) {
    NEED_ASSETS();
    const struct {
        const char* name;
        bool strong;   // the player's hero far stronger than the opponent
        int cups, lose;  // the character's cups at the attack and the stake shown
        int wantCups;
    } cases[] = {
        {"a win adds the cups won", true, 40, 7, 52},
        {"a loss takes the stake", false, 40, 7, 33},
        {"a loss never goes below 0", false, 3, 12, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        World w;
        Character ch;
        ch.lv = 10;
        ch.cups = t.cups;
        ch.heroes = {{2, 5}};
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        PlayerClass& m = w.model();
        m.autoBattle = true;
        HeroObject& own = *m.heroes.front();
        // The hero and the opponent are set far apart in both directions, level 60 against 1 or
        // level 1 against 80, so the outcome does not hang on chance hits.
        own.lv = t.strong ? 60 : 1;
        own.upc1 = own.upc2 = t.strong ? 5000 : 1;
        own.upc3 = t.strong ? 90000 : 10;
        // A hundred seconds are enough to open the popup and tap the attack before the opponent
        // expires.
        setOpponent(*m.character, 3, t.strong ? 1 : 80, 12, t.lose, w.now() + 100);
        ASSERT_TRUE(c->openPopup(PopupTag::kDuel));
        AttackView* a = duel(c);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(m.character->atkhero1, 3) << "a kept opponent is not redrawn";
        w.harness().advance(1.0);
        ASSERT_TRUE(w.harness().tap(a->attackButton())) << w.harness().lastError();
        EXPECT_EQ(m.battleMode, BattleMode::kDuel);
        EXPECT_EQ(m.battleTarget, 0);
        ASSERT_EQ(w.root().currentModel(), playload::kModel);
        w.harness().advance(11 * playload::kStepSeconds + 0.05);
        // The enemy team is built during loading from the stored block, so its one filled slot
        // must give exactly one unit.
        ASSERT_EQ(m.enemyTeam.size(), 1u);
        EXPECT_EQ(m.enemyTeam.front()->id, 3);
        auto battle = [&w] { return dynamic_cast<playgame*>(w.root().getChildByTag(playgame::kModel)); };
        ASSERT_NE(battle(), nullptr);
        // Gives the fight at most 260 seconds and stops early when it ends or the scene is gone,
        // so a battle that never finishes fails below instead of hanging the test.
        for (int s = 0; s < 260 && battle() && !battle()->ended(); ++s) w.harness().advance(1.0);
        ASSERT_NE(battle(), nullptr);
        ASSERT_TRUE(battle()->ended());
        EXPECT_EQ(m.win, t.strong);
        EXPECT_EQ(m.character->thecup, t.wantCups);
        // Clearing the time marks the opponent as used up. Left in place, the same opponent could
        // be fought again for the same stakes until its time ran out.
        EXPECT_EQ(m.character->timeattack, 0u) << "the next opening draws a new opponent";
        // The tally is compared with the 600 set by setOpponent, and for the win only, since the
        // gold depends on the enemies that fell.
        if (t.strong) EXPECT_EQ(m.goldTally, 600) << "every enemy unit fell";
        EXPECT_EQ(w.reread()->slots.at(0)->thecup, t.wantCups) << "the result is saved";
    }
}

// Reaches the duel in two ways, from the adventure panel and from the medals, at a level that is
// above the lock of the duel button.
TEST(Duel, TheRoadFromTheTitleReachesTheDuelAndItsMedalsWithTapsOnly) {
    NEED_ASSETS();
    World w;
    eng::Harness& h = w.harness();
    auto tap = [&h](float x, float y) { modestest::tapAndWait(h, x, y); };
    city* c = modestest::startFromTitle(w, 6);
    ASSERT_NE(c, nullptr);
    tap(735, 50);   // the adventure panel
    tap(400, 220);  // its duel island
    AttackView* a = duel(c);
    ASSERT_NE(a, nullptr);
    // The opponent was drawn when the island was tapped, and the wait after the tap has used up
    // one of the 180 seconds.
    EXPECT_EQ(w.model().character->timeattack, w.now() + 179);
    tap(650 + 50, 391 + 20);  // close (the panel stands at its place: 400 − 350, 240 − 220)
    EXPECT_EQ(duel(c), nullptr);
    EXPECT_TRUE(c->isEnable());
    tap(295, 455);  // the "+" by the cups: the medals
    ASSERT_NE(c->getChildByTag(PopupTag::kMedals), nullptr);
    tap(610 + 50, 40 + 20);  // the medals' duel button
    EXPECT_EQ(c->getChildByTag(PopupTag::kMedals), nullptr);
    ASSERT_NE(duel(c), nullptr);
    // The attack button stands where the medals' duel button was, so the same point is tapped
    // twice. The check for the duel popup in between shows that the first tap did not already
    // start the battle.
    tap(610 + 50, 40 + 20);  // attack
    EXPECT_EQ(w.root().currentModel(), playload::kModel);
    EXPECT_EQ(w.model().battleMode, BattleMode::kDuel);
}

}  // namespace
