/*
 * Keeps both sides' place tiles and living units, and reports each visible change to the view. The
 * map must be read before the places are built, and a side's places must exist before its heroes,
 * because a hero takes its position from the tile with its place number. Heroes also need the
 * model, since without it no catalog entry is found. Removal takes a unit out of its side list and
 * then out of the turn order, and a fallen enemy adds to the model's tallies.
 */
#include "battle/MapClass.h"

#include <algorithm>

#include "base/Log.h"
#include "battle/BattleMath.h"
#include "battle/PlayHeroProcess.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"

namespace {
// Place tiles and units stand on a 40-pixel pitch whatever the map's tile size.
constexpr int kPitch = 40;
}  // namespace

MapClass::MapClass(eng::Random& random) : random_(random) {}

MapClass::~MapClass() { ENG_LOGD("battle field: gone"); }

void MapClass::iniMap(const std::string& frame, eng::TmxMap map) {
    map_ = std::move(map);
    view_->fieldBuilt(frame, map_.contentSize());
}

void MapClass::iniMap(const eng::FileSystem& files, const std::string& frame, const std::string& mapFile) {
    iniMap(frame, eng::TmxMap::load(files, mapFile));
}

void MapClass::addPlace1() { addPlaces("Place1", true); }

void MapClass::addPlace2() { addPlaces("Place2", false); }

// Tiles are appended without clearing the list, so each side should be built once per field.
void MapClass::addPlaces(const char* layerName, bool own) {
    const eng::TmxLayer* layer = map_.layer(layerName);
    if (!layer) {
        ENG_LOGE("battle map has no layer %s: that side has no places", layerName);
        return;
    }
    const int h = layer->height();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < layer->width(); ++col) {
            uint32_t gid = layer->gid(col, row);
            if (gid == 0) continue;
            MapObject tile;
            // Gid 0 is an empty cell, and the place number is one less than the gid: gid 6 is
            // place 5.
            tile.place = static_cast<int>(gid) - 1;
            tile.kind = 0;
            // Own tiles stand one pitch further right than enemy tiles of the same column: column
            // 2 gives 120 against 80.
            float x = static_cast<float>(own ? (col + 1) * kPitch : col * kPitch);
            // Rows count from the top but y grows upward, so the row is flipped: row 3 of 10 gives
            // y 280.
            float y = static_cast<float>((h - 1 - row) * kPitch + kPitch);
            tile.position = eng::Vec2(x, y);
            // A lower tile gets a higher z: y 280 gives 1220 and y 240 gives 1260. Units use the
            // same formula.
            tile.z = battle::truncToInt(1500.0f - y);
            (own ? ownPlaces_ : enemyPlaces_).push_back(tile);
            view_->placeAdded(tile, own);
        }
    }
}

const MapObject* MapClass::getMapObjectByStatus(int place, bool own) const {
    for (const MapObject& tile : places(own))
        if (tile.place == place) return &tile;
    return nullptr;
}

const HeroObjectOpen* MapClass::getHeroOpenById(int id) const {
    return player_ ? player_->heroCatalog.find(id) : nullptr;
}

MonterObject* MapClass::addHeroEp(const HeroObject& hero, bool own) {
    const MapObject* tile = getMapObjectByStatus(hero.status, own);
    if (!tile) {
        ENG_LOGW("hero %d (place %d) has no place tile on its side: not placed", hero.idrd, hero.status);
        return nullptr;
    }
    // A catalog copy older than the save may lack the hero; such a unit
    // would have no type to pick targets by, so it stays off the field.
    const HeroObjectOpen* open = getHeroOpenById(hero.id);
    if (!open) {
        ENG_LOGW("hero %d: catalog id %d missing, not placed", hero.idrd, hero.id);
        return nullptr;
    }
    auto unit = std::make_shared<MonterObject>();
    unit->position = eng::Vec2(static_cast<float>(battle::truncToInt(tile->position.x)),
                               static_cast<float>(battle::truncToInt(tile->position.y)));
    unit->templateId = hero.id;
    unit->heroIdrd = hero.idrd;
    unit->place = hero.status;
    unit->level = hero.lv;
    unit->type = open->type;
    unit->own = own;
    // The leading 0 fills the unused index, so upc[n] matches the hero's upcn.
    const int stats[15] = {0,          hero.upc1,  hero.upc2,  hero.upc3,  hero.upc4,
                           hero.upc5,  hero.upc6,  hero.upc7,  hero.upc8,  hero.upc9,
                           hero.upc10, hero.upc11, hero.upc12, hero.upc13, hero.upc14};
    std::copy(std::begin(stats), std::end(stats), unit->upc.begin());
    // Hit points and the wait counter both read the copied stats (3 and 8), so they must follow
    // the copy.
    unit->hp = unit->upc[3];
    unit->refillWait(random_);
    unit->z = battle::truncToInt(1500.0f - unit->position.y);
    const int skeletonKind = (player_ && player_->battleMode == BattleMode::kBoss && !own) ? 1 : 0;
    // The boss stands as large as the boss screen shows it.
    if (skeletonKind == 1) {
        unit->figureScale = FigureScale::kBoss;
        unit->pulseScale = FigureScale::kBossPulse;
    }
    units(own).push_back(unit);
    // The view is told last, when the boss scale is set and the unit is already in its side list.
    view_->unitPlaced(*unit, skeletonKind);
    return unit.get();
}

