/*
 * Adds permanent bonuses into a battle unit's upc array and then fills its hit points from stat 3.
 * addHero runs the full chain of houses, medal tier, manuals, passive skills and bonds, while
 * addHero2 runs the passives alone. Both share addPassives, and the bonus amounts end up in raise,
 * which adds with saturation. Nothing records that a unit has been raised, so a second call on the
 * same unit adds everything again.
 */
#include "battle/ControlHeroAddUpc.h"

#include "base/Log.h"
#include "battle/MonterObject.h"
#include "shell/rules/BondRule.h"
#include "shell/rules/ManualRule.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"

namespace {
constexpr int kPassiveSkillType = 0;
constexpr int kAttackHouse = 2;
constexpr int kHitPointHouse = 5;

// Takes the amount as long long so callers can multiply in 64 bits before the sum is clamped. The
// stat index is not checked here; callers pass 1 to 5.
void raise(MonterObject& unit, int stat, long long by) { unit.upc[stat] = sat::add(unit.upc[stat], by); }
}  // namespace

const HeroObjectOpen* ControlHeroAddUpc::getHeroOpenById(int id) const {
    return player_ ? player_->heroCatalog.find(id) : nullptr;
}

const SkillObject* ControlHeroAddUpc::getSkillById(int id) const {
    return player_ ? player_->skillCatalog.find(id) : nullptr;
}

HeroObject* ControlHeroAddUpc::getHeroByHoid(int idrd) const {
    // Id 0 is no usable key, because enemies share it, so it must not match a hero.
    if (idrd == 0 || !player_) return nullptr;
    for (const auto& h : player_->heroes)
        if (h && h->idrd == idrd) return h.get();
    return nullptr;
}

int ControlHeroAddUpc::houseLevel(int id) const {
    const HouseObjectOpen* house = player_ ? player_->houses.find(id) : nullptr;
    if (!house) {
        ENG_LOGW("house %d missing: its battle bonus counts as level 0", id);
        return 0;
    }
    return house->lv;
}

void ControlHeroAddUpc::addHero(const HeroObject& hero, MonterObject& unit) {
    if (!player_) {
        ENG_LOGE("battle bonuses asked without a game model");
        return;
    }
    // Every bonus saturates: stats and levels come from files and may be huge.
    const int attackHouse = houseLevel(kAttackHouse);
    raise(unit, 1, 2LL * attackHouse);
    raise(unit, 2, 2LL * attackHouse);
    raise(unit, 3, 10LL * houseLevel(kHitPointHouse));

    const CharObject* ch = player_->character.get();
    // Without a character the cup count is taken as 0, and the bonus of that tier is still added.
    const int tier = CharObject::medalTierOf(ch ? ch->thecup : 0);
    raise(unit, 1, CharObject::medalBonusOf(tier));
    raise(unit, 2, CharObject::medalBonusOf(tier));

    const HeroObjectOpen* open = getHeroOpenById(hero.id);
    if (!open) ENG_LOGW("hero %d: catalog id %d missing, no manual or bond bonus", hero.idrd, hero.id);
    const int type = open ? open->type : 0;
    if (ch) {
        for (int n = 1; n <= ManualRule::kManuals; ++n) {
            const ManualRule::Amounts a = ManualRule::perLevel(type, n);
            updateBkUpc(unit, ManualRule::levelOf(*ch, n), a[0], a[1], a[2], a[3], a[4]);
        }
    }

    addPassives(hero, unit);

    // Bonds come after the flat bonuses because they are a share of the stat as it stands by then;
    // moved earlier, they would yield less.
    if (open) {
        const auto partners = BondRule::partners(*open);
        for (int k = 1; k <= BondRule::kPartners; ++k) addKyduyen(unit, partners[k - 1], k);
    }
    // Must stay last, since any step above may raise stat 3 and the unit would otherwise start
    // below its full hit points.
    unit.hp = unit.upc[3];
}

void ControlHeroAddUpc::addHero2(const HeroObject& hero, MonterObject& unit) {
    addPassives(hero, unit);
    unit.hp = unit.upc[3];
}

// Passes all six skill slots, active ones too, and leaves it to addSkill to drop those that are
// not passive.
void ControlHeroAddUpc::addPassives(const HeroObject& hero, MonterObject& unit) {
    addSkill(unit, hero.skstatic1, hero.skup1, hero.skup1_equip);
    addSkill(unit, hero.skstatic2, hero.skup2, hero.skup2_equip);
    addSkill(unit, hero.skdynamic1, hero.skupd1, hero.skupd1_equip);
    addSkill(unit, hero.skdynamic2, hero.skupd2, hero.skupd2_equip);
    addSkill(unit, hero.skdynamic3, hero.skupd3, hero.skupd3_equip);
    addSkill(unit, hero.skdynamic4, hero.skupd4, hero.skupd4_equip);
}

void ControlHeroAddUpc::updateBkUpc(MonterObject& unit, int level, int c1, int c2, int c3, int c4, int c5) {
    raise(unit, 1, 1LL * level * c1);
    raise(unit, 2, 1LL * level * c2);
    raise(unit, 3, 1LL * level * c3);
    raise(unit, 4, 1LL * level * c4);
    raise(unit, 5, 1LL * level * c5);
}

void ControlHeroAddUpc::addSkill(MonterObject& unit, int skillId, int level, int bonusLevel) {
    // Level 0 drops the skill even when bonusLevel is positive, so the equipment bonus counts only
    // on top of a real level.
    if (skillId == 0 || level == 0) return;
    const SkillObject* skill = getSkillById(skillId);
    if (!skill || skill->type != kPassiveSkillType) return;
    const long long n = static_cast<long long>(level) + bonusLevel;
    const int values[5] = {skill->upc1, skill->upc2, skill->upc3, skill->upc4, skill->upc5};
    for (int k = 1; k <= 5; ++k) {
        const long long v = values[k - 1];
        // The 7 % step is cut to a whole number before it is multiplied by the level. With v = 50
        // and n = 3 the step is 350 / 100 = 3, giving 50 + 9 = 59; with v = 10 the step is 0 and
        // the level adds nothing.
        if (v > 0) raise(unit, k, sat::clamp(v + (v * 7 / 100) * n));
    }
}

void ControlHeroAddUpc::addKyduyen(MonterObject& unit, int partnerId, int k) {
    // k serves as both the partner's position and the stat it raises, so it must be a valid index
    // before upc is read.
    if (k < 1 || k > BondRule::kPartners || !player_) return;
    if (BondRule::placed(*player_, partnerId)) raise(unit, k, BondRule::bonus(unit.upc[k]));
}
