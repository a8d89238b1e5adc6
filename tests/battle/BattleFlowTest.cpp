// Whole battles run headless through the transition, the battle scene and
// the result popup on the built assets, with a seeded random stream and
// the harness's manual clock.

#include "BattleFlowFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "battle/BattleFieldSceneView.h"
#include "battle/MonterObject.h"
#include "city/city.h"
#include "scene/DrawList.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "shell/codes/BattleMode.h"
#include "shell/codes/ModelNumber.h"
#include "shell/save/SaveStore.h"
#include "shell/save/SlotsFile.h"
#include "shell/rules/TypeGrowthTable.h"

namespace {

// True when every name in the list is loaded. A half-loaded list makes both this and its
// counterpart below false, so neither can stand for the other's negation.
bool armaturesCached(eng::Director& d) {
    for (const char* name : playload::kArmatureNames)
        if (!d.armatures().armature(name)) return false;
    return true;
}

bool noArmatureCached(eng::Director& d) {
    for (const char* name : playload::kArmatureNames)
        if (d.armatures().armature(name)) return false;
    return true;
}

// Follows one battle through its whole life: the way in, the fight, the rewards, the save and the
// way out. Either side may win; the test fixes what must hold in both cases.
TEST_F(BattleFlow, ACampaignStageRunsAutomaticallyFromTheWayInToTheCityAndIsSaved) {
    PlayerClass& m = model();
    HeroObject& first = addHero(1, 1, 60, 3000);
    HeroObject& second = addHero(2, 5, 60, 3000);
    // Both a point short of two levels, below a level-10 character: the first
    // experience of the battle raises them.
    character().lv = 10;
    for (HeroObject* hero : {&first, &second}) hero->exp = root->getExp(1) + root->getExp(2) - 1;
    // Copies, not references: `first` and `second` keep referring to the live heroes, which the
    // battle changes.
    const HeroObject firstBefore = first, secondBefore = second;
    CharObject before = character();
    eng::Director& d = h->director();
    // Nothing may be cached beforehand, or the later checks would not show that the transition
    // loads the armatures and releases them again.
    ASSERT_TRUE(noArmatureCached(d));

    startBattle(BattleMode::kCampaign, 6);
    ASSERT_NE(transition(), nullptr);
    EXPECT_EQ(root->currentModel(), ModelNumber::kBattleTransition);
    // The enemy team is filled as soon as the transition is added, before any frame has run.
    const size_t enemies = m.enemyTeam.size();
    EXPECT_TRUE(enemies == 1 || enemies == 2) << "stage 6 brings one or two";
    for (const auto& e : m.enemyTeam) {
        EXPECT_EQ(e->lv, 6);
        EXPECT_GE(e->status, 1);
        EXPECT_LE(e->status, 9);
    }
    // Ten steps of 0.3 s end at 3.0 s, and the extra 0.05 s stays short of the eleventh at 3.3 s.
    // By then the map sheet and the armatures must be loaded.
    h->advance(10 * playload::kStepSeconds + 0.05);
    EXPECT_EQ(battle(), nullptr) << "the switch comes at the eleventh step";
    EXPECT_EQ(m.mapNumber, 1);
    EXPECT_TRUE(d.frameCache().hasSheet("map/mapplay1.plist"));
    EXPECT_TRUE(armaturesCached(d));

    h->advance(playload::kStepSeconds);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(root->currentModel(), ModelNumber::kBattle);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(clockText(), "00:00");
    // The battle clock is set by the time the mask has gone; one second later the first tick has
    // taken it from 240 to 239, shown as 03:59.
    h->advance(playgame::kMaskSeconds + 0.05);
    EXPECT_EQ(m.battleClock, 240);
    EXPECT_EQ(m.enemyCount, static_cast<int>(b->field().units(false).size()));
    h->advance(1.0);
    EXPECT_EQ(clockText(), "03:59");

    const int seconds = runUntilEnd();
    EXPECT_LT(seconds, 240);
    b = battle();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->ended());
    OpenOver* over = result();
    ASSERT_NE(over, nullptr);
    EXPECT_GE(m.battleGrade, 1);
    EXPECT_LE(m.battleGrade, 6);
    if (!m.win) {
        EXPECT_EQ(m.battleGrade, 1);
    }
    const int gold = m.goldTally;
    EXPECT_EQ(character().gold, before.gold + gold);
    // Folds level and experience into one number, so that a level-up which lowers the experience
    // still counts as a gain: level 10 with 90 gives 1000090, level 11 with 5 gives 1100005.
    EXPECT_GT(character().lv * 100000 + character().exp, before.lv * 100000 + before.exp);
    // Every level won adds the hero type's growth and 50 power, to the hero
    // and to the character it stands for.
    ASSERT_GT(m.expTally / 2, 0);
    // Counts the levels of both heroes together; if one rises 2 and the other 3, the character's
    // power must grow by 250.
    int risen = 0;
    for (auto [hero, start] : {std::pair{&first, &firstBefore}, std::pair{&second, &secondBefore}}) {
        const int levels = hero->lv - start->lv;
        EXPECT_GE(levels, 2);
        const TypeGrowthTable::Row& row = TypeGrowthTable::row(m.heroCatalog.find(hero->id)->type);
        EXPECT_EQ(hero->upc1, start->upc1 + levels * row[0]);
        EXPECT_EQ(hero->upc2, start->upc2 + levels * row[1]);
        EXPECT_EQ(hero->upc3, start->upc3 + levels * row[2]);
        EXPECT_EQ(hero->upc4, start->upc4 + levels * row[3]);
        EXPECT_EQ(hero->upc5, start->upc5 + levels * row[4]);
        EXPECT_EQ(hero->lc, start->lc + 50 * levels);
        risen += levels;
    }
    EXPECT_EQ(character().lc, before.lc + 50 * risen);

