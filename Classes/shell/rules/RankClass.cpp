/*
 * Brings the rivals of the ranking file up to date and hands them to the model. setPlayer drives
 * it: for each row it calls newRival when the row is blank and age when its time has passed, then
 * rereads the row and appends it to the player's ranking. Names and heroes come from pools that
 * lose each drawn entry; the name pool serves the whole pass, while the hero pool is refilled for
 * each line-up. Changes go into the document first, which is saved once at the end.
 */
#include "shell/rules/RankClass.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/RankObject.h"
#include "shell/model/Saturating.h"
#include "shell/save/RankFile.h"
#include "shell/save/SaveStore.h"
#include "shell/model/Utf8Text.h"

namespace {

constexpr const char* kHeroAttrs[] = {"hero1", "hero2", "hero3", "hero4", "hero5"};


// The row's attribute, appended when a damaged row lacks it so that the
// value is kept and the next start does not see a blank or overdue row.
pugi::xml_attribute attr(pugi::xml_node row, const char* name) {
    pugi::xml_attribute a = row.attribute(name);
    return a ? a : row.append_attribute(name);
}

void setInt(pugi::xml_node row, const char* name, int value) { attr(row, name).set_value(value); }

RankObject readRow(const pugi::xml_node& row) {
    RankObject rec;
    RankFile::fields().read(row, rec);
    return rec;
}

}  // namespace

RankClass::RankClass(SaveStore& store, eng::Random& random, eng::Clock& clock)
    : store_(store), random_(random), clock_(clock) {}

// The pool holds indexes into rivalNames, not the names, so that list must not change while a pass
// is drawing.
void RankClass::addNameId() {
    namePool_.clear();
    const int n = player_ ? static_cast<int>(player_->rivalNames.size()) : 0;
    for (int i = 0; i < n; ++i) namePool_.push_back(i);
}

int RankClass::getNameId() {
    if (namePool_.empty()) return -1;
    return drawFrom(namePool_);
}

void RankClass::addHeroId() {
    heroPool_.clear();
    if (!player_) return;
    for (const auto& hero : player_->heroCatalog)
        if (hero) heroPool_.push_back(hero->id);
}

int RankClass::getHeroId() {
    // One slot in ten stays empty, which 0 stands for, even when heroes are left in the pool.
    if (random_.uniform() < 0.1f) return 0;
    // A catalog of fewer than five heroes leaves the remaining slots empty.
    if (heroPool_.empty()) return 0;
    return drawFrom(heroPool_);
}

int RankClass::drawFrom(std::vector<int>& pool) {
    size_t p = static_cast<size_t>(random_.uniform() * static_cast<float>(pool.size()));
    if (p >= pool.size()) p = 0;  // a draw of exactly 1.0
    const int v = pool[p];
    // Removing the drawn entry keeps a hero from appearing twice in one line-up, and a name index
    // from coming back before a refill.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(p));
    return v;
}

