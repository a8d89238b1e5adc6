/*
 * Runs the game's root layer: it owns the model, the save store and the maker of owned records,
 * and shows scenes by model number. init builds these in order, lets the registration add scene
 * factories, then opens the loading scene through addModel. Save results pass through saved(),
 * which turns a failure into a toast, while checkSaves does the same each frame for background
 * writes. Platform reports change the model first and are then passed to the city, if it is on
 * screen.
 */
#include "shell/root/GameControl.h"

#include <algorithm>
#include <cassert>

#include "base/Log.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/RepeatForever.h"
#include "scene/RotateBy.h"
#include "scene/Sequence.h"
#include "shell/codes/ModelNumber.h"
#include "shell/save/RankFile.h"
#include "shell/model/Saturating.h"

namespace {

// Price units of store packages 1..6.
constexpr int kPackageUnits[6] = {1, 2, 5, 10, 20, 50};

// package must be 1 to 6, which updateRechage checks first. The pointer lets the caller read the
// flag and then clear it in the character itself.
bool* packageFlag(CharObject& c, int package) {
    bool* flags[6] = {&c.isnappc1, &c.isnappc2, &c.isnappc3, &c.isnappc4, &c.isnappc5, &c.isnappc6};
    return flags[package - 1];
}

}  // namespace

eng::RefPtr<GameControl> GameControl::create(const GameServices& services, const Registration& registration) {
    return eng::makeRef<GameControl>(services, registration);
}

bool GameControl::init(const GameServices& services, const Registration& registration) {
    if (!GameLayer::init()) return false;
    // Keeps a copy, so the caller's GameServices object need not stay alive.
    services_ = std::make_unique<GameServices>(services);
    currentModel_ = 0;
    if (screenSize_.width <= 0 || screenSize_.height <= 0) {
        ENG_LOGE("root: no window size (%g x %g); the root layer cannot be made",
                 static_cast<double>(screenSize_.width), static_cast<double>(screenSize_.height));
        return false;
    }
    // Each axis has its own factor, so the 800 x 480 design is stretched to fill the window: 1280
    // x 720 gives 1.6 across and 1.5 up.
    scaleX_ = screenSize_.width / 800.0f;
    scaleY_ = screenSize_.height / 480.0f;
    // The layer has the window's size and scales about its centre.
    setScale(scaleX_, scaleY_);

    model_ = std::make_unique<PlayerClass>();
    player_ = model_.get();
    store_ = std::make_unique<SaveStore>(
        services_->files, services_->backgroundSaves ? SaveStore::Writing::Background : SaveStore::Writing::Immediate);
    // What the writer thread could not write is told on the next frame; a
    // step is never left open across frames.
    schedule("saves", 0, [this](float) { checkSaves(); });
    // Takes the model by reference, so it can only be made once model_ exists.
    owned_ = std::make_unique<OwnedFactory>(*model_, services_->random);

    if (registration) registration(*this);
    // Needs the registration to have run: without a factory for the loading number, addModel would
    // only log and the screen would stay empty.
    addModel(ModelNumber::kLoading, 0);
    return true;
}

GameControl::~GameControl() {
    // Scenes and popups hold plain pointers into the model, so they are removed while it still
    // exists.
    removeAllChildren(true);
    // Nothing can be shown any more: a file that cannot be written is only logged.
    if (model_ && store_ && model_->slotOpen) store_->saveOnClose(*model_);
    // The model is null when init stopped at the window size check, since the destructor runs then
    // too.
    if (model_) {
        // Nodes still showing these only look at them and go blank.
        model_->monsterSkeletons.clear();
        model_->bossSkeletons.clear();
        model_->monsterSkeletonData.clear();
        model_->bossSkeletonData.clear();
    }
}

bool GameControl::addScene(int model, SceneFactory factory) {
    if (factories_.count(model)) {
        ENG_LOGE("root: model %d already has a scene; the second one is refused", model);
        // Stops a debug build at once; with asserts compiled out, the call returns false and the
        // first factory stays in place.
        assert(!"a second scene for a taken model number");
        return false;
    }
    factories_.emplace(model, std::move(factory));
    return true;
}

// Replaces the number's factory without the check addScene makes. A scene already on screen is
// untouched; the new factory counts from the next addModel.
void GameControl::setSceneFactory(int model, SceneFactory factory) { factories_[model] = std::move(factory); }

int GameControl::getExp(int level) {
    // Worked out wide: a huge stored level asks for the most experience there is, never a wrapped amount.
    const long long n = std::clamp(level, -100000, 100000);  // beyond, the amount is the top anyway
    // Level 10 gives 10 * 11 * 30 + 200 = 3500, and level 0 gives 200. At the clamp of 100000 the
    // product is about 3 * 10^11, far past the top of kAmount, so cutting the level there changes
    // no result.
    return sat::clamp(n * (n + 1) * 30 + 200, sat::kAmount);
}

