/*
 * Draws the battle as nodes: the field with its units, damage numbers and effects, and the turn
 * bar with its icons. Each call reports one change, which is turned into sprites or actions.
 * fieldBuilt has to come before the unit calls and turnBarBuilt before the icon calls, because
 * without their parent node these do nothing. Units and icons are found again in maps keyed by the
 * unit's address, so a unit must not move in memory between being placed and being removed. One
 * counter numbers both kinds in order of arrival, for the lookups by side and id.
 */
#include "battle/BattleFieldSceneView.h"

#include <cstdio>

#include "anim/Armature.h"
#include "anim/SkeletonNode.h"
#include "battle/MapObject.h"
#include "battle/MonterObject.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/FadeTo.h"
#include "scene/Label.h"
#include "scene/MoveTo.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "shell/root/SkeletonStandIn.h"
#include "widgets/RuneClass.h"

namespace {

std::string frameName(const char* format, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

eng::RefPtr<eng::Sprite> sprite(const std::string& frame, float x, float y) {
    auto s = eng::Sprite::create(frame);
    s->setPosition(x, y);
    return s;
}

const char* badgeFor(bool own) { return own ? "mvishero.png" : "mvismonter.png"; }

// How far the turn bar's clip reaches left, right and up: far past the
// screen, so only the bar's bottom edge cuts.
constexpr float kBarClipReach = 10000;

}  // namespace

BattleFieldSceneView::BattleFieldSceneView(eng::Node* battleScene) : scene_(battleScene) {}

void BattleFieldSceneView::fieldBuilt(const std::string& frame, eng::Size mapSize) {
    if (frame.empty()) {
        // Without a picture an empty sprite of the map's size becomes the field, so units and
        // effects still have a parent to hang from.
        field_ = eng::Sprite::create();
        field_->setContentSize(mapSize);
        field_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    } else {
        field_ = eng::Sprite::create(frame);
    }
    field_->setPosition(400, 240);
    if (scene_) scene_->addChild(field_, 0, kFieldTag);
    // The tiled map's own layers are not drawn; the node keeps its place in the tree.
    field_->addChild(eng::Node::create(), 0, kMapTag);
}

void BattleFieldSceneView::placeAdded(const MapObject& tile, bool own) {
    if (!field_) return;
    auto s = sprite("mvherostand_dis.png", tile.position.x, tile.position.y);
    s->setContentSize(eng::Size(80, 80));
    s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    field_->addChild(s, tile.z);
}

// The figure is one sprite with the skeleton and the gauge as its children, so they leave the
// field with it. unitAnimation and hpChanged find the two again by their tags.
void BattleFieldSceneView::unitPlaced(const MonterObject& unit, int skeletonKind) {
    if (!field_) return;
    auto s = sprite("mvherostand.png", unit.position.x, unit.position.y);
    s->setContentSize(eng::Size(80, 80));
    // The skeleton's slot; enemies face left.
    eng::RefPtr<eng::Node> skeleton = skeletons_ ? skeletons_(skeletonKind, unit.templateId) : nullptr;
    // An empty node fills the slot when no skeleton maker is set or it returns nothing.
    // unitAnimation then matches neither skeleton type and does nothing.
    if (!skeleton) skeleton = eng::Node::create();
    skeleton->setPosition(40, 40);
    // The negative x scale mirrors an enemy; y stays positive so that the figure is not turned
    // upside down.
    skeleton->setScale(unit.own ? unit.figureScale : -unit.figureScale, unit.figureScale);
    s->addChild(skeleton, 10, kSkeletonTag);
    eng::RefPtr<RuneClass> gauge = RuneClass::create();
    // Over the figure's head: 120 above its feet at a hero's size, higher for a larger figure.
    const float gaugeY = 40 + 120 * unit.figureScale / FigureScale::kUnit;
    // At a scale of FigureScale::kUnit gaugeY is 40 + 120 = 160; at one and a half times that
    // scale it is 40 + 180 = 220.
    gauge->setPro(1, "mvnamechar.png", "mvnamecharhp.png", "mvnamecharhp_dis.png", 89, 22, 40, gaugeY, 1);
    gauge->setScale(0.8f);
    gauge->setMax(unit.upc[3]);
    gauge->setValue(unit.hp);
    s->addChild(gauge, 200, kGaugeTag);
    field_->addChild(s, unit.z);
    units_[&unit] = Drawn{unit.own, unit.heroIdrd, ++placed_, s};
}

void BattleFieldSceneView::unitRemoved(const MonterObject& unit) {
    auto it = units_.find(&unit);
    if (it == units_.end()) return;
    it->second.sprite->removeAllChildren();
    it->second.sprite->removeFromParent();
    units_.erase(it);
}

void BattleFieldSceneView::hpChanged(const MonterObject& unit) {
    eng::Sprite* s = unitSpriteOf(unit);
    auto* gauge = s ? dynamic_cast<RuneClass*>(s->getChildByTag(kGaugeTag)) : nullptr;
    if (!gauge) return;
    gauge->setMax(unit.upc[3]);
    gauge->setValue(unit.hp);
}

void BattleFieldSceneView::unitAnimation(const MonterObject& unit, const std::string& name, int track, bool loop) {
    eng::Sprite* s = unitSpriteOf(unit);
    eng::Node* skeleton = s ? s->getChildByTag(kSkeletonTag) : nullptr;
    if (!skeleton) return;
    if (auto* real = dynamic_cast<eng::SkeletonNode*>(skeleton)) {
        if (track < 0)
            real->clearTracks();
        else
            real->setAnimation(track, name, loop);
    } else if (auto* standIn = dynamic_cast<SkeletonStandIn*>(skeleton)) {
        if (track >= 0) standIn->setAnimation(track, name, loop);
    }
}

void BattleFieldSceneView::damageNumber(int amount, eng::Vec2 start) {
    if (!field_) return;
    eng::RefPtr<eng::Label> number = eng::Label::create(frameName("%d", amount), "loseblood_critical.fnt");
    number->setPosition(start);
    number->setScale(0.1f);
    number->setOpacity(50);
    field_->addChild(number, kNumberZ);
    const float x = start.x, y = start.y;
    // Three sequences run side by side, each lasting 0.15 + 0.5 + 0.2 = 0.85 s: the number rises
    // by 60 while it grows and brightens, holds, then sinks to 30 above its start while it shrinks
    // and fades.
    number->runAction(eng::Sequence::create({eng::MoveTo::create(0.15, eng::Vec2(x, y + 60)), eng::DelayTime::create(0.5),
                                             eng::MoveTo::create(0.2, eng::Vec2(x, y + 30))}));
    number->runAction(eng::Sequence::create(
        {eng::FadeTo::create(0.15, 255), eng::DelayTime::create(0.5), eng::FadeTo::create(0.2, 50)}));
    number->runAction(eng::Sequence::create({eng::ScaleTo::create(0.15, 1.2f), eng::DelayTime::create(0.5),
                                             eng::ScaleTo::create(0.2, 0.1f), eng::CallFunc::create([](eng::Node* n) {
                                                 // Removal hangs on the scale sequence alone, so a
                                                 // longer move or fade would be cut off here.
                                                 n->stopAllActions();
                                                 n->removeFromParent();
                                             })}));
}

void BattleFieldSceneView::skillEffect(int kind, const std::string& armature, eng::Vec2 point, int z) {
    if (!field_) return;
    eng::RefPtr<eng::Armature> effect = eng::Armature::create(armature);
    effect->setPosition(point);
    field_->addChild(effect, z);
    // A one-shot effect leaves at the end of its movement; one with no movement leaves at once.
    effect->setMovementEventHandler([](eng::Armature* a, eng::Armature::MovementEventType type, const std::string&) {
        if (type != eng::Armature::kStart) a->removeFromParent();
    });
    if (!effect->playWithIndex(0, eng::Armature::Loop::Off)) effect->removeFromParent();
}

void BattleFieldSceneView::effectsChanged(const MonterObject& unit) {
    eng::Sprite* s = unitSpriteOf(unit);
    if (!s) return;
    while (s->getChildByTag(kEffectTag)) s->removeChildByTag(kEffectTag);
    // The icons are rebuilt from the unit's present effects after the old ones are gone, so an
    // effect that has ended disappears simply by not being in the list.
    for (const EffectObject& e : unit.effects) {
        auto icon = sprite(frameName("skillicon%d.png", e.kind), e.x, e.y);
        icon->setScale(0.4f);
        s->addChild(icon, 50, kEffectTag);
    }
}

void BattleFieldSceneView::turnBarBuilt() {
    if (!scene_) return;
    bar_ = eng::ClippedSprite::create("mvroadtip.png");
    bar_->setPosition(400, 430);
    // A new icon rises into its slot from below the bar, over the "your turn"
    // prompt just under it: the bar shows nothing below its own bottom edge,
    // so the icon appears to come out of the bar and the prompt stays readable.
    bar_->setClip(eng::Rect(-kBarClipReach, 0, 2 * kBarClipReach, kBarClipReach));
    scene_->addChild(bar_, 2000, 0);
    // These three hang from the scene and not from the bar, so the bar's clip does not cut them.
    // Their first frames only hold the place until actorShown swaps in those of the acting unit.
    actorFrame_ = sprite("mvitemvong0.png", 50, 50);
    actorIcon_ = sprite("mvitemvong0lock.png", 50, 50);
    actorBadge_ = sprite("mvishero.png", 75, 30);
    scene_->addChild(actorFrame_, 150, kIconTag);
    scene_->addChild(actorIcon_, 100, kIconTag);
    scene_->addChild(actorBadge_, 200, kIconTag);
}

void BattleFieldSceneView::turnIconShown(const MonterObject& unit, int slot, bool created, int star) {
    if (!bar_) return;
    // Slots lie 70 apart: slot 0 is at x 30 and slot 3 at 240.
    const float x = static_cast<float>(70 * slot + 30);
    // The lookup makes an empty entry for a unit without one, and order 0 marks it as new. A unit
    // that already has an entry keeps its order even when its icon is made again.
    Drawn& drawn = icons_[&unit];
    if (!drawn.order) drawn = Drawn{unit.own, unit.heroIdrd, ++placed_, nullptr};
    eng::RefPtr<eng::Sprite>& icon = drawn.sprite;
    if (created || !icon) {
        if (icon) icon->removeFromParent();
        icon = sprite(frameName("mvitemvong%d.png", star), x, -15);
        icon->addChild(sprite(frameName("heroiconvong%d.png", unit.templateId), 30, 30), -5);
        icon->addChild(sprite(badgeFor(unit.own), 30, 60), 200);
        icon->setScale(0.7f);
        bar_->addChild(icon, 150, kIconTag);
    }
    // Halts a slide still under way and sets the size back, so an icon that leaves slot 0 does not
    // keep the head's 0.85. The z order falls with the slot: 1500 for slot 0, 1498 for slot 2.
    icon->stopAllActions();
    icon->setScale(0.7f);
    icon->setZOrder(1500 - slot);
    // The head's growth starts first so that it is stepped to its end before
    // the slide's end stops every action of the icon in the same frame.
    if (slot == 0) icon->runAction(eng::ScaleTo::create(0.19, 0.85f));
    // The slide begins wherever the icon is: a new one rises from y -15 to 30, an older one moves
    // along the bar from its last position.
    icon->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.2, eng::Vec2(x, 30)), eng::CallFunc::create([](eng::Node* n) { n->stopAllActions(); })}));
}

