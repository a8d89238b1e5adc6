#pragma once
// The turn order of a battle: the turn list of every living unit of both
// sides sorted by wait counter, the choice of the next acting unit (with
// the skip effect), and the turn bar of up to five icons, the actor panel
// and the turn marker, which it reports to the field's view. Created by the
// battle scene, owned by it and deleted with it.

#include "base/Random.h"
#include "battle/MonterObject.h"

class MapClass;
class PlayerClass;
struct HeroObjectOpen;

class PlayHeroProcess {
public:
    // Skip effect: the unit loses its next turn.
    static constexpr int kSkipEffect = 29;
    // Icons shown on the turn bar at most.
    static constexpr int kTurnBarSlots = 5;

    // A turn order drawing from the given random stream.
    explicit PlayHeroProcess(eng::Random& random);

    // Stores the model (not owned).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Builds the turn bar, the actor panel, the turn marker and the turn
    // list from both sides of the field, once every unit is placed.
    void iniViewMonter(MapClass& field);
    // Ends the last turn, picks the next acting unit, redraws the turn bar
    // and answers the actor; null when no unit is left.
    MonterObject* setMonterObject();
    // Takes a dead unit out of the turn list and off the turn bar.
    void removeMonter(MonterObject* unit);
    // Records the acting unit and shows it in the actor panel.
    void onHeroAtk(MonterObject* unit);
    // Removes one skip effect from the unit; true when it had one.
    bool checkEff1(MonterObject* unit);
    // Lays the unit's effect icons out again and redraws them.
    void sapxepVitri(MonterObject* unit);
    // The turn-list order: the first unit's wait counter is smaller.
    static bool sortRankByLv(const MonterObject* a, const MonterObject* b) { return a->wait < b->wait; }

    // The unit acting now, or null.
    MonterObject* acting() const { return acting_; }
    // The turn list, head first.
    const UnitList& turnList() const { return turnList_; }
    // Seconds left of the current turn (0 on creation).
    int countdown() const { return countdown_; }
    // The battle scene sets it to 10 at each new turn, lowers it each tick and sets 1 after an attack.
    void setCountdown(int seconds) { countdown_ = seconds; }

private:
    void sortTurnList();
    void showIcon(MonterObject& unit, int slot);
    void dropIcon(MonterObject& unit);
    int starOf(const MonterObject& unit) const;

    eng::Random& random_;
    PlayerClass* player_ = nullptr;
    MapClass* field_ = nullptr;
    MonterObject* acting_ = nullptr;
    UnitList turnList_;
    int countdown_ = 0;
};
