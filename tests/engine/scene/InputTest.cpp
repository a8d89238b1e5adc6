// Touch and key dispatch: receivers front to back, claiming, menus and
// their items, blocking layers, switches and the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/CallFunc.h"
#include "scene/ClippingNode.h"
#include "scene/DelayTime.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Sprite.h"

using enginetest::sheetText;
using eng::Harness;
using eng::Layer;
using eng::Menu;
using eng::MenuItem;
using eng::Node;
using eng::RefPtr;
using eng::Vec2;

namespace {

// A layer that records what reaches it.
class TouchLog : public Layer {
public:
    // Touches and keys are left as the base layer has them. A test switches on what it needs, and
    // the "quiet" and "box" layers rely on getting no keys by default.
    static RefPtr<TouchLog> create(std::vector<std::string>* log, std::string name) {
        RefPtr<TouchLog> l = eng::makeRef<TouchLog>();
        l->log_ = log;
        l->name_ = std::move(name);
        return l;
    }
    void onTouchesBegan(const std::vector<eng::Touch>& t) override { log_->push_back(name_ + ".began"); }
    void onTouchesMoved(const std::vector<eng::Touch>& t) override { log_->push_back(name_ + ".moved"); }
    void onTouchesEnded(const std::vector<eng::Touch>& t) override { log_->push_back(name_ + ".ended"); }
    void onTouchesCancelled(const std::vector<eng::Touch>& t) override { log_->push_back(name_ + ".cancelled"); }
    void onKeyPressed(eng::Key k) override { log_->push_back(name_ + ".keydown"); }
    void onKeyReleased(eng::Key k) override {
        log_->push_back(name_ + ".keyup");
        // Called after the log entry, so a hook that changes other layers does so once this
        // layer's own delivery is recorded. The check is needed because calling an empty
        // std::function throws.
        if (onKey) onKey();
    }
    std::function<void()> onKey;

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// A harness whose frame cache already holds the three button pictures, each 100x40. The items look
// their frames up by name, so the sheet has to be loaded before any item is made.
struct InputWorld {
    Harness h;
    InputWorld() {
        h.director().frameCache().addSheetFromText(
            "ui.plist", sheetText("ui.png", {{"bt.png", 0, 0, 100, 40}, {"bt_on.png", 0, 40, 100, 40}, {"bt_off.png", 0, 80, 100, 40}}));
    }
    // The position is the item's centre: at (100, 100) it spans x 50 to 150. The callback copies
    // the name but keeps just a pointer to the log, so the log must outlive every tap.
    RefPtr<MenuItem> item(std::vector<std::string>* log, const std::string& name, Vec2 at) {
        auto it = MenuItem::createWithFrames("bt.png", "bt_on.png", "bt_off.png",
                                             [log, name](MenuItem*) { log->push_back(name); });
        it->setPosition(at);
        return it;
    }
};

TEST(Input, MenuAcceptsOnReleaseOverThePressedItemOnly) {
    InputWorld w;
    std::vector<std::string> log;
    auto a = w.item(&log, "a", {100, 100});
    auto b = w.item(&log, "b", {300, 100});
    auto menu = Menu::create({a, b});
    w.h.scene()->addChild(menu);

    w.h.down(1, {100, 100});
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->frameName(), "bt_on.png");
    w.h.move(1, {300, 100});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected()) << "the selection follows the finger within the menu";
    // Over neither item, so the selection is dropped, yet the menu goes on following the touch
    // until it is released.
    w.h.move(1, {500, 300});
    EXPECT_FALSE(b->isSelected());
    w.h.up(1, {500, 300});
    EXPECT_TRUE(log.empty()) << "released off every item";

