#pragma once
// Raises a freshly placed battle unit's stats once with what its side has
// earned outside battles: for an own hero the houses of attack (2) and hit
// points (5), the medal tier, the four secret manuals, its passive skills
// and its bonds; for an enemy (and both sides of an arena replay) only its
// passive skills. Then the unit's hit points become its final stat 3.
// Created by the battle scene while it places the units and deleted after;
// it only reads the model.

struct MonterObject;
class PlayerClass;
struct HeroObject;
struct HeroObjectOpen;
struct SkillObject;

class ControlHeroAddUpc {
public:
    // Stores the model (not owned).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Every bonus, for a unit of an owned hero of the battle team.
    void addHero(const HeroObject& hero, MonterObject& unit);
    // The passive-skill bonuses only, then the hit points.
    void addHero2(const HeroObject& hero, MonterObject& unit);
    // Adds level × ck to stat k for k = 1..5.
    void updateBkUpc(MonterObject& unit, int level, int c1, int c2, int c3, int c4, int c5);
    // One passive skill's bonus (nothing for another skill type or level 0).
    void addSkill(MonterObject& unit, int skillId, int level, int bonusLevel);
    // One bond: + 5 % of stat k when the partner is owned and placed.
    void addKyduyen(MonterObject& unit, int partnerId, int k);

    // The hero catalog entry with that id, or null.
    const HeroObjectOpen* getHeroOpenById(int id) const;
    // The skill catalog entry with that id, or null.
    const SkillObject* getSkillById(int id) const;
    // The owned hero with that instance id, or null (null for 0).
    HeroObject* getHeroByHoid(int idrd) const;

private:
    void addPassives(const HeroObject& hero, MonterObject& unit);
    int houseLevel(int id) const;

    PlayerClass* player_ = nullptr;
};
