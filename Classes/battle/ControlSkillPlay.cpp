/*
 * Runs the battle's command bar and turns a choice, by the player or automatic, into an action for
 * the delegate. addSkillIni builds the controls and must come first, since the other methods use
 * them unguarded. setHero then binds the acting unit and either opens the player's turn or fires
 * skills at once; during an open turn updateSesond refreshes the cooldowns and attacks when time
 * runs out. Taps and automatic play go through the same callbacks, which store the cooldown in the
 * unit's readyTimes and call the delegate. That call may change unit_, so code after it must not
 * assume the same unit is bound.
 */
#include "battle/ControlSkillPlay.h"

#include <cstdio>

#include "anim/Armature.h"
#include "base/Log.h"
#include "battle/BattleAction.h"
#include "battle/MonterObject.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"

namespace {

// These values are compared with the skill catalog's type. A passive skill cannot be fired, an
// attack skill uses up the turn, and a support skill leaves the turn open.
constexpr int kPassive = 0;
constexpr int kAttack = 1;
constexpr int kSupport = 2;

std::string format(const char* fmt, int v) {
    char buf[35];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The order of these arrays defines what a slot is: the same index picks the button and the entry
// in readyTimes. Reordering them would attach cooldowns to the wrong skills. The slot is not
// checked and must be 0 to 5.
void skillOfSlot(const HeroObject& h, int slot, int& id, int& level) {
    const int ids[6] = {h.skstatic1, h.skstatic2, h.skdynamic1, h.skdynamic2, h.skdynamic3, h.skdynamic4};
    const int lvs[6] = {h.skup1, h.skup2, h.skupd1, h.skupd2, h.skupd3, h.skupd4};
    id = ids[slot];
    level = lvs[slot];
}

}  // namespace

ControlSkillPlay::ControlSkillPlay(const eng::Clock& clock) : clock_(clock) {}

// The glow is added under kGlowTag so that it can be found and removed later. Callers that may run
// repeatedly on a node remove the old glow first, or glows would pile up.
void ControlSkillPlay::addGlow(eng::Node* node, float scale, float x, float y, int z) {
    eng::RefPtr<eng::Armature> glow = eng::Armature::create("buff_6");
    if (!glow) return;  // not cached: the bar works without its glow
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    glow->setScale(scale);
    glow->setPosition(x, y);
    glow->playWithIndex(0);
    node->addChild(glow, z, kGlowTag);
}

// Needs the player to be set, as it reads the battle mode and the automatic setting. Call it once:
// another call would append more buttons to the lists, while slots 0 and up would still reach the
// first set.
void ControlSkillPlay::addSkillIni(eng::Node* scene) {
    countdown_ = eng::Label::create("", "fnt_font_white_33.fnt");
    countdown_->setScale(1.5f);
    countdown_->setPosition(60, 430);
    countdown_->setColor(eng::Color3B(255, 0, 0));
    scene->addChild(countdown_, 60);
    turn_ = eng::Label::create("", "font_inapp_button.fnt");
    turn_->setScale(0.8f);
    turn_->setPosition(400, 390);
    turn_->setColor(eng::Color3B(0, 255, 0));
    scene->addChild(turn_, 60);

    normal_ = eng::MenuItem::createWithFrames("btatknormal.png", "", "",
                                              [this](eng::MenuItem* i) { menuSkillNormalCallback(i); });
    normal_->setPosition(205, 50);
    // Stays off until setHero binds a unit, so there is no attack to tap before the first turn.
    normal_->setEnabled(false);
    // A replay has nobody choosing actions, so automatic play is forced on in the model itself,
    // before the button picks its picture from that flag. The button is disabled further down so
    // it cannot be switched off.
    if (player_->battleMode == BattleMode::kArenaReplay) player_->autoBattle = true;
    auto_ = eng::MenuItem::createWithFrames(player_->autoBattle ? "btatkauto.png" : "btatkauto_dis.png", "", "",
                                            [this](eng::MenuItem* i) { menuSkillAutoCallback(i); });
    if (player_->autoBattle) addGlow(auto_.get(), 0.4f, 25, 25, 10);
    auto_->setPosition(750, 50);
    if (player_->battleMode == BattleMode::kArenaReplay) auto_->setEnabled(false);
    eng::RefPtr<eng::Menu> main = eng::Menu::create({normal_, auto_});
    main->setPosition(0, 0);
    scene->addChild(main, kMainMenuZ, kMainMenuTag);

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < kSlots; ++i) {
        eng::RefPtr<ControlObject> b = ControlObject::create();
        b->setContentSize(eng::Size(60, 60));
        b->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Buttons stand 65 apart from x = 270, so slot 2 is at 270 + 130 = 400.
        b->setPro(i + 1, "mvitemvong1.png", "mvitemvong0.png", nullptr,
                  [this](eng::MenuItem* item) { menuSkillCallback(item); }, 270.0f + 65.0f * i, 50);
        b->setEnabled(false);
        // kind holds the slot index, which menuSkillCallback uses for the overlay and readyTimes.
        // The id of 0 means that the slot has no skill.
        b->kind = i;
        b->id = 0;
        b->value = 0;
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("mvitemvonglock.png");
        icon->setPosition(30, 30);
        b->addChild(icon, -5, 0);
        b->icon = icon.get();
        eng::RefPtr<eng::Label> label = eng::Label::create("", "fnt_font_white_33.fnt");
        label->setScale(0.6f);
        label->setColor(eng::Color3B(0, 144, 255));
        label->setPosition(30, 30);
        b->addChild(label, 10, kLabelTag);
        eng::RefPtr<eng::Sprite> overlay = eng::Sprite::create("mvitemvong0lock.png");
        overlay->setPosition(30, 0);
        overlay->setAnchorPoint(eng::Vec2(0.5f, 0));
        // The overlay is anchored at its bottom edge and hidden by a vertical scale of 0; a scale
        // of 1 covers the button to show it as unavailable.
        overlay->setScale(1.0f, 0.0f);
        b->addChild(overlay, -3, 10);
        b->overlay = overlay.get();
        eng::RefPtr<eng::Sprite> type = eng::Sprite::create("mvskilltype_dis.png");
        type->setPosition(30, 2);
        type->setScale(0.7f);
        b->addChild(type, 10, kTypeTag);
        // These lists run in parallel and are indexed by slot, so each pass must append to all of
        // them.
        buttons_.push_back(b);
        overlays_.push_back(overlay.get());
        labels_.push_back(label.get());
        types_.push_back(type.get());
        items.push_back(b);
    }
    eng::RefPtr<eng::Menu> skills = eng::Menu::create(items);
    skills->setPosition(0, 0);
    scene->addChild(skills, kSkillMenuZ, kSkillMenuTag);
}

