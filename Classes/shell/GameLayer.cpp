/*
 * Holds helpers for making sprites and skeleton nodes, stopping or removing nodes, and finding
 * catalog items. Skeleton names and items come from player_, so without a player the result is a
 * placeholder or null.
 */
#include "shell/GameLayer.h"

#include "base/Log.h"
#include "scene/Director.h"
#include "shell/PlayerClass.h"
#include "shell/SkeletonStandIn.h"

bool GameLayer::init() {
    if (!eng::Layer::init()) return false;
    if (eng::Director* d = eng::Director::current()) screenSize_ = d->windowSize();
    return true;
}

eng::RefPtr<eng::Sprite> GameLayer::getSprite(int tag, const std::string& frame, float x, float y) const {
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create(frame);
    // A frame that yields no sprite is passed on as null, so callers must check before use.
    if (!sprite) return sprite;
    sprite->setTag(tag);
    sprite->setPosition(x, y);
    return sprite;
}

eng::RefPtr<eng::Node> GameLayer::getAnimation(int kind, int id, float x, float y) const {
    const std::vector<std::string>* list = nullptr;
    if (player_) list = kind == 0 ? &player_->monsterSkeletons : &player_->bossSkeletons;
    std::string skeleton;
    // Ids count from 1, so id 1 reads element 0, while id 0 or one past the list's size gets the
    // placeholder.
    if (list && id >= 1 && static_cast<size_t>(id) <= list->size()) {
        skeleton = (*list)[static_cast<size_t>(id) - 1];
    } else {
        ENG_LOGW("scene: no %s skeleton %d (cached: %zu); showing a placeholder", kind == 0 ? "monster" : "boss", id,
                 list ? list->size() : size_t{0});
    }
    eng::RefPtr<SkeletonStandIn> node = SkeletonStandIn::create(skeleton);
    node->setPosition(x, y);
    node->setAnimation(2, "skill_", false);
    return node;
}

void GameLayer::movefinish(eng::Node* node) {
    if (node) node->stopAllActions();
}

void GameLayer::movefinish2(eng::Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->removeAllChildren(true);
    // Comes last because leaving the parent may release the final reference to the node.
    node->removeFromParent(true);
}

ItemObjectOpen* GameLayer::getItemOpenById(int id) const {
    return player_ ? player_->itemCatalog.find(id) : nullptr;
}
