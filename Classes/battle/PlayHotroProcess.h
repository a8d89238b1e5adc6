#pragma once
// Applies one support skill fired by the acting unit, chosen by the skill's
// id: wait-counter changes, heals, cleanses, the drain, and status effects
// on the caster, its side or the other side (at most three per unit, a
// fourth only for the caster's own kind 44). Created by the battle scene,
// owned by it and deleted with it; it keeps no state between calls.

#include "base/Random.h"
#include "battle/MonterObject.h"

class MapClass;
class PlayerClass;
struct SkillObject;

class PlayHotroProcess {
public:
    // Most status effects a unit carries; the caster's own 44 may be one more.
    static constexpr int kMaxEffects = 3;

    // A support processor drawing from the given random stream.
    explicit PlayHotroProcess(eng::Random& random);

    // Stores the model (not owned).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Stores the field (not owned).
    void setMap(MapClass* field) { field_ = field; }
    // Applies support skill `skillId` cast by `caster`; own is the caster's
    // side, other the opposing side.
    void updateHotro(int skillId, MapClass& field, MonterObject* caster, const UnitList& own, const UnitList& other);

    // Every unit's wait counter + amount × sign.
    void update1(const UnitList& units, int amount, int sign);
    // Removes every status effect of every unit.
    void update2(const UnitList& units);
    // The unit's hit points + sign × percent of its stat 3; answers the change's size.
    int update3(MonterObject* unit, int percent, int sign);
    // update3 on every unit.
    void update4(const UnitList& units, int percent, int sign);
    // Mode 1 doubles every wait counter, any other mode halves it.
    void update5(const UnitList& units, int mode);
    // The drain: one random unit of the other side loses half its stat 3,
    // which is shared among the caster's side.
    void update6(const UnitList& own, const UnitList& other);
    // A status effect of that skill with `uses` uses on every unit with room.
    void addEff(const UnitList& units, const SkillObject& skill, int uses);
    // A status effect on one unit, which may take it as a fourth.
    void addEffSingle(MonterObject* unit, const SkillObject& skill, int uses);
    // Lays the unit's effect icons out again and redraws them.
    void sapxepVitri(MonterObject* unit);
    // The skill catalog entry with that id, or null.
    const SkillObject* getSkillById(int id) const;

private:
    void addEffect(MonterObject* unit, const SkillObject& skill, int uses);
    void flash(const MonterObject& unit);
    void removeFallen(UnitList units);

    eng::Random& random_;
    PlayerClass* player_ = nullptr;
    MapClass* field_ = nullptr;
    MonterObject* current_ = nullptr;
};
