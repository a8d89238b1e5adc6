/*
 * Loads shared data behind a splash screen as a chain of timed steps, then hands over to the title
 * scene. setPlayer starts the chain; stepLoading does one piece of work, animates the gauge's
 * stencil and is called again when that animation ends, until the last step fades the container
 * and runs updatefinish. Results go to the director's caches, the audio engine and the player
 * model. init must come before setPlayer, as it makes the container and keeps the services. The
 * file lists at the top also feed requiredAssets, which the start is checked against.
 */
#include "app/loading.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "anim/LazySkeleton.h"
#include "base/Log.h"
#include "scene/CallFunc.h"
#include "scene/Director.h"
#include "scene/FadeTo.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/rules/LoadClass.h"
#include "shell/codes/ModelNumber.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/save/SavedFiles.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/SlotsFile.h"

namespace {

constexpr const char* kBossSkeletons[5] = {"3171600", "3601000", "23053", "23017", "23052"};
// iniAni takes these three at a time over groups 1 to 5, so a change in their number needs its
// index sums changed too.
constexpr const char* kMonsterSkeletons[15] = {"3173000", "3170700", "3500300", "3500400", "3171200",
                                               "3171300", "3171400", "3171500", "3171700", "3171800",
                                               "3171900", "3500500", "3172200", "3172400", "3172800"};
// What the game reads of a skeleton besides its atlas: the compact form
// animgen makes of its JSON at build time.
constexpr const char* kSkeletonDescription = eng::SkeletonData::kCompactExtension;
// Armatures: folder under spine/ui, sheet base name and description name, added in this order.
struct ArmatureFiles {
    const char* folder;
    const char* sheet;
    const char* description;
};
constexpr ArmatureFiles kArmatures[6] = {
    {"ui_dachenggong", "ui_dachenggong0", "ui_dachenggong"}, {"ui_qianghua", "ui_qianghua0", "ui_qianghua"},
    {"ronglian0", "ronglian00", "ronglian0"},                {"ronglian1", "ronglian10", "ronglian1"},
    {"ronglian2", "ronglian20", "ronglian2"},                {"guangquan", "guangquan0", "guangquan"},
};
// The sheets each loading step caches: the first group at construction,
// then steps 0, 1 and 2.
const std::vector<const char*> kFirstSheets = {loading::kLogoSheet, "map/mapplay0.plist", "component/main.plist"};
const std::vector<const char*> kStepSheets[3] = {
    {"player/typeass.plist", "player/infoass.plist", "player/vipass.plist", "player/heroass.plist",
     "player/itemass.plist", "player/skillass.plist", "player/skillbkass.plist", "player/rankass.plist",
     "player/npcass.plist", "player/naptheass.plist", "player/hpass.plist"},
    {"component/form2.plist", "component/component.plist", "component/form.plist"},
    {"map/mapobject.plist"},
};
// Data files read outside the loading steps that a start cannot do without.
constexpr const char* kFonts[3] = {"font_inapp_button.fnt", "fnt_font_white_33.fnt", "loseblood_critical.fnt"};
constexpr const char* kBattleMap = "map/bgplay.tmx";
constexpr const char* kEffects[7] = {"sound/attack.ogg", "sound/die.ogg",     "sound/visible.ogg", "sound/click.ogg",
                                     "sound/end.ogg",    "sound/powerup.ogg", "sound/sos.ogg"};

eng::SpriteFrameCache* frameCache() {
    eng::Director* d = eng::Director::current();
    return d ? &d->frameCache() : nullptr;
}

}  // namespace

eng::RefPtr<loading> loading::create(const GameServices& services, SaveStore& store) {
    return eng::makeRef<loading>(services, store);
}

bool loading::init(const GameServices& services, SaveStore& store) {
    if (!GameLayer::init()) return false;
    // The services are copied, while the store is held by plain pointer and has to outlive the
    // scene.
    services_ = std::make_unique<GameServices>(services);
    store_ = &store;
    step_ = 0;
    loadSheets(kFirstSheets);
    container_ = eng::Node::create();
    container_->setPosition(0, 0);
    // The closing fade runs on the container alone, and cascading carries its opacity to the
    // splash sprites inside. The gauge is a child of the scene itself and does not fade with them.
    container_->setCascadeOpacity(true);
    addChild(container_, kContainerZ, kContainerTag);
    return true;
}

void loading::loadSheets(const std::vector<const char*>& sheets) {
    eng::SpriteFrameCache* cache = frameCache();
    if (!cache) return;
    for (const char* sheet : sheets) cache->addSheet(sheet);
}

