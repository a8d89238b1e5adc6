/*
 * Resolves an attack in one pass: the slot yields two flat bonuses from the hero's skill, the
 * attacker's type fills the target list, and each target then goes through defence breaks, base
 * damage, miss, critical, flat bonuses and the remaining effects before it loses hit points. The
 * check methods for effects spend uses as they read, so calling one twice for the same hit costs
 * twice. The rolls share one random stream, so their order decides the outcome of a seeded run.
 * After the loop the target list holds the survivors.
 */
#include "battle/PlaySatthuongProcess.h"

#include <algorithm>

#include "base/Log.h"
#include "battle/BattleMath.h"
#include "battle/MapClass.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"

namespace {

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// upc + (upc × 7 / 100) × n: the per-level step is truncated before it is multiplied.
// Every step of the damage works wide and saturates: stats and levels come
// from files and may be huge.
int skillValue(int v, int n) { return v > 0 ? sat::clamp(v + (v * 7LL / 100) * n) : 0; }

bool onPlace(const MonterObject& u, const int line[3]) {
    return u.place == line[0] || u.place == line[1] || u.place == line[2];
}

// The order of the lines is the search order, and places are numbered row by row, so a column
// steps by 3.
constexpr int kColumns[3][3] = {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}};
constexpr int kRowsFront[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
// An attacker in the middle row looks at the opposing middle row first, then at 1-2-3, then at
// 7-8-9.
constexpr int kRowsMiddle[3][3] = {{4, 5, 6}, {1, 2, 3}, {7, 8, 9}};
constexpr int kRowsBack[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};

}  // namespace

PlaySatthuongProcess::PlaySatthuongProcess(eng::Random& random) : random_(random) {}

HeroObject* PlaySatthuongProcess::getHeroByHoid(int idrd) const {
    // Zero stands for no id, so it must not match a hero whose id is 0.
    if (idrd == 0 || !player_) return nullptr;
    for (const auto& h : player_->heroes)
        if (h && h->idrd == idrd) return h.get();
    return nullptr;
}

HeroObject* PlaySatthuongProcess::getHeroMonterByStatus(int place) const {
    if (place == 0 || !player_) return nullptr;
    for (const auto& h : player_->enemyTeam)
        if (h && h->status == place) return h.get();
    return nullptr;
}

// Outside a replay the two sides are looked up differently: own units by hero instance id,
// opposing units by the place kept in the hero's status.
HeroObject* PlaySatthuongProcess::heroOf(const MonterObject& unit) const {
    if (player_ && player_->battleMode == BattleMode::kArenaReplay) {
        // A replay puts both teams in the enemy team, so two heroes may share
        // a place: take the one of the unit's own side.
        if (unit.place == 0) return nullptr;
        for (const auto& h : player_->enemyTeam)
            if (h && h->status == unit.place && (h->isown == 1) == unit.own) return h.get();
        return nullptr;
    }
    return unit.own ? getHeroByHoid(unit.heroIdrd) : getHeroMonterByStatus(unit.place);
}

