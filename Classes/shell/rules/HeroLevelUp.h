#pragma once
// What a level a hero gains gives, wherever it is gained (experience
// potions on the hero screen, the battle result): its type's growth row
// (TypeGrowthTable) added to upc1..upc5 and 50 combat power, which is the
// character's too while the hero is placed. One rule, so a hero's stats at
// a level do not depend on how it got there. Stateless.

class PlayerClass;
struct HeroObject;

class HeroLevelUp {
public:
    static constexpr int kPower = 50;

    // Raises the hero one level with what it gives; true when the character's power changed too.
    static bool rise(PlayerClass& player, HeroObject& hero);
    // Gives what `levels` levels the hero has already counted in its `lv`
    // give; true when the character's power changed too.
    static bool grow(PlayerClass& player, HeroObject& hero, int levels);
};