// Finds the hero record behind a unit. Own units match by instance id, but enemies share id 0 and
// are matched by their place against the record's status. A place or id of 0 gives null, and
// setHero then shows every slot as empty.
HeroObject* ControlSkillPlay::heroOf(const MonterObject& unit) const {
    if (unit.own) {
        if (unit.heroIdrd == 0) return nullptr;
        for (const auto& h : player_->heroes)
            if (h && h->idrd == unit.heroIdrd) return h.get();
        return nullptr;
    }
    if (unit.place == 0) return nullptr;
    for (const auto& h : player_->enemyTeam)
        if (h && h->status == unit.place) return h.get();
    return nullptr;
}

const SkillObject* ControlSkillPlay::skillOf(const ControlObject& b) const {
    return b.id ? player_->skillCatalog.find(b.id) : nullptr;
}

// A null unit just clears the binding, which makes menuSkillCallback and updateSesond do nothing.
// unit_ is set before the slots are drawn because viewHeroSkill reads it to decide on the glow.
void ControlSkillPlay::setHero(MonterObject* unit) {
    unit_ = unit;
    if (!unit) return;
    normal_->removeChildByTag(kGlowTag, true);
    if (unit->own) addGlow(normal_.get(), 0.5f, 30, 30, 9);
    normal_->setEnabled(true);

    HeroObject* hero = heroOf(*unit);
    if (unit->own && !player_->autoBattle) {
        countdown_->setString(format("%02d", 10));
        turn_->setString(textOf(delegate_, kTurnText));
    } else {
        countdown_->setString("");
        turn_->setString("");
    }
    const long now = static_cast<long>(clock_.now());
    for (int i = 0; i < kSlots; ++i) {
        int id = 0, level = 0;
        if (hero) skillOfSlot(*hero, i, id, level);
        if (hero)
            viewHeroSkill(i, id, level, static_cast<long>(unit->readyTimes[i]), now);
        else
            viewHeroSkill(i, 0, 0, 0, 0);
    }
    // On a manual turn of an own unit the method stops here and waits for a tap or for the
    // countdown in updateSesond. Enemies and automatic play go on to act within this call.
    if (!player_->autoBattle && unit->own) {
        playersTurn_ = true;
        return;
    }
    // Cleared before anything is fired, so that updateSesond does not treat this as a turn waiting
    // for the player.
    playersTurn_ = false;
    // Firing may end the battle and with it this walk: hold nothing of the unit across calls.
    for (int i = 0; i < kSlots; ++i) {
        // Slots are tried in order and the enabled state set by viewHeroSkill tells which are
        // ready. Ready support skills are fired along the way, and the first ready attack skill
        // ends the walk.
        ControlObject* b = buttons_[i].get();
        if (!b->isEnabled()) continue;
        const SkillObject* skill = skillOf(*b);
        if (!skill) continue;
        menuSkillCallback(b);
        if (skill->type != kSupport) return;
        // The pointers are compared without reading the old unit. If another unit is bound by now,
        // going on would spend that unit's skills.
        if (unit_ != unit) return;  // the battle moved on
    }
    // Reached when no attack skill was ready, even if support skills were fired, so the unit still
    // makes its normal attack.
    menuSkillNormalCallback(normal_.get());
}