const char* GameControl::getText(int textId) { return model_->getText(textId); }

eng::Vec2 GameControl::getPointScale(eng::Vec2 point) { return {point.x / scaleX_, point.y / scaleY_}; }

void GameControl::openSound(const char* effectFile) {
    if (model_->soundeff && effectFile) services_->audio.playEffect(effectFile);
}

HeroObject* GameControl::newHero(HeroObjectOpen* entry) {
    if (!entry) {
        ENG_LOGW("heroes: a new hero was asked for without a catalog entry");
        return nullptr;
    }
    return owned_->newHero(*entry);
}

ItemObject* GameControl::newItem(ItemObjectOpen* entry, int level, int count, int index, int total) {
    if (!entry) {
        ENG_LOGW("items: a new item was asked for without a catalog entry");
        return nullptr;
    }
    ItemObject* record = owned_->newItem(*entry, level, count);
    if (!record) return nullptr;
    // index and total serve only the toast. With no toast maker set, or when it returns null, the
    // record is still made and returned.
    if (eng::RefPtr<eng::Node> toast = itemToast_ ? itemToast_(*record, count, index, total, scaleX_, scaleY_) : nullptr)
        addChild(toast, kItemToastZ);
    return record;
}

bool GameControl::checkCountItem(int itemType, int needed, int capacity) {
    return owned_->checkCountItem(itemType, needed, capacity);
}

bool GameControl::checkCountHero(int needed, int capacity) { return owned_->checkCountHero(needed, capacity); }

// Hands ok back unchanged, so the save methods can report to the player and return the result in
// one expression.
bool GameControl::saved(bool ok) {
    // The model keeps everything it holds; the next save writes it again.
    if (!ok) openMessage(getText(kSaveFailedText));
    return ok;
}

bool GameControl::save(SaveKind kind) { return saved(store_->save(kind, *model_)); }

bool GameControl::saveOnClose() { return saved(store_->saveOnClose(*model_)); }

void GameControl::beginSaveStep() { store_->beginStep(); }

bool GameControl::endSaveStep() { return saved(store_->endStep()); }

void GameControl::checkSaves() {
    // A step still open here missed its endSaveStep. The loop below goes on until none is open, so
    // nested steps are closed too, and each result goes through saved().
    if (store_->inStep()) {
        ENG_LOGE("root: a save step was left open past its frame; its files are written now");
        while (store_->inStep()) saved(store_->endStep());
    }
    // However many background writes failed since the last frame, the player gets one toast.
    if (store_->takeBackgroundFailures() > 0) saved(false);
}

bool GameControl::saveRank(std::vector<std::shared_ptr<RankObject>>& ranking) {
    return saved(RankFile::save(*store_, ranking));
}

void GameControl::loadItemIn() { store_->read(WarBagFile::kFile, *model_); }

void GameControl::addModel(int model, int argument) {
    // Set before the lookup, so it names the model last asked for even when no scene could be
    // shown.
    currentModel_ = model;
    auto it = factories_.find(model);
    if (it == factories_.end() || !it->second) {
        ENG_LOGI("root: model %d has no scene; nothing shown", model);
        return;
    }
    eng::RefPtr<GameLayer> scene = it->second(*this, argument);
    if (!scene) {
        ENG_LOGE("root: the scene of model %d could not be made", model);
        return;
    }
    // The model number becomes the child's tag, by which removeModel and cityListener find the
    // scene again.
    addChild(scene, 0, model);
    scene->setPosition(sceneOrigin());
}

bool GameControl::hasModel(int model) const {
    auto it = factories_.find(model);
    // An empty factory counts as no scene, the same test addModel makes.
    return it != factories_.end() && it->second;
}

void GameControl::removeModel(int model, bool, bool) { removeChildByTag(model, true); }

// Returns the quest's id only on the call that completes it. An unknown quest, or one completed
// earlier, gives 0, so a repeated call shows no second banner and saves nothing.
int GameControl::checkArchi(int questId) {
    ArchiObjectOpen* quest = model_->quests.find(questId);
    if (!quest || quest->isok) return 0;
    // Marked before the banner and the save, so both work from the completed quest.
    quest->isok = true;
    openArchi(questId);
    saveArchiOpen();
    return questId;
}

void GameControl::openArchi(int questId) {
    if (questId == 0) return;
    ArchiObjectOpen* quest = model_->quests.find(questId);
    if (!quest) return;
    // The old banner goes even when no new one can be made, so a banner never stays up for an
    // earlier quest.
    removeChildByTag(kBannerTag, true);
    eng::RefPtr<eng::Node> banner = questBanner_ ? questBanner_(*this, *quest) : nullptr;
    if (!banner) return;
    addChild(banner, kBannerZ, kBannerTag);
    banner->setPosition(sceneOrigin());
}