    // The saves asked by the result popup hold what the model holds.
    {
        // Reads the files into an empty model through a store of its own, so nothing left in
        // memory can hide a value that was not written. The slots come first, because the
        // character to open is taken from them.
        PlayerClass back;
        SaveStore store(h->files());
        store.read(SlotsFile::kFile, back);
        ASSERT_FALSE(back.slots.empty());
        back.beginCharacter(back.slots[0]);
        ASSERT_TRUE(store.readKinds(ReadAt::PlayedStart, back));
        EXPECT_EQ(*back.character, character());
        ASSERT_EQ(back.heroes.size(), m.heroes.size());
        for (size_t i = 0; i < m.heroes.size(); ++i) {
            EXPECT_EQ(back.heroes[i]->lv, m.heroes[i]->lv);
            EXPECT_EQ(back.heroes[i]->exp, m.heroes[i]->exp);
        }
        EXPECT_EQ(back.store.size(), m.store.size());
    }

    auto* buttons = dynamic_cast<eng::Menu*>(over->getChildByTag(OpenOver::kButtonMenuTag));
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->children().size(), 3u);
    ASSERT_TRUE(h->tap(buttons->children()[2].get())) << h->lastError();
    h->advance(0.05);
    EXPECT_EQ(battle(), nullptr);
    ASSERT_NE(transition(), nullptr);
    h->advance(11 * playload::kStepSeconds + 0.05);
    EXPECT_EQ(transition(), nullptr);
    EXPECT_EQ(root->currentModel(), ModelNumber::kCity);
    // The city shows the power the levels gave.
    auto* power = dynamic_cast<eng::Label*>(root->getChildByTag(ModelNumber::kCity)->getChildByTag(city::kPowerTag));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->getString(), std::to_string(character().lc));
    // The way out empties the enemy team and drops what the way in loaded: the sheet of map 1 and
    // the armatures.
    EXPECT_TRUE(m.enemyTeam.empty());
    EXPECT_FALSE(d.frameCache().hasSheet("map/mapplay1.plist"));
    EXPECT_TRUE(noArmatureCached(d));
    EXPECT_EQ(m.battleMode, BattleMode::kCampaign) << "the way out leaves the battle values";
}

