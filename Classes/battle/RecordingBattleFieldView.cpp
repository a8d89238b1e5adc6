/*
 * Appends an event for every field call and, where the call changes something that stays on
 * screen, also updates a map keyed by side and hero id. The event list grows until it is cleared,
 * while the maps hold just the latest state. Placing a unit opens its gauge and removing it drops
 * gauge, icons and placement, but the turn bar and the actor panel follow their own calls.
 */
#include "battle/RecordingBattleFieldView.h"

#include <algorithm>

#include "battle/MapObject.h"
#include "battle/MonterObject.h"

namespace {
// Two units of one side with the same hero id would share one entry in every map.
RecordingBattleFieldView::UnitKey keyOf(const MonterObject& u) { return {u.own, u.heroIdrd}; }
}  // namespace

void RecordingBattleFieldView::push(const std::string& what, UnitKey unit, int value, std::string name, eng::Vec2 p) {
    events_.push_back(Event{what, unit, value, std::move(name), p});
}

void RecordingBattleFieldView::fieldBuilt(const std::string& frame, eng::Size mapSize) {
    push("fieldBuilt", {}, 0, frame, eng::Vec2(mapSize.width, mapSize.height));
}

void RecordingBattleFieldView::placeAdded(const MapObject& tile, bool own) {
    // The key here carries the tile's place number instead of a hero id, and the value is its z.
    push("placeAdded", {own, tile.place}, tile.z, {}, tile.position);
}

void RecordingBattleFieldView::unitPlaced(const MonterObject& unit, int skeletonKind) {
    placed_[keyOf(unit)] = true;
    // A unit with 130 hit points and stat 3 of 100 shows 100 of 100. There is no lower limit.
    gauges_[keyOf(unit)] = Gauge{std::min(unit.hp, unit.upc[3]), unit.upc[3]};
    push("unitPlaced", keyOf(unit), skeletonKind, {}, unit.position);
}

void RecordingBattleFieldView::hpChanged(const MonterObject& unit) {
    // A gauge never shows more than full.
    gauges_[keyOf(unit)] = Gauge{std::min(unit.hp, unit.upc[3]), unit.upc[3]};
    // The event keeps the raw hit points, so it can exceed the gauge's value.
    push("hpChanged", keyOf(unit), unit.hp);
}

void RecordingBattleFieldView::unitAnimation(const MonterObject& unit, const std::string& name, int track, bool loop) {
    push("unitAnimation", keyOf(unit), track, name);
}

void RecordingBattleFieldView::damageNumber(int amount, eng::Vec2 start) { push("damageNumber", {}, amount, {}, start); }

void RecordingBattleFieldView::skillEffect(int kind, const std::string& armature, eng::Vec2 point, int z) {
    push("skillEffect", {}, kind, armature, point);
}

// The turn-bar slot stays until turnIconRemoved. A later hpChanged or effectsChanged for this unit
// would create its entry again, since operator[] inserts, though onField would stay false.
void RecordingBattleFieldView::unitRemoved(const MonterObject& unit) {
    placed_.erase(keyOf(unit));
    gauges_.erase(keyOf(unit));
    icons_.erase(keyOf(unit));
    push("unitRemoved", keyOf(unit));
}

void RecordingBattleFieldView::effectsChanged(const MonterObject& unit) {
    // A copy, so later changes to the unit's effects appear only after the next call.
    icons_[keyOf(unit)] = unit.effects;
    push("effectsChanged", keyOf(unit), static_cast<int>(unit.effects.size()));
}

void RecordingBattleFieldView::turnBarBuilt() { push("turnBarBuilt", {}); }

void RecordingBattleFieldView::turnIconShown(const MonterObject& unit, int slot, bool created, int star) {
    // Overwriting keeps one slot per unit when an icon moves; whether it was created or moved is
    // kept in the event alone.
    turnSlots_[keyOf(unit)] = slot;
    push("turnIconShown", keyOf(unit), slot, created ? "created" : "moved");
}

void RecordingBattleFieldView::turnIconRemoved(const MonterObject& unit) {
    turnSlots_.erase(keyOf(unit));
    push("turnIconRemoved", keyOf(unit));
}

void RecordingBattleFieldView::actorShown(const MonterObject& unit, int star) {
    actor_ = keyOf(unit);
    push("actorShown", keyOf(unit), star);
}

void RecordingBattleFieldView::turnMarkerMoved(eng::Vec2 point) {
    markerShown_ = true;
    markerAt_ = point;
    push("turnMarkerMoved", {}, 0, {}, point);
}

void RecordingBattleFieldView::turnMarkerRemoved() {
    // The last point is kept, so markerAt() has meaning only while markerShown() is true.
    markerShown_ = false;
    push("turnMarkerRemoved", {});
}

std::vector<RecordingBattleFieldView::Event> RecordingBattleFieldView::eventsNamed(const std::string& what) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.what == what) out.push_back(e);
    return out;
}

std::vector<RecordingBattleFieldView::UnitKey> RecordingBattleFieldView::turnBar() const {
    std::vector<std::pair<int, UnitKey>> bySlot;
    // The pairs are swapped to put the slot first, so sorting orders by slot. Units on the same
    // slot then follow by key, the opposing side before the own one.
    for (const auto& [unit, slot] : turnSlots_) bySlot.emplace_back(slot, unit);
    std::sort(bySlot.begin(), bySlot.end());
    std::vector<UnitKey> out;
    for (const auto& s : bySlot) out.push_back(s.second);
    return out;
}

RecordingBattleFieldView::Gauge RecordingBattleFieldView::gauge(UnitKey unit) const {
    // find inserts nothing, unlike operator[], so asking about an unknown unit leaves the map
    // unchanged and answers a gauge of 0 of 0.
    auto it = gauges_.find(unit);
    return it == gauges_.end() ? Gauge{} : it->second;
}

std::vector<EffectObject> RecordingBattleFieldView::icons(UnitKey unit) const {
    auto it = icons_.find(unit);
    return it == icons_.end() ? std::vector<EffectObject>{} : it->second;
}
