#pragma once
// The base of the root layer and of every root scene: a full-window engine
// layer that keeps the window size, the shared model and the root layer's
// service interface (neither owned), and gives its scenes sprites by frame
// name, skeletal animations from the caches filled at start, two
// end-of-animation call-backs and the item catalog look-up. Each scene is
// held by the root layer under its model number and lives until the root
// layer removes it.

#include <string>

#include "base/Geometry.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class GameplayDelegate;
class PlayerClass;
struct ItemObjectOpen;

class GameLayer : public eng::Layer {
public:
    // Initialises the layer; the screen size becomes the window size.
    bool init();
    const char* typeName() const override { return "GameLayer"; }

    // The window size recorded on creation.
    eng::Size getScreenSize() const { return screenSize_; }
    // Replaces the recorded size.
    void setScreenSize(eng::Size size) { screenSize_ = size; }

    // Keeps the root layer's service interface (scenes override to do more).
    virtual void setDelegate(GameplayDelegate* delegate) { delegate_ = delegate; }
    // Keeps the shared model; scenes override it to build their content.
    virtual void setPlayer(PlayerClass* player) { player_ = player; }
    // The shared model, or null before setPlayer.
    PlayerClass* player() const { return player_; }
    // The root layer's service interface, or null.
    GameplayDelegate* delegate() const { return delegate_; }

    // A new sprite of the named frame with the tag at (x, y); not added anywhere
    // (addChild sets the tag again, so callers pass it there too).
    eng::RefPtr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y) const;
    // A new skeletal animation at (x, y): monster skeleton id for kind 0,
    // boss skeleton id otherwise; it plays "skill_" once, then stands. An
    // id outside the chosen list, or a skeleton that did not load, gives a
    // visible placeholder (logged).
    eng::RefPtr<eng::Node> getAnimation(int kind, int id, float x, float y) const;
    // Replaces an animation's skill-then-stand start: it loops `move` on
    // track 0, or, with an empty move, holds its still setup pose.
    static void playOnly(eng::Node* figure, const std::string& move);
    // Stops every action of the node.
    void movefinish(eng::Node* node);
    // Stops the node's actions, removes its children and removes it from its parent.
    void movefinish2(eng::Node* node);
    // The item catalog entry with that id, or null.
    ItemObjectOpen* getItemOpenById(int id) const;

protected:
    eng::Size screenSize_;
    PlayerClass* player_ = nullptr;
    GameplayDelegate* delegate_ = nullptr;
};