// Step 0 runs inside this call and the later ones follow from the gauge's animation. With a null
// model the chain is not started and no gauge is made, so stepLoading must not be called then.
void loading::setPlayer(PlayerClass* player) {
    if (!player) {
        ENG_LOGE("loading: no model given; nothing is loaded");
        return;
    }
    player_ = player;
    container_->addChild(getSprite(30, "mapbg0.png", 400, 240), 20, 30);

    gauge_ = RuneClass::create();
    gauge_->setPro(0, "logoload1.png", "logoload2.png", "logoload3.png", 513, 20, 400, 100, 1);
    addChild(gauge_, kGaugeZ);
    gauge_->setMax(100);
    gauge_->setEmpty();

    container_->addChild(getSprite(30, "holmbrek.png", 400, 240), 100, 30);

    step_ = 0;
    stepLoading();
}

void loading::stepLoading() {
    eng::Sprite* stencil = gauge_->stencil();
    stencil->stopAllActions();
    ENG_LOGD("loading: step %d", step_);
    switch (step_) {
        case 0:
            loadSheets(kStepSheets[0]);
            break;
        case 1:
            loadSheets(kStepSheets[1]);
            break;
        case 2:
            loadSheets(kStepSheets[2]);
            break;
        case 3:
            services_->audio.preloadMusic(kMusic);
            for (const char* effect : kEffects) services_->audio.preloadEffect(effect);
            loadPlayerName();
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            // Steps 4 to 9 become groups 1 to 6: step 4 takes the bosses and the first three
            // monsters, step 9 the armatures.
            iniAni(step_ - 3);
            break;
        case 10:
            iniPlayer();
            break;
        default:
            // Step 11 lands here and returns without chaining another step, which ends the loop;
            // updatefinish takes over once the fade is done.
            container_->runAction(eng::Sequence::create({
                eng::FadeTo::create(kFadeSeconds, 0),
                eng::CallFunc::create([this](eng::Node*) { updatefinish(); }),
            }));
            return;
    }
    // Counted up before the fraction is taken, so the bar shows work already done: after step 0 it
    // grows to 1/11, about 0.09, and after step 10 to 11/11, the full width. The delayed call then
    // finds the next step's number in step_.
    ++step_;
    const float fraction = static_cast<float>(step_) / static_cast<float>(kSteps);
    stencil->runAction(eng::Sequence::create({
        eng::ScaleTo::create(kStepSeconds, fraction, 1.0f),
        eng::CallFunc::create([this](eng::Node*) { stepLoading(); }),
    }));
}

void loading::updatefinish() {
    gauge_->stencil()->stopAllActions();
    container_->stopAllActions();
    container_->removeAllChildren(true);
    container_->removeFromParent(true);

    eng::AudioEngine& audio = services_->audio;
    // With sound off the music stays preloaded but is not started, and its volume is set to 0. The
    // effects follow soundeff, independently of the music.
    if (player_->sound) {
        audio.playMusic(kMusic, true);
        audio.setMusicVolume(kMusicVolume);
    } else {
        audio.setMusicVolume(0);
    }
    audio.setEffectsVolume(player_->soundeff ? kMusicVolume : 0.0f);
    services_->platform->addInterstitialAd();

    GameplayDelegate* root = delegate_;
    if (!root) {
        ENG_LOGE("loading: no root layer to hand over to; the loading scene stays");
        return;
    }
    root->addModel(ModelNumber::kTitle, 0);
    // This scene goes now; nothing of it may be touched after the call.
    root->removeModel(ModelNumber::kLoading, false, true);
}

// Cuts at each LF and moves start one past it. The text "A\r\n\nB" falls into "A\r", "" and "B",
// which gives the names A and B. A last line without LF ends at text.size(); start then lies past
// the size and the loop stops.
std::vector<std::string> loading::parseRivalNames(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(std::move(line));
        start = end + 1;
    }
    return names;
}

// Names are added to the model's list and do not replace what it holds. A missing or empty file
// only logs a warning, and the chain goes on.
void loading::loadPlayerName() {
    std::optional<std::string> text = services_->files.readAsset(kRivalFile);
    if (!text) {
        ENG_LOGW("loading: the rival-name file %s is missing; no rival names", kRivalFile);
        return;
    }
    std::vector<std::string> names = parseRivalNames(*text);
    if (names.empty()) ENG_LOGW("loading: the rival-name file %s holds no names", kRivalFile);
    for (std::string& n : names) player_->rivalNames.push_back(std::move(n));
}

void loading::iniPlayer() { store_->iniPlayer(*player_); }

