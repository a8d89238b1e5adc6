/*
 * Moves between a battle and the surrounding screens while a gauge fills. setType picks the
 * direction and runs step 0 at once; chain then raises step_, animates the gauge and calls the
 * same direction's step method again, until step 11 swaps the scenes. The way in prepares the
 * enemy team, the map number and the graphics, and the way out releases them in the same order of
 * steps. setPlayer has to come before setType, because step 0 already reads the player, and the
 * delegate must be set before the last step.
 */
#include "battle/playload.h"

#include "base/Log.h"
#include "battle/GetHeroAttack.h"
#include "scene/CallFunc.h"
#include "scene/Director.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "shell/codes/BattleMode.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"

namespace {

// The three files of one armature. Adding it takes all three, while removing it goes by json
// alone.
struct ArmatureFiles {
    const char* image;
    const char* plist;
    const char* json;
};

// Steps 2, 6 and 9 cache (and release) entries [0,5), [5,8) and [8,9).
constexpr ArmatureFiles kArmatureFiles[playload::kArmatureCount] = {
    {"spine/drg_skill/skill_last_10005/skill_last_100050.png", "spine/drg_skill/skill_last_10005/skill_last_100050.plist",
     "spine/drg_skill/skill_last_10005/skill_last_10005.ExportJson"},
    {"spine/drg_skill/skill_last_10007/skill_last_100070.png", "spine/drg_skill/skill_last_10007/skill_last_100070.plist",
     "spine/drg_skill/skill_last_10007/skill_last_10007.ExportJson"},
    {"spine/drg_skill/skill_last_20007/skill_last_200070.png", "spine/drg_skill/skill_last_20007/skill_last_200070.plist",
     "spine/drg_skill/skill_last_20007/skill_last_20007.ExportJson"},
    {"spine/drg_skill/skill_last_10018/skill_last_100180.png", "spine/drg_skill/skill_last_10018/skill_last_100180.plist",
     "spine/drg_skill/skill_last_10018/skill_last_10018.ExportJson"},
    {"spine/drg_skill/skill_last_10017/skill_last_100170.png", "spine/drg_skill/skill_last_10017/skill_last_100170.plist",
     "spine/drg_skill/skill_last_10017/skill_last_10017.ExportJson"},
    {"spine/skill/buff_12_hp/buff_120.png", "spine/skill/buff_12_hp/buff_120.plist",
     "spine/skill/buff_12_hp/buff_12.ExportJson"},
    {"spine/skill/buff_11_atk/buff_110.png", "spine/skill/buff_11_atk/buff_110.plist",
     "spine/skill/buff_11_atk/buff_11.ExportJson"},
    {"spine/skill/buff_10_def/buff_100.png", "spine/skill/buff_10_def/buff_100.plist",
     "spine/skill/buff_10_def/buff_10.ExportJson"},
    {"spine/ui/home/buff_60.png", "spine/ui/home/buff_60.plist", "spine/ui/home/buff_6.ExportJson"},
};

}  // namespace

// Same order as kArmatureFiles: the name at an index is the base name of that entry's ExportJson
// file, so the two tables have to be changed together.
const char* const playload::kArmatureNames[playload::kArmatureCount] = {
    "skill_last_10005", "skill_last_10007", "skill_last_20007", "skill_last_10018", "skill_last_10017",
    "buff_12",          "buff_11",          "buff_10",          "buff_6"};

eng::RefPtr<playload> playload::create(const GameServices& services) { return eng::makeRef<playload>(services); }

bool playload::init(const GameServices& services) {
    if (!GameLayer::init()) return false;
    services_ = std::make_unique<GameServices>(services);
    step_ = 0;
    services_->platform->removeAds();
    return true;
}

playload::~playload() {
    unscheduleAll();
    ENG_LOGD("battle transition: gone");
}

void playload::setPlayer(PlayerClass* player) {
    player_ = player;
    addChild(getSprite(kBackgroundTag, "mapbg0.png", 400, 240), kBackgroundZ, kBackgroundTag);
}

// Call it once, after setPlayer. The gauge starts empty and is filled afterwards by chain, which
// scales its stencil.
void playload::setType(int type) {
    gauge_ = RuneClass::create();
    gauge_->setPro(0, "logoload1.png", "logoload2.png", "logoload3.png", 513, 20, 400, 100, 1);
    addChild(gauge_, kGaugeZ);
    gauge_->setMax(100);
    gauge_->setEmpty();
    if (type == ModelNumber::kWayIn)
        stepLoading();
    else
        stepRemoving();
}

// Targets run through five maps in turn: 5 gives 5, 6 gives 1 and 7 gives 2. Target 0 gives 0
// because -1 % 5 is -1 in C++, and the steps take 0 to mean that there is no sheet to load or
// release.
int playload::mapNumberFor(int target) { return (target - 1) % 5 + 1; }

// Depends on player_->mapNumber, so that number must stay unchanged through the battle for the way
// out to release the sheet that the way in loaded.
std::string playload::sheetName() const { return "map/mapplay" + std::to_string(player_->mapNumber) + ".plist"; }

BoardObjectOpen* playload::getBoard(PlayerClass* player, BoardObjectOpen* entrant) {
    if (!player || !entrant || !player->character) return nullptr;
    // boardid serves as the round. roundOpponent yields a pointer to the opponent's id, or null
    // when the round has none, and the id is then looked up among the entrants.
    const int* opponent = entrant->roundOpponent(player->character->boardid);
    if (!opponent) {
        ENG_LOGW("arena: round %d lies outside 1..23; no opponent", player->character->boardid);
        return nullptr;
    }
    return player->entrants.find(*opponent);
}

