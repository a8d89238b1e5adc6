#pragma once
// What the battle rules tell the drawing of the field: tiles and units
// placed, hit points and effects changed, damage numbers, skill effects,
// units removed, and the turn bar, actor panel and turn marker. The rules
// call it after they have changed their own state; nothing they compute
// depends on it. Every method does nothing by default, so this base is also
// the "no drawing" view. The battle scene owns the real view; the field only
// keeps a pointer to it.

#include <string>

#include "base/Geometry.h"

struct MonterObject;
struct MapObject;

class BattleFieldView {
public:
    virtual ~BattleFieldView() = default;

    // The field node was built with that background frame (empty: no
    // picture, the node then takes the map's size).
    virtual void fieldBuilt(const std::string& frame, eng::Size mapSize) {}
    // A place tile ("mvherostand_dis.png", 80×80) was added on a side.
    virtual void placeAdded(const MapObject& tile, bool own) {}
    // A unit was placed; skeletonKind 0 monster list, 1 boss list.
    virtual void unitPlaced(const MonterObject& unit, int skeletonKind) {}
    // The unit's gauge should show its hit points out of stat 3.
    virtual void hpChanged(const MonterObject& unit) {}
    // The unit's skeleton plays an animation ("" with track −1 clears all tracks).
    virtual void unitAnimation(const MonterObject& unit, const std::string& name, int track, bool loop) {}
    // A floating damage number starts at that point.
    virtual void damageNumber(int amount, eng::Vec2 start) {}
    // A one-shot armature effect plays at that point.
    virtual void skillEffect(int kind, const std::string& armature, eng::Vec2 point, int z) {}
    // The unit left the field; drop everything drawn for it.
    virtual void unitRemoved(const MonterObject& unit) {}
    // The unit's effect list changed; its icons are laid out anew.
    virtual void effectsChanged(const MonterObject& unit) {}
    // The turn bar, its "guangquan" light and the actor panel were built.
    virtual void turnBarBuilt() {}
    // The unit's turn-bar icon goes to slot 0..4 (created: it rises from below).
    virtual void turnIconShown(const MonterObject& unit, int slot, bool created, int star) {}
    // The unit's turn-bar icon was taken off the bar.
    virtual void turnIconRemoved(const MonterObject& unit) {}
    // The actor panel shows that unit.
    virtual void actorShown(const MonterObject& unit, int star) {}
    // The "buff_6" turn marker stands at that point.
    virtual void turnMarkerMoved(eng::Vec2 point) {}
    // The turn marker was removed (no unit left in the turn list).
    virtual void turnMarkerRemoved() {}
};
