/*
 * Draws a bar by scaling a stencil over an unscaled fill picture. setPro builds the parts, setMax
 * gives the full value and setValue turns a value into a scale. The type picks the scaled axis,
 * and the stencil's anchor keeps one end still.
 */
#include "widgets/RuneClass.h"

#include "scene/CallFunc.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"

eng::RefPtr<RuneClass> RuneClass::create() { return eng::makeRef<RuneClass>(); }

void RuneClass::setPro(int id, const std::string& background, const std::string& fill, const std::string& stencil,
                       int w, int h, int x, int y, int type) {
    id_ = id;
    type_ = type;
    setSpriteFrame(background);
    setContentSize({static_cast<float>(w), static_cast<float>(h)});
    setAnchorPoint({0.5f, 0.5f});
    setPosition(static_cast<float>(x), static_cast<float>(y));

    // A repeated setPro drops the old clip; the new stencil is unscaled, so the bar stands full
    // until setValue or setEmpty.
    if (clip_) clip_->removeFromParent(true);
    fill_ = eng::Sprite::create(fill);
    stencil_ = eng::Sprite::create(stencil);
    const int sw = static_cast<int>(stencil_->contentSize().width);
    const int sh = static_cast<int>(stencil_->contentSize().height);
    // The anchored edge sits half the stencil's size from the centre, in whole numbers: a height
    // of 31 puts the bottom at −15.
    switch (type) {
        case 0:
            stencil_->setAnchorPoint({0.5f, 0.0f});
            stencil_->setPosition(0, static_cast<float>(-(sh / 2)));
            break;
        case 1:
            stencil_->setAnchorPoint({0.0f, 0.5f});
            stencil_->setPosition(static_cast<float>(-(sw / 2)), 0);
            break;
        case 2:
            stencil_->setAnchorPoint({1.0f, 0.5f});
            stencil_->setPosition(static_cast<float>(sw / 2), 0);
            break;
        default:
            stencil_->setPosition(0, 0);
            break;
    }
    clip_ = eng::ClippingNode::create(stencil_);
    fill_->setPosition(0, 0);
    clip_->addChild(fill_);
    clip_->setPosition(static_cast<float>(w / 2), static_cast<float>(h / 2));
    addChild(clip_, 10);
}

// With max 200, a value of 50 scales to 0.25 and 250 is cut to 200, a full bar. While max is 0 the
// value is only stored, and setting max later does not move the bar.
void RuneClass::setValue(int value) {
    value_ = value;
    if (max_ == 0 || !stencil_) return;
    if (value_ < 0) value_ = 0;
    if (value_ > max_) value_ = max_;
    stencil_->stopAllActions();
    const float fraction = static_cast<float>(value_) / static_cast<float>(max_);
    eng::RefPtr<eng::Action> move = type_ == 0 ? eng::ScaleTo::create(kMoveSeconds, 1.0f, fraction)
                                               : eng::ScaleTo::create(kMoveSeconds, fraction, 1.0f);
    stencil_->runAction(eng::Sequence::create({move, eng::CallFunc::create([this](eng::Node* n) { onmovefinish(n); })}));
}

// value_ keeps its last number. A running move is stopped first, as it would go on scaling the
// stencil.
void RuneClass::setEmpty() {
    if (!stencil_) return;
    stencil_->stopAllActions();
    if (type_ == 0)
        stencil_->setScaleY(0);
    else
        stencil_->setScaleX(0);
}

void RuneClass::onmovefinish(eng::Node*) {
    if (stencil_) stencil_->stopAllActions();
}

void RuneClass::updateRune(const std::string& frame) {
    if (fill_) fill_->setSpriteFrame(frame);
}

void RuneClass::updateBgRune(const std::string& frame) {
    // The size is put back so that the clip, placed at half of w and h, stays centred whatever the
    // new frame measures.
    eng::Size size = contentSize();
    setSpriteFrame(frame);
    setContentSize(size);
}
