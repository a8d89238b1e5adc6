/*
 * Carries one battle from the entry mask to the exit. setPlayer builds the field, its view, the
 * command bar and the processors; when the mask has faded, updateBegin places the teams and starts
 * the one-second tick. A tick moves the battle clock and the turn countdown, and once the
 * countdown has run out the next unit becomes acting_ and goes to the command bar. Attacks and
 * supports come back through actionDelegate. The flags ended_ and leaving_ let endGame and
 * beginRemove take effect once, and both restore the automatic-play setting saved for a replay.
 */
#include "battle/playgame.h"

#include <cstdio>

#include "anim/SkeletonNode.h"
#include "base/Log.h"
#include "battle/BattleAction.h"
#include "battle/ControlHeroAddUpc.h"
#include "battle/OpenOver.h"
#include "battle/OpenPause.h"
#include "battle/playload.h"
#include "scene/CallFunc.h"
#include "scene/FadeTo.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sequence.h"
#include "scene/Touch.h"
#include "shell/codes/BattleMode.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/codes/ModelNumber.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SavedFiles.h"
#include "shell/root/SkeletonStandIn.h"
#include "widgets/BackKey.h"
#include "widgets/Countdown.h"

namespace {

// fmt must hold exactly one int conversion. snprintf cuts the result to 69 characters plus the
// terminator, so a long pattern is shortened and does not overrun buf.
std::string format(const char* fmt, int v) {
    char buf[70];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

}  // namespace

eng::RefPtr<playgame> playgame::create(const GameServices& services) { return eng::makeRef<playgame>(services); }

bool playgame::init(const GameServices& services) {
    if (!GameLayer::init()) return false;
    // setPlayer and addControl take the random stream, the files and the clock from this copy, so
    // init has to succeed before setPlayer is called.
    services_ = std::make_unique<GameServices>(services);
    services_->platform->removeAds();
    return true;
}

// Timer and input stop first, so that no tick or key reaches a scene whose parts are going. The
// members then fall in reverse order of declaration: field_ goes before view_.
playgame::~playgame() {
    unscheduleAll();
    setTouchEnabled(false);
    setKeyboardEnabled(false);
    // The field's view draws into this scene: drop the field's pointer to it first.
    if (field_) field_->setView(nullptr);
}

void playgame::setPlayer(PlayerClass* player) {
    player_ = player;
    eng::Random& random = services_->random;
    // The view exists and is attached before iniMap, addPlace1 and addPlace2 run, so that what
    // they draw has somewhere to go.
    view_ = std::make_unique<BattleFieldSceneView>(this);
    view_->setSkeletonMaker([this](int kind, int templateId) { return getAnimation(kind, templateId, 0, 0); });
    field_ = std::make_unique<MapClass>(random);
    field_->setView(view_.get());
    field_->setPlayer(player_);
    field_->iniMap(services_->files, format("mapbg%d.png", player_->mapNumber), "map/bgplay.tmx");

    CharObject* c = player_->character.get();
    if (player_->battleMode == BattleMode::kBoss && c) {
        // bosshp is reset on the first boss battle alone and carries over into later ones. The
        // count rises on entry, so a battle given up from the pause popup counts as well.
        if (c->bosscount == 0) c->bosshp = 0;
        c->bosscount += 1;
    }
    if (player_->battleMode == BattleMode::kArenaReplay) {
        // Watching a replay plays automatically; the player's own setting comes back afterwards.
        restoreAuto_ = true;
        // Read before addControl hands the player to the command bar, so that the value restored
        // later is the one from before the battle.
        autoBefore_ = player_->autoBattle;
    }
    field_->addPlace1();
    field_->addPlace2();
    addControl();

    eng::RefPtr<eng::MenuItem> pause =
        eng::MenuItem::createWithFrames("close.png", "", "", [this](eng::MenuItem*) { menuCloseCallback(); });
    pause->setPosition(754, 454);
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({pause});
    menu->setPosition(0, 0);
    addChild(menu, kPauseMenuZ, kPauseMenuTag);

    for (float x : {550.0f, 250.0f}) addChild(decoration(3, "23053", x, 0), 40);
    // One number is drawn whether or not the decoration appears, so the shared random stream moves
    // on by one here in either case.
    if (random.uniform() < 0.4f) addChild(decoration(5, "23052", 250, 310), 400);

    eng::RefPtr<eng::Sprite> mask = getSprite(kMaskTag, "bgmask.png", 400, 240);
    addChild(mask, 0, kMaskTag);
    // The battle starts from the end of this sequence: the mask fades to opacity 0 in half a
    // second and then updateBegin runs. Until then no team stands on the field and the tick is
    // off.
    mask->runAction(eng::Sequence::create({
        eng::FadeTo::create(kMaskSeconds, 0),
        eng::CallFunc::create([this](eng::Node*) { updateBegin(); }),
    }));
}

eng::RefPtr<eng::Node> playgame::decoration(int bossIndex, const char* animation, float x, float y) {
    eng::RefPtr<eng::Node> node = getAnimation(1, bossIndex, x, y);
    if (auto* real = dynamic_cast<eng::SkeletonNode*>(node.get()))
        real->setAnimation(0, animation, true);
    else if (auto* standIn = dynamic_cast<SkeletonStandIn*>(node.get()))
        standIn->setAnimation(0, animation, true);
    return node;
}

// Needs field_ and view_ from setPlayer: the support processor gets the field, the field gets the
// turn processor, and the skeleton lookup goes through the view.
void playgame::addControl() {
    clock_ = eng::Label::create("00:00", "fnt_font_white_33.fnt");
    clock_->setScale(0.6f);
    clock_->setPosition(50, 460);
    addChild(clock_, 0, kClockTag);

    bar_ = std::make_unique<ControlSkillPlay>(services_->clock);
    bar_->setDelegate(this);
    bar_->setPlayer(player_);
    bar_->addSkillIni(this);
    // Units are drawn as sprites with the skeleton as a tagged child. The bar gets null for a unit
    // that has no sprite, or whose sprite has no such child.
    bar_->setSkeletonLookup([this](const MonterObject& unit) -> eng::Node* {
        eng::Sprite* s = view_->unitSpriteOf(unit);
        return s ? s->getChildByTag(BattleFieldSceneView::kSkeletonTag) : nullptr;
    });

    damage_ = std::make_unique<PlaySatthuongProcess>(services_->random);
    damage_->setPlayer(player_);
    support_ = std::make_unique<PlayHotroProcess>(services_->random);
    support_->setPlayer(player_);
    support_->setMap(field_.get());
    turns_ = std::make_unique<PlayHeroProcess>(services_->random);
    turns_->setPlayer(player_);
    field_->setPlayHero(turns_.get());
    player_->killCount = 0;
}

void playgame::addArenaSide(BoardObjectOpen* entrant, bool left) {
    const float x = left ? 60 : 620, bx = left ? 140 : 700;
    eng::RefPtr<eng::Sprite> ring = getSprite(5, "mvitemvong1.png", x, 410);
    ring->setScale(0.6f);
    addChild(ring, 0, 5);
    eng::RefPtr<eng::Label> level = eng::Label::create(format("%d", entrant->idlv1), "fnt_font_white_33.fnt");
    level->setScale(0.6f);
    level->setPosition(x, 410);
    addChild(level, 100, left ? 28 : 29);
    addChild(getSprite(5, "npctitle.png", bx, 410), 0, 5);
    std::string name;
    eng::Color3B colour(255, 255, 255);
    // idname1 chooses the name: 0 is the player's own character, shown in magenta, and 1 upwards
    // indexes rivalNames shifted by one, so 1 reads rivalNames[0]. A value outside that range is
    // logged and leaves the name blank.
    if (entrant->idname1 == 0) {
        name = player_->character ? player_->character->name : "";
        colour = eng::Color3B(255, 0, 255);
    } else if (entrant->idname1 >= 1 && static_cast<size_t>(entrant->idname1) <= player_->rivalNames.size()) {
        name = player_->rivalNames[entrant->idname1 - 1];
    } else {
        ENG_LOGW("arena header: rival name %d missing", entrant->idname1);
    }
    eng::RefPtr<eng::Label> label = eng::Label::create(name, "font_inapp_button.fnt");
    label->setScale(0.8f);
    label->setPosition(bx, 415);
    label->setColor(colour);
    addChild(label, 100, left ? 18 : 19);
}

void playgame::addArenaHeader() {
    BoardObjectOpen* left = player_->entrants.find(player_->battleTarget);
    if (!left) {
        ENG_LOGW("arena header: entrant %d missing", player_->battleTarget);
        return;
    }
    addArenaSide(left, true);
    // Outside rounds 1..23 there is no opponent to show.
    if (BoardObjectOpen* right = playload::getBoard(player_, left)) addArenaSide(right, false);
}

// Puts living heroes (status above 0) on the field and applies their bonuses. The gauge is redrawn
// after the bonuses, so that it shows the hp they leave. A hero for whom addHeroEp returns null is
// skipped.
void playgame::placeTeams() {
    ControlHeroAddUpc bonuses;
    bonuses.setPlayer(player_);
    auto gauge = [this](MonterObject* unit) {
        if (unit) view_->hpChanged(*unit);
    };
    if (player_->battleMode == BattleMode::kArenaReplay) {
        // In a replay both sides come from enemyTeam, and isown == 1 marks the heroes of the own
        // side. The player's own heroes list is not used.
        for (const auto& h : player_->enemyTeam) {
            if (!h || h->status <= 0) continue;
            MonterObject* unit = field_->addHeroEp(*h, h->isown == 1);
            if (!unit) continue;
            bonuses.addHero2(*h, *unit);
            gauge(unit);
        }
    } else {
        for (const auto& h : player_->heroes) {
            if (!h || h->status <= 0) continue;
            MonterObject* unit = field_->addHeroEp(*h, true);
            if (!unit) continue;
            bonuses.addHero(*h, *unit);
            gauge(unit);
        }
        for (const auto& h : player_->enemyTeam) {
            if (!h || h->status <= 0) continue;
            MonterObject* unit = field_->addHeroEp(*h, false);
            if (!unit) continue;
            bonuses.addHero2(*h, *unit);
            gauge(unit);
        }
    }
}

void playgame::updateBegin() {
    removeChildByTag(kMaskTag, true);
    setKeyboardEnabled(true);
    // Set directly and not through setEnable(true), which would start the tick before the teams
    // are placed. The tick starts on the last line, once the totals and the turn order are ready.
    enabled_ = true;
    setTouchEnabled(true);
    if (player_->battleMode == BattleMode::kArenaAttack || player_->battleMode == BattleMode::kArenaReplay) addArenaHeader();
    placeTeams();
    player_->battleClock = kBattleSeconds;
    player_->expTally = 0;
    player_->goldTally = 0;
    player_->damageScore = 0;
    // Counted after placeTeams, from the units that really stand on the field. endGame divides
    // killCount by this number to find the grade.
    player_->enemyCount = static_cast<int>(field_->units(false).size());
    player_->enemyHp = 0;
    for (const auto& unit : field_->units(false))
        if (unit) player_->enemyHp += unit->hp;
    turns_->iniViewMonter(*field_);
    // Nobody of the player's side stands on the field: nothing can be fought.
    if (field_->units(true).empty()) {
        ENG_LOGW("battle: no own unit was placed; the battle is lost at once");
        endGame(false);
        return;
    }
    startTick();
}

void playgame::startTick() {
    schedule(kTickKey, 1.0, [this](double) { updateSecond(); });
}

// Reaching 0 ends the battle as lost, so a caller has to check ended_ afterwards, as updateSecond
// does. With a change of -1 per tick, 240 runs out on the 240th tick.
void playgame::updateTime(int change) {
    player_->battleClock += change;
    clock_->setString(Countdown::minutes(player_->battleClock));
    if (player_->battleClock <= 0) endGame(false);
}

// Turns the raw pointer of the turn processor into shared ownership by searching both sides of the
// field. Null comes back for a null unit and for one that is no longer in either list.
std::shared_ptr<MonterObject> playgame::holdOf(MonterObject* unit) {
    if (!unit) return nullptr;
    for (bool side : {true, false})
        for (const auto& u : field_->units(side))
            if (u.get() == unit) return u;
    return nullptr;
}

void playgame::updateSecond() {
    if (ended_) return;
    updateTime(-1);
    if (ended_) return;
    const int countdown = turns_->countdown();
    // A turn left alone counts 10, 9 and so on down to 0, and the tick after 0 picks the next
    // unit, so eleven ticks lie between two picks.
    if (countdown > 0) {
        turns_->setCountdown(countdown - 1);
        bar_->updateSesond(countdown - 1);
        return;
    }
    // Set before setHero, so that an attack arriving from inside that call can shorten the turn to
    // 1 without being overwritten.
    turns_->setCountdown(kTurnSeconds);
    acting_ = holdOf(turns_->setMonterObject());
    if (!acting_) {
        ENG_LOGW("battle: no unit left to act");
        // With nobody left to act, the battle counts as won if own units still stand, and as lost
        // otherwise.
        endGame(!field_->units(true).empty());
        return;
    }
    // A second reference keeps the unit alive until setHero returns, even if acting_ changes or is
    // released meanwhile.
    std::shared_ptr<MonterObject> hold = acting_;
    bar_->setHero(hold.get());
}

// The actor and its side are copied first, because the attack can remove units, the attacker among
// them. The opposing list is read again afterwards: if it is empty, the actor's side has won, so
// endGame(own) reports a loss when an enemy made the last strike.
void playgame::attack(int slot) {
    if (ended_ || !acting_) return;
    std::shared_ptr<MonterObject> actor = acting_;
    const bool own = actor->own;
    field_->heroAniByIndex(*actor, 2);
    UnitList& other = field_->units(!own);
    if (!other.empty()) damage_->updateSatthuong(slot, *field_, actor.get(), other);
    if (field_->units(!own).empty()) {
        endGame(own);
        return;
    }
    // Shortens the turn: the next tick takes the countdown from 1 to 0 and the one after it picks
    // the next unit.
    turns_->setCountdown(1);
}

// Passes the actor's own side first and the opposing side second, whichever side is acting. Unlike
// attack, this method neither shortens the turn nor checks for the end of the battle.
void playgame::support(int skillId) {
    if (ended_ || !acting_) return;
    std::shared_ptr<MonterObject> actor = acting_;
    field_->heroAniByIndex(*actor, 20);
    support_->updateHotro(skillId, *field_, actor.get(), field_->units(actor->own), field_->units(!actor->own));
}

void playgame::endGame(bool won) {
    if (ended_) return;
    // Set before anything else, so that further calls, ticks, attacks and the pause button return
    // early from here on.
    ended_ = true;
    unscheduleAll();
    setTouchEnabled(false);
    setEnable(false);
    if (restoreAuto_) {
        player_->autoBattle = autoBefore_;
        restoreAuto_ = false;
    }
    if (player_->battleMode == BattleMode::kArenaReplay) {
        // A replay has no grade, no reward and no result popup. The watched entrant gets the
        // current time, and the scene leaves at once.
        if (BoardObjectOpen* watched = player_->entrants.find(player_->battleTarget))
            watched->timeup = static_cast<uint32_t>(services_->clock.now());
        beginRemove();
        return;
    }
    player_->win = won;
    int grade = 1;
    if (won) {
        if (player_->enemyCount <= 0) {
            grade = 6;
        } else {
            const double x = player_->killCount * 100.0 / player_->enemyCount;
            // The grade follows the share of enemies killed in a won battle: 7 of 10 gives 70,
            // which is not below 70 but below 80, so grade 4, worth 80 experience and 40 gold. A
            // lost battle keeps grade 1, worth 20 and 10.
            grade = x < 50 ? 1 : x < 60 ? 2 : x < 70 ? 3 : x < 80 ? 4 : x < 90 ? 5 : 6;
        }
    }
    player_->battleGrade = grade;
    player_->expTally = sat::add(player_->expTally, 20LL * grade, sat::kAmount);
    player_->goldTally = sat::add(player_->goldTally, 10LL * grade, sat::kAmount);
    eng::RefPtr<OpenOver> over = OpenOver::create(services_->random);
    over->setDelegate(this);
    over->setPlayer(player_);
    addChild(over, kPopupZ, kResultTag);
}

void playgame::beginRemove() {
    if (leaving_) return;
    leaving_ = true;
    unscheduleAll();
    // Repeated from endGame, because giving up from the pause popup comes here without passing
    // through it.
    if (restoreAuto_) {
        player_->autoBattle = autoBefore_;
        restoreAuto_ = false;
    }
    // Copied to a local, since delegate_ is a member and removeModel may destroy this scene. The
    // transition is added first, so that it is there when the battle goes.
    GameplayDelegate* root = delegate_;
    root->addModel(ModelNumber::kBattleTransition, ModelNumber::kWayOut);
    // This scene goes now; nothing of it may be touched after the call.
    root->removeModel(kModel, false, false);
}

void playgame::setEnable(bool on) {
    // The back key stays on once the battle began: with the pause or the
    // result popup open it closes the popup.
    enabled_ = on;
    if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kPauseMenuTag))) menu->setEnabled(on);
    bar_->setEnable(this, on);
    if (on)
        startTick();
    else
        unscheduleAll();
}

