#pragma once
// The rules by which an owned hero grows on the hero screen: hero, star and
// skill experience from experience items, learning a skill from a skill
// book, wearing and taking off equipment, and releasing a hero for a
// refund of experience items. Each operation checks everything first and
// then changes the hero, the character's combat power (a placed hero's
// combat power is part of the character's) and the store together; a
// refused operation changes nothing. It writes no file: the hero screen
// asks for the saves of what an operation reports changed. A plain object
// over the model and the city's services; the hero screen keeps one for as
// long as it is open.

#include <cstdint>

#include "heroes/HeroSkillSlot.h"
#include "shell/rules/HeroLevelUp.h"

class ActionDelegate;
class PlayerClass;
struct HeroObject;
struct HeroObjectOpen;
struct ItemObject;

class HeroGrowth {
public:
    static constexpr int kExpItem = 12, kSkillExpItem = 13, kSkillBook = 11, kStarExpItem = 14;
    static constexpr int kLevelPower = HeroLevelUp::kPower, kStarPower = 70, kSkillLevelPower = 20;
    static constexpr int kStackRoom = 24;
    static constexpr int kMinHeroes = 5;
    // The refund's items (catalog ids), their level, and the experience one unit stands for.
    static constexpr int kRefundItems[3] = {12, 13, 14};
    static constexpr int kRefundLevel = 3;
    static constexpr int kRefundUnit = 300;
    static constexpr int kRefundMost = 100;
    static constexpr int kNoRoomText = 197;

    // What an operation did.
    struct Result {
        bool done = false;            // false: refused, nothing changed
        int steps = 0;                // levels or stars gained
        bool characterPower = false;  // the character's combat power changed too
    };

    HeroGrowth(PlayerClass& player, ActionDelegate& delegate) : player_(player), delegate_(delegate) {}

    // Hero experience from n units of a hero-experience stack: levels while
    // the experience reaches the next level's need, each giving what
    // HeroLevelUp says, up to the character's level. Refused at
    // the character's level, for another item type or an n the stack lacks.
    Result feedExp(HeroObject& hero, ItemObject& stack, int n);
    // Star experience from n units of a star-experience stack: stars while
    // it reaches 10 × the curve of the stars raised, each with its star row
    // and combat power, up to the hero's star count. Refused at the top.
    Result feedStar(HeroObject& hero, ItemObject& stack, int n);
    // Skill experience for the skill in slot 1..6, up to the hero's level.
    // Refused for an empty slot, a skill the catalog lacks, a skill already
    // at the hero's level or a support skill.
    Result feedSkill(HeroObject& hero, int slot, ItemObject& stack, int n);
    // Learns the book's skill into the empty learnable slot 3..6 at level 1
    // with the worn items' bonus levels for it, using up one book. Refused
    // for any other slot, a filled slot or a book whose skill the catalog
    // lacks; a slot whose skill the catalog lacks counts as empty.
    Result learnSkill(HeroObject& hero, int slot, ItemObject& book);

    enum class Equip { Worn, TakenOff, NoRoom, Refused };
    // Wears a free store item of ItemType 1..6 in its slot (the slot's old
    // item goes back to the store), or takes off the item this hero wears
    // in that slot; a take-off with 24 free stacks of its group in the
    // store is refused with NoRoom; anything else is Refused. Both change nothing.
    Equip equip(HeroObject& hero, ItemObject& item, bool* characterPower = nullptr);

    // Why a release is not offered (the hero screen's one-button texts), or 0.
    int releaseRefusal(const HeroObject& hero) const;
    // The refund's three unit counts (levels, skill levels, stars).
    struct Refund {
        int counts[3] = {0, 0, 0};
    };
    Refund refundOf(const HeroObject& hero) const;
    // Gives the refund and takes the hero from the owned heroes; false
    // (nothing changed) when a release is refused or a refund item is
    // missing from the catalog.
    bool release(const HeroObject& hero);

    // The hero catalog entry of a hero, or null.
    HeroObjectOpen* entryOf(const HeroObject& hero) const;
    // The type of a hero's catalog entry (0 when it has none).
    int typeOf(const HeroObject& hero) const;
    // The store stack with the instance id, or null (always for 0).
    ItemObject* storeItem(int idrd) const;
    // The ItemType of a store stack (0 without a catalog entry).
    int itemType(const ItemObject& item) const;
    // Adds to the hero's combat power and, when it is placed, the character's; true then.
    bool addPower(HeroObject& hero, int delta);
    // Adds to or takes from the hero the stats of a worn item (sign +1 or −1).
    bool updateUpc(HeroObject& hero, const ItemObject& item, int sign);
    // Uses up n units of a store stack; a stack with no units left goes.
    void useUnits(ItemObject& stack, int n);
    // The sum of the curve over levels from..to (inclusive), stopping once it passes cap.
    int64_t curveSum(int from, int to, int64_t cap) const;
    // The equipment slot field of ItemType 1..6 (null otherwise).
    static int* equipSlot(HeroObject& hero, int itemType);

private:
    bool usable(const ItemObject& stack, int itemType, int n) const;
    int need(int level) const;

    PlayerClass& player_;
    ActionDelegate& delegate_;
};