// Leaves a player's turn unanswered and watches the countdown act in the player's place, on a
// field without enemies so that this one attack also ends the battle.
TEST_F(BattleFlow, AManualTurnCountsDownFromTenAndFiresTheNormalAttackAtZero) {
    PlayerClass& m = model();
    m.autoBattle = false;
    addHero(3, 5);
    // A duel opponent without heroes: the own side stands alone.
    startBattle(BattleMode::kDuel, 0);
    EXPECT_TRUE(m.enemyTeam.empty());
    // The extra 0.1 s sets the reads a tenth of a second after each tick, so a whole-second step
    // crosses exactly one tick.
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m.mapNumber, 0);
    EXPECT_TRUE(h->director().frameCache().hasSheet("map/mapplay0.plist")) << "map 0 stays cached from start-up";
    h->advance(1.0);
    ControlSkillPlay& bar = b->commandBar();
    ASSERT_NE(b->acting(), nullptr);
    EXPECT_TRUE(b->acting()->own);
    EXPECT_TRUE(bar.playersTurn());
    EXPECT_EQ(bar.countdownLabel()->getString(), "10");
    EXPECT_EQ(bar.turnLabel()->getString(), std::string(m.getText(188)));
    // Nine ticks bring the label from 10 to 01 with the leading zero kept; the tick after them
    // takes it to zero.
    for (const char* shown : {"09", "08", "07", "06", "05", "04", "03", "02", "01"}) {
        h->advance(1.0);
        ASSERT_FALSE(b->ended());
        EXPECT_EQ(bar.countdownLabel()->getString(), shown);
    }
    const int expBefore = character().exp, lvBefore = character().lv;
    h->advance(1.0);
    // The normal attack at 0 finds no enemy: a win with the full grade.
    ASSERT_TRUE(b->ended());
    EXPECT_TRUE(m.win);
    EXPECT_EQ(m.battleGrade, 6);
    EXPECT_EQ(m.expTally, 120);
    EXPECT_EQ(m.goldTally, 0) << "a duel pays its stake by kills";
    EXPECT_EQ(character().timeattack, 0u);
    EXPECT_GT(character().lv * 100000 + character().exp, lvBefore * 100000 + expBefore);
    ASSERT_NE(result(), nullptr);

    // Closing goes back through the transition; map 0's sheet stays.
    result()->menuCloseCallback();
    h->advance(11 * playload::kStepSeconds + 0.1);
    EXPECT_EQ(root->currentModel(), ModelNumber::kCity);
    // Unlike the sheet of map 1, this one must survive the way out.
    EXPECT_TRUE(h->director().frameCache().hasSheet("map/mapplay0.plist"));
}

// The pictures of the turn bar's icons (each icon's frame and its children's).
std::vector<const eng::SpriteFrame*> turnIconFrames(eng::Node* turnBar) {
    std::vector<const eng::SpriteFrame*> frames;
    auto add = [&](eng::Node* n) {
        if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->spriteFrame()) frames.push_back(s->spriteFrame());
    };
    for (const auto& icon : turnBar->children()) {
        add(icon.get());
        for (const auto& part : icon->children()) add(part.get());
    }
    return frames;
}

