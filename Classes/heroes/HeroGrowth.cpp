/*
 * Spends store items on a hero and gives items back when the hero is released. The feeding and
 * learning calls share one pattern: check everything, change the hero, and take the units last,
 * because that can remove the stack from the store. Every change of power goes through addPower,
 * which keeps the hero's figure and the character's total in step and reports whether the
 * character's record changed too. Wearing an item adds its stats to the hero and taking it off
 * subtracts the same amounts, both through updateUpc.
 */
#include "heroes/HeroGrowth.h"

#include <algorithm>
#include <climits>

#include "base/Log.h"
#include "heroes/StarGrowthTable.h"
#include "shell/root/ActionDelegate.h"
#include "shell/rules/HeroLevelUp.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"

namespace {
constexpr int kSupportSkill = 2;
}  // namespace

HeroObjectOpen* HeroGrowth::entryOf(const HeroObject& hero) const { return player_.heroCatalog.find(hero.id); }

int HeroGrowth::typeOf(const HeroObject& hero) const {
    const HeroObjectOpen* entry = entryOf(hero);
    return entry ? entry->type : 0;
}

// An idrd of 0 marks an empty equipment slot, so it finds nothing. The pointer belongs to the
// store and is good only until that entry is erased.
ItemObject* HeroGrowth::storeItem(int idrd) const {
    if (idrd == 0) return nullptr;
    for (const auto& item : player_.store)
        if (item && item->idrd == idrd) return item.get();
    return nullptr;
}

int HeroGrowth::itemType(const ItemObject& item) const {
    const ItemObjectOpen* entry = player_.itemCatalog.find(item.id);
    return entry ? entry->type : 0;
}

// The one cost curve behind hero levels, star levels (at ten times the cost) and skill levels. A
// cost of zero or less ends the feeding loops, which keeps them from running on a free step.
int HeroGrowth::need(int level) const { return delegate_.getExp(level); }

bool HeroGrowth::usable(const ItemObject& stack, int type, int n) const {
    if (itemType(stack) != type) {
        ENG_LOGW("hero growth: item %d is not of item type %d", stack.id, type);
        return false;
    }
    if (n < 1 || n > stack.count || stack.status != 0) {
        ENG_LOGW("hero growth: %d units asked of stack %d, which has %d free", n, stack.idrd, stack.count);
        return false;
    }
    // The address is compared, not just the idrd, because useUnits erases by address: a copy
    // carrying the same idrd would pass the other checks and never leave the store.
    if (storeItem(stack.idrd) != &stack) {
        ENG_LOGW("hero growth: stack %d is not in the store", stack.idrd);
        return false;
    }
    return true;
}

// Only a hero with a status above 0 counts toward the character's power. True means the
// character's record changed as well, not merely the hero's.
bool HeroGrowth::addPower(HeroObject& hero, int delta) {
    hero.lc = sat::add(hero.lc, delta, sat::kScore);
    if (hero.status <= 0 || !player_.character) return false;
    player_.character->lc = sat::add(player_.character->lc, delta, sat::kScore);
    return true;
}

void HeroGrowth::useUnits(ItemObject& stack, int n) {
    stack.count = sat::add(stack.count, -int64_t(n), sat::kAmount);
    // A stack with reserved units stays in the store even at count 0. Otherwise the erase below
    // may destroy it, so callers must not read the stack after this call.
    if (stack.count > 0 || stack.reserved > 0) return;
    auto& store = player_.store;
    store.erase(std::remove_if(store.begin(), store.end(), [&stack](const auto& p) { return p.get() == &stack; }),
                store.end());
}

HeroGrowth::Result HeroGrowth::feedExp(HeroObject& hero, ItemObject& stack, int n) {
    Result r;
    const CharObject* ch = player_.character.get();
    if (!ch || !usable(stack, kExpItem, n) || stack.upc1 <= 0) return r;
    // At the cap the call returns before any units are taken, so nothing is wasted.
    if (hero.lv >= ch->lv) {
        ENG_LOGI("hero growth: hero %d stands at the character's level %d", hero.idrd, ch->lv);
        return r;
    }
    hero.exp = sat::add(hero.exp, int64_t(n) * stack.upc1, sat::kAmount);
    // One feeding can give several levels. If levels 5 and 6 cost 100 and 150, a level 5 hero with
    // 80 experience fed 3 units of 60 has 260, pays 100 then 150, and ends at level 7 with 10
    // left.
    for (int cost = need(hero.lv); cost > 0 && hero.exp >= cost; cost = need(hero.lv)) {
        hero.exp -= cost;
        r.characterPower |= HeroLevelUp::rise(player_, hero);
        ++r.steps;
        // Experience past the cap stays for later, even when it would give the next level.
        if (hero.lv >= ch->lv) break;
    }
    useUnits(stack, n);
    r.done = true;
    return r;
}

