// The arena scene driven headless: opened from the city with the league
// ranked and the player selected, the per-second pass on the manual clock,
// selecting entrants and the rounds popup, the player's fight through battle
// mode 11 and back, a replay in mode 12 that scores nothing, the season
// reward with its saves, closing back to the city, and the road from the
// title with taps only.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include <pugixml.hpp>

#include "battle/OpenOver.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "modes/BoardViewGo.h"
#include "modes/board.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "shell/rules/ArenaEstimate.h"
#include "shell/codes/BattleMode.h"
#include "shell/codes/PanelCode.h"
#include "shell/codes/PopupTag.h"
#include "support/CityWorld.h"
#include "shell/save/ArenaFile.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/ItemFile.h"

namespace {

using citytest::Character;
using citytest::World;

const eng::Color3B kMagenta(255, 0, 255), kWhite(255, 255, 255), kGreen(0, 255, 0), kRed(255, 0, 0);
const eng::Color3B kOrange(255, 162, 0), kTeal(0, 162, 162);

// Expected strings come from the same text table as the screen, so a reworded text does not break
// these tests.
std::string text(World& w, int id) { return w.model().getText(id); }

// The root layer's service as a scene sees it, passed through to the root
// layer while it notes every save with the depth of the steps open around it
// and how many outermost steps there were.
class StepWatch : public GameplayDelegate {
public:
    explicit StepWatch(GameControl& root) : root_(root) {}
    // The address in kind identifies the saved file and is later compared with the addresses of
    // the kFile objects. A depth of 0 means that the save was made outside any step.
    struct Save {
        const SavedFile* kind;
        int depth;
    };
    std::vector<Save> saves;
    int outermostSteps = 0;