// A null attacker, a slot out of range or a missing hero ends the attack before any damage. These
// returns come before the target list is cleared, so targets() still answers the previous attack's
// list.
void PlaySatthuongProcess::updateSatthuong(int slot, MapClass& field, MonterObject* attacker, const UnitList& other) {
    field_ = &field;
    if (!player_) player_ = field.player();
    ENG_LOGD("attack: skill slot %d", slot);
    if (!attacker) return;
    if (slot < 0 || slot > 6) {
        ENG_LOGW("attack from skill slot %d refused: slots are 0 to 6", slot);
        return;
    }

    // Both stay 0 for a normal attack and for a skill id that the catalog does not hold.
    int value1 = 0;
    int value2 = 0;
    if (slot > 0) {
        HeroObject* hero = heroOf(*attacker);
        if (!hero) {
            ENG_LOGW("attack skill of unit %d: its hero is not found, nothing happens", attacker->heroIdrd);
            return;
        }
        int skillId = 0;
        int n = 0;
        // The level is the hero's own plus the one from equipment. The default case is slot 6,
        // since the range was checked above.
        switch (slot) {
            case 1: skillId = hero->skstatic1; n = hero->skup1 + hero->skup1_equip; break;
            case 2: skillId = hero->skstatic2; n = hero->skup2 + hero->skup2_equip; break;
            case 3: skillId = hero->skdynamic1; n = hero->skupd1 + hero->skupd1_equip; break;
            case 4: skillId = hero->skdynamic2; n = hero->skupd2 + hero->skupd2_equip; break;
            case 5: skillId = hero->skdynamic3; n = hero->skupd3 + hero->skupd3_equip; break;
            default: skillId = hero->skdynamic4; n = hero->skupd4 + hero->skupd4_equip; break;
        }
        if (const SkillObject* skill = player_ ? player_->skillCatalog.find(skillId) : nullptr) {
            value1 = skillValue(skill->upc1, n);
            value2 = skillValue(skill->upc2, n);
        }
        ENG_LOGD("attack: the skill adds %d damage", value1 + value2);
    }

    targets_.clear();
    switch (attacker->type) {
        case 1: getMonterSatthuong1(other, attacker->place); break;
        case 2: getMonterSatthuong2(other, attacker->place); break;
        case 3: getMonterSatthuong3(other, attacker->place); break;
        case 4: getMonterSatthuong4(other, attacker->place); break;
        case 5: getMonterSatthuong5(other, attacker->place); break;
        default: ENG_LOGW("attacker %d has type %d: no targets", attacker->heroIdrd, attacker->type); break;
    }
    ENG_LOGD("attack: a type %d attacker hits %d targets", attacker->type, static_cast<int>(targets_.size()));

    // Read once before the loop: kinds 16 and 15 lose one use per attack, however many targets
    // there are, and all targets share the bonus. The attacker's kinds 13 and 44 are instead spent
    // per hit, in checkEff5.
    const int accuracyBonus = checkEff1(attacker);
    const int criticalBonus = checkEff2(attacker);

    size_t i = 0;
    while (i < targets_.size()) {
        // This shared pointer keeps the unit alive after it is erased from the targets and removed
        // from the field.
        std::shared_ptr<MonterObject> target = targets_[i];
        MonterObject* t = target.get();
        current_ = t;
        const int break1 = checkEff3(t);
        const int break2 = checkEff4(t);
        int damage = getSatthuong(attacker, t, break1, break2);
        // Both rolls are made for every target, even after a miss, so each target takes exactly
        // two draws from the stream.
        if (!checkChinhxac(attacker, accuracyBonus)) {
            ENG_LOGD("attack: missed, half damage");
            damage /= 2;
        }
        if (checkChimang(attacker, criticalBonus)) {
            // With damage 200 and stat 10 at 50, the critical gives 300.
            damage = sat::clamp(damage + 1LL * damage * attacker->upc[10] / 100);
            ENG_LOGD("attack: critical hit");
        }
        field.addSkill(attacker->type, t->position);
        // Added after the rolls, so neither a miss nor a critical scales the skill's part: a base
        // of 201 that misses becomes 100, and a skill worth 40 makes it 140. The effects below do
        // act on the sum.
        damage = sat::clamp(1LL * damage + value1 + value2);
        damage = checkEff5(attacker, damage);
        damage = checkEff6(attacker, t, damage);
        t->hp = sat::add(t->hp, -1LL * damage);
        // Boss damage and arena score count the full hit, even the part beyond the target's
        // remaining hit points.
        if (!t->own && player_) {
            CharObject* c = player_->character.get();
            if (player_->battleMode == BattleMode::kBoss && c) c->bosshp = sat::add(c->bosshp, damage, sat::kScore);
            if (player_->battleMode == BattleMode::kArenaAttack)
                player_->damageScore = sat::add(player_->damageScore, damage, sat::kScore);
        }
        if (t->hp < 1) {
            ENG_LOGD("attack: unit %d falls", t->heroIdrd);
            // The index stays put, because erasing moves the next target into this slot. A fallen
            // unit gets no gauge update and no damage number.
            targets_.erase(targets_.begin() + static_cast<long>(i));
            field.removeHeroEp(t, !attacker->own);
            continue;
        }
        field.view().hpChanged(*t);
        field.addHpView(damage, t->position);
        ++i;
    }
    current_ = nullptr;
    // Icons are laid out once at the end, when the uses spent during the attack are settled.
    sapxepVitri(attacker);
    for (const auto& t : targets_) sapxepVitri(t.get());
}