// The parts of the box that a draw list covers with those pictures after
// the last glyph of the "your turn" prompt (its quads carry the prompt's
// green), each cut to the clip in force. Empty when the prompt stays clear.
std::vector<eng::Rect> iconsOverPrompt(const eng::DrawList& list, const eng::Rect& prompt,
                                       const std::vector<const eng::SpriteFrame*>& icons) {
    // Works in two passes over the list. A later command paints over an earlier one, so the first
    // pass finds the last green quad that touches the prompt, and the second looks for icon quads
    // after it.
    const eng::Color3B green(0, 255, 0);
    size_t lastGlyph = 0;
    bool found = false;
    for (size_t i = 0; i < list.commands().size(); ++i) {
        const eng::DrawCommand& c = list.commands()[i];
        if (c.kind == eng::DrawCommand::Kind::Quad && c.quad.tint == green &&
            !c.quad.bounds().intersect(prompt).empty()) {
            lastGlyph = i;
            found = true;
        }
    }
    std::vector<eng::Rect> over;
    if (!found) return over;
    std::vector<eng::Rect> clips;
    for (size_t i = 0; i < list.commands().size(); ++i) {
        const eng::DrawCommand& c = list.commands()[i];
        // Clips are followed from the start of the list, also before the last glyph, since one
        // pushed early can still be in force later.
        if (c.kind == eng::DrawCommand::Kind::PushClip) clips.push_back(c.clip);
        if (c.kind == eng::DrawCommand::Kind::PopClip && !clips.empty()) clips.pop_back();
        if (c.kind != eng::DrawCommand::Kind::Quad || i <= lastGlyph) continue;
        const bool icon = std::any_of(icons.begin(), icons.end(), [&](const eng::SpriteFrame* f) {
            // Pictures packed into one sheet share a texture, so the source rectangle has to match
            // as well.
            return f->texture() == c.quad.texture && f->rect() == c.quad.source;
        });
        if (!icon) continue;
        // Cut first to the clip, then to the prompt: an icon from x 180 to 250 under a clip ending
        // at 190 covers a prompt from 100 to 200 by just 180 to 190.
        eng::Rect seen = c.quad.bounds();
        if (!clips.empty()) seen = seen.intersect(clips.back());
        if (!seen.intersect(prompt).empty()) over.push_back(seen.intersect(prompt));
    }
    return over;
}

// Steps the battle frame by frame and inspects the draw list, because node positions alone don't
// tell which of two overlapping things is painted last.
TEST_F(BattleFlow, RisingTurnBarIconsNeverCoverTheYourTurnPrompt) {
    PlayerClass& m = model();
    m.autoBattle = false;
    // A weak hero, so that both enemies of stage 1 live through several turns.
    addHero(1, 5, 20, 6000);
    startBattle(BattleMode::kCampaign, 1);
    playgame* b = runWayIn();
    ASSERT_NE(b, nullptr);
    h->advance(playgame::kMaskSeconds + 0.05);
    ControlSkillPlay& bar = b->commandBar();
    eng::Label* prompt = bar.turnLabel();
    ASSERT_NE(prompt, nullptr);

    // Frame by frame through the first turns: every frame of a player's turn
    // while the bar's icons move checks what is drawn over the prompt.
    int checked = 0, iconsAcross = 0;
    const MonterObject* lastActor = nullptr;
    double sinceTurn = 0;
    // At most 2400 frames, 40 s at 60 a second. The scene is fetched anew after each step, and a
    // null one ends the loop before the condition reads it.
    for (int frame = 0; frame < 60 * 40 && !b->ended(); ++frame) {
        h->advance(1.0 / 60);
        b = battle();
        if (!b) break;
        if (b->acting() != lastActor) {
            lastActor = b->acting();
            sinceTurn = 0;
        }
        sinceTurn += 1.0 / 60;
        // An empty prompt means it is not a player's turn. About the first 18 frames after a
        // change of actor are checked, the time in which the icons are rising.
        if (prompt->getString().empty() || sinceTurn > 0.3) continue;
        const eng::Rect box = prompt->worldBox();
        ++checked;
        eng::Node* turnBar = nullptr;
        for (const auto& child : b->children())
            if (child->zOrder() == 2000 && child->frameName() == "mvroadtip.png") turnBar = child.get();
        ASSERT_NE(turnBar, nullptr);
        // Counts icons that meet the prompt's box at all, hidden or not. Without such a meeting,
        // an empty result from the draw list would prove nothing.
        for (const auto& icon : turnBar->children())
            if (!icon->worldBox().intersect(box).empty()) ++iconsAcross;
        const std::vector<eng::Rect> over =
            iconsOverPrompt(h->director().buildDrawList(), box, turnIconFrames(turnBar));
        // The text after the check is built when the check fails, so `front()` is not called on an
        // empty list.
        EXPECT_TRUE(over.empty()) << "frame " << frame << ": an icon covers the prompt at (" << over.front().minX()
                                  << ", " << over.front().minY() << ") size " << over.front().size.width << "x"
                                  << over.front().size.height;
        if (!over.empty()) break;
    }
    EXPECT_GT(checked, 0) << "no player's turn came";
    EXPECT_GT(iconsAcross, 0) << "no icon rose across the prompt's place, so nothing was shown";
}

