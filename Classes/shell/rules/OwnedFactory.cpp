/*
 * Builds heroes and items directly in the player's lists. newHero and newItem append a record only
 * after drawing an instance id no other record of that list holds, so a failure leaves the lists
 * unchanged. newItem first settles the level and value, then tries to stack, and only then makes a
 * record whose lines depend on the item type. Neither checks for room; a caller asks
 * checkCountItem or checkCountHero beforehand. The draws share one random stream, so adding or
 * reordering one changes the results that follow.
 */
#include "shell/rules/OwnedFactory.h"

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "shell/rules/GetSkill.h"
#include "shell/rules/HeroBaseStats.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"

namespace {

bool isEquipment(int type) { return type >= 1 && type <= 9; }

// Equipment and types 18 and 19 get a record of their own, because their contents are drawn per
// item.
bool stacks(int type) { return !isEquipment(type) && type != 18 && type != 19; }

}  // namespace

OwnedFactory::OwnedFactory(PlayerClass& player, eng::Random& random) : player_(player), random_(random) {}

// Ids start at 1, so 0 is never given out. When all tries clash, `out` keeps its old value and the
// caller must drop the record.
template <class Taken>
bool OwnedFactory::drawInstanceId(Taken taken, int& out) {
    for (int check = 0; check < kIdChecks; ++check) {
        const float r = random_.uniform();
        const int id = static_cast<int>(r * 999999.0f + 1.0f);
        if (!taken(id)) {
            out = id;
            return true;
        }
    }
    return false;
}

// The product is taken in 64 bits so a large level cannot overflow it. The fraction is cut: k 15
// at level 2 with a draw of 0.5 gives 15, and with 0.99 gives 29.
int OwnedFactory::roll(int k, int lv) {
    return sat::fromReal(static_cast<float>(1LL * k * lv) * random_.uniform());
}

HeroObject* OwnedFactory::newHero(const HeroObjectOpen& entry) {
    auto hero = std::make_shared<HeroObject>();
    hero->id = entry.id;
    const auto& owned = player_.heroes;
    auto taken = [&owned](int id) {
        return std::any_of(owned.begin(), owned.end(), [id](const auto& h) { return h && h->idrd == id; });
    };
    if (!drawInstanceId(taken, hero->idrd)) {
        ENG_LOGW("heroes: no free instance id for hero %d after %d tries; none made", entry.id, kIdChecks);
        return nullptr;
    }
    hero->star = 7;
    hero->lv = 1;
    hero->exp = 0;
    HeroBaseStats::roll(*hero, entry.type, entry.star, random_);
    hero->upc9 = 0;
    hero->upc10 = 50;
    hero->upc11 = 25;
    hero->upc12 = 25;
    hero->upc13 = 0;
    hero->upc14 = 0;

    GetSkill pool(random_);
    pool.addSkillIdByAtt(player_.skillCatalog, entry.type);
    hero->skstatic1 = pool.getSkillId(1, 2);
    hero->skstatic2 = pool.getSkillId(2, 2);
    hero->skup1 = 1;
    hero->skup2 = 1;

    // The list shares ownership, so the returned raw pointer stays valid only while the hero is
    // kept there or by another owner.
    player_.heroes.push_back(hero);
    return hero.get();
}