HeroGrowth::Result HeroGrowth::feedStar(HeroObject& hero, ItemObject& stack, int n) {
    Result r;
    if (!usable(stack, kStarExpItem, n) || stack.upc1 <= 0) return r;
    if (hero.upstar >= hero.star) {
        ENG_LOGI("hero growth: hero %d has all its %d stars", hero.idrd, hero.star);
        return r;
    }
    const int type = typeOf(hero);
    hero.upstarexp = sat::add(hero.upstarexp, int64_t(n) * stack.upc1, sat::kAmount);
    // The cost is computed in 64 bits because ten times a large curve value could overflow an int.
    for (int64_t cost = 10LL * need(hero.upstar); cost > 0 && hero.upstarexp >= cost;
         cost = 10LL * need(hero.upstar)) {
        hero.upstarexp = sat::add(hero.upstarexp, -cost, sat::kAmount);
        hero.upstar = sat::add(hero.upstar, 1, sat::kLevel);
        // The star is raised first because the table is asked for the growth of the star just
        // reached.
        StarGrowthTable::addStar(hero, type, hero.upstar);
        r.characterPower |= addPower(hero, kStarPower);
        ++r.steps;
        if (hero.upstar >= hero.star) break;
    }
    useUnits(stack, n);
    r.done = true;
    return r;
}

HeroGrowth::Result HeroGrowth::feedSkill(HeroObject& hero, int slot, ItemObject& stack, int n) {
    Result r;
    // The slot object holds pointers into the hero, so writing through it changes the hero
    // directly.
    HeroSkillSlot s = HeroSkillSlot::of(hero, slot);
    if (!s || *s.id == 0) {
        ENG_LOGW("hero growth: skill slot %d of hero %d holds no skill", slot, hero.idrd);
        return r;
    }
    const SkillObject* skill = player_.skillCatalog.find(*s.id);
    if (!skill || skill->type == kSupportSkill) {
        ENG_LOGW("hero growth: skill %d cannot take experience", *s.id);
        return r;
    }
    // A skill may not pass its hero's level. The same limit is tested after each step in the loop,
    // and experience beyond it stays in the slot.
    if (*s.level >= hero.lv || !usable(stack, kSkillExpItem, n) || stack.upc1 <= 0) return r;
    *s.exp = sat::add(*s.exp, int64_t(n) * stack.upc1, sat::kAmount);
    for (int cost = need(*s.level); cost > 0 && *s.exp >= cost; cost = need(*s.level)) {
        *s.exp -= cost;
        *s.level = sat::add(*s.level, 1, sat::kLevel);
        r.characterPower |= addPower(hero, kSkillLevelPower);
        ++r.steps;
        if (*s.level >= hero.lv) break;
    }
    useUnits(stack, n);
    r.done = true;
    return r;
}

HeroGrowth::Result HeroGrowth::learnSkill(HeroObject& hero, int slot, ItemObject& book) {
    Result r;
    HeroSkillSlot s = HeroSkillSlot::of(hero, slot);
    // A slot whose skill the catalog lacks counts as empty and may learn anew.
    if (slot < 3 || !s || (*s.id != 0 && player_.skillCatalog.find(*s.id))) {
        ENG_LOGW("hero growth: slot %d of hero %d cannot learn a skill", slot, hero.idrd);
        return r;
    }
    if (!usable(book, kSkillBook, 1)) return r;
    // The book carries the id of the skill it teaches in upc1.
    const SkillObject* skill = player_.skillCatalog.find(book.upc1);
    if (!skill) {
        ENG_LOGW("hero growth: skill book %d teaches skill %d, which the catalog lacks", book.idrd, book.upc1);
        return r;
    }
    // Items already worn gave this slot nothing while it was empty, since updateUpc skips empty
    // slots. The bonus is therefore built up here: with upc14 at 2 and one worn item granting 3
    // levels of this very skill, it starts at 5. It must match what updateUpc would have added, or
    // taking those items off later would subtract too much or too little.
    int bonus = hero.upc14;
    for (int t = 1; t <= 6; ++t) {
        const ItemObject* worn = storeItem(*equipSlot(hero, t));
        if (worn && worn->upc15 == skill->id) bonus = sat::add(bonus, worn->upcvl15, sat::kStat);
    }
    *s.id = skill->id;
    *s.level = 1;
    *s.bonus = bonus;
    *s.exp = 0;
    const int power = skill->lc;
    useUnits(book, 1);
    r.characterPower = addPower(hero, power);
    r.done = true;
    return r;
}

