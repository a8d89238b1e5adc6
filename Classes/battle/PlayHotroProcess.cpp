/*
 * Checks a support skill against the player's catalog, then maps its id to a side or the caster,
 * an amount and a sign or use count for one of the helpers below. The helpers write straight into
 * the units and report to the field's view. Without a field the numbers still change, but nothing
 * is shown and no fallen unit is removed. The drain stands apart: it alone draws from the random
 * stream and can take units off the field.
 */
#include "battle/PlayHotroProcess.h"

#include "base/Log.h"
#include "battle/BattleMath.h"
#include "battle/MapClass.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"

namespace {
constexpr int kSupportSkillType = 2;
}  // namespace

PlayHotroProcess::PlayHotroProcess(eng::Random& random) : random_(random) {}

const SkillObject* PlayHotroProcess::getSkillById(int id) const {
    return player_ ? player_->skillCatalog.find(id) : nullptr;
}

void PlayHotroProcess::flash(const MonterObject& unit) {
    if (field_) field_->addSkill(0, unit.position);
}

// The field is replaced on each call, while the player is taken from it only if none was set
// before. An unknown id or a catalog entry of another type is refused before any unit is touched.
void PlayHotroProcess::updateHotro(int skillId, MapClass& field, MonterObject* caster, const UnitList& own,
                                   const UnitList& other) {
    field_ = &field;
    if (!player_) player_ = field.player();
    const SkillObject* skill = getSkillById(skillId);
    if (!skill || skill->type != kSupportSkillType) {
        ENG_LOGW("support skill %d refused: not a support skill of the catalog", skillId);
        return;
    }
    ENG_LOGD("support: skill %d", skillId);
    // The field's lists change when a drained unit leaves; work on copies.
    const UnitList mine = own;
    const UnitList theirs = other;
    // The sign gives one helper two uses: skill 2 adds 5 to the wait of the other side, skill 18
    // takes 5 from the caster's own side.
    switch (skillId) {
        case 2: update1(theirs, 5, 1); break;
        case 6:
        case 30: update2(mine); break;
        case 7: addEff(mine, *skill, 1); break;
        case 12:
            if (caster) update3(caster, 20, 1);
            break;
        case 13:
        case 14:
        case 22: addEff(theirs, *skill, 3); break;
        case 15:
        case 16: addEff(mine, *skill, 3); break;
        case 18: update1(mine, 5, -1); break;
        case 26: addEff(mine, *skill, 1); break;
        case 29:
        case 45: addEff(theirs, *skill, 1); break;
        case 32: update4(mine, 10, 1); break;
        case 34: update5(theirs, 1); break;
        case 44:
            if (caster) addEffSingle(caster, *skill, 1);
            break;
        case 46: update6(mine, theirs); break;
        case 50: update5(mine, -1); break;
        default: ENG_LOGD("support skill %d has no action", skillId); break;
    }
}

void PlayHotroProcess::update1(const UnitList& units, int amount, int sign) {
    for (const auto& u : units) {
        // 1LL widens the product to 64 bits, so it cannot overflow before the saturating add.
        u->wait = sat::add(u->wait, 1LL * amount * sign);
        flash(*u);
    }
}

void PlayHotroProcess::update2(const UnitList& units) {
    for (const auto& u : units) {
        u->effects.clear();
        sapxepVitri(u.get());
        flash(*u);
    }
}

int PlayHotroProcess::update3(MonterObject* unit, int percent, int sign) {
    current_ = unit;
    // The product is an integer, the division single precision.
    int amount = battle::truncToInt(static_cast<float>(1LL * unit->upc[3] * percent) / 100.0f);
    unit->hp = sat::add(unit->hp, 1LL * sign * amount);
    if (field_) {
        field_->view().hpChanged(*unit);
        flash(*unit);
    }
    // This is the computed change, not what the unit had left: at 10 hit points and stat 3 of 100,
    // a 50 percent loss answers 50.
    return amount;
}

void PlayHotroProcess::update4(const UnitList& units, int percent, int sign) {
    for (const auto& u : units) update3(u.get(), percent, sign);
}

void PlayHotroProcess::update5(const UnitList& units, int mode) {
    for (const auto& u : units) {
        if (mode == 1)
            u->wait = sat::mul(u->wait, 2);
        else
            u->wait /= 2;
        flash(*u);
    }
}

void PlayHotroProcess::update6(const UnitList& own, const UnitList& other) {
    if (other.empty()) return;
    MonterObject* drained = other[battle::pickIndex(random_, static_cast<int>(other.size()))].get();
    int taken = update3(drained, 50, -1);
    flash(*drained);
    // What is shared is what was drained, so a unit left at 0 or below never
    // hands the caster's side a negative share.
    if (taken < 0) taken = 0;
    // The remainder is lost: 100 taken by three units gives 33 each. The empty check prevents a
    // division by zero.
    int share = own.empty() ? 0 : taken / static_cast<int>(own.size());
    for (const auto& u : own) {
        u->hp = sat::add(u->hp, share);
        if (field_) field_->view().hpChanged(*u);
        flash(*u);
    }
    // A drained unit below 1 hit point dies like one struck down by a hit.
    removeFallen(other);
}

void PlayHotroProcess::removeFallen(UnitList units) {
    // A copy: removal shrinks the field's lists, which callers may have passed.
    if (!field_) return;
    for (const auto& u : units)
        if (u->hp < 1) field_->removeHeroEp(u.get(), u->own);
}

void PlayHotroProcess::addEff(const UnitList& units, const SkillObject& skill, int uses) {
    for (const auto& u : units) {
        // A unit with three effects is skipped here, while addEffSingle still accepts it and
        // refuses from four on.
        if (static_cast<int>(u->effects.size()) >= kMaxEffects) continue;
        addEffect(u.get(), skill, uses);
    }
}

void PlayHotroProcess::addEffSingle(MonterObject* unit, const SkillObject& skill, int uses) {
    if (static_cast<int>(unit->effects.size()) > kMaxEffects) return;
    addEffect(unit, skill, uses);
}

void PlayHotroProcess::addEffect(MonterObject* unit, const SkillObject& skill, int uses) {
    current_ = unit;
    EffectObject e;
    e.kind = skill.id;
    e.uses = uses;
    // Taken before the push, so the first icon starts at x 10 and the third at 70.
    e.x = static_cast<float>(30 * static_cast<int>(unit->effects.size()) + 10);
    e.y = (!unit->own && player_ && player_->battleMode == BattleMode::kBoss) ? 230.0f : 130.0f;
    unit->effects.push_back(e);
    sapxepVitri(unit);
}

void PlayHotroProcess::sapxepVitri(MonterObject* unit) {
    unit->layoutEffects();
    if (field_) field_->view().effectsChanged(*unit);
}
