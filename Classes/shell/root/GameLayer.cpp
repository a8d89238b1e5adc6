/*
 * Builds sprites and skeletal figures for the scenes and cleans up nodes whose animation has
 * ended. Figures come from the skeleton lists of the shared model, so before setPlayer
 * getAnimation can only give a placeholder, and getItemOpenById gives null. Both builders return
 * nodes without a parent. A figure starts with its skill move and then stands; playOnly replaces
 * that start for real skeletons and placeholders alike.
 */
#include "shell/root/GameLayer.h"

#include "anim/SkeletonData.h"
#include "anim/SkeletonNode.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/SkeletonStandIn.h"

bool GameLayer::init() {
    if (!eng::Layer::init()) return false;
    // Without a current director the layer still initialises, and screenSize_ keeps its default.
    if (eng::Director* d = eng::Director::current()) screenSize_ = d->windowSize();
    return true;
}

eng::RefPtr<eng::Sprite> GameLayer::getSprite(int tag, const std::string& frame, float x, float y) const {
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create(frame);
    if (!sprite) return sprite;
    sprite->setTag(tag);
    sprite->setPosition(x, y);
    return sprite;
}

eng::RefPtr<eng::Node> GameLayer::getAnimation(int kind, int id, float x, float y) const {
    const std::vector<std::string>* names = nullptr;
    const std::vector<eng::LazySkeleton>* data = nullptr;
    if (player_) {
        names = kind == 0 ? &player_->monsterSkeletons : &player_->bossSkeletons;
        data = kind == 0 ? &player_->monsterSkeletonData : &player_->bossSkeletonData;
    }
    // Ids count from 1: id 3 reads element 2. Id 0 wraps to a huge index, so each use tests id >=
    // 1 as well as the list size.
    const size_t index = static_cast<size_t>(id) - 1;
    // The first figure of a skeleton reads its files.
    std::shared_ptr<const eng::SkeletonData> skeletonData;
    if (data && id >= 1 && index < data->size()) skeletonData = (*data)[index].data();
    if (skeletonData) {
        eng::RefPtr<eng::SkeletonNode> node = eng::SkeletonNode::create(skeletonData);
        node->setPosition(x, y);
        node->setAnimation(2, "skill_", false);
        eng::SkeletonNode* self = node.get();  // the listener lives inside the node
        // Only the end of track 2 starts the looping stand on track 0; the track test keeps other
        // tracks' completions from restarting it. The raw pointer avoids a reference cycle that
        // would keep the node alive.
        node->setCompletionListener([self](int track, const std::string&) {
            if (track == 2) self->setAnimation(0, "stand_", true);
        });
        return node;
    }
    std::string skeleton;
    if (names && id >= 1 && index < names->size()) {
        skeleton = (*names)[index];
        ENG_LOGW("scene: %s skeleton %d (%s) did not load; showing a placeholder", kind == 0 ? "monster" : "boss", id,
                 skeleton.c_str());
    } else {
        ENG_LOGW("scene: no %s skeleton %d (cached: %zu); showing a placeholder", kind == 0 ? "monster" : "boss", id,
                 names ? names->size() : size_t{0});
    }
    eng::RefPtr<SkeletonStandIn> node = SkeletonStandIn::create(skeleton);
    node->setPosition(x, y);
    node->setAnimation(2, "skill_", false);
    return node;
}

void GameLayer::playOnly(eng::Node* figure, const std::string& move) {
    if (auto* skeleton = dynamic_cast<eng::SkeletonNode*>(figure)) {
        // The listener goes first, so a skill move that ends can no longer start "stand_" over the
        // requested move.
        skeleton->setCompletionListener({});
        skeleton->clearTracks();
        if (!move.empty()) skeleton->setAnimation(0, move, true);
    } else if (auto* stand = dynamic_cast<SkeletonStandIn*>(figure)) {
        stand->setAnimation(2, "", false);
        stand->setAnimation(0, move, !move.empty());
    }
}

void GameLayer::movefinish(eng::Node* node) {
    if (node) node->stopAllActions();
}

void GameLayer::movefinish2(eng::Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->removeAllChildren(true);
    // This comes last because the parent may hold the last reference, after which the node is
    // gone.
    node->removeFromParent(true);
}

ItemObjectOpen* GameLayer::getItemOpenById(int id) const {
    return player_ ? player_->itemCatalog.find(id) : nullptr;
}