ItemObject* OwnedFactory::newItem(const ItemObjectOpen& entry, int lv, int count) {
    if (lv == 0) {
        int n = entry.lvmax - entry.lvmin + 1;
        if (n < 1) {
            ENG_LOGW("items: item %d has the level range %d..%d; using its lowest level", entry.id, entry.lvmin,
                     entry.lvmax);
            n = 1;
        }
        // For levels 3..5, n is 3 and a draw of 0.7 gives 2, so level 5. A draw of exactly 1.0
        // would give 3, one past the range, and is turned into the lowest level.
        int drawn = static_cast<int>(random_.uniform() * static_cast<float>(n));
        if (drawn == n) drawn = 0;
        lv = drawn + entry.lvmin;
    }

    // The value is settled before the stacking search because it is part of the match: two type 11
    // items of one level stack only if they drew the same skill. Types 12 to 15 follow the level,
    // so level 3 gives 150.
    int value = 0;
    if (entry.type == 11) {
        GetSkill pool(random_);
        pool.addSkillIdByStar(player_.skillCatalog, lv);
        value = pool.getSkillId(0, 1);
    } else if (entry.type >= 12 && entry.type <= 15) {
        value = 50 * lv;
    }

    if (stacks(entry.type)) {
        for (const auto& record : player_.store) {
            // The limit is tested before the units are added: a record at 99 still takes 5 more
            // and becomes 104, after which it no longer matches and a new record is started.
            if (record && record->id == entry.id && record->lv == lv && record->upc1 == value && record->count <= 99) {
                record->count = sat::add(record->count, count, sat::kAmount);
                return record.get();
            }
        }
    }

    auto item = std::make_shared<ItemObject>();
    item->id = entry.id;
    item->lv = lv;
    item->star = std::min(lv, 6);
    const auto& store = player_.store;
    auto taken = [&store](int id) {
        return std::any_of(store.begin(), store.end(), [id](const auto& i) { return i && i->idrd == id; });
    };
    if (!drawInstanceId(taken, item->idrd)) {
        ENG_LOGW("items: no free instance id for item %d after %d tries; none made", entry.id, kIdChecks);
        return nullptr;
    }
    item->count = count;
    if (isEquipment(entry.type))
        addUpc(*item, entry.type);
    else if (entry.type == 18)
        addUpc18(*item);
    else
        item->upc1 = value;
    item->status = 0;
    player_.store.push_back(item);
    return item.get();
}

void OwnedFactory::addUpc(ItemObject& item, int itemType) {
    const int lv = item.lv;
    // `lc` starts from the level, 50 at level 3, and grows below with each special line won, so a
    // new line needs its own addition here.
    item.lc = sat::add(sat::mul(lv, 10), 20);
    switch (itemType) {
        case 1:
            item.upc1 = roll(15, lv);
            item.upc2 = roll(15, lv);
            item.upc6 = roll(5, lv);
            item.upc7 = roll(5, lv);
            item.upc8 = roll(5, lv);
            break;
        case 2:
        case 3:
            item.upc6 = roll(5, lv);
            item.upc7 = roll(5, lv);
            break;
        case 4:
        case 6:
            item.upc3 = roll(30, lv);
            item.upc4 = roll(3, lv);
            item.upc5 = roll(3, lv);
            break;
        case 5:
            item.upc3 = roll(150, lv);
            item.upc4 = roll(3, lv);
            item.upc5 = roll(3, lv);
            break;
        default:
            break;
    }
    // Higher levels open more lines: a level 3 item rolls upc9 to upc11 and leaves upc12 alone.
    if (lv >= 1) item.upc9 = roll(3, lv);
    if (lv >= 2) item.upc10 = roll(10, lv);
    if (lv >= 3) item.upc11 = roll(5, lv);
    if (lv >= 4) item.upc12 = roll(5, lv);

    // Each of the two lines is drawn separately. Level 5 has one 40% chance; level 6 and up has
    // that and a second one of 70%, so a line is set in 1 - 0.6 · 0.3 = 82% of cases. The `lc`
    // additions pile up even when the line is set again: winning all three draws adds 10 + 10 + 20
    // = 40.
    for (int* line : {&item.upc13, &item.upc14}) {
        if (lv >= 5 && random_.uniform() < 0.4f) {
            *line = 1;
            item.lc += 10;
        }
        if (lv >= 6 && random_.uniform() < 0.7f) {
            *line = 1;
            item.lc += 10;
            if (random_.uniform() < 0.1f) {
                *line = 2;
                item.lc += 20;
            }
        }
    }

    GetSkill pool(random_);
    pool.addSkillId(player_.skillCatalog);
    const int skill = pool.getSkillId(0, 1);
    if (skill == 0) {
        ENG_LOGW("items: the skill catalog is empty; item %d gets no skill line", item.id);
        return;
    }
    // Up to level 4 the skill is a 20% chance; from level 5 it is certain and only its level is
    // drawn.
    if (lv <= 4) {
        if (random_.uniform() < 0.2f) {
            item.upc15 = skill;
            item.upcvl15 = 1;
            item.lc += 10;
        }
        return;
    }
    item.upc15 = skill;
    item.upcvl15 = 1;
    item.lc += 10;
    if (lv == 5) {
        if (random_.uniform() < 0.5f) {
            item.upcvl15 = 2;
            item.lc += 20;
        }
        return;
    }
    // Each draw is made only when the one before failed, so the real chances are 15% for level 4,
    // 34% for level 3, 35.7% for level 2 and 15.3% for staying at 1. The amounts come on top of
    // the 10 already added.
    if (random_.uniform() < 0.15f) {
        item.upcvl15 = 4;
        item.lc += 40;
    } else if (random_.uniform() < 0.4f) {
        item.upcvl15 = 3;
        item.lc += 30;
    } else if (random_.uniform() < 0.7f) {
        item.upcvl15 = 2;
        item.lc += 20;
    }
}

