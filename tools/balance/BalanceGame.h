#pragma once
// One headless run of the whole game for the balance tool: the application
// launched on the harness with one seed and a fresh temporary save
// directory, a new character opened from slot 1 exactly as a first start
// makes it, and campaign battles fought in automatic mode from the city
// through the transition, the battle scene and the result popup, whose
// rewards stay in the model. It also carries the few progression steps the
// tool's policy takes between battles (hero cards, gold draws, the team).
// Owned by the tool's main loop for one seed; the harness removes its
// temporary directory when it goes.

#include <memory>
#include <string>
#include <vector>

#include "audio/RecordingAudioEngine.h"
#include "harness/Harness.h"
#include "shell/model/CharObject.h"
#include "shell/model/HeroObject.h"
#include "shell/model/ItemObject.h"
#include "topup/RecordingPlatformBridge.h"

class AppDelegate;
class GameControl;
class PlayerClass;

// What one round of the hero screen's growth gave.
struct HeroScreenGrowth {
    int boxes = 0;   // boxes opened
    int levels = 0;  // hero levels from potions
    int stars = 0;
    int skillLevels = 0;
    int learnt = 0;  // skills learnt from books
    int worn = 0;    // items put on
};

// What one round of the other between-battle steps gave.
struct Upkeep {
    int recruited = 0;     // heroes the recruit popup's draws made
    int upgrades = 0;      // forge upgrades that took
    int manualLevels = 0;  // manual levels trained
    int houseLevels = 0;   // house levels completed
};

// What one battle gave.
struct BattleOutcome {
    bool ran = false;   // false: the battle could not be started or did not end
    bool win = false;
    int enemies = 0;
    int seconds = 0;    // battle seconds until the end
    int gold = 0;       // gold the result popup paid
    int bossDamage = 0; // boss battles: the damage pool the attempt left
};

// What one arena season gave the player.
struct ArenaSeason {
    bool ran = false;          // false: the season could not be played to its end
    int rank = 0;              // the player's final rank, 1..24
    long playerScore = 0;      // the player's 23 round scores summed
    long computerScore = 0;    // every computer entrant's 23 round scores summed
    int computerEntrants = 0;  // how many computer entrants that sum covers
    int wins = 0;              // the player's battles won
};

// The open character, its heroes and its store, copied to be put back.
struct CharacterSnapshot {
    CharObject character;
    std::vector<HeroObject> heroes;
    std::vector<ItemObject> store;
};

class BalanceGame {
public:
    // A game on the built assets at assetRoot, drawing from the seed.
    BalanceGame(const std::string& assetRoot, uint32_t seed);
    ~BalanceGame();
    BalanceGame(const BalanceGame&) = delete;
    BalanceGame& operator=(const BalanceGame&) = delete;

    // Launches, runs the loading scene and opens a new character from slot
    // `slot` (1-5); false (logged) on failure.
    bool start(int slot = 1);
    // Fights campaign stage `stage` automatically from the city and closes the result popup.
    BattleOutcome fight(int stage);
    // One boss attempt from the city (battle mode 4) on an empty damage
    // pool, fought automatically up to `limitSeconds`; closes the result popup.
    BattleOutcome fightBoss(int limitSeconds);
    // Puts a skill at level 1 into the first attack slot of the first placed
    // hero (true), or takes it out of every hero's slots (false).
    void setSkill(int skillId, bool on);

    // Copies the character, heroes and store.
    CharacterSnapshot snapshot() const;
    // Puts a snapshot back (same heroes and items, same values).
    void restore(const CharacterSnapshot& s);
    // Puts the snapshot's heroes back alone (the character and the store stay).
    void restoreHeroes(const CharacterSnapshot& s);

    // Opens every hero card in the store: each unit gives a hero of the card's grade.
    int openHeroCards();
    // Pays gold draws while the gold and the hero room last: each gives one hero of grade 1-4.
    int goldDraws(int price, int maxHeroes);
    // Places the strongest heroes (up to `size`) on the formation; the others stand down.
    void pickTeam(int size);
    // Adds the type's growth row for every level a hero has above the level recorded before.
    void growLevels(const std::vector<int>& levelsBefore);
    // Gives the character level `level` and a new team of `size` catalog
    // heroes (distinct, drawn from the seed) at that level with their type's
    // growth for every level, as the hero screen's level-ups make them.
    void makeTeam(int level, int size);
    // Opens the arena from the city with a fresh season and plays its 23
    // rounds: each round the player's attack battle in automatic mode, then
    // the clock moves past every computer fight; closes back to the city.
    ArenaSeason playArenaSeason();

    // A player's round on the hero screen for each placed hero: opens every
    // box of the store with the item processor (the item popup's open
    // button), then opens the hero's screen from the city and, through the
    // screen's own operations, feeds it the hero-experience potions it needs
    // up to the character's level on the level tab, the star crystals on the
    // star tab, learns skill books into empty learnable slots and trains its
    // attack and passive skills with skill scrolls on the skills tab, wears
    // the best free item (by combat power) for each of its six slots, and
    // closes the screen.
    HeroScreenGrowth growOnHeroScreen();

    // The recruit popup's own draws, as a player spends what it earns:
    // every free draw that is due, then gold tens and singles while the gold
    // (above `keepGold`) and the room up to `maxHeroes` last. The heroes made.
    int recruit(int maxHeroes, int keepGold);
    // From character level 10, the forge's upgrade tab on the best free
    // item of each equipment type (the one a hero would wear next) with the
    // upgrade stones of the store, strongest first, taken while the chance
    // reaches 100 % (or at least half with every slot filled). The upgrades that took.
    int forgeUpgrades();
    // From character level 15, the manuals popup: skill scrolls the hero
    // screen left are poured into the pool, then each manual, first to
    // last, is trained while its train button is on. The levels trained.
    int trainManuals();
    // From character level 12, each house's upgrade popup: opening it
    // completes an upgrade whose time has passed; an idle house below its
    // cap starts the next level while the gold (above `keepGold`) pays it,
    // the Main House first, then the Training Hall and the Temple of Life.
    // The levels completed.
    int upgradeHouses(int keepGold);

    // The model of the running game.
    PlayerClass& model();
    // The open character.
    CharObject& character();

private:
    BattleOutcome fightBattle(int battleMode, int target, int limitSeconds);
    HeroObject* heroOfGrade(int grade);
    int openBoxes();
    // The first free store stack of an ItemType with units, or null.
    ItemObject* freeStack(int itemType) const;
    int itemType(const ItemObject& item) const;
    // The free units of an ItemType in the store.
    int units(int itemType) const;
    static int power(const HeroObject& h);

    eng::RecordingAudioEngine audio_;
    RecordingPlatformBridge bridge_;
    std::unique_ptr<eng::Harness> harness_;
    std::unique_ptr<AppDelegate> app_;
    GameControl* root_ = nullptr;
};