// The item type doubles as the slot number, 1 to 6. Any other type gives null, which equip uses to
// refuse items that cannot be worn.
int* HeroGrowth::equipSlot(HeroObject& h, int itemType) {
    int* slots[6] = {&h.it1, &h.it2, &h.it3, &h.it4, &h.it5, &h.it6};
    return itemType >= 1 && itemType <= 6 ? slots[itemType - 1] : nullptr;
}

// The sign is +1 to put the item on and -1 to take it off. The amounts are read from the item each
// time, so its stats must not change while it is worn unless the old ones are subtracted first.
bool HeroGrowth::updateUpc(HeroObject& h, const ItemObject& item, int sign) {
    int* stats[8] = {&h.upc1, &h.upc2, &h.upc3, &h.upc4, &h.upc5, &h.upc6, &h.upc7, &h.upc8};
    const int base[8] = {item.upc1, item.upc2, item.upc3, item.upc4, item.upc5, item.upc6, item.upc7, item.upc8};
    const int up[8] = {item.upcup1, item.upcup2, item.upcup3, item.upcup4,
                       item.upcup5, item.upcup6, item.upcup7, item.upcup8};
    // Base and upgrade count together: a base of 40 with an upgrade of 15 moves the stat by 55
    // either way.
    for (int k = 0; k < 8; ++k) *stats[k] = sat::add(*stats[k], int64_t(sign) * (int64_t(base[k]) + up[k]), sat::kStat);
    h.upc9 = sat::add(h.upc9, int64_t(sign) * item.upc9, sat::kStat);
    h.upc10 = sat::add(h.upc10, int64_t(sign) * item.upc10, sat::kStat);
    h.upc11 = sat::add(h.upc11, int64_t(sign) * item.upc11, sat::kStat);
    h.upc12 = sat::add(h.upc12, int64_t(sign) * item.upc12, sat::kStat);
    // Static-skill levels go to the two innate skills, dynamic ones to every learnt skill.
    const int64_t staticLevels = int64_t(sign) * item.upc13, dynamicLevels = int64_t(sign) * item.upc14;
    h.upc13 = sat::add(h.upc13, staticLevels, sat::kStat);
    h.upc14 = sat::add(h.upc14, dynamicLevels, sat::kStat);
    for (int slot = 1; slot <= 6; ++slot) {
        HeroSkillSlot s = HeroSkillSlot::of(h, slot);
        if (*s.id <= 0) continue;
        *s.bonus = sat::add(*s.bonus, slot <= 2 ? staticLevels : dynamicLevels, sat::kStat);
        // Levels for one named skill come on top of the general ones, whichever slot holds that
        // skill.
        if (item.upc15 > 0 && *s.id == item.upc15) *s.bonus = sat::add(*s.bonus, int64_t(sign) * item.upcvl15, sat::kStat);
    }
    return addPower(h, sat::mul(sign, item.lc));
}

// A toggle: a free item is put on, and an item this hero wears in its slot is taken off. The
// characterPower flag is written only when one of these happened, so the caller should set it
// beforehand.
HeroGrowth::Equip HeroGrowth::equip(HeroObject& hero, ItemObject& item, bool* characterPower) {
    const int t = itemType(item);
    int* slot = equipSlot(hero, t);
    if (!slot || storeItem(item.idrd) != &item) {
        ENG_LOGW("hero growth: item %d (item type %d) has no equipment slot", item.idrd, t);
        return Equip::Refused;
    }
    bool power = false;
    Equip result = Equip::Refused;
    if (item.hoid == 0 && item.status == 0 && item.count > 0) {
        // The previous item is freed only if it names this hero as its wearer, and its stats leave
        // before the new ones arrive. This swap asks for no store room.
        if (ItemObject* old = storeItem(*slot); old && old != &item && old->hoid == hero.idrd) {
            old->status = 0;
            old->hoid = 0;
            power |= updateUpc(hero, *old, -1);
        }
        item.hoid = hero.idrd;
        item.status = 1;
        *slot = item.idrd;
        power |= updateUpc(hero, item, +1);
        result = Equip::Worn;
    } else if (item.hoid == hero.idrd && *slot == item.idrd) {
        // A true answer means there is no room. The question comes before any change, so on
        // refusal the hero still wears the item.
        if (delegate_.checkCountItem(t, 1, kStackRoom)) {
            delegate_.openMessage(delegate_.getText(kNoRoomText));
            return Equip::NoRoom;
        }
        item.status = 0;
        item.hoid = 0;
        *slot = 0;
        power |= updateUpc(hero, item, -1);
        result = Equip::TakenOff;
    } else {
        ENG_LOGW("hero growth: item %d is worn by %d, not by hero %d in its slot", item.idrd, item.hoid, hero.idrd);
        return Equip::Refused;
    }
    if (characterPower) *characterPower = power;
    return result;
}