// Chooses the way the enemy team is made by battle mode; a mode not listed adds nobody. The random
// stream comes from the services.
void playload::buildEnemyTeam() {
    GetHeroAttack maker(services_->random);
    switch (player_->battleMode) {
        case BattleMode::kCampaign: maker.addHeroId(player_, 5); break;
        case BattleMode::kDuel: maker.addHeroId2(player_); break;
        case BattleMode::kBoss: maker.addHeroId4(player_); break;
        case BattleMode::kArenaAttack: {
            // The player's own entrant is the first with idname1 equal to 0. The team to fight is
            // that of its opponent in the current round.
            BoardObjectOpen* own = nullptr;
            for (const auto& e : player_->entrants)
                if (e && e->idname1 == 0) {
                    own = e.get();
                    break;
                }
            BoardObjectOpen* opponent = getBoard(player_, own);
            if (!own || !opponent) ENG_LOGW("arena attack: own entrant or its opponent missing; no enemy team");
            if (own && opponent) maker.addHeroId11(player_, opponent, false);
            break;
        }
        case BattleMode::kArenaReplay: {
            BoardObjectOpen* watched = player_->entrants.find(player_->battleTarget);
            BoardObjectOpen* opponent = getBoard(player_, watched);
            if (!watched || !opponent) ENG_LOGW("arena replay: an entrant of the fight is missing; no teams");
            // Both teams are added or neither, so a replay does not start with half a fight. The
            // flag is true for the watched entrant and false for its opponent.
            if (watched && opponent) {
                maker.addHeroId11(player_, watched, true);
                maker.addHeroId11(player_, opponent, false);
            }
            break;
        }
        default: break;
    }
}

// Covers the half-open range from..to of kArmatureFiles: (5, 8) handles entries 5, 6 and 7. Does
// nothing when there is no current director.
void playload::cacheArmatures(int from, int to, bool add) {
    eng::Director* director = eng::Director::current();
    if (!director) return;
    for (int i = from; i < to; ++i) {
        const ArmatureFiles& f = kArmatureFiles[i];
        if (add)
            director->armatures().addArmatureFileInfo(f.image, f.plist, f.json);
        else
            director->armatures().removeArmatureFileInfo(f.json);
    }
}

void playload::stepLoading() {
    // Clears what still runs on the stencil, so that the scaling started by chain does not compete
    // with an earlier one.
    gauge_->stencil()->stopAllActions();
    ENG_LOGD("battle transition: way in, step %d", step_);
    eng::Director* director = eng::Director::current();
    switch (step_) {
        case 0: buildEnemyTeam(); break;
        case 1:
            // The battle scene builds its background name from this number, so it has to be set
            // before the last step adds that scene.
            player_->mapNumber = mapNumberFor(player_->battleTarget);
            if (player_->mapNumber != 0 && director) director->frameCache().addSheet(sheetName());
            break;
        case 2: cacheArmatures(0, 5, true); break;
        case 6: cacheArmatures(5, 8, true); break;
        case 9: cacheArmatures(8, 9, true); break;
        // Returns instead of breaking, because chain would touch a scene that has just been
        // removed. Steps without a case, such as 3 to 5, merely advance the gauge.
        case kLastStep: {
            GameplayDelegate* root = delegate_;
            root->addModel(ModelNumber::kBattle, 0);
            // This scene goes now; nothing of it may be touched after the call.
            root->removeModel(kModel, false, false);
            return;
        }
        default: break;
    }
    chain(true);
}

void playload::stepRemoving() {
    gauge_->stencil()->stopAllActions();
    ENG_LOGD("battle transition: way out, step %d", step_);
    eng::Director* director = eng::Director::current();
    switch (step_) {
        case 0:
            // The sheet goes by the map number that the way in stored; 0 means none was loaded.
            if (player_->mapNumber != 0 && director) director->frameCache().removeSheet(sheetName());
            break;
        case 1:
            // Emptied so that this battle's team does not stay in the model when the next way in
            // builds its own.
            player_->enemyTeam.clear();
            player_->battleItems.clear();
            break;
        case 2: cacheArmatures(0, 5, false); break;
        case 6: cacheArmatures(5, 8, false); break;
        case 9: cacheArmatures(8, 9, false); break;
        case kLastStep: {
            GameplayDelegate* root = delegate_;
            // The mode decides the destination: both arena modes lead back to the arena, the
            // others to the city.
            const int mode = player_->battleMode;
            const bool arena = mode == BattleMode::kArenaAttack || mode == BattleMode::kArenaReplay;
            root->addModel(arena ? ModelNumber::kArena : ModelNumber::kCity, 0);
            root->removeModel(kModel, false, false);
            return;
        }
        default: break;
    }
    chain(false);
}

// step_ is raised first, so the gauge grows towards the step about to run: after step 4 it scales
// to 5/11, about 0.45. The callback runs when the 0.3 seconds are over, which puts step 11 about
// 3.3 seconds after step 0.
void playload::chain(bool in) {
    ++step_;
    const float fraction = static_cast<float>(step_) / static_cast<float>(kLastStep);
    gauge_->stencil()->runAction(eng::Sequence::create({
        eng::ScaleTo::create(kStepSeconds, fraction, 1.0f),
        eng::CallFunc::create([this, in](eng::Node*) {
            if (in)
                stepLoading();
            else
                stepRemoving();
        }),
    }));
}