void OwnedFactory::addUpc18(ItemObject& item) {
    // upc1 (made item), then the crafting pieces' levels upc3..upc8; upc2 is drawn.
    static constexpr int kRecipes[6][7] = {
        {10, 1, 3, 5, 12, 0, 0},  {9, 2, 8, 10, 12, 3, 6}, {8, 1, 5, 10, 14, 0, 0},
        {7, 1, 4, 7, 8, 13, 0},   {6, 4, 6, 8, 9, 14, 0},  {0, 1, 2, 4, 6, 11, 12},
    };
    const int lv = item.lv;
    if (lv < 1 || lv > 6) return;
    const int* row = kRecipes[lv - 1];
    if (lv == 6) {
        // The five results 0 to 4 become 5, 1, 2, 3, 4, equally likely; a draw of exactly 1.0
        // gives 5 as well.
        int made = static_cast<int>(random_.uniform() * 5.0f);
        item.upc1 = made == 0 ? 5 : made;
    } else {
        item.upc1 = row[0];
    }
    item.upc2 = random_.uniform() < 0.65f ? 5 : 6;
    int* pieces[6] = {&item.upc3, &item.upc4, &item.upc5, &item.upc6, &item.upc7, &item.upc8};
    // Column 0 of the row is the made item, hence k + 1. Level 1 writes 1, 3, 5, 12 into
    // upc3..upc6 and 0 into the last two.
    for (int k = 0; k < 6; ++k) *pieces[k] = row[k + 1];
}

bool OwnedFactory::checkCountItem(int itemType, int needed, int capacity) const {
    int low = 0, high = 0;
    if (itemType >= 1 && itemType <= 9) {
        low = 1, high = 9;
    } else if (itemType >= 11 && itemType <= 19) {
        low = 11, high = 19;
    } else if (itemType >= 21) {
        low = 21, high = 35;
    }
    int counted = 0;
    for (const auto& record : player_.store) {
        // Used-up records with nothing reserved, and records with a status other than 0, take no
        // room.
        if (!record || (record->count == 0 && record->reserved == 0) || record->status != 0) continue;
        const ItemObjectOpen* entry = player_.itemCatalog.find(record->id);
        if (entry && entry->type >= low && entry->type <= high) ++counted;
    }
    // True means too little room: with capacity 50, 48 counted and 3 needed, 2 < 3.
    return capacity - counted < needed;
}

bool OwnedFactory::checkCountHero(int needed, int capacity) const {
    return capacity - static_cast<int>(player_.heroes.size()) < needed;
}