// Takes every unit on the first line that holds one and ignores later lines. With units on 2, 5
// and 9, the columns give 2 and 5.
void PlaySatthuongProcess::pickLines(const UnitList& other, const int (*lines)[3], int lineCount) {
    targets_.clear();
    for (int l = 0; l < lineCount; ++l) {
        for (const auto& u : other)
            if (onPlace(*u, lines[l])) targets_.push_back(u);
        if (!targets_.empty()) return;
    }
}

// Drops random units until three remain, keeping their order. Five units cost two draws, three or
// fewer cost none.
void PlaySatthuongProcess::pickRandom(const UnitList& other) {
    targets_ = other;
    while (targets_.size() > 3) {
        int drop = battle::pickIndex(random_, static_cast<int>(targets_.size()));
        targets_.erase(targets_.begin() + drop);
    }
}

void PlaySatthuongProcess::getMonterSatthuong1(const UnitList& other, int place) { pickLines(other, kColumns, 3); }

void PlaySatthuongProcess::getMonterSatthuong2(const UnitList& other, int place) {
    if (place >= 7)
        pickLines(other, kRowsBack, 3);
    else if (place >= 4)
        pickLines(other, kRowsMiddle, 3);
    else
        pickLines(other, kRowsFront, 3);
}

void PlaySatthuongProcess::getMonterSatthuong3(const UnitList& other, int place) { pickLines(other, kColumns, 3); }

void PlaySatthuongProcess::getMonterSatthuong4(const UnitList& other, int place) { pickRandom(other); }

void PlaySatthuongProcess::getMonterSatthuong5(const UnitList& other, int place) { pickRandom(other); }

int PlaySatthuongProcess::getSatthuong(const MonterObject* a, const MonterObject* t, int b1, int b2) {
    // The five types form a ring: type 1 has the advantage over 2, and 5 over 1. The stronger side
    // adds the attacker's stat 11 as a percentage, the weaker loses the target's stat 12, both
    // held within 75 percent.
    float e = 0.0f;
    if (t->type == a->type - 1 || t->type == a->type + 4)
        e = -static_cast<float>(t->upc[12]) / 100.0f;
    else if (t->type == a->type + 1 || t->type == a->type - 4)
        e = static_cast<float>(a->upc[11]) / 100.0f;
    e = clampf(e, -0.75f, 0.75f);

    // A defence of 200 gives 20 + 10 = 30 percent reduction, and a break of 10 lowers it to 20. An
    // attack of 500 then keeps about 400.
    float ratio1 = clampf((static_cast<float>(t->upc[4]) / 10.0f + 10.0f) / 100.0f - static_cast<float>(b1) / 100.0f, 0.1f, 0.75f);
    float ratio2 = clampf((static_cast<float>(t->upc[5]) / 10.0f + 10.0f) / 100.0f - static_cast<float>(b2) / 100.0f, 0.1f, 0.75f);
    const float atk1 = static_cast<float>(a->upc[1]);
    const float atk2 = static_cast<float>(a->upc[2]);
    int part1 = battle::truncToInt(atk1 - ratio1 * atk1);
    int part2 = battle::truncToInt(atk2 - ratio2 * atk2);
    int m = sat::add(part1, part2);
    int total = battle::truncToInt(static_cast<float>(m) + e * static_cast<float>(m));
    // The factors above cannot turn a positive sum negative, so this applies when negative attack
    // stats do.
    if (total < 0) total = 10;
    ENG_LOGD("sat thuong = %d", total);
    return sat::clamp(total + 1LL * total * a->upc[9] / 100);
}