    // Only save, beginSaveStep and endSaveStep do more than forward. The forwarding keeps the
    // scene working as usual, with real files written, while it is being watched.
    int getExp(int level) override { return root_.getExp(level); }
    const char* getText(int id) override { return root_.getText(id); }
    eng::Vec2 getPointScale(eng::Vec2 p) override { return root_.getPointScale(p); }
    void openSound(const char* effect) override { root_.openSound(effect); }
    HeroObject* newHero(HeroObjectOpen* entry) override { return root_.newHero(entry); }
    ItemObject* newItem(ItemObjectOpen* entry, int level, int count, int index, int total) override {
        return root_.newItem(entry, level, count, index, total);
    }
    bool checkCountItem(int type, int needed, int capacity) override { return root_.checkCountItem(type, needed, capacity); }
    bool checkCountHero(int needed, int capacity) override { return root_.checkCountHero(needed, capacity); }
    bool save(SaveKind kind) override {
        // The save is noted before it is passed on, so it is recorded whether or not the root
        // layer succeeds.
        saves.push_back({&kind, depth_});
        return root_.save(kind);
    }
    bool saveOnClose() override { return root_.saveOnClose(); }
    void beginSaveStep() override {
        // The comparison adds 1 only when no step is open yet, so it has to come before the depth
        // is raised. Begin, begin, end, end, begin counts two outermost steps, not three.
        outermostSteps += depth_ == 0;
        ++depth_;
        root_.beginSaveStep();
    }
    bool endSaveStep() override {
        --depth_;
        return root_.endSaveStep();
    }
    bool saveRank(std::vector<std::shared_ptr<RankObject>>& ranking) override { return root_.saveRank(ranking); }
    void loadItemIn() override { root_.loadItemIn(); }
    void addModel(int model, int argument) override { root_.addModel(model, argument); }
    bool hasModel(int model) const override { return root_.hasModel(model); }
    void removeModel(int model, bool a, bool b) override { root_.removeModel(model, a, b); }
    void displayLucchien(int before, int after) override { root_.displayLucchien(before, after); }
    int checkArchi(int quest) override { return root_.checkArchi(quest); }
    void openMessage(const char* text) override { root_.openMessage(text); }

private:
    GameControl& root_;
    int depth_ = 0;
};

// Null when the row has no such child or the child is no label. Most callers use the result
// directly, so they must pass a tag that the row really has.
eng::Label* labelOf(eng::Node* row, int tag) { return dynamic_cast<eng::Label*>(row->getChildByTag(tag)); }

// Each test gets its own world and normally enters the arena through open(). The scene is replaced
// after a battle, so pointers to the board, its rows and its buttons are good only until the next
// change of scene, while entrants can be found again by id in the model.
class Arena : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp and keeps the test body from running, so w may stay null here
        // without being used.
        if (!citytest::assetsBuilt()) GTEST_SKIP() << "assets not built";
        w = std::make_unique<World>();
    }

    // The city of a character with these heroes, then the arena through the panel's code.
    board* open(Character c = Character()) {
        city* town = w->open(c);
        // An ASSERT can only be used in a function returning void. The failure is therefore
        // recorded with EXPECT and the null returned by hand.
        EXPECT_NE(town, nullptr);
        if (!town) return nullptr;
        town->actionDelegate(PopupTag::kPanel, PanelCode::kArena);
        // This is kept well under a second so that the arena is open but its first one-second pass
        // has not run; the opening test checks the state before that pass.
        w->harness().advance(0.05);
        return arena();
    }
    // Looked up at each call, so it gives the new scene after a battle and null while another
    // scene is shown.
    board* arena() { return dynamic_cast<board*>(w->root().getChildByTag(board::kModel)); }
    PlayerClass& model() { return w->model(); }
    CharObject& character() { return *model().character; }
    eng::Harness& h() { return w->harness(); }
    // Jumps the wall clock to t and lets the next one-second pass run.
    void passAt(int64_t t) {
        h().clock().set(t);
        // Slightly more than the interval, so that a pass is sure to run after the jump and sees
        // the new time.
        h().advance(1.05);
    }
    // Round 23 fought by everyone, the player first: the season is over.
    void endSeason() {
        // Round 23 is the last one. Everyone is marked as having fought with no fight time
        // pending, and the scores of 100000 against 10 put the player on top. The idname1 of 0
        // picks out the player's entrant.
        character().boardid = 23;
        for (const auto& e : model().entrants) {
            e->isatk = false;
            e->timeup = 0;
            e->atkscore23 = e->idname1 == 0 ? 100000 : 10;
        }
        // The pass is needed for the scene to notice the finished season and enable the reward
        // button.
        h().advance(1.0);
    }
    int64_t latestFight() {
        int64_t t = 0;
        // The type is spelled out because timeup is narrower than the result and std::max needs
        // both arguments alike. One second after the returned time the fights of all entrants are
        // due. Without entrants the result is 0.
        for (const auto& e : model().entrants) t = std::max<int64_t>(t, e->timeup);
        return t;
    }
    // Makes the owned heroes strong enough to end a battle in a few seconds.
    void strengthen() {
        // Works on the heroes in the model, so it has to be called after the city is open and
        // before the fight is started.
        for (const auto& hero : model().heroes) {
            hero->upc1 = hero->upc2 = 5000;
            hero->upc3 = 200000000;
        }
    }
    // Runs a battle to its end and through the way out; true when the arena is back.
    bool fightThrough(bool closeResult) {
        // Covers the loading steps and the mask at the start of the battle, with a small margin.
        h().advance(11 * playload::kStepSeconds + playgame::kMaskSeconds + 0.1);
        for (int s = 0; s < 260; ++s) {
            auto* b = dynamic_cast<playgame*>(w->root().getChildByTag(playgame::kModel));
            // A missing battle also ends the loop, because a replay can leave by itself before its
            // ended state is ever seen here.
            if (!b || b->ended()) break;
            h().advance(1.0);
        }
        // The player's own fight stops at a result panel that has to be closed; a replay is run
        // with false and goes on without one. A missing panel is reported as failure, which also
        // covers a fight that did not end in time.
        if (closeResult) {
            auto* b = dynamic_cast<playgame*>(w->root().getChildByTag(playgame::kModel));
            auto* over = b ? dynamic_cast<OpenOver*>(b->getChildByTag(playgame::kResultTag)) : nullptr;
            if (!over) return false;
            over->menuCloseCallback();
        }
        // The way back goes through the loading steps again before the arena exists.
        h().advance(11 * playload::kStepSeconds + 0.2);
        return arena() != nullptr;
    }
    // An attribute of the open character's record in the data file.
    std::optional<int> savedRound() {
        // Read from the written file and not from the model, so it shows what a restart would
        // find. The backslash is part of the file name.
        std::optional<std::string> bytes = w->harness().files().readWhole(w->harness().files().writablePathFor("\\belqorin5data.xml"));
        if (!bytes) return std::nullopt;
        pugi::xml_document doc;
        // A file that cannot be parsed is treated like a missing one. Both give no value, which
        // compares unequal to any expected round.
        if (!doc.load_string(bytes->c_str())) return std::nullopt;
        // The file holds a record for each character, so the open one is found by its id.
        for (pugi::xml_node a : doc.child("at").children("a"))
            if (a.attribute("id").as_int() == character().id) return a.attribute("boardid").as_int();
        return std::nullopt;
    }
    // The board file's records by id.
    std::map<int, BoardObjectOpen> savedLeague() {
        std::map<int, BoardObjectOpen> out;
        // Each character has a league file of its own, with the character's id in its name.
        const std::string name = "\\belqorin5board_" + std::to_string(character().id) + ".xml";
        std::optional<std::string> bytes = w->harness().files().readWhole(w->harness().files().writablePathFor(name));
        if (!bytes) return out;
        pugi::xml_document doc;
        if (!doc.load_string(bytes->c_str())) return out;
        for (pugi::xml_node a : doc.child("at").children("a")) {
            BoardObjectOpen b;
            // The game's own field table reads the record, so the tests compare what the game
            // itself would load.
            ArenaFile::fields().read(a, b);
            // An id that is not in the file is missing from the map. Looking it up with [] then
            // yields a default record, which the comparisons with the live entrant turn into a
            // failure.
            out[b.id] = b;
        }
        return out;
    }

    std::unique_ptr<World> w;
};

