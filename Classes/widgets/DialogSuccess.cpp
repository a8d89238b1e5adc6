/*
 * Assembles the quest banner and runs two independent sequences, one on the mask and one on the
 * panel. The panel's sequence is the longer and ends the whole banner, so nothing else has to
 * close it.
 */
#include "widgets/DialogSuccess.h"

#include <cstdio>

#include "anim/Armature.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/FadeTo.h"
#include "scene/MoveTo.h"
#include "scene/Sequence.h"
#include "shell/model/ArchiObjectOpen.h"
#include "scene/Label.h"

eng::RefPtr<DialogSuccess> DialogSuccess::create() { return eng::makeRef<DialogSuccess>(); }

void DialogSuccess::movefinish(eng::Node* node) {
    if (node) node->stopAllActions();
}

void DialogSuccess::setDialog(const ArchiObjectOpen& quest) {
    eng::RefPtr<eng::Sprite> mask = eng::Sprite::create("bgmask.png");
    mask->setPosition(400, 240);
    mask->setOpacity(0);
    addChild(mask, 0, 0);

    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("mvlistmid.png");
    // Starts below the visible area, from where the move brings it up to y 350.
    panel->setPosition(400, -200);
    addChild(panel, 5, 1);

    eng::RefPtr<eng::Armature> glow = eng::Armature::create("ui_qianghua");
    glow->setPosition(35, 35);
    panel->addChild(glow, 5);
    glow->playWithIndex(0);

    char frame[50];
    std::snprintf(frame, sizeof frame, "donghanh%d.png", quest.star);
    eng::RefPtr<eng::Sprite> star = eng::Sprite::create(std::string(frame));
    star->setPosition(35, 35);
    panel->addChild(star, 15, 0);

    eng::RefPtr<eng::Label> name = eng::Label::create(quest.name, kNameFont);
    name->setScale(0.8f);
    // Half the drawn width is added so the name's left edge stays at x 90: a width of 100 gives x
    // 130.
    name->setPosition(90 + name->contentSize().width * 0.8f / 2, 56);
    panel->addChild(name, 0);

    // The fade ends after 0.2 s and only its actions stop; the mask stays up until the panel's
    // sequence removes it.
    mask->runAction(eng::Sequence::create({
        eng::FadeTo::create(0.2, 255),
        eng::CallFunc::create([this](eng::Node* n) { movefinish(n); }),
    }));
    panel->runAction(eng::Sequence::create({
        eng::MoveTo::create(kRiseSeconds, {400, 350}),
        eng::DelayTime::create(kShowSeconds),
        eng::CallFunc::create([this](eng::Node* n) {
            // The banner leaves its parent last, because that may release the final reference to
            // this.
            n->stopAllActions();
            n->removeAllChildren(true);
            removeAllChildren(true);
            removeFromParent(true);
        }),
    }));
}