bool PlaySatthuongProcess::checkChinhxac(const MonterObject* a, int accuracyBonus) {
    // Stat 7 at 100 gives 80 percent; one kind-16 effect would make it 100, which is cut to 98.
    float p = clampf((static_cast<float>(a->upc[7]) / 10.0f + 70.0f) / 100.0f + static_cast<float>(accuracyBonus) / 100.0f,
                     0.70f, 0.98f);
    return random_.uniform() <= p;
}

bool PlaySatthuongProcess::checkChimang(const MonterObject* a, int criticalBonus) {
    // Stat 6 at 50 gives 10 percent, and one kind-15 effect raises it to 30.
    float p = clampf((static_cast<float>(a->upc[6]) / 10.0f + 5.0f) / 100.0f + static_cast<float>(criticalBonus) / 100.0f,
                     0.05f, 0.40f);
    return random_.uniform() <= p;
}

int PlaySatthuongProcess::checkEff1(MonterObject* a) {
    int bonus = 0;
    // Effects of the same kind add up, so two give 40. Spent ones are dropped after the loop, as
    // removing them inside would invalidate the iteration.
    for (EffectObject& e : a->effects)
        if (e.kind == 16) { bonus += 20; --e.uses; }
    a->dropSpentEffects();
    return bonus;
}

int PlaySatthuongProcess::checkEff2(MonterObject* a) {
    int bonus = 0;
    for (EffectObject& e : a->effects)
        if (e.kind == 15) { bonus += 20; --e.uses; }
    a->dropSpentEffects();
    return bonus;
}

int PlaySatthuongProcess::checkEff3(MonterObject* t) {
    int brk = 0;
    for (EffectObject& e : t->effects)
        if (e.kind == 14) { brk += 10; --e.uses; }
    t->dropSpentEffects();
    return brk;
}

// Kind 14 is read here and in checkEff3, so one hit takes up to two of its uses.
int PlaySatthuongProcess::checkEff4(MonterObject* t) {
    int brk = 0;
    for (EffectObject& e : t->effects) {
        if (e.kind == 14) { brk += 10; --e.uses; }
        else if (e.kind == 22) { brk += 30; --e.uses; }
    }
    t->dropSpentEffects();
    return brk;
}

// Each percentage acts on the running damage in list order: 100 with a 44 and then a 13 becomes
// 150, then 135.
int PlaySatthuongProcess::checkEff5(MonterObject* a, int damage) {
    for (EffectObject& e : a->effects) {
        if (e.kind == 13) { damage = sat::clamp(damage - damage * 10LL / 100); --e.uses; }
        else if (e.kind == 44) { damage = sat::clamp(damage + damage * 50LL / 100); --e.uses; }
    }
    a->dropSpentEffects();
    return damage;
}

int PlaySatthuongProcess::checkEff6(MonterObject* a, MonterObject* t, int damage) {
    // List order matters: with 100 damage, a 7 before a 26 sends 50 back to the attacker and
    // leaves 0 for the target, while a 26 first makes the reflection 0 as well.
    for (EffectObject& e : t->effects) {
        if (e.kind == 7) {
            damage /= 2;
            // Reflection hurts the attacker but never kills it.
            a->hp = sat::add(a->hp, -1LL * damage);
            if (a->hp < 1) a->hp = 1;
            --e.uses;
        } else if (e.kind == 26) {
            damage = 0;
            --e.uses;
        } else if (e.kind == 45) {
            damage = sat::clamp(damage + damage * 20LL / 100);
            --e.uses;
        }
    }
    t->dropSpentEffects();
    return damage;
}

void PlaySatthuongProcess::sapxepVitri(MonterObject* unit) {
    unit->layoutEffects();
    if (field_) field_->view().effectsChanged(*unit);
}