std::vector<loading::RequiredTable> loading::requiredTables() {
    // Catalogs and templates key their records by a positive id; the data
    // template's must be a save slot, as the slot reader takes only those.
    constexpr int kAnyId = std::numeric_limits<int>::max();
    std::vector<RequiredTable> tables = {
        {LoadClass::kTextTable},
        {LoadClass::kHeroTable, 1, kAnyId},
        {LoadClass::kItemTable, 1, kAnyId},
        {LoadClass::kSkillTable, 1, kAnyId},
    };
    // The templates the saved files are made from, in the table's order; the
    // settings record carries no id.
    for (const SavedFile* file : SavedFiles::all()) {
        if (!file->templateName) continue;
        // The item catalogue copy is made from a table already listed.
        if (std::any_of(tables.begin(), tables.end(),
                        [file](const RequiredTable& t) { return std::string_view(t.name) == file->templateName; }))
            continue;
        // The files are told apart by address, so SavedFiles::all() has to list these very objects
        // and not copies. The slots template must hold an id from 1 to kSlotCount; a file that
        // matches neither test needs just a positive id.
        if (file == &SettingsFile::kFile)
            tables.push_back({file->templateName});
        else if (file == &SlotsFile::kFile)
            tables.push_back({file->templateName, 1, SaveStore::kSlotCount});
        else
            tables.push_back({file->templateName, 1, kAnyId});
    }
    return tables;
}

std::vector<std::string> loading::requiredAssets() {
    std::vector<std::string> names;
    auto sheet = [&names](const char* plist) {
        // Drops the six characters of ".plist", so "logo/logo.plist" becomes "logo/logo" and
        // yields that property list and "logo/logo.png". Each name in the sheet lists must
        // therefore end in ".plist".
        const std::string base = std::string(plist).substr(0, std::string(plist).size() - 6);
        names.push_back(base + ".plist");
        names.push_back(base + ".png");
    };
    for (const RequiredTable& table : requiredTables()) names.push_back(table.name);
    for (const char* s : kFirstSheets) sheet(s);
    for (const auto& step : kStepSheets)
        for (const char* s : step) sheet(s);
    names.push_back(kRivalFile);
    auto skeleton = [&names](const char* dir, const char* name) {
        const std::string path = std::string("spine/") + dir + "/" + name;
        for (const char* ext : {kSkeletonDescription, ".atlas", ".png"}) names.push_back(path + ext);
    };
    for (const char* boss : kBossSkeletons) skeleton("boss", boss);
    for (const char* monster : kMonsterSkeletons) skeleton("monter", monster);
    for (const char* font : kFonts) names.push_back(font);
    names.push_back(kBattleMap);
    return names;
}

void loading::addAniCache(const std::string& dir, const char* name, int listFlag) {
    // Each skeleton is read at its first figure; one that does not load
    // keeps its place (null data), so the ids of the ones after it still
    // find theirs.
    std::string path = "spine/" + dir + "/" + name;
    eng::LazySkeleton data(services_->files, path + ".atlas", path + kSkeletonDescription);
    // Path and data are added together so that one index finds the same skeleton in both lists;
    // adding to only one would shift the pairs. A flag other than 0 means a boss.
    if (listFlag == 0) {
        player_->monsterSkeletons.push_back(path);
        player_->monsterSkeletonData.push_back(std::move(data));
    } else {
        player_->bossSkeletons.push_back(path);
        player_->bossSkeletonData.push_back(std::move(data));
    }
}

void loading::iniAni(int group) {
    if (group == 1) {
        for (const char* boss : kBossSkeletons) addAniCache("boss", boss, 1);
        for (int i = 0; i < 3; ++i) addAniCache("monter", kMonsterSkeletons[i], 0);
    } else if (group >= 2 && group <= 5) {
        // Group g covers indices 3(g-1) to 3g-1: group 2 takes 3, 4 and 5, group 5 takes 12, 13
        // and 14. With 0 to 2 from group 1, each monster is added once and in table order. A group
        // outside 1 to 6 does nothing.
        for (int i = 3 * (group - 1); i < 3 * group; ++i) addAniCache("monter", kMonsterSkeletons[i], 0);
    } else if (group == 6) {
        eng::Director* d = eng::Director::current();
        for (const ArmatureFiles& a : kArmatures) {
            const std::string dir = std::string("spine/ui/") + a.folder + "/";
            const std::string json = dir + a.description + ".ExportJson";
            armatures_.push_back(json);
            if (d) d->armatures().addArmatureFileInfo(dir + a.sheet + ".png", dir + a.sheet + ".plist", json);
        }
    }
}

void loading::onExit() {
    GameLayer::onExit();
    // Of the sheets cached by this scene only the logo's is given back; the others stay for the
    // scenes that follow.
    if (eng::SpriteFrameCache* cache = frameCache()) cache->removeSheet(kLogoSheet);
}
