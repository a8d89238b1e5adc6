#pragma once
// The battle field: the tiled battle map, the two three-by-three grids of
// place tiles (layer "Place1" own side, "Place2" enemy side), the units of
// both sides still alive in placement order, and the field's one-shot
// pictures (damage numbers, skill effects) which it hands to its view.
// Created by the battle scene, which owns it and deletes it with itself;
// it keeps plain pointers to the model, the turn order and the view.

#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "base/Random.h"
#include "battle/BattleFieldView.h"
#include "battle/MapObject.h"
#include "battle/MonterObject.h"
#include "map/TmxMap.h"

class PlayerClass;
class PlayHeroProcess;
struct HeroObject;
struct HeroObjectOpen;

class MapClass {
public:
    // A field drawing from the given random stream; no view until setView.
    explicit MapClass(eng::Random& random);
    ~MapClass();
    MapClass(const MapClass&) = delete;
    MapClass& operator=(const MapClass&) = delete;

    // Stores the model (not owned).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Stores the turn order told of deaths (not owned).
    void setPlayHero(PlayHeroProcess* playHero) { playHero_ = playHero; }
    // Sets the drawing (not owned); null draws nothing.
    void setView(BattleFieldView* view) { view_ = view ? view : &noView_; }
    // The drawing the rules report to (never null).
    BattleFieldView& view() const { return *view_; }
    // The model, or null before setPlayer.
    PlayerClass* player() const { return player_; }
    // The battle's random stream.
    eng::Random& random() const { return random_; }

    // Builds the field from a map already read; frame names the background
    // picture (empty: none).
    void iniMap(const std::string& frame, eng::TmxMap map);
    // Reads the map file from the asset root and builds the field.
    void iniMap(const eng::FileSystem& files, const std::string& frame, const std::string& mapFile);

    // Builds the own side's place tiles from the layer "Place1".
    void addPlace1();
    // Builds the enemy side's place tiles from the layer "Place2".
    void addPlace2();

    // Places the hero on its side as a unit and returns it; null when its
    // place has no tile or its catalog entry is missing.
    MonterObject* addHeroEp(const HeroObject& hero, bool own);
    // Takes a dead unit off the field and the turn order; an enemy books the kill.
    void removeHeroEp(MonterObject* unit, bool own);

    // A floating damage number at the point; nothing below 1.
    void addHpView(int amount, eng::Vec2 point);
    // Switches the unit's skeletal animation by index (2 attack, 20 support).
    void heroAniByIndex(const MonterObject& unit, int index);
    // A one-shot effect: kinds 1 to 5 are the hero-type hit animations.
    void addSkill(int kind, eng::Vec2 point);
    // The armature a skill effect kind plays.
    static const char* skillArmature(int kind);

    // First touch test of the scene: always passes, whatever the tolerance.
    bool checkPress(eng::Vec2 point, float tolerance) const { return true; }
    // Whether a point in field coordinates lies on an object tile; a battle
    // field has none, so a touch on it never opens anything.
    bool checkOpen(eng::Vec2 point) const { return false; }

    // The first tile of a side with that place number, or null.
    const MapObject* getMapObjectByStatus(int place, bool own) const;
    // The hero catalog entry with that id, or null.
    const HeroObjectOpen* getHeroOpenById(int id) const;

    // The map read by iniMap.
    const eng::TmxMap& map() const { return map_; }
    // The place tiles of a side in reading order.
    const std::vector<MapObject>& places(bool own) const { return own ? ownPlaces_ : enemyPlaces_; }
    // The living units of a side in placement order.
    UnitList& units(bool own) { return own ? ownUnits_ : enemyUnits_; }
    const UnitList& units(bool own) const { return own ? ownUnits_ : enemyUnits_; }

private:
    void addPlaces(const char* layerName, bool own);

    eng::Random& random_;
    PlayerClass* player_ = nullptr;
    PlayHeroProcess* playHero_ = nullptr;
    BattleFieldView noView_;
    BattleFieldView* view_ = &noView_;
    eng::TmxMap map_;
    std::vector<MapObject> ownPlaces_;
    std::vector<MapObject> enemyPlaces_;
    UnitList ownUnits_;
    UnitList enemyUnits_;
};