TEST_F(Arena, TheCitysArenaCodeOpensARankedLeagueWithThePlayerSelected) {
    Character c;
    c.lv = 3;
    // Hero 2 has place 0 and is not shown. Heroes 1 and 3 appear in the order owned, although 3
    // has the lower place.
    c.heroes = {{1, 5}, {2, 0}, {3, 2}};
    board* a = open(c);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(w->scene(), nullptr) << "the city made way";
    EXPECT_EQ(character().boardid, 1);
    ASSERT_EQ(a->rows().size(), 24u);

    // The player's entrant is searched by the league, as its row depends on the ranking.
    const BoardObjectOpen* mine = a->league().own();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(a->selected(), mine->id);
    for (size_t i = 0; i < a->rows().size(); ++i) {
        AppObject* row = a->rows()[i].get();
        EXPECT_EQ(labelOf(row, board::kRowPositionTag)->getString(), std::to_string(i + 1));
        eng::Label* name = labelOf(row, board::kRowNameTag);
        const bool own = row->id == mine->id;
        EXPECT_EQ(name->color(), own ? kMagenta : kWhite) << "row " << row->id;
        if (own) {
            EXPECT_EQ(name->getString(), "Lan (Lv.3)");
        }
        EXPECT_EQ(labelOf(row, board::kRowScoreTag)->getString(), text(*w, 171) + " 0");
        // The state is filled in as soon as the scene opens, before the first pass.
        EXPECT_EQ(labelOf(row, board::kRowStateTag)->getString().empty(), false);
    }

    // The player's side: the placed heroes in owned order (levels id + 10), then locked cells.
    auto* leftName = dynamic_cast<eng::Label*>(a->getChildByTag(board::kNameTag));
    ASSERT_NE(leftName, nullptr);
    EXPECT_EQ(leftName->getString(), "Lan");
    EXPECT_EQ(leftName->color(), kMagenta);
    const auto& cells = a->heroCells();
    // Cells 0 to 4 are the selected entrant's side and cells 5 to 9 the opponent's.
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0]->id, 1);
    EXPECT_EQ(cells[1]->id, 3);
    EXPECT_TRUE(cells[1]->isEnabled());
    for (int i = 2; i < 5; ++i) {
        // An empty slot has the id 0, is disabled and shows the lock.
        EXPECT_EQ(cells[i]->id, 0);
        EXPECT_FALSE(cells[i]->isEnabled());
        EXPECT_EQ(cells[i]->icon->frameName(), "mvitemlock.png");
    }
    const BoardObjectOpen* rival = a->league().opponentOf(*mine);
    ASSERT_NE(rival, nullptr);
    auto* rightName = dynamic_cast<eng::Label*>(a->getChildByTag(board::kOpponentNameTag));
    EXPECT_EQ(rightName->getString(), a->entrantName(*rival));
    EXPECT_EQ(rightName->color(), kWhite);
    // Hero slots count from 1, so slot 1 is cell 5 and slot 5 is cell 9.
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(cells[4 + s]->id, *rival->heroId(s)) << "opponent slot " << s;

    EXPECT_FALSE(a->viewButton()->isEnabled()) << "no replay of the player's own fight";
    EXPECT_FALSE(a->attackButton()->isEnabled()) << "until the first pass";
    EXPECT_FALSE(a->rewardButton()->isEnabled());
    auto* round = dynamic_cast<eng::Label*>(a->getChildByTag(board::kRoundTag));
    // With 24 entrants, meeting each of the others once takes 23 rounds.
    EXPECT_EQ(round->getString(), text(*w, 248) + " 1/23");
    std::vector<int> rewards;
    for (const auto& r : a->rewardCells()) rewards.push_back(r->id);
    EXPECT_EQ(rewards, (std::vector<int>{28, 24, 23, 22, 21}));

    // The first pass works out whose fight is open. It enables the attack, while the reward stays
    // off until the season is over.
    h().advance(1.0);
    EXPECT_TRUE(a->attackButton()->isEnabled());
    EXPECT_FALSE(a->rewardButton()->isEnabled());
    for (const auto& row : a->rows()) {
        eng::Label* state = labelOf(row.get(), board::kRowStateTag);
        if (row->id == mine->id) {
            EXPECT_EQ(state->getString(), text(*w, 247));
            EXPECT_EQ(state->color(), kGreen);
        } else {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test. The rest of the string is left open.
            EXPECT_EQ(state->getString().rfind(text(*w, 245) + ": 0", 0), 0u) << state->getString();
            EXPECT_EQ(state->color(), kTeal);
        }
    }
}

