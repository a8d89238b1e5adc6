// The icon button: a fresh one takes no taps; its pictures change in place.

#include <gtest/gtest.h>

#include "scene/Menu.h"
#include "widgets/ControlObject.h"
#include "widgets/WidgetHost.h"

using namespace widgettest;

TEST(ControlObject, FreshButtonIsAPlainDisabledNode) {
    World w;
    eng::RefPtr<ControlObject> b = ControlObject::create();
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FLOAT_EQ(b->anchorPoint().x, 0);
    EXPECT_FLOAT_EQ(b->anchorPoint().y, 0);
    EXPECT_EQ(b->normalImage(), nullptr);
    EXPECT_EQ(b->kind + b->id + b->value, 0);
    EXPECT_FALSE(b->filled || b->flag);

    int taps = 0;
    // setPro sets the tag, the pictures, the callback and the place, but leaves the button
    // disabled. The empty name for the selected picture means there is none.
    b->setPro(7, "slot.png", "", nullptr, [&](eng::MenuItem*) { ++taps; }, 200, 200);
    b->setDisabledImage(eng::Sprite::create("slot_alt.png"));
    w.host->addChild(eng::Menu::create({b}));
    EXPECT_EQ(b->shownImage()->frameName(), "slot_alt.png");
    // With its corner at (200, 200) the button covers this point, so it is the disabled state and
    // not a miss that keeps the count at 0. The same button takes a tap once it is enabled.
    w.tapAt(240, 240);
    EXPECT_EQ(taps, 0);
    b->setEnabled(true);
    ASSERT_TRUE(w.harness.tap(b.get())) << w.harness.lastError();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(b->tag(), 7);
}

TEST(ControlObject, PressedWithoutSelectedPictureShowsTheNormalOne) {
    World w;
    eng::RefPtr<ControlObject> b = ControlObject::create();
    b->setPro(1, "slot.png", "", nullptr, {}, 100, 100);
    b->setEnabled(true);
    w.host->addChild(eng::Menu::create({b}));
    EXPECT_EQ(b->selectedImage(), nullptr);
    // The touch is held down, without the up, because the pressed state can only be looked at in
    // between. toWindow turns the host's coordinates into those the harness expects.
    w.harness.down(0, w.harness.toWindow({100 + 40, 100 + 40}));
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(b->shownImage()->frameName(), "slot.png");
    w.harness.up(0, w.harness.toWindow({100 + 40, 100 + 40}));
    // Nothing to change: no selected picture appears.
    b->setSelected("slot_on.png");
    EXPECT_EQ(b->selectedImage(), nullptr);
}

TEST(ControlObject, FramesChangeInPlace) {
    World w;
    eng::RefPtr<ControlObject> b = ControlObject::create();
    b->setPro(1, "slot.png", "slot_on.png", nullptr, {}, 0, 0);
    // The picture nodes are remembered to show that setNormal and setSelected change the frame of
    // the existing node. Replacing the node would leave such pointers dangling and lose its
    // settings.
    eng::Node* normal = b->normalImage();
    eng::Node* selected = b->selectedImage();
    b->setNormal("slot_alt.png");
    b->setSelected("slot.png");
    EXPECT_EQ(b->normalImage(), normal);
    EXPECT_EQ(b->selectedImage(), selected);
    EXPECT_EQ(normal->frameName(), "slot_alt.png");
    EXPECT_EQ(selected->frameName(), "slot.png");

    b->setIcon("icon_b.png");  // no icon yet: nothing to change
    eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("icon_a.png");
    icon->setPosition(40, 40);
    b->addChild(icon, -5);
    // Adding the sprite as a child does not make it the icon; setIcon works through this pointer,
    // which has to be set separately. The button's child list keeps the sprite alive.
    b->icon = icon.get();
    b->setIcon("icon_b.png");
    EXPECT_EQ(icon->frameName(), "icon_b.png");
    EXPECT_FLOAT_EQ(icon->position().x, 40);
    EXPECT_EQ(icon->zOrder(), -5);
    EXPECT_EQ(normal->frameName(), "slot_alt.png");
}