void BattleFieldSceneView::turnIconRemoved(const MonterObject& unit) {
    auto it = icons_.find(&unit);
    if (it == icons_.end()) return;
    if (it->second.sprite) {
        it->second.sprite->removeAllChildren();
        it->second.sprite->removeFromParent();
    }
    icons_.erase(it);
}

void BattleFieldSceneView::actorShown(const MonterObject& unit, int star) {
    if (!actorFrame_) return;
    actorFrame_->setSpriteFrame(frameName("mvitemvong%d.png", star));
    actorIcon_->setSpriteFrame(frameName("heroiconvong%d.png", unit.templateId));
    actorBadge_->setSpriteFrame(std::string(badgeFor(unit.own)));
}

// The map is sorted by unit address, which says nothing of when a unit came, so every entry is
// checked and the lowest order wins. Of two matches with orders 4 and 7 the sprite of 4 is
// returned; without a match the result is null.
eng::Sprite* BattleFieldSceneView::firstOf(const std::map<Key, Drawn>& drawn, bool own, int idrd) {
    const Drawn* first = nullptr;
    for (const auto& [unit, d] : drawn)
        if (d.own == own && d.idrd == idrd && (!first || d.order < first->order)) first = &d;
    return first ? first->sprite.get() : nullptr;
}