// The unit whose turn it is shows it by a short pulse that stays within a
// fifth of its size, so it never covers its own row or its name plate, and
// every unit is back at the size it stands at when the pulse ends.
TEST_F(BattleFlow, TheActingUnitPulsesByAtMostAFifthOfItsSize) {
    addHero(1, 1, 60, 3000);
    addHero(2, 5, 60, 3000);
    startBattle(BattleMode::kCampaign, 6);
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.05);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    // The skeleton slot of every unit on the field (held: a fallen unit's
    // goes), with the scale it stands at and the largest it reached.
    struct Slot {
        eng::RefPtr<eng::Node> node;
        float rest, largest;
    };
    std::vector<Slot> slots;
    // A std::function, because the lambda calls itself to walk the whole tree below the scene.
    std::function<void(eng::Node*)> find = [&](eng::Node* n) {
        for (const auto& c : n->children()) {
            // A unit is known by its frame name and its skeleton slot by the tag. The y scale is
            // measured because the x scale is negative on the enemy side.
            if (c->frameName() == "mvherostand.png")
                if (eng::Node* slot = c->getChildByTag(BattleFieldSceneView::kSkeletonTag))
                    slots.push_back({eng::RefPtr<eng::Node>(slot), std::fabs(slot->scaleY()), std::fabs(slot->scaleY())});
            find(c.get());
        }
    };
    // Runs before the first tick, so the scales noted are those of units at rest.
    find(b);
    ASSERT_GE(slots.size(), 2u);
    int actors = 0;
    const MonterObject* last = nullptr;
    for (int frame = 0; frame < 60 * 30 && battle() && !battle()->ended(); ++frame) {
        h->advance(1.0 / 60);
        if (battle()->acting() != last) ++actors, last = battle()->acting();
        // Sampled on each frame, because coarser steps could miss the peak of a short pulse.
        for (Slot& slot : slots) slot.largest = std::max(slot.largest, std::fabs(slot.node->scaleY()));
    }
    EXPECT_GT(actors, 2) << "the turns went round";
    bool grew = false;
    for (const Slot& slot : slots) {
        // A slot that rests at 0.3 may reach 0.36; the 0.0001 allows for float rounding.
        EXPECT_LE(slot.largest, slot.rest * 1.2f + 1e-4f) << "a unit grew from " << slot.rest << " to " << slot.largest;
        grew = grew || slot.largest > slot.rest + 1e-4f;
    }
    EXPECT_TRUE(grew) << "no unit showed its turn";
}

// With the result shown the back key leaves for the city, as the result's
// close button does.
TEST_F(BattleFlow, TheBackKeyOnTheResultLeavesAsItsCloseButtonDoes) {
    addHero(1, 1, 60, 3000);
    startBattle(BattleMode::kCampaign, 1);
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.05);
    ASSERT_NE(battle(), nullptr);
    runUntilEnd();
    ASSERT_NE(result(), nullptr);
    h->advance(1.0);
    h->back();
    h->advance(0.05);
    EXPECT_EQ(battle(), nullptr) << "the back key closes the result, which leaves the battle";
    h->advance(11 * playload::kStepSeconds + 0.05);
    EXPECT_EQ(root->currentModel(), ModelNumber::kCity);
}

