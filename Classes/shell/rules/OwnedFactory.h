#pragma once
// Makes everything the player comes to own: new heroes with their instance
// id, starting stats and two starting skills, and new or stacked items with
// their level, value, equipment stat lines and recipe contents, all drawn
// from the game's one random stream; and answers the room checks. It works
// on the model in place and shows nothing (the root layer adds the toasts).
// Owned by the root layer for the whole run.

#include "base/Random.h"

class PlayerClass;
struct HeroObject;
struct HeroObjectOpen;
struct ItemObject;
struct ItemObjectOpen;

class OwnedFactory {
public:
    static constexpr int kIdChecks = 5;

    // A factory working on the model with the stream.
    OwnedFactory(PlayerClass& player, eng::Random& random);

    // A new hero of the catalog entry appended to the owned heroes; null
    // (nothing added) when five drawn instance ids all clashed.
    HeroObject* newHero(const HeroObjectOpen& entry);
    // Units of the catalog entry put into the store at level lv (0: a random
    // level of the entry's range), stacked on a matching record or as a new
    // one; null (nothing changed) when a new record found no free instance id.
    ItemObject* newItem(const ItemObjectOpen& entry, int lv, int count);
    // True when the store has no room for `needed` more records of the type's group.
    bool checkCountItem(int itemType, int needed, int capacity) const;
    // True when the owned heroes have no room for `needed` more.
    bool checkCountHero(int needed, int capacity) const;

    // The stat, level, skill-level and skill lines of new equipment.
    void addUpc(ItemObject& item, int itemType);
    // The contents of a new recipe by its level.
    void addUpc18(ItemObject& item);

private:
    // Draws int(r·999999 + 1) until `taken` says no, at most five times.
    template <class Taken>
    bool drawInstanceId(Taken taken, int& out);
    // int(float(k·lv) · r) with a fresh r.
    int roll(int k, int lv);

    PlayerClass& player_;
    eng::Random& random_;
};