void playgame::menuCloseCallback() {
    if (ended_ || leaving_) return;
    if (delegate_) delegate_->openSound("sound/click.ogg");
    setEnable(false);
    // The popup brings its own close button just below this one: one shows.
    if (eng::Node* own = getChildByTag(kPauseMenuTag)) own->setVisible(false);
    eng::RefPtr<OpenPause> pause = OpenPause::create();
    pause->setDelegate(this);
    pause->setPlayer(player_);
    addChild(pause, kPopupZ, kPauseTag);
}

void playgame::onKeyReleased(eng::Key k) {
    if (k != eng::Key::Back && k != eng::Key::Escape) return;
    // An open popup gets the key first. Without one, the key pauses only while enabled_ is set, so
    // it does nothing during the entry mask.
    if (BackKey::closeFront(this) || !enabled_) return;
    menuCloseCallback();
}

void playgame::actionDelegate(int code, int value) {
    GameplayDelegate* root = delegate_;
    switch (code) {
        case BattleAction::kAttack: attack(value); break;
        case BattleAction::kSupport: support(value); break;
        case BattleAction::kQuest: root->checkArchi(value); break;
        case BattleAction::kPause:
            // The popup is removed for whatever answer came, and the pause button hidden by
            // menuCloseCallback shows again. Resuming restarts the tick with a full second; giving
            // up leaves without a grade.
            removeChildByTag(kPauseTag, true);
            if (eng::Node* own = getChildByTag(kPauseMenuTag)) own->setVisible(true);
            if (value == PauseAnswer::kResume) setEnable(true);
            if (value == PauseAnswer::kGiveUp) beginRemove();
            break;
        case BattleAction::kLeave: beginRemove(); break;
        case SaveRequest::kStepBegin: root->beginSaveStep(); break;
        case SaveRequest::kStepEnd: root->endSaveStep(); break;
        default:
            // The save requests of the result popup and the command bar.
            if (const SavedFile* file = SavedFiles::byRequest(code)) root->save(*file);
            break;
    }
}
