/*
 * Builds an item toast and starts the one action sequence that ends in its removal. setDialog
 * takes its place from rowX and its delay from waitSeconds, so the toasts of one reward stand side
 * by side and leave one after another.
 */
#include "widgets/DialogItemGet.h"

#include <cstdio>

#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/MoveTo.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Spawn.h"
#include "shell/model/ItemObject.h"
#include "scene/Label.h"

eng::RefPtr<DialogItemGet> DialogItemGet::create() { return eng::makeRef<DialogItemGet>(); }

// Centres the row on x 400: three toasts stand at 336, 400 and 464, two at 368 and 432.
float DialogItemGet::rowX(int index, int total) {
    const int i = index - 1;
    const int h = total / 2;
    float x = total % 2 == 0 ? 432.0f - kSpacing * h : 400.0f - kSpacing * h;
    return x + kSpacing * i;
}

void DialogItemGet::setDialog(const ItemObject& item, int count, int index, int total, float scaleX, float scaleY) {
    char name[50];
    std::snprintf(name, sizeof name, "mvitem%d.png", item.star);
    setSpriteFrame(std::string(name));
    setContentSize({60, 60});
    setAnchorPoint({0.5f, 0.5f});
    // The root layer scales about the window's centre; this offset makes a
    // design point of the toast land where the same point of a scene does.
    const eng::Vec2 offset{400 * scaleX - 400, 240 * scaleY - 240};
    // At scaleX 1.5 the x offset is 200, so a lone toast goes to 600.
    setPosition(rowX(index, total) + offset.x, kRowY + offset.y);

    std::snprintf(name, sizeof name, "itemicon%d_%d.png", item.id, item.lv);
    eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(std::string(name));
    icon->setPosition(30, 30);
    addChild(icon, -5, 0);

    std::snprintf(name, sizeof name, "+%d", count);
    // Drawn at half size, so a quarter of the width is half of what shows and the right edge stays
    // near x 53.
    eng::RefPtr<eng::Label> label = eng::Label::create(name, kCountFont);
    label->setScale(0.5f);
    label->setPosition(53 - label->contentSize().width / 4, 15);
    addChild(label, 600);

    const eng::Vec2 target{kFlyTo.x + offset.x, kFlyTo.y + offset.y};
    // The third toast waits 1.3 s, then shrinks and moves together for 0.35 s.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(waitSeconds(index)),
        eng::Spawn::create({eng::ScaleTo::create(kFlySeconds, 0.2f), eng::MoveTo::create(kFlySeconds, target)}),
        eng::CallFunc::create([](eng::Node* self) {
            self->stopAllActions();
            self->removeAllChildren(true);
            self->removeFromParent(true);
        }),
    }));
}
