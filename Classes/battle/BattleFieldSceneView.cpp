#include "battle/BattleFieldSceneView.h"

#include <cstdio>

#include "battle/MapObject.h"
#include "battle/MonterObject.h"
#include "scene/CallFunc.h"
#include "scene/MoveTo.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"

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

}  // namespace

BattleFieldSceneView::BattleFieldSceneView(eng::Node* battleScene) : scene_(battleScene) {}

void BattleFieldSceneView::fieldBuilt(const std::string& frame, eng::Size mapSize) {
    if (frame.empty()) {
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

void BattleFieldSceneView::unitPlaced(const MonterObject& unit, int skeletonKind) {
    if (!field_) return;
    auto s = sprite("mvherostand.png", unit.position.x, unit.position.y);
    s->setContentSize(eng::Size(80, 80));
    // The skeleton's slot: the scene hangs the skeleton player here. Enemies face left.
    auto skeleton = eng::Node::create();
    skeleton->setPosition(40, 40);
    skeleton->setScale(unit.own ? 0.3f : -0.3f, 0.3f);
    s->addChild(skeleton, 10, kSkeletonTag);
    field_->addChild(s, unit.z);
    units_[{unit.own, unit.heroIdrd}] = s;
}

void BattleFieldSceneView::unitRemoved(const MonterObject& unit) {
    auto it = units_.find({unit.own, unit.heroIdrd});
    if (it == units_.end()) return;
    it->second->removeAllChildren();
    it->second->removeFromParent();
    units_.erase(it);
}

void BattleFieldSceneView::effectsChanged(const MonterObject& unit) {
    eng::Sprite* s = unitSprite(unit.own, unit.heroIdrd);
    if (!s) return;
    while (s->getChildByTag(kEffectTag)) s->removeChildByTag(kEffectTag);
    for (const EffectObject& e : unit.effects) {
        auto icon = sprite(frameName("skillicon%d.png", e.kind), e.x, e.y);
        icon->setScale(0.4f);
        s->addChild(icon, 50, kEffectTag);
    }
}

void BattleFieldSceneView::turnBarBuilt() {
    if (!scene_) return;
    bar_ = sprite("mvroadtip.png", 400, 430);
    scene_->addChild(bar_, 2000, 0);
    actorFrame_ = sprite("mvitemvong0.png", 50, 50);
    actorIcon_ = sprite("mvitemvong0lock.png", 50, 50);
    actorBadge_ = sprite("mvishero.png", 75, 30);
    scene_->addChild(actorFrame_, 150, kIconTag);
    scene_->addChild(actorIcon_, 100, kIconTag);
    scene_->addChild(actorBadge_, 200, kIconTag);
}

void BattleFieldSceneView::turnIconShown(const MonterObject& unit, int slot, bool created, int star) {
    if (!bar_) return;
    const float x = static_cast<float>(70 * slot + 30);
    eng::RefPtr<eng::Sprite>& icon = icons_[{unit.own, unit.heroIdrd}];
    if (created || !icon) {
        if (icon) icon->removeFromParent();
        icon = sprite(frameName("mvitemvong%d.png", star), x, -15);
        icon->addChild(sprite(frameName("heroiconvong%d.png", unit.templateId), 30, 30), -5);
        icon->addChild(sprite(badgeFor(unit.own), 30, 60), 200);
        icon->setScale(0.7f);
        bar_->addChild(icon, 150, kIconTag);
    }
    icon->stopAllActions();
    icon->setScale(0.7f);
    icon->setZOrder(1500 - slot);
    // The head's growth starts first so that it is stepped to its end before
    // the slide's end stops every action of the icon in the same frame.
    if (slot == 0) icon->runAction(eng::ScaleTo::create(0.19, 0.85f));
    icon->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.2, eng::Vec2(x, 30)), eng::CallFunc::create([](eng::Node* n) { n->stopAllActions(); })}));
}

void BattleFieldSceneView::turnIconRemoved(const MonterObject& unit) {
    auto it = icons_.find({unit.own, unit.heroIdrd});
    if (it == icons_.end()) return;
    it->second->removeAllChildren();
    it->second->removeFromParent();
    icons_.erase(it);
}

void BattleFieldSceneView::actorShown(const MonterObject& unit, int star) {
    if (!actorFrame_) return;
    actorFrame_->setSpriteFrame(frameName("mvitemvong%d.png", star));
    actorIcon_->setSpriteFrame(frameName("heroiconvong%d.png", unit.templateId));
    actorBadge_->setSpriteFrame(std::string(badgeFor(unit.own)));
}

eng::Sprite* BattleFieldSceneView::unitSprite(bool own, int idrd) const {
    auto it = units_.find({own, idrd});
    return it == units_.end() ? nullptr : it->second.get();
}

eng::Sprite* BattleFieldSceneView::turnIcon(bool own, int idrd) const {
    auto it = icons_.find({own, idrd});
    return it == icons_.end() ? nullptr : it->second.get();
}