// Returns 0 when release is allowed, else the id of the text giving the reason; the first reason
// that applies wins. Equipment has to come off beforehand because release does not clear the
// wearer noted on the items.
int HeroGrowth::releaseRefusal(const HeroObject& h) const {
    if (player_.heroes.size() <= static_cast<size_t>(kMinHeroes)) return 182;
    for (int it : {h.it1, h.it2, h.it3, h.it4, h.it5, h.it6})
        if (it != 0) return 183;
    if (h.status > 0) return 184;
    return 0;
}

// Stops soon after the cap is passed, to save work, so the result can exceed it by one step: costs
// 60, 70, 80 with a cap of 100 give 130. An empty range gives 0.
int64_t HeroGrowth::curveSum(int from, int to, int64_t cap) const {
    int64_t sum = 0;
    for (int i = from; i <= to && sum <= cap; ++i) sum += std::max(0, need(i));
    return sum;
}

HeroGrowth::Refund HeroGrowth::refundOf(const HeroObject& h) const {
    // Past this much experience every count is at its most anyway.
    constexpr int64_t kCap = int64_t(kRefundUnit) * kRefundMost;
    // Reaching a level means having paid for the ones below it: a level 4 hero counts the costs of
    // levels 1, 2 and 3. Unspent experience is not refunded.
    const int64_t levels = curveSum(1, h.lv - 1, kCap);
    // The six skill levels are added first and their sum counts as one level.
    const int64_t skillLevels =
        int64_t(h.skup1) + h.skup2 + h.skupd1 + h.skupd2 + h.skupd3 + h.skupd4;
    // For example skill levels 3, 2 and 1 with the rest at 0 add up to 6 and count the costs of 1
    // to 5. The sum is held to INT_MAX before it is narrowed to int.
    const int64_t skills = curveSum(1, static_cast<int>(std::min<int64_t>(skillLevels, INT_MAX)) - 1, kCap);
    // The factor 10 mirrors the star cost in feedStar; the two must change together.
    const int64_t stars = 10 * curveSum(1, h.upstar - 1, kCap);
    Refund r;
    // The order matches kRefundItems. The clamp gives at least one of each item, even for a hero
    // that never grew.
    const int64_t sums[3] = {levels, skills, stars};
    for (int i = 0; i < 3; ++i)
        r.counts[i] = static_cast<int>(std::clamp<int64_t>(sums[i] / kRefundUnit, 1, kRefundMost));
    return r;
}

bool HeroGrowth::release(const HeroObject& hero) {
    if (int refusal = releaseRefusal(hero); refusal != 0) {
        ENG_LOGW("hero growth: hero %d may not be released (text %d)", hero.idrd, refusal);
        return false;
    }
    ItemObjectOpen* entries[3];
    // All three entries are looked up before anything is handed out, so a gap in the catalog
    // leaves both hero and store untouched.
    for (int i = 0; i < 3; ++i) {
        entries[i] = player_.itemCatalog.find(kRefundItems[i]);
        if (!entries[i]) {
            ENG_LOGE("hero growth: refund item %d is missing from the item catalog; hero %d stays", kRefundItems[i],
                     hero.idrd);
            return false;
        }
    }
    const Refund refund = refundOf(hero);
    for (int i = 0; i < 3; ++i)
        if (!delegate_.newItem(entries[i], kRefundLevel, refund.counts[i], i + 1, 3))
            ENG_LOGW("hero growth: refund item %d could not be made", kRefundItems[i]);
    auto& heroes = player_.heroes;
    // The refund has to be worked out before this point, because erasing the entry may destroy the
    // hero that the reference names.
    heroes.erase(std::remove_if(heroes.begin(), heroes.end(), [&hero](const auto& p) { return p.get() == &hero; }),
                 heroes.end());
    return true;
}