TEST_F(Arena, DueComputerFightsAreDecidedAndRankedWhileTheRoundWaitsForThePlayer) {
    board* a = open();
    ASSERT_NE(a, nullptr);
    // One second past the latest fight time, so every computer fight of the round is due in a
    // single pass.
    const int64_t due = latestFight() + 1;
    passAt(due);
    const BoardObjectOpen* mine = a->league().own();
    // Starts at the largest value so that the first row always passes; after that no total may
    // exceed the one above it.
    int64_t previous = INT64_MAX;
    for (const auto& row : a->rows()) {
        const BoardObjectOpen* e = a->league().entrant(row->id);
        ASSERT_NE(e, nullptr);
        const int64_t total = BoardLeague::totalScore(*e);
        EXPECT_LE(total, previous) << "ranked by total";
        previous = total;
        EXPECT_EQ(labelOf(row.get(), board::kRowScoreTag)->getString(), text(*w, 171) + " " + std::to_string(total));
        eng::Label* state = labelOf(row.get(), board::kRowStateTag);
        // The player has not fought and keeps the waiting text, so the checks for a decided fight
        // are skipped.
        if (e == mine) {
            EXPECT_EQ(state->getString(), text(*w, 247));
            continue;
        }
        EXPECT_GT(e->atkscore1, 0);
        EXPECT_EQ(state->getString(), text(*w, 246));
        EXPECT_EQ(state->color(), kOrange);
    }
    // The round needs every entrant's fight, and the player's is still open although all the
    // others are decided.
    EXPECT_EQ(character().boardid, 1) << "the player has not fought";
    EXPECT_TRUE(a->attackButton()->isEnabled());
}