    // Pressed on b but released on a, which is the item selected at that moment, so a is called
    // and b is not.
    w.h.down(1, {300, 100});
    w.h.move(1, {100, 100});
    w.h.up(1, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(a->isSelected());

    w.h.down(1, {100, 100});
    w.h.up(1, {300, 100});  // released over another item without a move in between
    // With no move in between, a is still the selected one while the release lies over b. The two
    // disagree, so neither is called.
    EXPECT_EQ(log.size(), 1u);

    w.h.down(2, {100, 100});
    w.h.cancel(2, {100, 100});
    EXPECT_EQ(log.size(), 1u) << "cancel calls nothing";
    EXPECT_FALSE(a->isSelected());
}

TEST(Input, AMenuFollowsOneTouchAtATime) {
    InputWorld w;
    std::vector<std::string> log;
    auto a = w.item(&log, "a", {100, 100});
    auto b = w.item(&log, "b", {300, 100});
    auto behind = TouchLog::create(&log, "behind");
    behind->setTouchEnabled(true);
    w.h.scene()->addChild(behind);
    w.h.scene()->addChild(Menu::create({a, b}));
    w.h.down(1, {100, 100});
    // The menu is busy with touch 1, so it does not claim touch 2, which falls through to the
    // layer behind. That is why the log holds a full began and ended pair before "a".
    w.h.down(2, {300, 100});  // a second finger on the same menu
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    w.h.up(2, {300, 100});
    w.h.up(1, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"behind.began", "behind.ended", "a"}));
}

TEST(Input, FrontMostItemWinsAndScaledBoxesCount) {
    InputWorld w;
    std::vector<std::string> log;
    // The first item spans x 50 to 150 and the second x 100 to 200, so x 120 lies in both. The one
    // added later is in front.
    auto under = w.item(&log, "under", {100, 100});
    auto over = w.item(&log, "over", {150, 100});
    auto menu = Menu::create({under, over});
    w.h.scene()->addChild(menu);
    w.h.tapAt({120, 100});  // inside both
    EXPECT_EQ(log, (std::vector<std::string>{"over"}));
    // A hidden item takes no touch, so the same point now reaches the item under it.
    over->setVisible(false);
    w.h.tapAt({120, 100});
    EXPECT_EQ(log.back(), "under");

    auto pulse = w.item(&log, "pulse", {600, 300});
    menu->addChild(pulse);
    // The item spans x 550 to 650, so nothing is called and the last log entry stays what it was.
    w.h.tapAt({660, 300});  // outside the unscaled 100-wide box
    EXPECT_EQ(log.back(), "under");
    // At scale 1.5 the item spans x 525 to 675, which takes in 660. Hit testing uses the current
    // scale and not the size at creation.
    pulse->runAction(eng::ScaleTo::create(0.1, 1.5f));
    w.h.advance(0.1);
    w.h.tapAt({660, 300});
    EXPECT_EQ(log.back(), "pulse");
}

TEST(Input, ItemOutsideAnAncestorClipTakesNoTap) {
    InputWorld w;
    std::vector<std::string> log;
    auto stencil = eng::Sprite::create();
    stencil->setContentSize({200, 200});
    stencil->setAnchorPoint({0, 0});
    auto clip = eng::ClippingNode::create(stencil);
    w.h.scene()->addChild(clip);
    auto inside = w.item(&log, "inside", {100, 100});
    auto outside = w.item(&log, "outside", {100, 300});  // scrolled out of view
    clip->addChild(Menu::create({inside, outside}));
    // The harness's tap first checks that the touch would reach the item and returns false if not.
    // The plain tapAt below goes through dispatch without that check.
    EXPECT_TRUE(w.h.tap(inside.get()));
    EXPECT_FALSE(w.h.tap(outside.get()));
    w.h.tapAt({100, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"inside"}));
}

