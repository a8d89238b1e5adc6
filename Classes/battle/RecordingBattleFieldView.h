#pragma once
// A field view that draws nothing and remembers what it was told: every
// call as an event, plus the drawn state a screen would show (gauges, effect
// icons, the turn-bar icons by slot, the turn marker). Used by tests and by
// headless runs; owned by whoever hands it to the field.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleFieldView.h"
#include "battle/EffectObject.h"

class RecordingBattleFieldView : public BattleFieldView {
public:
    // Units are told apart by side and hero instance id.
    using UnitKey = std::pair<bool, int>;

    struct Event {
        std::string what;  // the method name
        UnitKey unit{false, 0};
        int value = 0;      // amount, kind, slot, track or skeleton kind
        std::string name;   // animation or armature name
        eng::Vec2 point;
    };

    struct Gauge {
        int value = 0;
        int max = 0;
    };

    // Each call is recorded as an event and updates the drawn state.
    void fieldBuilt(const std::string& frame, eng::Size mapSize) override;
    void placeAdded(const MapObject& tile, bool own) override;
    void unitPlaced(const MonterObject& unit, int skeletonKind) override;
    void hpChanged(const MonterObject& unit) override;
    void unitAnimation(const MonterObject& unit, const std::string& name, int track, bool loop) override;
    void damageNumber(int amount, eng::Vec2 start) override;
    void skillEffect(int kind, const std::string& armature, eng::Vec2 point, int z) override;
    void unitRemoved(const MonterObject& unit) override;
    void effectsChanged(const MonterObject& unit) override;
    void turnBarBuilt() override;
    void turnIconShown(const MonterObject& unit, int slot, bool created, int star) override;
    void turnIconRemoved(const MonterObject& unit) override;
    void actorShown(const MonterObject& unit, int star) override;
    void turnMarkerMoved(eng::Vec2 point) override;
    void turnMarkerRemoved() override;

    // Every call in order.
    const std::vector<Event>& events() const { return events_; }
    // The calls with that method name.
    std::vector<Event> eventsNamed(const std::string& what) const;
    // Forgets the events (the drawn state stays).
    void clearEvents() { events_.clear(); }

    // The units on the turn bar by slot, slot 0 first.
    std::vector<UnitKey> turnBar() const;
    // The gauge of a unit as last drawn (value shown at most max).
    Gauge gauge(UnitKey unit) const;
    // The effect icons of a unit as last drawn.
    std::vector<EffectObject> icons(UnitKey unit) const;
    // Whether a unit is drawn on the field.
    bool onField(UnitKey unit) const { return placed_.count(unit) != 0; }
    // Whether the turn marker is shown, and where.
    bool markerShown() const { return markerShown_; }
    eng::Vec2 markerAt() const { return markerAt_; }
    // The unit the actor panel shows.
    UnitKey actor() const { return actor_; }

private:
    void push(const std::string& what, UnitKey unit, int value = 0, std::string name = {}, eng::Vec2 p = {});

    std::vector<Event> events_;
    std::map<UnitKey, int> turnSlots_;
    std::map<UnitKey, Gauge> gauges_;
    std::map<UnitKey, std::vector<EffectObject>> icons_;
    std::map<UnitKey, bool> placed_;
    bool markerShown_ = false;
    eng::Vec2 markerAt_;
    UnitKey actor_{false, 0};
};
