#pragma once
// The rules of the hero draws: the six kinds of draw (their price, their
// free period, their grade set, how many heroes they give and the title the
// result shows), the rolls that pick each hero (a grade by 40/30/20/10 %,
// then a hero of that grade), the charge and its refund, and the making of
// the drawn heroes through the scene's newHero. The recruit popup charges
// with it and the draw result makes the heroes with it; a hero card draws
// one hero of the card's grade. Stateless; every function is static.

#include <cstdint>
#include <vector>

#include "base/Random.h"

class ActionDelegate;
class PlayerClass;
struct CharObject;
struct HeroObject;

class HeroDraw {
public:
    // The most heroes a character owns.
    static constexpr int kHeroRoom = 24;
    static constexpr int kGradesPerSet = 4;

    struct Kind {
        int mode;         // the DrawMode
        bool money;       // paid with money (else gold)
        int price;        // 0 for a free draw
        int lowestGrade;  // the set is lowestGrade .. lowestGrade + 3
        int count;        // heroes given; 0: rolled, 1 to 5
        int room;         // free places the draw asks for first
        int titleText;
        int freePeriod;   // seconds until the next free draw (free kinds), else 0
    };

    // The kind of a DrawMode, or null outside 1..6.
    static const Kind* kind(int mode);
    // How many heroes a rolled draw gives from r in [0, 1]: int(4r + 1), 5 when r is 1.
    static int rolledCount(float r);
    // The grade of a set from r: the lowest below 0.4, the second below 0.7, the third below 0.9, else the fourth.
    static int grade(int lowestGrade, float r);
    // The place in a pool of n entries from r: int(r × n), n itself folded back to 0.
    static int index(int n, float r);

    // Whether every grade the draw can give has a hero in the catalog.
    static bool canDraw(const PlayerClass& player, int mode);
    // Takes the draw's price from the character, or for a free draw moves
    // its free time to now + its period.
    static void charge(CharObject& c, int mode, int64_t now);
    // Undoes a charge: the price goes back; a free draw is due again.
    static void refund(CharObject& c, int mode);
    // The free-draw time field of a free kind's currency side (timesummond1
    // for money, timesummond2 for gold).
    static uint32_t& freeTime(CharObject& c, bool money);

    // Rolls and makes the heroes of a draw, in draw order; heroes the scene
    // could not make are left out (logged). Nothing for a mode outside 1..6
    // or a grade without heroes.
    static std::vector<HeroObject*> drawMode(ActionDelegate& scene, PlayerClass& player, eng::Random& random,
                                             int mode);
    // Makes `count` heroes of one grade (a hero card): each a catalog hero
    // of that grade picked uniformly. Nothing when the grade has none.
    static std::vector<HeroObject*> drawGrade(ActionDelegate& scene, PlayerClass& player, eng::Random& random,
                                              int grade, int count);

private:
    static HeroObject* make(ActionDelegate& scene, PlayerClass& player, int catalogId);
};