// Sets up a fight that can't be decided, then checks the turn rhythm of automatic play and the
// exact second at which time runs out.
TEST_F(BattleFlow, TheClockRunningOutIsALossWithGradeOne) {
    PlayerClass& m = model();
    // Neither side can finish the other in time.
    addHero(1, 5, 0, 200000000);
    startBattle(BattleMode::kCampaign, 1);
    // The records are changed after the enemy team is filled and before the scene turns them into
    // units, so the raised hit points take part.
    for (auto& e : m.enemyTeam) e->upc3 = 200000000;
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    // An attack leaves the countdown at 1: the next unit acts two ticks later.
    h->advance(1.0);
    MonterObject* first = b->acting();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(b->turns().countdown(), 1);
    // Tick 1 attacks and leaves 1, tick 2 brings it to 0 with the same actor, and tick 3 hands
    // over and attacks again.
    h->advance(1.0);
    EXPECT_EQ(b->turns().countdown(), 0);
    EXPECT_EQ(b->acting(), first);
    h->advance(1.0);
    EXPECT_EQ(b->turns().countdown(), 1);
    EXPECT_NE(b->acting(), first);
    // Three ticks have gone, so 236 more make 239 of the 240 and one second is left.
    h->advance(236.0);
    EXPECT_FALSE(b->ended());
    EXPECT_EQ(clockText(), "00:01");
    h->advance(1.0);
    EXPECT_TRUE(b->ended());
    EXPECT_EQ(clockText(), "00:00");
    EXPECT_FALSE(m.win);
    EXPECT_EQ(m.battleGrade, 1);
    EXPECT_EQ(m.expTally, 20);
    EXPECT_EQ(m.goldTally, 10);
    EXPECT_EQ(character().vuotaiid, 1) << "a loss unlocks nothing";
}

TEST_F(BattleFlow, TheBackKeyPausesContinueResumesASecondLaterAndLeaveKeepsTheBossAttempt) {
    PlayerClass& m = model();
    // An attack of 1 and 200 million hit points keep the battle from ending while the pauses are
    // tested.
    addHero(1, 5, 1, 200000000);
    character().bosscount = 0;
    character().bosshp = 777;
    startBattle(BattleMode::kBoss, 1);
    ASSERT_EQ(m.enemyTeam.size(), 1u);
    EXPECT_EQ(m.enemyTeam[0]->status, 5);
    EXPECT_EQ(m.enemyTeam[0]->lv, character().id + 10);
    EXPECT_EQ(m.enemyTeam[0]->upc3, 5000000);
    h->advance(11 * playload::kStepSeconds + 0.05);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    // The attempt is counted when the battle opens, which is why leaving later does not give it
    // back.
    EXPECT_EQ(character().bosscount, 1);
    EXPECT_EQ(character().bosshp, 0) << "a fresh boss round clears the damage total";
    // Two ticks have passed, 240 to 238, and half of the third second. That half must not count
    // after the pause.
    h->advance(playgame::kMaskSeconds + 2.5);
    EXPECT_EQ(clockText(), "03:58");

    h->back();
    ASSERT_NE(pause(), nullptr);
    EXPECT_FALSE(b->isScheduled(playgame::kTickKey));
    h->advance(5.0);
    EXPECT_EQ(clockText(), "03:58") << "the clock stands while paused";

    // Continue: the popup goes and the next tick comes a full second later.
    auto items = pause()->menu()->children();
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(h->tap(items[0].get()));
    h->advance(0.05);
    EXPECT_EQ(pause(), nullptr);
    // At 0.95 s after the answer no tick has come; at 1.05 s one has. Had the half second been
    // kept, it would have come at about 0.5 s.
    h->advance(0.9);
    EXPECT_EQ(clockText(), "03:58");
    h->advance(0.1);
    EXPECT_EQ(clockText(), "03:57");

    // With the popup open the back key continues, as its close button does,
    // and never opens a second popup.
    h->back();
    ASSERT_NE(pause(), nullptr);
    h->back();
    h->advance(0.05);
    int popups = 0;
    for (const auto& c : b->children()) popups += c->tag() == playgame::kPauseTag;
    EXPECT_EQ(popups, 0) << "the back key continues while paused";

    // Leave: straight back through the transition, nothing granted.
    const CharObject before = character();
    h->back();
    ASSERT_NE(pause(), nullptr);
    items = pause()->menu()->children();
    ASSERT_TRUE(h->tap(items[1].get()));
    h->advance(0.05);
    EXPECT_EQ(battle(), nullptr);
    EXPECT_NE(transition(), nullptr);
    h->advance(11 * playload::kStepSeconds + 0.05);
    EXPECT_EQ(root->currentModel(), ModelNumber::kCity);
    EXPECT_EQ(character().bosscount, 1);
    EXPECT_EQ(character().exp, before.exp);
    EXPECT_EQ(character().gold, before.gold);
    EXPECT_EQ(character().lv, before.lv);
}

}  // namespace