void GameControl::openMessage(const char* text) {
    // A new toast replaces the one on screen, so messages do not pile up or queue.
    removeChildByTag(kToastTag, true);
    // The design's centre in window units, raised by a fixed 180 that does not grow with the
    // window: at 1600 x 960 this is (800, 660).
    eng::RefPtr<eng::Sprite> panel = getSprite(kToastTag, "bgmessage.png", 400 * scaleX_, 240 * scaleY_ + 180);
    addChild(panel, kToastZ, kToastTag);

    // 570 design units at the label's scale of 0.7.
    eng::RefPtr<eng::Label> label = eng::Label::create(text ? text : "", kToastFont, 570.0f / 0.7f);
    label->setScale(0.7f);
    label->setColor(eng::Color3B(255, 186, 0));
    label->setPosition(300, 35);
    // Placed in the panel's own coordinates and owned by it, so removing the panel takes the text
    // along.
    panel->addChild(label, 100, kToastTag);

    // The wait runs on the panel itself, so each toast has its own countdown.
    panel->runAction(eng::Sequence::create({
        eng::DelayTime::create(kToastSeconds),
        eng::CallFunc::create([this](eng::Node* n) { movefinish2(n); }),
    }));
}

void GameControl::addLoading() {
    // Calls are not counted: a second addLoading restarts the spinner, and a single removeLoading
    // ends it.
    removeChildByTag(kSpinnerTag, true);
    eng::RefPtr<eng::Sprite> spinner = getSprite(kSpinnerTag, "mvloading.png", 400 * scaleX_, 240 * scaleY_);
    addChild(spinner, kSpinnerZ, kSpinnerTag);
    // A quarter turn every 0.8 seconds, so a full turn takes 3.2.
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.8, 90)));
}

void GameControl::removeLoading(bool enable) {
    removeChildByTag(kSpinnerTag, true);
    if (enable) setEnable(true);
}

void GameControl::setEnable(bool) {
    // The title's popup switch does nothing; no other scene takes it.
}

PlatformListener* GameControl::cityListener() const {
    // Null when the city is not on screen, because dynamic_cast passes a null child through.
    // Callers therefore test the result before using it.
    return dynamic_cast<PlatformListener*>(getChildByTag(ModelNumber::kCity));
}

void GameControl::updateRechage(int package) {
    ENG_LOGI("vl rechage = %d", package);
    if (package >= 1 && package <= 6) {
        CharObject* c = model_->character.get();
        if (!c) {
            // Without an open character there is nobody to credit, so this returns before any flag
            // or amount is touched.
            ENG_LOGW("top-up: package %d reported with no character open; nothing credited", package);
            return;
        }
        const int units = kPackageUnits[package - 1];
        bool* flag = packageFlag(*c, package);
        // The flag is copied before it is cleared, so a set flag doubles one purchase only.
        // Package 3 has 5 units: 1000 diamonds with the flag set, 500 the next time.
        const bool doubled = *flag;
        *flag = false;
        const int credit = units * (doubled ? 200 : 100);
        c->money = sat::add(c->money, credit, sat::kAmount);
        // countnap grows with money but also decides the ads: beginCharacter turns them on only
        // while it is below 1.
        c->countnap = sat::add(c->countnap, credit, sat::kAmount);
        saveData();
        const std::string toast = std::string(getText(kReceivedText)) + " " + std::to_string(credit) + " " + getText(kDiamondsText);
        openMessage(toast.c_str());
        // The city is told the units, not the package number: package 4 arrives as 10. No package
        // has 7 units, so the 7 sent for the ads removal cannot be mistaken for one.
        if (PlatformListener* city = cityListener()) city->updateRechage(units);
        return;
    }
    if (package == 7) {
        // A paid removal lasts: it is kept with the settings.
        model_->adsRemoved = true;
        // adsRemoved is only consulted when a character is opened, so adsOn is cleared here to end
        // the ads for the current one as well.
        model_->adsOn = false;
        saveConfig();
        openMessage(getText(kAdsRemovedText));
        if (PlatformListener* city = cityListener()) city->updateRechage(7);
        return;
    }
    // Codes outside 1 to 7 change nothing in the model and reach the city as they came.
    if (PlatformListener* city = cityListener()) city->updateRechage(package);
}

void GameControl::updateFacebook(int kind) {
    ENG_LOGI("vl facebook = %d", kind);
    if (PlatformListener* city = cityListener()) city->updateFacebook(kind);
}