// Redraws one slot from scratch, since the button may still show the previous unit's skill.
// readyTime and now are on the same clock: with readyTime 1005 and now 1000 the slot is covered,
// disabled and labelled 5, and from 1005 on it can be used.
void ControlSkillPlay::viewHeroSkill(int slot, int skillId, int level, long readyTime, long now) {
    ControlObject* b = buttons_[slot].get();
    b->removeChildByTag(kGlowTag, true);
    b->id = skillId;
    b->value = level;
    overlays_[slot]->setScale(1.0f, 0.0f);
    const SkillObject* skill = skillId ? player_->skillCatalog.find(skillId) : nullptr;
    // An empty slot and an id the catalog does not know look the same: locked and disabled.
    if (!skill) {
        setTypeFrame(slot, "mvskilltype_dis.png");
        b->setEnabled(false);
        labels_[slot]->setString("");
        b->setIcon("mvitemvonglock.png");
        b->setNormal("mvitemvong0.png");
        return;
    }
    const std::string typeFrame = format("mvskilltype%d.png", skill->type);
    setTypeFrame(slot, typeFrame);
    // A passive skill is shown covered and without a number, because its cover does not stand for
    // a cooldown.
    if (skill->type == kPassive) {
        overlays_[slot]->setScale(1.0f, 1.0f);
        b->setEnabled(false);
        labels_[slot]->setString("");
    } else {
        const long rest = readyTime - now;
        if (rest <= 0) {
            labels_[slot]->setString("");
            b->setEnabled(true);
            // Enemy buttons are enabled too, as the automatic walk in setHero relies on that, but
            // they get no glow.
            if (unit_ && unit_->own) addGlow(b, 0.5f, 30, 30, 9);
        } else {
            labels_[slot]->setString(format("%d", static_cast<int>(rest)));
            overlays_[slot]->setScale(1.0f, 1.0f);
            b->setEnabled(false);
        }
    }
    b->setIcon(format("skillicon%d.png", skillId));
    b->setNormal(format("mvitemvong%d.png", skill->star));
}

// Replaces the sprite instead of changing its picture, so types_ must be pointed at the new one;
// the old pointer would name a removed child.
void ControlSkillPlay::setTypeFrame(int slot, const std::string& frame) {
    ControlObject* b = buttons_[slot].get();
    b->removeChildByTag(kTypeTag, true);
    eng::RefPtr<eng::Sprite> type = eng::Sprite::create(frame);
    type->setPosition(30, 2);
    type->setScale(0.7f);
    b->addChild(type, 10, kTypeTag);
    types_[slot] = type.get();
}

// Acts only while an own unit waits for the player. The countdown comes from the caller; this
// class keeps no timer of its own.
void ControlSkillPlay::updateSesond(int countdown) {
    if (!playersTurn_ || !unit_ || !unit_->own) return;
    const long now = static_cast<long>(clock_.now());
    for (int i = 0; i < kSlots; ++i) {
        ControlObject* b = buttons_[i].get();
        const SkillObject* skill = skillOf(*b);
        // Passive skills must be skipped, because their ready time would otherwise look expired
        // and the button would be enabled.
        if (!skill || skill->type == kPassive) continue;
        const long rest = static_cast<long>(unit_->readyTimes[i]) - now;
        if (rest > 0) {
            labels_[i]->setString(format("%d", static_cast<int>(rest)));
        } else {
            // A cooldown that runs out during the turn frees its button at once, without waiting
            // for the next setHero.
            labels_[i]->setString("");
            overlays_[i]->setScale(1.0f, 0.0f);
            b->setEnabled(true);
        }
    }
    // At 0 the player's time is up and the normal attack is made for them. The callback clears
    // playersTurn_, so a further tick does not attack again.
    if (countdown < 1)
        menuSkillNormalCallback(normal_.get());
    else
        countdown_->setString(format("%02d", countdown));
}

// Grows the node by 0.5 on both axes and returns it to the scale read at the start, 0.3 seconds in
// all; a button at 1.0 goes to 1.5 and back.
void ControlSkillPlay::pulse(eng::Node* node) {
    node->stopAllActions();
    const float sx = node->scaleX(), sy = node->scaleY();
    node->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.15, sx + 0.5f, sy + 0.5f),
        eng::ScaleTo::create(0.15, sx, sy),
        eng::CallFunc::create([](eng::Node* n) { n->stopAllActions(); }),
    }));
}