namespace {

// Two arena entrants: the player's own (id 1) meeting entrant 2 in round 3.
void twoEntrants(PlayerClass& m) {
    // Emptied first, so that repeated calls start from the same two entrants whatever a case
    // changed.
    m.entrants.clear();
    auto own = std::make_shared<BoardObjectOpen>();
    own->id = 1;
    own->idname1 = 0;
    own->idlv1 = 9;
    // In `atk3` each entrant names the other by id, 2 here and 1 for the rival, which makes them
    // meet in round 3.
    own->atk3 = 2;
    own->heroid1_1 = 1, own->herolv1_1 = 3;
    own->heroid1_2 = 2, own->herolv1_2 = 3;
    auto rival = std::make_shared<BoardObjectOpen>();
    rival->id = 2;
    rival->idname1 = 1;
    rival->idlv1 = 8;
    rival->atk3 = 1;
    rival->heroid1_1 = 3, rival->herolv1_1 = 2;
    m.entrants.insert(1, own);
    m.entrants.insert(2, rival);
    m.character->boardid = 3;
}

TEST_F(BattleFlow, AnArenaAttackWithoutTheOwnEntrantOrOutsideTheRoundsHasNoEnemies) {
    PlayerClass& m = model();
    struct Case {
        bool ownEntrant;
        int round;
        size_t enemies;
    };
    // The first three cases each break one condition; the last breaks none and gets the rival's
    // single hero.
    const Case cases[] = {{false, 3, 0}, {true, 0, 0}, {true, 24, 0}, {true, 3, 1}};
    for (const Case& c : cases) {
        twoEntrants(m);
        // Moves `idname1` off 0, the value that marks the player's own entrant.
        if (!c.ownEntrant) m.entrants.find(1)->idname1 = 4;
        character().boardid = c.round;
        m.enemyTeam.clear();
        startBattle(BattleMode::kArenaAttack, 1);
        EXPECT_EQ(m.enemyTeam.size(), c.enemies) << "own " << c.ownEntrant << " round " << c.round;
        // Only the filling of the team is tested, so the transition is taken away before it
        // reaches a battle, and the short step lets the removal finish before the next case.
        root->removeModel(playload::kModel, false, false);
        h->advance(0.05);
    }
}

TEST_F(BattleFlow, AnArenaReplayFillsBothSidesEndsWithoutAPopupAndReturnsToTheArena) {
    PlayerClass& m = model();
    // Starts from off, so that both the switch to automatic play and the return to the player's
    // setting can be seen.
    m.autoBattle = false;
    twoEntrants(m);
    startBattle(BattleMode::kArenaReplay, 1);
    // The team list carries both sides here, told apart by `isown`; placement then splits it into
    // two own units and one enemy.
    ASSERT_EQ(m.enemyTeam.size(), 3u);
    EXPECT_EQ(m.enemyTeam[0]->isown, 1);
    EXPECT_EQ(m.enemyTeam[1]->isown, 1);
    EXPECT_EQ(m.enemyTeam[2]->isown, 0);
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(m.autoBattle) << "a replay plays itself";
    EXPECT_EQ(b->field().units(true).size(), 2u);
    EXPECT_EQ(b->field().units(false).size(), 1u);
    auto* rightName = dynamic_cast<eng::Label*>(b->getChildByTag(19));
    ASSERT_NE(rightName, nullptr);
    // The rival's `idname1` of 1 gives the first name, index 0, since 0 is kept for the player.
    EXPECT_EQ(rightName->getString(), m.rivalNames.at(0));
    const CharObject before = character();

    runUntilEnd();
    EXPECT_EQ(result(), nullptr) << "a replay has no result popup";
    EXPECT_EQ(m.entrants.find(1)->timeup, static_cast<uint32_t>(h->clock().now()));
    EXPECT_FALSE(m.autoBattle) << "the player's own setting is back";
    EXPECT_EQ(character().exp, before.exp);
    EXPECT_EQ(character().gold, before.gold);
    h->advance(11 * playload::kStepSeconds + 0.1);
    EXPECT_EQ(root->currentModel(), ModelNumber::kArena);
    EXPECT_TRUE(m.enemyTeam.empty());
}

TEST_F(BattleFlow, ThePauseCloseButtonAnswersLikeContinueAndASecondTapReportsNothing) {
    model().adsOn = false;
    addHero(1, 5, 1, 200000000);
    startBattle(BattleMode::kCampaign, 1);
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 1.1);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    b->menuCloseCallback();
    OpenPause* p = pause();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->zOrder(), 3000);
    // Holds the popup past its removal, so that a second answer can be sent to it and its end can
    // be timed.
    eng::RefPtr<OpenPause> held(p);
    auto items = p->menu()->children();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->position(), eng::Vec2(467.5f, 150));
    EXPECT_EQ(items[1]->position(), eng::Vec2(332.5f, 150));
    ASSERT_TRUE(h->tap(items[2].get()));
    EXPECT_FALSE(held->menu()->isEnabled());
    // A second answer, whichever button, is not heard: the battle goes on.
    held->menuExitCallback();
    h->advance(0.05);
    EXPECT_EQ(pause(), nullptr);
    EXPECT_EQ(battle(), b);
    EXPECT_TRUE(b->isScheduled(playgame::kTickKey));
    EXPECT_EQ(bridge.count("addAds"), 0) << "no banner without the ads flag";
    // Read while the test still holds the popup: dropping the last reference is what ends it and
    // sends the request.
    const int removals = bridge.count("removeAds");
    held = nullptr;
    h->advance(0.05);
    EXPECT_EQ(bridge.count("removeAds"), removals + 1) << "the popup's end asks for the banner's removal";
}