eng::Sprite* BattleFieldSceneView::unitSprite(bool own, int idrd) const { return firstOf(units_, own, idrd); }

eng::Sprite* BattleFieldSceneView::unitSpriteOf(const MonterObject& unit) const {
    auto it = units_.find(&unit);
    return it == units_.end() ? nullptr : it->second.sprite.get();
}

eng::Sprite* BattleFieldSceneView::turnIcon(bool own, int idrd) const { return firstOf(icons_, own, idrd); }

// The turn marker: "buff_6" under the head of the turn list, on the field
// at z 10, squashed to 0.6 by 0.3, looping its first movement.
void BattleFieldSceneView::turnMarkerMoved(eng::Vec2 point) {
    if (!field_) return;
    if (!marker_) {
        marker_ = eng::Armature::create("buff_6");
        if (!marker_) return;
        marker_->setAnchorPoint({0.5f, 0.5f});
        marker_->setScaleX(0.6f);
        marker_->setScaleY(0.3f);
        field_->addChild(marker_, kTurnMarkerZ);
        marker_->playWithIndex(0, eng::Armature::Loop::On);
    }
    marker_->setPosition(point);
}

void BattleFieldSceneView::turnMarkerRemoved() {
    if (!marker_) return;
    marker_->removeFromParent();
    // Dropping the reference makes the next turnMarkerMoved build a new marker; otherwise it would
    // move one that is no longer on the field.
    marker_.reset();
}