TEST_F(Arena, RowsSelectEntrantsAndTheRoundsPopupListsTheSelectedEntrantsRounds) {
    board* a = open();
    ASSERT_NE(a, nullptr);
    const BoardObjectOpen* mine = a->league().own();
    AppObject* other = nullptr;
    // The pairing works both ways, so the entrant whose opponent is the player is the player's own
    // opponent this round.
    for (const auto& row : a->rows())
        if (row->id != mine->id && a->league().opponentOf(*a->league().entrant(row->id)) == mine) other = row.get();
    ASSERT_NE(other, nullptr) << "someone meets the player in round 1";

    ASSERT_TRUE(h().tap(other->button()));
    EXPECT_EQ(a->selected(), other->id);
    // The view button is enabled for another entrant's fight, even when the player is the one it
    // meets.
    EXPECT_TRUE(a->viewButton()->isEnabled());
    auto* vs = a->getChildByTag(board::kVersusTag);
    EXPECT_GT(vs->numberOfRunningActions(), 0) << "the pulse";
    auto* rightName = dynamic_cast<eng::Label*>(a->getChildByTag(board::kOpponentNameTag));
    EXPECT_EQ(rightName->color(), kMagenta) << "its opponent is the player";
    h().advance(0.5);
    // The half second before this lets the first pulse run out; otherwise an action still running
    // would hide whether the repeated selection started a new one.
    a->actionDelegate(board::kSelectCode, other->id);
    EXPECT_EQ(vs->numberOfRunningActions(), 0) << "the same entrant again: no pulse";

    // The rounds popup: a snapshot of its 23 rounds; the scene and its rows stay off meanwhile.
    mine = a->league().own();
    // The result of round 1 is entered before the popup opens, because the popup shows the values
    // as they were at its opening.
    a->league().entrant(other->id)->isatk = false;
    a->league().entrant(other->id)->atkscore1 = 777;
    ASSERT_TRUE(h().tap(a->roundsButton()));
    auto* popup = dynamic_cast<BoardViewGo*>(a->getChildByTag(board::kRoundsPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(dynamic_cast<eng::Menu*>(a->getChildByTag(board::kButtonMenuTag))->isEnabled());
    // Turning off the button menu alone would not be enough, since the rows have buttons of their
    // own.
    EXPECT_FALSE(other->isButtonEnable()) << "rows do not change the selection under the popup";
    ASSERT_EQ(popup->rows().size(), 23u);
    const BoardObjectOpen* shown = a->league().entrant(other->id);
    for (int k = 1; k <= 23; ++k) {
        // Rounds count from 1 and rows from 0.
        AppObject* row = popup->rows()[k - 1].get();
        EXPECT_EQ(row->id, *shown->roundOpponent(k));
        auto* name = labelOf(row, BoardViewGo::kNameTag);
        EXPECT_EQ(name->color(), row->id == mine->id ? kMagenta : kWhite) << "round " << k;
        auto* state = labelOf(row, BoardViewGo::kStateTag);
        auto* icon = dynamic_cast<eng::Sprite*>(row->getChildByTag(BoardViewGo::kIconTag));
        // Only round 1 has been fought. It shows the score in green with its own icon, while the
        // other 22 rounds show the waiting text in red.
        if (k == 1) {
            EXPECT_EQ(state->getString(), text(*w, 249) + " 777");
            EXPECT_EQ(state->color(), kGreen);
            EXPECT_EQ(icon->frameName(), "btoption_lvrq3.png");
        } else {
            EXPECT_EQ(state->getString(), text(*w, 247));
            EXPECT_EQ(state->color(), kRed);
            EXPECT_EQ(icon->frameName(), "btoption_lvrq.png");
        }
    }
    h().advance(0.5);  // the opening
    // The tap waits for the opening animation, and the check after it for the closing one.
    ASSERT_TRUE(h().tap(popup->textButton()));
    h().advance(0.5);
    EXPECT_EQ(a->getChildByTag(board::kRoundsPopupTag), nullptr);
    EXPECT_TRUE(dynamic_cast<eng::Menu*>(a->getChildByTag(board::kButtonMenuTag))->isEnabled());
    // Closing the popup has to give back both what it turned off, the menu and the rows.
    EXPECT_TRUE(other->isButtonEnable());

    // Selecting the player's own entrant turns the replay off.
    a->actionDelegate(board::kSelectCode, mine->id);
    EXPECT_FALSE(a->viewButton()->isEnabled());
}

// The league has no back behaviour of its own; with the rounds popup open
// the back key closes it, as its close button does.
TEST_F(Arena, TheBackKeyClosesTheRoundsPopupAndOtherwiseLeavesTheLeagueAlone) {
    board* a = open();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(h().tap(a->roundsButton()));
    ASSERT_NE(a->getChildByTag(board::kRoundsPopupTag), nullptr);
    // The popup has to finish opening before it is asked to close.
    h().advance(0.5);
    h().back();
    h().advance(0.5);
    EXPECT_EQ(a->getChildByTag(board::kRoundsPopupTag), nullptr);
    EXPECT_TRUE(dynamic_cast<eng::Menu*>(a->getChildByTag(board::kButtonMenuTag))->isEnabled());
    // Nothing is open over the league now, so this press must change nothing.
    h().back();
    h().advance(0.5);
    EXPECT_EQ(w->root().currentModel(), board::kModel) << "the back key does not leave the league";
}

TEST_F(Arena, ThePlayersAttackFightsTheRoundAndTheNewArenaShowsItsScore) {
    Character c;
    c.heroes = {{1, 5}};
    board* a = open(c);
    ASSERT_NE(a, nullptr);
    // The battle must start with the raised values, so this comes before the attack is tapped.
    strengthen();
    // The attack button is off until the first pass.
    h().advance(1.0);
    // The id is copied because the tap removes this arena; afterwards the entrant is found again
    // through the new one.
    const int ownId = a->league().own()->id;
    ASSERT_TRUE(h().tap(a->attackButton()));
    EXPECT_EQ(model().battleMode, BattleMode::kArenaAttack);
    // The target is the player's own entrant, not the opponent, who follows from the round's
    // pairing.
    EXPECT_EQ(model().battleTarget, ownId);
    EXPECT_EQ(w->root().currentModel(), playload::kModel);
    ASSERT_TRUE(fightThrough(true));

    board* back = arena();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, a) << "a new arena scene";
    const BoardObjectOpen* mine = back->league().own();
    EXPECT_EQ(mine->id, ownId);
    // A cleared isatk marks the round's fight as done, and the score goes into the field of round
    // 1.
    EXPECT_FALSE(mine->isatk);
    EXPECT_GT(mine->atkscore1, 0);
    const BoardObjectOpen* rival = back->league().opponentOf(*mine);
    ASSERT_NE(rival, nullptr);
    // The score is worked out again from the damage and the enemy hit points that the battle left
    // in the model, so the test holds no fixed number.
    EXPECT_EQ(mine->atkscore1, ArenaEstimate::roundScore(*mine, *rival, model().damageScore, model().enemyHp))
        << "the damage dealt in the league's measure";
    EXPECT_EQ(labelOf(back->rowOf(ownId), board::kRowScoreTag)->getString(),
              text(*w, 171) + " " + std::to_string(mine->atkscore1));
    // Compared with the file as well, since a score kept only in memory would be lost on a
    // restart.
    EXPECT_EQ(savedLeague()[ownId].atkscore1, mine->atkscore1) << "the result saved the board file";
    EXPECT_EQ(back->selected(), ownId);

    h().advance(1.0);
    // The new scene learns that the round was fought in its first pass, hence the second advanced
    // above.
    EXPECT_FALSE(back->attackButton()->isEnabled()) << "fought this round";
    EXPECT_EQ(back->attackButton()->frameName(), "btsmall_dis.png");
    EXPECT_EQ(labelOf(back->rowOf(ownId), board::kRowStateTag)->getString(), text(*w, 246));
    EXPECT_EQ(labelOf(back->rowOf(ownId), board::kRowStateTag)->color(), kRed);

    // Once every computer fight is decided the round moves on and the player fights again.
    passAt(latestFight() + 1);
    EXPECT_EQ(character().boardid, 2);
    EXPECT_TRUE(back->attackButton()->isEnabled());
    EXPECT_EQ(dynamic_cast<eng::Label*>(back->getChildByTag(board::kRoundTag))->getString(),
              text(*w, 248) + " 2/23");
}

TEST_F(Arena, AReplaySetsTheFightTimeAndEntersNoScore) {
    board* a = open();
    ASSERT_NE(a, nullptr);
    // A short fight: a strong watched entrant against one weak hero.
    BoardObjectOpen* watched = nullptr;
    // The loop keeps the last row that is not the player's; any computer entrant will do.
    for (const auto& row : a->rows())
        if (row->id != a->league().own()->id) watched = a->league().entrant(row->id);
    ASSERT_NE(watched, nullptr);
    BoardObjectOpen* opponent = a->league().opponentOf(*watched);
    // Heroes 1 to 5 at level 80 meet a single hero at level 1. The slots are changed in the league
    // before the replay is started, as the battle takes its sides from there.
    for (int s = 1; s <= 5; ++s) {
        *watched->heroId(s) = s;
        *watched->heroLv(s) = 80;
        *opponent->heroId(s) = s == 1 ? 2 : 0;
        *opponent->heroLv(s) = 1;
    }
    // The arena goes away during the replay, so only the id is carried across.
    const int watchedId = watched->id;
    a->actionDelegate(board::kSelectCode, watchedId);
    ASSERT_TRUE(h().tap(a->viewButton()));
    EXPECT_EQ(model().battleMode, BattleMode::kArenaReplay);
    EXPECT_EQ(model().battleTarget, watchedId);
    // False, because a replay has no result panel to close and returns by itself.
    ASSERT_TRUE(fightThrough(false));

    // Read from the model, which keeps the entrants when the scene is replaced.
    const BoardObjectOpen* e = model().entrants.find(watchedId);
    EXPECT_EQ(e->atkscore1, 0) << "the replay's outcome is no score";
    // The fight still counts as open: a replay changes when it is due, not whether it was fought.
    EXPECT_TRUE(e->isatk);
    // The time must be no later than now and less than ten seconds old, which leaves room for the
    // way back to the arena.
    EXPECT_LE(e->timeup, static_cast<uint32_t>(h().clock().now()));
    EXPECT_GT(e->timeup, static_cast<uint32_t>(h().clock().now() - 10)) << "set when the replay ended";
    h().advance(1.0);
    // The fight time has been reached, so the ordinary pass decides the fight and enters the score
    // that the replay did not.
    EXPECT_FALSE(e->isatk) << "the next pass decided it by the estimate";
    EXPECT_GT(e->atkscore1, 0);
}

TEST_F(Arena, TheSeasonRewardGoesByRankAndANewSeasonStartsAndIsSavedWithTheRound) {
    board* a = open();
    ASSERT_NE(a, nullptr);
    endSeason();
    ASSERT_TRUE(a->rewardButton()->isEnabled());
    EXPECT_FALSE(a->attackButton()->isEnabled());
    for (const auto& row : a->rows()) {
        if (row->id == a->league().own()->id) continue;
        // With the season over, the computer entrants have a text of their own instead of a
        // countdown.
        EXPECT_EQ(labelOf(row.get(), board::kRowStateTag)->getString(), text(*w, 244));
    }

    // An item may be spread over several entries of the store, so their counts are added up.
    auto count = [&](int id) {
        int n = 0;
        for (const auto& item : model().store)
            if (item->id == id) n += item->count;
        return n;
    };
    // Counted before the tap, so the check is on the gain and does not depend on what the
    // character owned already.
    std::map<int, int> before;
    for (int id : {28, 24, 23, 22, 21}) before[id] = count(id);
    // Three uniform draws are queued so that the reward does not depend on chance.
    for (double r : {0.1, 0.1, 0.1}) h().random().queueUniform(r);
    ASSERT_TRUE(h().tap(a->rewardButton()));
    // The player is first, and first rank gains one of each item on show.
    for (int id : {28, 24, 23, 22, 21}) EXPECT_EQ(count(id), before[id] + 1) << "item " << id;
    EXPECT_FALSE(a->rewardButton()->isEnabled());
    // Claiming also starts the next season: the round returns to 1 and all scores to 0, which
    // keeps the same season from being claimed twice.
    EXPECT_EQ(character().boardid, 1) << "the next season at once";
    for (const auto& e : model().entrants) EXPECT_EQ(BoardLeague::totalScore(*e), 0);
    EXPECT_EQ(a->rows().size(), 24u);

    // The round counter is saved with the league: a restart cannot see round 23 again.
    EXPECT_EQ(savedRound(), 1);
    std::map<int, BoardObjectOpen> saved = savedLeague();
    ASSERT_EQ(saved.size(), 24u);
    // Whole records are compared, so a field that is not saved correctly is found too.
    for (const auto& e : model().entrants) EXPECT_EQ(saved[e->id], *e) << "entrant " << e->id;
    // A second model is read from the files, to see the reward as a restart would.
    std::unique_ptr<PlayerClass> again = w->reread();
    int stored = 0;
    for (const auto& item : again->store)
        if (item->id == 28) stored += item->count;
    EXPECT_EQ(stored, before[28] + 1) << "the item file holds the reward";
    h().advance(1.0);
    EXPECT_FALSE(a->rewardButton()->isEnabled());
    // The pass treats the new season like any other first round, with the attack open and the
    // reward closed.
    EXPECT_TRUE(a->attackButton()->isEnabled());
}

TEST_F(Arena, TheSeasonRewardAndTheNewSeasonAreSavedAsOneStep) {
    board* a = open();
    ASSERT_NE(a, nullptr);
    endSeason();
    ASSERT_TRUE(a->rewardButton()->isEnabled());
    StepWatch watch(w->root());
    // The scene gets the watch in place of the root layer just for the tap. It has to be set back
    // afterwards, because the scene lives longer than this local object.
    a->setDelegate(&watch);
    ASSERT_TRUE(h().tap(a->rewardButton()));
    a->setDelegate(&w->root());
    // A kill between the writes could otherwise keep the new season and lose
    // the reward (or keep the reward for a season that can be claimed again).
    std::vector<const SavedFile*> kinds;
    for (const StepWatch::Save& s : watch.saves) {
        kinds.push_back(s.kind);
        // A depth above 0 means that the save was made inside an open step and belongs to it.
        EXPECT_GT(s.depth, 0) << "a save outside the step: kind " << s.kind->name;
    }
    // Every save being inside a step is not enough, as two separate steps could still be cut
    // apart. There must be exactly one outermost step.
    EXPECT_EQ(watch.outermostSteps, 1) << "every file of the reward in one step";
    // The item file holds the reward, the arena file the league and the slots file the round. All
    // three must be among the saves, in whatever order.
    for (const SavedFile* k : {&ItemFile::kFile, &ArenaFile::kFile, &SlotsFile::kFile})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << k->name;
    EXPECT_EQ(savedRound(), 1);
}

TEST_F(Arena, ClosingSavesTheLeagueWithItsRoundAndReturnsToTheCity) {
    board* a = open();
    ASSERT_NE(a, nullptr);
    // Marks the player's fight as done without a battle, so that the next pass can close the
    // round.
    a->league().own()->isatk = false;
    passAt(latestFight() + 1);
    ASSERT_EQ(character().boardid, 2);
    // The expected round and league now differ from their state at the opening, so the file checks
    // below show that closing wrote the current values.
    ASSERT_TRUE(h().tap(a->closeButton()));
    h().advance(0.05);
    EXPECT_EQ(arena(), nullptr);
    EXPECT_NE(w->scene(), nullptr) << "the city is back";
    EXPECT_EQ(savedRound(), 2);
    std::map<int, BoardObjectOpen> saved = savedLeague();
    // The league in the model is still there after the scene has closed and is compared with the
    // file entry by entry.
    for (const auto& e : model().entrants) EXPECT_EQ(saved[e->id], *e) << "entrant " << e->id;
}

TEST_F(Arena, TheRoadFromTheTitleReachesTheArenaAndItsRoundsPopupWithTapsOnly) {
    // This test does not use open(). It starts at the title and goes on by fixed screen points, so
    // it also fails when a button moves away from its place.
    eng::Harness& hh = h();
    hh.tapAt({500, 190});  // the title: play
    hh.advance(1.0);
    hh.tapAt({680, 50});  // the slots: start
    // Longer than the other waits, because the city has to load here.
    hh.advance(4.0);
    ASSERT_NE(w->scene(), nullptr) << "the city";
    hh.tapAt({735, 50});  // the adventure panel
    hh.advance(1.0);
    hh.tapAt({400, 380});  // the arena
    hh.advance(1.0);
    board* a = arena();
    ASSERT_NE(a, nullptr);
    hh.tapAt({650, 185});  // rounds
    hh.advance(1.0);
    // The last tap lands on the rounds button, and the popup proves that every tap before it
    // reached its target.
    EXPECT_NE(a->getChildByTag(board::kRoundsPopupTag), nullptr);
}

}  // namespace