TEST_F(BattleFlow, ThePauseShowsTheBannerWhileTheAdsFlagIsSet) {
    model().adsOn = true;
    addHero(1, 5, 1, 200000000);
    startBattle(BattleMode::kCampaign, 1);
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 1.1);
    ASSERT_NE(battle(), nullptr);
    h->back();
    ASSERT_NE(pause(), nullptr);
    EXPECT_EQ(bridge.count("addAds"), 1);
}

}  // namespace

namespace {

TEST_F(BattleFlow, WithoutAPlacedOwnHeroTheBattleIsLostAtPlacement) {
    PlayerClass& m = model();
    addHero(1, 0);  // owned but not in the formation
    startBattle(BattleMode::kCampaign, 3);
    h->advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
    playgame* b = battle();
    ASSERT_NE(b, nullptr);
    // The battle is over 0.1 s after the mask, before a first tick could come.
    EXPECT_TRUE(b->ended());
    EXPECT_FALSE(m.win);
    EXPECT_EQ(m.battleGrade, 1);
    EXPECT_NE(result(), nullptr);
    EXPECT_FALSE(b->isScheduled(playgame::kTickKey));
    h->advance(2.0);
    // The label keeps its starting text, because the tick that would write it is not scheduled.
    EXPECT_EQ(clockText(), "00:00") << "no tick runs";
}

}  // namespace