int RankClass::rollCups(int lv) {
    int k = 70;
    if (lv <= 9) k = 20;
    else if (lv <= 19) k = 35;
    else if (lv <= 29) k = 50;
    else if (lv <= 39) k = 60;
    const double r = random_.uniform();
    // At level 60, k is 70 and the result lies between 4270 - 140 = 4130 and 4270. At level 1 it
    // is at most 40, which the floor below raises to 100.
    const double cups = (static_cast<double>(lv) + 1.0) * k - 2.0 * k * r;
    // A damaged level could put the product outside int; keep it in range.
    const int c = static_cast<int>(std::clamp(cups, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    return c <= 99 ? 100 : c;
}

// The result is compared with a draw from 0 to 999, so 370 means a 37% chance of a level and 50
// means 5%. Rivals climb more slowly as the character's level rises.
int RankClass::levelUpThreshold(int characterLevel) {
    if (characterLevel <= 30) return 370;
    if (characterLevel <= 35) return 300;
    if (characterLevel <= 40) return 230;
    if (characterLevel <= 45) return 160;
    if (characterLevel <= 50) return 100;
    return 50;
}

void RankClass::drawHeroes(pugi::xml_node row) {
    addHeroId();
    for (const char* name : kHeroAttrs) setInt(row, name, getHeroId());
}

// Nothing is written to the row until a usable name is found, so false leaves it blank. The pool
// is refilled at most once per call, which ends the loop even if all names are too short.
bool RankClass::newRival(pugi::xml_node row) {
    const std::vector<std::string>& names = player_->rivalNames;
    std::string name;
    bool refilled = false;
    while (name.size() < kMinNameBytes) {
        if (namePool_.empty()) {
            if (refilled || names.empty()) return false;
            if (!namesRepeat_) ENG_LOGW("ranking: more blank rows than rival names; names repeat from here on");
            namesRepeat_ = true;
            addNameId();
            refilled = true;
        }
        const int index = getNameId();
        name = Utf8Text::cut(names[static_cast<size_t>(index)], RankObject::kNameBytes);
        if (name.size() < kMinNameBytes)
            ENG_LOGW("ranking: rival name %d is shorter than %zu bytes and would mark a blank row; another is drawn",
                     index, kMinNameBytes);
    }
    attr(row, "name").set_value(name.c_str());
    const int lc1 = static_cast<int>(1000.0f * random_.uniform());
    const int lc2 = static_cast<int>(10.0f * random_.uniform());
    // Draws of 0.5 give 500 and 5, so 50000 + 100 + 100000 = 150100.
    setInt(row, "lc", lc1 * 100 + lc2 * 20 + 100000);
    // Levels run from 55 to 79, or 80 on a draw of exactly 1.0.
    const int lv = static_cast<int>(25.0f * random_.uniform() + 55.0f);
    setInt(row, "lv", lv);
    setInt(row, "cup", rollCups(lv));
    drawHeroes(row);
    return true;
}

void RankClass::age(pugi::xml_node row, uint32_t now, int characterLevel) {
    RankObject rec = readRow(row);
    // Near the top of the range the sum would wrap to a small time and leave the row overdue at
    // once, so it stops at the maximum. Counting from now means a long absence costs one step, not
    // one per missed interval.
    const uint32_t next = now > UINT32_MAX - kAgingInterval ? UINT32_MAX : now + kAgingInterval;
    attr(row, "timeupdate").set_value(static_cast<unsigned int>(next));
    if (random_.uniform() < 0.3f) {
        // The step runs from -500 to 9490 in tens, or to 9500 on a draw of exactly 1.0; a rival
        // loses power only when the draw is below 0.05.
        const int step = static_cast<int>(1000.0f * random_.uniform()) * 10 - 500;
        rec.lc = sat::add(rec.lc, step, sat::kScore);
    }
    const int d = static_cast<int>(1000.0f * random_.uniform());
    if (d < levelUpThreshold(characterLevel)) rec.lv = sat::add(rec.lv, 1, sat::kLevel);
    // The cups are rolled after the level, so they use a level just gained.
    if (random_.uniform() < 0.3f) rec.cup = rollCups(rec.lv);
    setInt(row, "lc", rec.lc);
    setInt(row, "lv", rec.lv);
    setInt(row, "cup", rec.cup);
    if (random_.uniform() < 0.5f) drawHeroes(row);
    ENG_LOGD("ranking: rival %d aged to level %d, power %d, %d cups; next step at %u", rec.id, rec.lv, rec.lc,
             rec.cup, static_cast<unsigned int>(next));
}

void RankClass::setPlayer(PlayerClass* player) {
    if (!player) {
        ENG_LOGE("ranking: no model given; the ranking is left as it is");
        return;
    }
    player_ = player;
    addNameId();
    const uint32_t now = static_cast<uint32_t>(std::clamp<int64_t>(clock_.now(), 0, UINT32_MAX));

    pugi::xml_document doc;
    if (RankFile::loadDocument(store_, doc) == SaveFile::Status::Corrupt) {
        // The store kept the damaged file aside; the next start builds a fresh one.
        ENG_LOGW("ranking: the ranking file was damaged; no rivals this start");
        return;
    }
    pugi::xml_node at = doc.child("at");
    if (!at) {
        ENG_LOGW("ranking: the ranking file has no root \"at\"; no rivals this start, the file is left as it is");
        return;
    }
    int characterLevel = 0;
    if (player->character) characterLevel = player->character->lv;
    else ENG_LOGW("ranking: no character is open; rivals age as for level 0");

    bool changed = false;
    int unnamed = 0;
    for (pugi::xml_node row : at.children("a")) {
        RankObject rec = readRow(row);
        if (rec.name.size() < kMinNameBytes) {
            if (!newRival(row)) {
                // Without a name the row stays blank and is no rival yet.
                ++unnamed;
                continue;
            }
            changed = true;
        }
        // A row newRival has just filled is tested too, since its time was not changed there; it
        // may age in the same pass.
        if (rec.timeupdate < now) {
            age(row, now, characterLevel);
            changed = true;
        }
        // newRival and age write to the row, not to `rec`, so it is read again to pick up their
        // values.
        rec = readRow(row);
        // The penalty for empty hero slots is taken from this copy only. Written to the row, it
        // would be taken again at each start.
        rec.lc = sat::clamp(rec.lc - 1LL * RankObject::kEmptySlotPenalty * rec.emptyHeroSlots());
        player->ranking.push_back(std::make_shared<RankObject>(rec));
    }
    if (unnamed > 0) ENG_LOGW("ranking: no usable rival name; %d blank rows stay blank", unnamed);
    if (changed && !RankFile::saveDocument(store_, doc)) ENG_LOGE("ranking: the ranking file could not be written");
}