// Skips disabled slots so they keep their look: an empty slot stays uncovered and a cooling one
// keeps its number.
void ControlSkillPlay::lockAll() {
    for (int i = 0; i < kSlots; ++i) {
        if (!buttons_[i]->isEnabled()) continue;
        overlays_[i]->setScale(1.0f, 1.0f);
        buttons_[i]->setEnabled(false);
    }
}

// Also called by setHero and updateSesond, so the item is ignored. The turn is closed and the
// slots locked before the delegate hears of the attack, which keeps one turn from giving two.
void ControlSkillPlay::menuSkillNormalCallback(eng::MenuItem*) {
    countdown_->setString("");
    turn_->setString("");
    normal_->setEnabled(false);
    pulse(normal_.get());
    playersTurn_ = false;
    lockAll();
    // Taken before the delegate call, as unit_ may name another unit afterwards while the
    // animation belongs to the one that attacked.
    MonterObject* unit = unit_;
    // The second argument is 0 for the normal attack; skill attacks send their slot plus 1, so
    // slot 0 arrives as 1.
    if (delegate_) delegate_->actionDelegate(BattleAction::kAttack, 0);
    setHeroAtk(unit);
}

void ControlSkillPlay::menuSkillCallback(eng::MenuItem* item) {
    auto* b = dynamic_cast<ControlObject*>(item);
    if (!b || !unit_) return;
    countdown_->setString("");
    turn_->setString("");
    const SkillObject* skill = skillOf(*b);
    if (!skill) return;
    overlays_[b->kind]->setScale(1.0f, 1.0f);
    b->setEnabled(false);
    pulse(b);
    const long now = static_cast<long>(clock_.now());
    // Stores the moment of readiness, not the time left, so the cooldown runs on between turns.
    // Fired at 1000 with a timer of 8 it holds 1008, and a turn starting at 1003 shows 5.
    unit_->readyTimes[b->kind] = static_cast<int>(now + skill->timer);
    MonterObject* unit = unit_;
    // An attack skill closes the turn like the normal attack. A support skill leaves playersTurn_
    // and the other buttons as they are, so the player can still act, and it sends the skill's id
    // instead of a slot number.
    if (skill->type == kAttack) {
        playersTurn_ = false;
        lockAll();
        normal_->setEnabled(false);
        if (delegate_) delegate_->actionDelegate(BattleAction::kAttack, b->kind + 1);
    } else {
        if (delegate_) delegate_->actionDelegate(BattleAction::kSupport, skill->id);
    }
    setHeroAtk(unit);
}

// Flips the setting, redraws the button and asks the delegate to save. setHero reads the flag when
// it binds a unit, so this method itself fires nothing in a turn that is already open.
void ControlSkillPlay::menuSkillAutoCallback(eng::MenuItem*) {
    player_->autoBattle = !player_->autoBattle;
    auto_->removeChildByTag(kGlowTag, true);
    const char* frame = player_->autoBattle ? "btatkauto.png" : "btatkauto_dis.png";
    auto_->setNormalImage(eng::Sprite::create(frame));
    if (player_->autoBattle) addGlow(auto_.get(), 0.4f, 25, 25, 10);
    if (delegate_) delegate_->actionDelegate(SaveRequest::kSettings, 0);
}

// Swells the acting unit's skeleton and lets it settle again. The pulse is skipped when there is
// no skeleton lookup or it returns null.
void ControlSkillPlay::setHeroAtk(MonterObject* unit) {
    if (!unit || !skeletons_) return;
    eng::Node* skeleton = skeletons_(*unit);
    if (!skeleton) return;
    skeleton->stopAllActions();
    // Enemies face the other way through a negative x scale, which both steps must keep or the
    // figure would flip. With pulseScale 0.7 and figureScale 0.5 an enemy goes to (-0.7, 0.7),
    // holds for 0.4 seconds and returns to (-0.5, 0.5).
    const float sx = unit->own ? 1.0f : -1.0f, rest = unit->figureScale, pulse = unit->pulseScale;
    skeleton->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.2, pulse * sx, pulse),
        eng::DelayTime::create(0.4),
        eng::ScaleTo::create(0.2, rest * sx, rest),
        eng::CallFunc::create([](eng::Node* n) { n->stopAllActions(); }),
    }));
}

// Finds the two menus by the tags given in addSkillIni and switches them as a whole; a tag that is
// absent or belongs to another kind of node is passed over.
void ControlSkillPlay::setEnable(eng::Node* scene, bool on) {
    for (int tag : {kSkillMenuTag, kMainMenuTag})
        if (auto* menu = dynamic_cast<eng::Menu*>(scene->getChildByTag(tag))) menu->setEnabled(on);
}
