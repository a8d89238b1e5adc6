#pragma once
// Generates the heroes the player's team fights: a random campaign team
// sized and levelled by the stage, the stored duel opponent's team, the
// boss, or the heroes of an arena entrant. Every hero is a plain HeroObject
// appended to the model's enemy team with base stats by type and star,
// growth by level, the level scale and skills from its type's pool. Made by
// the battle transition for one team and deleted after it; it keeps only
// the pool of free formation places.

#include <vector>

#include "base/Random.h"

class PlayerClass;
struct BoardObjectOpen;
struct HeroObject;
struct HeroObjectOpen;

class GetHeroAttack {
public:
    // A generator with an empty place pool drawing from the stream.
    explicit GetHeroAttack(eng::Random& random);

    // The campaign team of the stage in the battle target; the int has no effect.
    void addHeroId(PlayerClass* player, int unused);
    // The duel team from the character's opponent block.
    void addHeroId2(PlayerClass* player);
    // The boss: catalog hero 1 at place 5, level slot id + 10, 5,000,000 HP.
    void addHeroId4(PlayerClass* player);
    // The heroes of an arena entrant (none: nothing), flagged own when own.
    void addHeroId11(PlayerClass* player, BoardObjectOpen* entrant, bool own);

    // Adds the type's growth times the hero's level to upc1..upc5 (TypeGrowthTable).
    void upLevel(HeroObject* hero, int type);
    // The place pool becomes 1..9.
    void addPoss();
    // Draws a place from the pool without repeats; 0 when it is empty.
    int getPoss();

    // The multiplier of upc1..upc3 at a level (0.5 up to 4 … 8.6 from 55).
    static float levelScale(int level);
    // The campaign team size of a stage: every test of its row takes a new draw.
    int teamSize(int stage);
    // The places still free.
    const std::vector<int>& pool() const { return pool_; }

private:
    // Builds one hero of the template at level L on the place and appends it.
    HeroObject* build(PlayerClass& player, const HeroObjectOpen& open, int level, int place, bool boss);
    int tierFor(int level);

    eng::Random& random_;
    std::vector<int> pool_;
};
