#pragma once
// Resolves one attack of the acting unit, a normal attack or an attack
// skill from one of its hero's six skill slots: targets by the attacker's
// type, base damage from attacks, defences and type advantage, the miss and
// critical rolls, the skill's own damage, the status effects that act on
// attacks, hit points, boss damage and arena score, and the removal of the
// units that die. Created by the battle scene, owned by it and deleted with
// it; it keeps only the current attack's target list.

#include "base/Random.h"
#include "battle/MonterObject.h"

class MapClass;
class PlayerClass;
struct HeroObject;

class PlaySatthuongProcess {
public:
    // A damage processor drawing from the given random stream.
    explicit PlaySatthuongProcess(eng::Random& random);

    // Stores the model (not owned).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // One attack: slot 0 the normal attack, 1 to 6 a skill slot; other is
    // the list of the attacker's opponents on the field.
    void updateSatthuong(int slot, MapClass& field, MonterObject* attacker, const UnitList& other);

    // Targets of a type-1 attacker: the first non-empty column (1-4-7, 2-5-8, 3-6-9).
    void getMonterSatthuong1(const UnitList& other, int place);
    // Targets of a type-2 attacker: the first non-empty row in the order set by its place.
    void getMonterSatthuong2(const UnitList& other, int place);
    // Targets of a type-3 attacker: as type 1.
    void getMonterSatthuong3(const UnitList& other, int place);
    // Targets of a type-4 attacker: up to three random units.
    void getMonterSatthuong4(const UnitList& other, int place);
    // Targets of a type-5 attacker: as type 4.
    void getMonterSatthuong5(const UnitList& other, int place);

    // The base damage of attacker a on target t with defence breaks b1, b2.
    static int getSatthuong(const MonterObject* a, const MonterObject* t, int b1, int b2);
    // The hit roll: true for a hit (one draw).
    bool checkChinhxac(const MonterObject* a, int accuracyBonus);
    // The critical roll: true for a critical hit (one draw).
    bool checkChimang(const MonterObject* a, int criticalBonus);
    // Attacker's kind-16 effects: the accuracy bonus.
    int checkEff1(MonterObject* a);
    // Attacker's kind-15 effects: the critical bonus.
    int checkEff2(MonterObject* a);
    // Target's kind-14 effects: defence break 1.
    int checkEff3(MonterObject* t);
    // Target's kind-14 and kind-22 effects: defence break 2.
    int checkEff4(MonterObject* t);
    // Attacker's kind-13 and kind-44 effects on one hit's damage.
    int checkEff5(MonterObject* a, int damage);
    // Target's kind-7, 26 and 45 effects on one hit's damage (7 reflects on a).
    int checkEff6(MonterObject* a, MonterObject* t, int damage);
    // Lays a unit's effect icons out again and redraws them.
    void sapxepVitri(MonterObject* unit);

    // The first owned hero with that instance id; null for 0.
    HeroObject* getHeroByHoid(int idrd) const;
    // The first enemy-team hero on that place; null for 0.
    HeroObject* getHeroMonterByStatus(int place) const;

    // The targets of the current (or last) attack still alive.
    const UnitList& targets() const { return targets_; }

private:
    void pickLines(const UnitList& other, const int (*lines)[3], int lineCount);
    void pickRandom(const UnitList& other);
    HeroObject* heroOf(const MonterObject& unit) const;

    eng::Random& random_;
    PlayerClass* player_ = nullptr;
    MapClass* field_ = nullptr;
    MonterObject* current_ = nullptr;
    UnitList targets_;
};