TEST(Input, TouchLayerTakesWhatIsNotClaimedInFrontAndBlocksWhatIsBehind) {
    InputWorld w;
    std::vector<std::string> log;
    // The hero screen's menu behind, then the info popup (a touch layer) with its own buttons.
    auto heroMenu = Menu::create({w.item(&log, "hero", {400, 240})});
    w.h.scene()->addChild(heroMenu, 0);
    auto popup = TouchLog::create(&log, "popup");
    popup->setTouchEnabled(true);
    // In front of the menu at 0. The popup's own menu is its child and comes before the popup
    // layer itself, so a button there can claim a touch before the layer takes it.
    w.h.scene()->addChild(popup, 10);
    popup->addChild(Menu::create({w.item(&log, "close", {700, 400})}));

    // No popup button lies here, so the popup layer takes the touch and the item right under the
    // finger is not asked.
    w.h.tapAt({400, 240});
    EXPECT_EQ(log, (std::vector<std::string>{"popup.began", "popup.ended"})) << "the hero screen never sees it";
    log.clear();
    w.h.tapAt({700, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(w.h.tap(heroMenu->children()[0].get())) << "the harness refuses a tap the popup would take";
    EXPECT_NE(w.h.lastError().find("Layer"), std::string::npos);

    // Switching the layer off mid-touch stops delivery at once.
    log.clear();
    w.h.down(1, {10, 10});
    // The layer already owns touch 1, yet it gets neither the move nor the end, and no cancel in
    // their place. Code that waits for an end event must allow for this.
    popup->setTouchEnabled(false);
    w.h.move(1, {20, 20});
    w.h.up(1, {20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"popup.began"}));
    w.h.tapAt({400, 240});
    EXPECT_EQ(log.back(), "hero") << "with the popup's touches off the hero screen takes it";
}

TEST(Input, DisabledMenusAndItemsLetTheTouchFallThrough) {
    InputWorld w;
    std::vector<std::string> log;
    auto formation = TouchLog::create(&log, "formation");
    formation->setTouchEnabled(true);
    w.h.scene()->addChild(formation);
    auto cell = w.item(&log, "cell", {400, 240});
    auto menu = Menu::create({cell});
    formation->addChild(menu);

    // A disabled item does not swallow the touch. The menu finds nothing to press and the layer
    // around it takes the touch instead.
    cell->setEnabled(false);
    w.h.tapAt({400, 240});
    EXPECT_EQ(log, (std::vector<std::string>{"formation.began", "formation.ended"}));
    EXPECT_EQ(cell->frameName(), "bt_off.png") << "disabled means the disabled picture";

    log.clear();
    cell->setEnabled(true);
    // The menu's switch is separate from the item's flag, and the picture follows the item's flag.
    // The item therefore looks normal although it cannot be pressed.
    menu->setEnabled(false);
    w.h.tapAt({400, 240});
    EXPECT_EQ(log, (std::vector<std::string>{"formation.began", "formation.ended"}));
    EXPECT_TRUE(cell->isEnabled()) << "disabling the menu leaves the item's flag";
    EXPECT_EQ(cell->frameName(), "bt.png");

    // A menu disabled while its item is pressed ends the touch silently.
    log.clear();
    menu->setEnabled(true);
    w.h.down(1, {400, 240});
    // The touch stays bound to the menu that claimed it. The release calls no item and does not go
    // to the formation layer either, but the pressed look is cleared.
    menu->setEnabled(false);
    w.h.up(1, {400, 240});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(cell->isSelected());
}

TEST(Input, ItemCallBackRemovingThePopupThatHoldsItsMenuIsSafe) {
    InputWorld w;
    // Taken after the world is built, so it counts the nodes that must be left once the popup is
    // destroyed.
    int64_t baseline = Node::liveCount();
    std::vector<std::string> log;
    {
        auto popup = Layer::create();
        w.h.scene()->addChild(popup, 100, 77);
        // The popup is captured as a plain pointer. A RefPtr here would close a ring (popup, menu,
        // item, callback, popup) and the popup would never be freed.
        auto close = MenuItem::createWithFrames("bt.png", "bt_on.png", "", [&log, p = popup.get()](MenuItem* item) {
            // The tree holds the last reference to the popup by now, so this releases the popup
            // together with the menu and the item whose callback is running. Reading the item
            // afterwards depends on destruction being put off.
            p->removeFromParent(true);
            // Still safe to look at the item after its popup went.
            log.push_back(item->isRunning() ? "running" : "gone");
        });
        close->setPosition(400, 240);
        popup->addChild(Menu::create({close}));
    }
    // Finds the popup by its tag and taps it. The close button sits at the tapped point and claims
    // the touch.
    EXPECT_TRUE(w.h.tap("77"));
    EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
    EXPECT_EQ(w.h.scene()->getChildByTag(77), nullptr);
    // The released nodes are destroyed within this frame, so the count is compared after it.
    w.h.frame(1.0 / 60);
    EXPECT_EQ(Node::liveCount(), baseline);
}

TEST(Input, ReleaseAfterTheMenuLeftTheTreeCallsNothing) {
    InputWorld w;
    std::vector<std::string> log;
    auto menu = Menu::create({w.item(&log, "x", {400, 240})});
    w.h.scene()->addChild(menu);
    w.h.down(1, {400, 240});
    // The local handle keeps the menu alive, so the release is ignored because the menu is out of
    // the tree, not because it is gone.
    menu->removeFromParent();
    w.h.up(1, {400, 240});
    EXPECT_TRUE(log.empty());
}

TEST(Input, CloseTappedAtTReportsAtExactlyTPlusFourTenths) {
    InputWorld w;
    std::vector<double> reported;
    auto popup = Layer::create();
    w.h.scene()->addChild(popup);
    // The delay runs on the item itself, so the item has to stay in the tree for the report to
    // come.
    auto close = MenuItem::createWithFrames("bt.png", "", "", [&](MenuItem* item) {
        item->runAction(eng::Sequence::create({eng::DelayTime::create(0.4), eng::CallFunc::create([&](Node*) {
                                                   reported.push_back(w.h.director().elapsedTime());
                                               })}));
    });
    close->setPosition(400, 240);
    popup->addChild(Menu::create({close}));
    w.h.advance(0.5);
    double t = w.h.director().elapsedTime();
    ASSERT_TRUE(w.h.tap(close.get()));
    w.h.advance(1.0);
    ASSERT_EQ(reported.size(), 1u);
    // The tolerance is far below the length of a frame, so a report that came one frame early or
    // late would fail here.
    EXPECT_NEAR(reported[0], t + 0.4, 1e-9);
}

TEST(Input, BackKeyReachesEveryKeyLayerFrontToBackOnRelease) {
    Harness h;
    std::vector<std::string> log;
    auto city = TouchLog::create(&log, "city");
    auto popup = TouchLog::create(&log, "popup");
    auto quiet = TouchLog::create(&log, "quiet");
    city->setKeyboardEnabled(true);
    popup->setKeyboardEnabled(true);
    h.scene()->addChild(city, 0);
    h.scene()->addChild(quiet, 5);
    h.scene()->addChild(popup, 10);
    // Sends a press and then a release. Unlike a touch, the key is not claimed by the first layer:
    // popup and city both get it, and "quiet" is passed over because its keyboard switch was not
    // turned on.
    h.back();
    EXPECT_EQ(log, (std::vector<std::string>{"popup.keydown", "city.keydown", "popup.keyup", "city.keyup"}));

    // Each layer is re-checked just before delivery.
    log.clear();
    // Runs inside popup's release, before city's turn in the same dispatch. City has then seen the
    // press but gets no release.
    popup->onKey = [&] { city->setKeyboardEnabled(false); };
    h.back();
    EXPECT_EQ(log, (std::vector<std::string>{"popup.keydown", "city.keydown", "popup.keyup"}));

    log.clear();
    h.director().injectKey(eng::Key::Back, true, /*repeat=*/true);
    EXPECT_TRUE(log.empty()) << "auto-repeat is ignored";
}

TEST(Input, OtherKeysGoOnlyToTheFocusedReceiver) {
    Harness h;
    std::vector<std::string> log;
    auto city = TouchLog::create(&log, "city");
    city->setKeyboardEnabled(true);
    h.scene()->addChild(city);
    auto box = TouchLog::create(&log, "box");
    h.scene()->addChild(box);
    h.director().injectKey(eng::Key::Enter, true);
    h.director().injectKey(eng::Key::Enter, false);
    // City has its keyboard switch on and still gets nothing: that switch covers the back key,
    // while Enter needs the focus.
    EXPECT_TRUE(log.empty()) << "no focus: nobody gets it";
    // Focus is enough on its own, as box did not turn its keyboard switch on.
    h.director().input().setKeyFocus(box.get());
    h.director().injectKey(eng::Key::Enter, false);
    EXPECT_EQ(log, (std::vector<std::string>{"box.keyup"}));
    // The local handle keeps box alive, so this tests a focus outside the tree and not a dangling
    // one.
    box->removeFromParent();
    h.director().injectKey(eng::Key::Enter, false);
    EXPECT_EQ(log.size(), 1u) << "a focus that left the tree takes nothing";
}

TEST(Input, QueuedEventsWaitForTheFramesInputStep) {
    InputWorld w;
    std::vector<std::string> log;
    auto menu = Menu::create({w.item(&log, "q", {400, 240})});
    w.h.scene()->addChild(menu);
    w.h.director().queueTouch(eng::TouchPhase::Began, 3, {400, 240});
    // Press and release are queued before the same frame. Its input step handles both in order, so
    // one frame completes the tap.
    w.h.director().queueTouch(eng::TouchPhase::Ended, 3, {400, 240});
    EXPECT_TRUE(log.empty());
    w.h.frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"q"}));
}