void MapClass::removeHeroEp(MonterObject* unit, bool own) {
    if (!unit) return;
    UnitList& list = units(own);
    // The search goes by identity, since two units can share a template.
    auto it = std::find_if(list.begin(), list.end(), [unit](const auto& u) { return u.get() == unit; });
    if (it == list.end()) {
        // Already gone (or the wrong side): booking it again would pay the kill twice.
        ENG_LOGW("unit %d is not on the %s side: not removed", unit->heroIdrd, own ? "own" : "enemy");
        return;
    }
    // Keep the unit alive until it has left the turn order too.
    std::shared_ptr<MonterObject> hold = *it;
    view_->unitRemoved(*unit);
    list.erase(it);
    if (!own && player_) {
        // An enemy of level 12 is worth 220 plus a draw of up to 10. Experience and gold each take
        // a draw from the battle's stream; an own unit's death takes none.
        const long long exp = 100 + 10LL * unit->level + battle::truncToInt(random_.uniform() * 10.0f);
        player_->expTally = sat::add(player_->expTally, exp, sat::kAmount);
        player_->goldTally = sat::add(player_->goldTally, 100 + battle::truncToInt(random_.uniform() * 50.0f), sat::kAmount);
        player_->killCount += 1;
    }
    if (playHero_) playHero_->removeMonter(unit);
    ENG_LOGD("battle field: unit %d left the %s side", unit->heroIdrd, own ? "own" : "enemy");
}

void MapClass::addHpView(int amount, eng::Vec2 point) {
    if (amount < 1) return;
    // The number floats 60 to 90 above the point. This draw uses the battle's shared stream, so
    // showing a number shifts the draws that follow.
    float y = point.y + 60.0f + random_.uniform() * 30.0f;
    view_->damageNumber(amount, eng::Vec2(point.x, y));
}

void MapClass::heroAniByIndex(const MonterObject& unit, int index) {
    switch (index) {
        case 1: view_->unitAnimation(unit, "run_", 1, true); break;
        case 2:
        case 20: view_->unitAnimation(unit, "skill_", 2, false); break;
        case 3: view_->unitAnimation(unit, "attack_", 2, false); break;
        case 4: view_->unitAnimation(unit, "", -1, false); break;
        // Index 0 and any unlisted index fall back to the standing pose.
        default: view_->unitAnimation(unit, "stand_", 0, true); break;
    }
}

// The names are string literals, so callers may keep the pointer. A kind outside 1 to 5 gets the
// default armature.
const char* MapClass::skillArmature(int kind) {
    switch (kind) {
        case 1: return "skill_last_10005";
        case 2: return "skill_last_10007";
        case 3: return "skill_last_20007";
        case 4: return "skill_last_10018";
        case 5: return "skill_last_10017";
        default: return "ui_dachenggong";
    }
}

void MapClass::addSkill(int kind, eng::Vec2 point) {
    // At the same y an effect lies 30 above a unit: y 280 gives 1250 against 1220. A unit one row
    // lower, at 1260, still covers it.
    view_->skillEffect(kind, skillArmature(kind), point, battle::truncToInt(1530.0f - point.y));
}
