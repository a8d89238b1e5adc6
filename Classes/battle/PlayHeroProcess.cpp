/*
 * Decides who acts next by counting waits down. iniViewMonter fills the list; each setMonterObject
 * call then refills the head's counter, sorts, passes over units with a skip effect and takes the
 * smallest. The list keeps its order between calls, so the unit that acted stays at the head until
 * the next one. The view is told of each change once a field is set.
 */
#include "battle/PlayHeroProcess.h"

#include <algorithm>

#include "base/Log.h"
#include "battle/MapClass.h"
#include "shell/model/PlayerClass.h"

PlayHeroProcess::PlayHeroProcess(eng::Random& random) : random_(random) {}

// The stable sort keeps units with equal counters in their present order, so ties do not flicker
// between calls.
void PlayHeroProcess::sortTurnList() {
    std::stable_sort(turnList_.begin(), turnList_.end(),
                     [](const auto& a, const auto& b) { return sortRankByLv(a.get(), b.get()); });
}

int PlayHeroProcess::starOf(const MonterObject& unit) const {
    const HeroObjectOpen* open = player_ ? player_->heroCatalog.find(unit.templateId) : nullptr;
    return open ? open->star : 0;
}

// The field's player is used only if setPlayer gave none. No icons appear yet; the first
// setMonterObject call shows them.
void PlayHeroProcess::iniViewMonter(MapClass& field) {
    field_ = &field;
    if (!player_) player_ = field.player();
    field.view().turnBarBuilt();
    turnList_.clear();
    for (const auto& u : field.units(true)) turnList_.push_back(u);
    for (const auto& u : field.units(false)) turnList_.push_back(u);
    sortTurnList();
    if (!turnList_.empty()) field.view().turnMarkerMoved(turnList_.front()->position);
}

void PlayHeroProcess::showIcon(MonterObject& unit, int slot) {
    // Tells the view whether to make a new icon or move the existing one.
    bool created = !unit.hasTurnIcon;
    unit.hasTurnIcon = true;
    if (field_) field_->view().turnIconShown(unit, slot, created, starOf(unit));
}

void PlayHeroProcess::dropIcon(MonterObject& unit) {
    if (!unit.hasTurnIcon) return;
    unit.hasTurnIcon = false;
    if (field_) field_->view().turnIconRemoved(unit);
}

MonterObject* PlayHeroProcess::setMonterObject() {
    if (turnList_.empty()) {
        // The scene ends the battle when a side is empty; answer nothing rather than a stale unit.
        ENG_LOGW("turn order asked for an actor with no unit left");
        acting_ = nullptr;
        return nullptr;
    }
    // The head has just acted (or, at the first call, holds the smallest starting counter).
    MonterObject* last = turnList_.front().get();
    last->refillWait(random_);
    dropIcon(*last);

    MonterObject* actor = nullptr;
    // Each pass that does not end the loop erases one skip effect, so the loop must finish.
    for (;;) {
        sortTurnList();
        MonterObject* candidate = turnList_.front().get();
        if (!checkEff1(candidate)) {
            actor = candidate;
            break;
        }
        // A skipped turn costs the unit its turn but lowers nobody else's counter.
        candidate->refillWait(random_);
        dropIcon(*candidate);
    }

    // Waits of 3, 7 and 12 become 0, 4 and 9: the gaps stay the same and the actor stands at 0
    // until its refill.
    const int spent = actor->wait;
    for (const auto& u : turnList_)
        if (u.get() != actor) u->wait -= spent;
    actor->wait = 0;

    for (size_t j = 0; j < turnList_.size(); ++j) {
        if (j < static_cast<size_t>(kTurnBarSlots))
            showIcon(*turnList_[j], static_cast<int>(j));
        else
            dropIcon(*turnList_[j]);
    }
    onHeroAtk(actor);
    if (field_) field_->view().turnMarkerMoved(actor->position);
    return actor;
}

void PlayHeroProcess::removeMonter(MonterObject* unit) {
    if (!unit) return;
    // Done before the erase, which gives up the list's hold on the unit.
    dropIcon(*unit);
    auto it = std::find_if(turnList_.begin(), turnList_.end(), [unit](const auto& u) { return u.get() == unit; });
    if (it == turnList_.end()) return;
    size_t k = static_cast<size_t>(it - turnList_.begin());
    turnList_.erase(it);
    if (acting_ == unit) acting_ = nullptr;
    // Units behind the gap move up one slot. Removing index 1 of seven redraws slots 1 to 4, and
    // the last of these gets a new icon.
    for (size_t j = k; j < turnList_.size() && j < static_cast<size_t>(kTurnBarSlots); ++j)
        showIcon(*turnList_[j], static_cast<int>(j));
    if (!field_) return;
    if (!turnList_.empty())
        field_->view().turnMarkerMoved(turnList_.front()->position);
    else
        field_->view().turnMarkerRemoved();
}

// Null clears the acting unit and leaves the panel as it is.
void PlayHeroProcess::onHeroAtk(MonterObject* unit) {
    acting_ = unit;
    if (unit && field_) field_->view().actorShown(*unit, starOf(*unit));
}

bool PlayHeroProcess::checkEff1(MonterObject* unit) {
    auto it = std::find_if(unit->effects.begin(), unit->effects.end(),
                           [](const EffectObject& e) { return e.kind == kSkipEffect; });
    if (it == unit->effects.end()) return false;
    // Only one effect goes per call, so a unit carrying two loses two turns.
    unit->effects.erase(it);
    sapxepVitri(unit);
    return true;
}

void PlayHeroProcess::sapxepVitri(MonterObject* unit) {
    unit->layoutEffects();
    if (field_) field_->view().effectsChanged(*unit);
}
