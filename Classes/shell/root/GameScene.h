#pragma once
// The base of the root scenes that give their popups and widgets an
// ActionDelegate (the city, the battle, the loading scene, the arena): it
// passes texts, toasts, the experience curve, new heroes and items and the
// room checks on to the root layer, and hands out cached skeletal
// animations, keeping the last one alive until its caller adds it. A scene
// writes only what it routes itself (actionDelegate, and the dialog, item
// and skill popups where it shows them). Held like any root scene by the
// root layer under its model number.

#include "scene/Node.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/GameLayer.h"

class GameScene : public GameLayer, public ActionDelegate {
public:
    const char* typeName() const override { return "GameScene"; }

    // The root layer's text of that id ("" without a root layer).
    const char* getText(int textId) override;
    // The root layer's four-second toast.
    void openMessage(const char* text) override;
    // The root layer's experience curve (0 without a root layer).
    int getExp(int level) override;
    // A cached skeletal animation of the scene, kept alive until the caller adds it.
    eng::Node* getAnimationDelegate(int kind, int id, float x, float y) override;
    // A new owned hero from the root layer, or null.
    HeroObject* newHero(HeroObjectOpen* entry) override;
    // A new owned item from the root layer, or null.
    ItemObject* newItem(ItemObjectOpen* entry, int level, int count, int index, int total) override;
    // True when the store has no room; also without a root layer, so nothing is made then.
    bool checkCountItem(int itemType, int needed, int capacity) override;
    // True when the heroes have no room; also without a root layer.
    bool checkCountHero(int needed, int capacity) override;
    // The root layer's platform door (PlatformDoor::none() without a root layer).
    PlatformDoor& platform() override;
    // Scenes without dialogs, item or skill popups of their own ignore these.
    void viewDialog(int, int, const char*, bool) override {}
    void viewSkill(int, SkillObject*, int, int, int, bool) override {}
    void viewItem(int, ItemObject*, bool) override {}

private:
    eng::RefPtr<eng::Node> pendingAnimation_;
};
