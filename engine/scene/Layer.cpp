/*
 * Sizes the layer to the director's window and hands each touch on as a list of one.
 */
#include "scene/Layer.h"

#include "scene/Director.h"

namespace eng {

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }

bool Layer::init() {
    // With no current director the size is left alone.
    if (Director* d = Director::current()) setContentSize(d->windowSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorForPosition(true);
    return true;
}

bool Layer::touchBegan(const Touch& t) {
    onTouchesBegan({t});
    // Claims the touch whatever the handler did with it.
    return true;
}

bool Layer::wouldClaim(Vec2, Node*& target) const {
    target = const_cast<Layer*>(this);
    return touchEnabled_;
}

}  // namespace eng