TEST(MenuItem, PicturesAndSizeRules) {
    InputWorld w;
    auto bare = MenuItem::create(nullptr);
    EXPECT_FALSE(bare->isEnabled()) << "an item with no picture starts disabled";
    EXPECT_EQ(bare->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(bare->contentSize(), eng::Size(0, 0));

    auto item = MenuItem::createWithFrames("bt.png", "", "bt_off.png");
    EXPECT_EQ(item->contentSize(), eng::Size(100, 40));
    // An explicit size replaces the 100x40 taken from the picture, but lasts just until the next
    // normal picture is set.
    item->setContentSize({60, 60});
    EXPECT_EQ(item->contentSize(), eng::Size(60, 60));
    w.h.director().frameCache().addSheetFromText("b.plist", sheetText("b.png", {{"big.png", 0, 0, 80, 80}}));
    item->setNormalImage(eng::Sprite::create("big.png"));
    EXPECT_EQ(item->contentSize(), eng::Size(80, 80)) << "setting a picture resets the size";
    item->selected();
    EXPECT_EQ(item->frameName(), "big.png") << "no selected picture: the normal one shows while pressed";
    item->setEnabled(false);
    EXPECT_EQ(item->frameName(), "bt_off.png");
    // Still disabled, but without a disabled picture the item falls back to the normal one.
    item->setDisabledImage(nullptr);
    EXPECT_EQ(item->frameName(), "big.png");

    // Pictures run with the item.
    auto pulse = eng::Sprite::create("bt.png");
    item->setSelectedImage(pulse);
    // Started before the item is in a tree. The action waits until the item enters the scene, then
    // runs although this picture is not the one showing.
    pulse->runAction(eng::ScaleTo::create(0.1, 2.0f));

    // The picture is the item's own picture in draw order.
    item->setEnabled(true);
    item->unselected();
    item->addChild(eng::Sprite::create("bt.png"), -5);
    item->addChild(eng::Sprite::create("bt_on.png"), 1);
    auto menu = Menu::create({item});
    w.h.scene()->addChild(menu);
    std::vector<eng::Rect> sources;
    for (const auto& q : w.h.director().buildDrawList().quads()) sources.push_back(q.source);
    // The source boxes tell the pictures apart: the child at -5 (bt.png), the item's normal
    // picture (big.png), then the child at 1 (bt_on.png). The pressed picture is missing because
    // the item is not selected.
    EXPECT_EQ(sources, (std::vector<eng::Rect>{{0, 0, 100, 40}, {0, 0, 80, 80}, {0, 40, 100, 40}}));
    EXPECT_TRUE(pulse->isRunning());
    w.h.advance(0.1);
    EXPECT_EQ(pulse->scale(), 2.0f);
    // Removal with cleanup reaches the item's pictures too, including one that is not showing, and
    // drops their actions.
    menu->removeFromParent(true);
    EXPECT_FALSE(pulse->isRunning());
    EXPECT_EQ(pulse->numberOfRunningActions(), 0);
}

}  // namespace
