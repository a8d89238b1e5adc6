/*
 * Passes requests from popups and widgets on to the root layer through delegate_, with a fixed
 * answer for each when no delegate is set. Only the animation request is met here, from
 * getAnimation.
 */
#include "shell/root/GameScene.h"

#include "shell/root/GameplayDelegate.h"

const char* GameScene::getText(int textId) { return delegate_ ? delegate_->getText(textId) : ""; }

void GameScene::openMessage(const char* text) {
    if (delegate_) delegate_->openMessage(text);
}

int GameScene::getExp(int level) { return delegate_ ? delegate_->getExp(level) : 0; }

eng::Node* GameScene::getAnimationDelegate(int kind, int id, float x, float y) {
    // The caller adds the node at once; until then the scene keeps it alive.
    pendingAnimation_ = getAnimation(kind, id, x, y);
    // The pointer is borrowed: the next call replaces pendingAnimation_, which frees a figure that
    // was not added to a parent by then.
    return pendingAnimation_.get();
}

HeroObject* GameScene::newHero(HeroObjectOpen* entry) { return delegate_ ? delegate_->newHero(entry) : nullptr; }

ItemObject* GameScene::newItem(ItemObjectOpen* entry, int level, int count, int index, int total) {
    return delegate_ ? delegate_->newItem(entry, level, count, index, total) : nullptr;
}

bool GameScene::checkCountItem(int itemType, int needed, int capacity) {
    // True means no room, so a missing delegate reads as a full store, in line with newItem
    // returning null then.
    return !delegate_ || delegate_->checkCountItem(itemType, needed, capacity);
}

bool GameScene::checkCountHero(int needed, int capacity) {
    return !delegate_ || delegate_->checkCountHero(needed, capacity);
}

PlatformDoor& GameScene::platform() { return delegate_ ? delegate_->platform() : PlatformDoor::none(); }
