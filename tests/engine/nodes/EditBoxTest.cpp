// Edit boxes: their look and settings, focus by tap, typing and deleting
// whole code points, every way editing ends, and keys kept from the layers
// while a box edits.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/EditBox.h"
#include "scene/Layer.h"

using eng::EditBox;
using eng::Harness;
using eng::Key;
using eng::Size;
using eng::Vec2;

namespace {

// A full-window layer behind the box that counts what reaches it.
class CountingLayer : public eng::Layer {
public:
    int touches = 0;
    std::vector<Key> released;
    void onTouchesBegan(const std::vector<eng::Touch>&) override { ++touches; }
    void onKeyReleased(Key k) override { released.push_back(k); }
};

// Shared setup for the edit box tests. A fresh harness holds a CountingLayer with the box as its
// child, so a touch or key the box does not take shows up in the layer's counters. The RefPtrs
// keep the layer and box alive after a test removes them from the tree, which lets their state
// still be checked.
struct BoxWorld {
    // Members are destroyed in reverse order, so being first keeps this vector valid while the
    // harness, which holds the callback writing to it, is torn down.
    std::vector<bool> textInput;  // what the back end was told, in order (outlives the harness)
    Harness h;
    eng::RefPtr<CountingLayer> layer;
    eng::RefPtr<EditBox> box;

    BoxWorld() {
        h.director().frameCache().addSheetFromText(
            "ui/form.plist", enginetest::sheetText("form.png", {{"mvtxt.png", 0, 100, 273, 43}}));
        // The callback captures this, so a BoxWorld must stay where it was built and not be copied
        // or moved.
        h.director().input().setTextInputSwitch([this](bool on) { textInput.push_back(on); });
        layer = eng::makeRef<CountingLayer>();
        layer->setTouchEnabled(true);
        layer->setKeyboardEnabled(true);
        h.scene()->addChild(layer, 0, 0);
        box = EditBox::create(Size(273, 43), "mvtxt.png");
        box->setPosition(400, 200);
        // The last argument is the tag. With the layer tagged 0 and the box 30, the harness finds
        // the box under the path "0/30".
        layer->addChild(box, 5, 30);
    }
    // The box is anchored at its centre, so this point is its middle: it covers x 263.5 to 536.5
    // and y 178.5 to 221.5. The point from outside() lies clear of that area but still on the
    // layer.
    Vec2 inside() const { return {400, 200}; }
    Vec2 outside() const { return {100, 400}; }
    // Works on a bare point rather than a node, so a tap can also be aimed at empty space or at a
    // disabled box.
    void tapAt(Vec2 p) {
        h.down(1, p);
        h.up(1, p);
    }
};

TEST(EditBox, StandsOnAStretchedBackgroundWithItsSettings) {
    BoxWorld w;
    EditBox::setFontFile("arial", "fonts/DejaVuSans.ttf");
    w.box->setFont("arial", 18);
    w.box->setPlaceholder("Nhập tên");
    w.box->setReturnType(EditBox::ReturnType::Done);
    EXPECT_EQ(w.box->contentSize(), Size(273, 43));
    EXPECT_EQ(w.box->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(w.box->fontFile(), "fonts/DejaVuSans.ttf");
    EXPECT_EQ(w.box->fontSize(), 18);
    EXPECT_EQ(w.box->fontColor(), eng::Color3B(0, 0, 0));
    EXPECT_TRUE(w.box->showsPlaceholder());
    w.box->setText("x");
    EXPECT_FALSE(w.box->showsPlaceholder());
    ASSERT_TRUE(w.box->background());
    EXPECT_EQ(w.box->background()->frameName(), "mvtxt.png");
    eng::Rect bg = w.box->background()->worldBox();
    EXPECT_EQ(bg, w.box->worldBox()) << "the background covers the box exactly";
    EXPECT_EQ(w.box->background()->zOrder(), -1);
    EXPECT_FALSE(w.h.director().buildDrawList().quadsOf("ui/form.png").empty());
}

TEST(EditBox, TextIsKeptByteForByteWithoutALimit) {
    BoxWorld w;
    // 5010 bytes with outer spaces, a CR LF pair, an invalid byte and a lead byte with nothing
    // after it. Trimming, newline conversion, UTF-8 repair or a length cap would each make the
    // comparison fail.
    const std::string raw = std::string("  a\r\n\xFF\xC3 ") + std::string(5000, 'z') + "  ";
    w.box->setText(raw);
    EXPECT_EQ(w.box->getText(), raw);
    ASSERT_TRUE(w.h.focus(w.box.get()));
    // Typed text goes to the end of what is there, and its own outer spaces must survive as well.
    ASSERT_TRUE(w.h.type(" \xE1\xBB\x9D "));
    EXPECT_EQ(w.box->getText(), raw + " \xE1\xBB\x9D ");
}

TEST(EditBox, ATapInsideAnEnabledBoxStartsEditing) {
    BoxWorld w;
    EXPECT_FALSE(w.h.type("a")) << "nothing is focused yet";
    ASSERT_TRUE(w.h.tap(w.box.get())) << w.h.lastError();
    EXPECT_TRUE(w.box->isEditing());
    EXPECT_EQ(w.layer->touches, 0) << "the box claimed the touch";
    // Exactly one "on" and no "off": the back end hears about the change of state once.
    EXPECT_EQ(w.textInput, std::vector<bool>{true});
    EXPECT_TRUE(w.h.type("Tên"));
    EXPECT_TRUE(w.h.type("!"));
    EXPECT_EQ(w.box->getText(), "Tên!");
    EXPECT_EQ(w.h.info(w.h.find("0/30")).text, "Tên!");
}

TEST(EditBox, ADisabledBoxTakesNoTouch) {
    BoxWorld w;
    w.box->setEnabled(false);
    w.tapAt(w.inside());
    EXPECT_FALSE(w.box->isEditing());
    EXPECT_EQ(w.layer->touches, 1) << "the touch falls through to the layer";
    // Focusing through the harness is refused just like the tap, so being disabled cannot be
    // bypassed by skipping the touch.
    EXPECT_FALSE(w.h.focus(w.box.get()));
    EXPECT_EQ(w.h.director().input().keyFocus(), nullptr);
}

TEST(EditBox, BackspaceRemovesOneWholeCodePoint) {
    struct Case {
        std::string before, after;
    };
    // The row of four lone continuation bytes guards against stepping back over the whole run in
    // search of a lead byte: only one byte may go. The empty row checks that deleting from nothing
    // is harmless and does not end editing.
    const Case cases[] = {
        {"ab", "a"},
        {"a\xC3\xA9", "a"},              // é, two bytes
        {"a\xE1\xBB\x9D", "a"},          // ờ, three bytes
        {"a\xF0\x9F\x98\x80", "a"},      // an emoji, four bytes
        {"a\x80", "a"},                  // a stray continuation byte is one
        {"a\xE1\xBB", "a\xE1"},          // a cut sequence loses one byte at a time
        {"\x80\x80\x80\x80", "\x80\x80\x80"},
        {"", ""},
    };
    BoxWorld w;
    ASSERT_TRUE(w.h.focus(w.box.get()));
    for (const auto& c : cases) {
        // One focused box serves all rows, so replacing the text from code must leave the editing
        // state alone.
        w.box->setText(c.before);
        w.h.key(Key::Backspace);
        EXPECT_EQ(w.box->getText(), c.after) << "from " << testing::PrintToString(c.before);
        EXPECT_TRUE(w.box->isEditing());
    }
    EXPECT_TRUE(w.layer->released.empty()) << "Backspace is not the back key while editing";
}

TEST(EditBox, EveryWayOfEndingEditingEndsIt) {
    struct Case {
        const char* name;
        std::function<void(BoxWorld&)> end;
    };
    // The "pressed only" rows send no release, so editing has to end on the press. The last row
    // removes the layer, not the box, so the box must notice leaving the tree along with its
    // ancestor.
    const Case cases[] = {
        {"Enter", [](BoxWorld& w) { w.h.key(Key::Enter); }},
        {"Escape", [](BoxWorld& w) { w.h.key(Key::Escape); }},
        {"back key", [](BoxWorld& w) { w.h.back(); }},
        {"Enter pressed only (as the desktop back end sends it)",
         [](BoxWorld& w) { w.h.director().injectKey(Key::Enter, true); }},
        {"Escape pressed only", [](BoxWorld& w) { w.h.director().injectKey(Key::Escape, true); }},
        {"tap elsewhere", [](BoxWorld& w) { w.tapAt(w.outside()); }},
        {"disabling", [](BoxWorld& w) { w.box->setEnabled(false); }},
        {"removal", [](BoxWorld& w) { w.box->removeFromParent(); }},
        {"removal of an ancestor", [](BoxWorld& w) { w.layer->removeFromParent(false); }},
    };
    for (const auto& c : cases) {
        // Each row gets its own world, because disabling or removal would spoil the box for the
        // next row.
        BoxWorld w;
        ASSERT_TRUE(w.h.focus(w.box.get())) << c.name;
        c.end(w);
        EXPECT_FALSE(w.box->isEditing()) << c.name;
        EXPECT_EQ(w.h.director().input().keyFocus(), nullptr) << c.name;
        // One "on" followed by one "off". A path that ended editing twice would add a second false
        // here.
        EXPECT_EQ(w.textInput, (std::vector<bool>{true, false})) << c.name;
        EXPECT_FALSE(w.h.type("x")) << c.name;
        // Matters most for the back key row: the key that ends editing is used up by the box and
        // must not also act as back on the layer.
        EXPECT_TRUE(w.layer->released.empty()) << c.name << ": no key reached the layer";
    }
}

TEST(EditBox, TheBackKeyReachesTheLayersAgainAfterEditing) {
    BoxWorld w;
    ASSERT_TRUE(w.h.focus(w.box.get()));
    w.h.key(Key::Escape);
    w.h.back();
    EXPECT_EQ(w.layer->released, std::vector<Key>{Key::Back});
    // Without a focused box, keys other than back go nowhere.
    for (Key k : {Key::Enter, Key::Escape, Key::Backspace, Key::Other}) w.h.key(k);
    // Still the single Back from before, so the four keys sent in between added nothing.
    EXPECT_EQ(w.layer->released, std::vector<Key>{Key::Back});
    EXPECT_EQ(w.box->getText(), "");
}

TEST(EditBox, TextAndKeysQueuedByABackEndArriveInTheFrame) {
    BoxWorld w;
    ASSERT_TRUE(w.h.focus(w.box.get()));
    // Text and keys must be handled in the order queued: "Trần" loses its "n" and then gains "ờ",
    // giving "Trầờ". Handling all text before the keys would delete the "ờ" instead and leave
    // "Trần".
    w.h.director().queueText("Trần");
    w.h.director().queueKey(Key::Backspace, true);
    w.h.director().queueText("ờ");
    EXPECT_EQ(w.box->getText(), "") << "nothing before the frame";
    w.h.frame(1.0 / 60);
    EXPECT_EQ(w.box->getText(), "Trầờ");
    // The back key held down across the end of editing never acts as back.
    w.h.director().queueKey(Key::Back, true);
    // The press ends editing, so the release comes when no box has focus any more. It must still
    // be swallowed, since the layer counts releases and would take it for a back key.
    w.h.director().queueKey(Key::Back, false);
    w.h.frame(1.0 / 60);
    EXPECT_FALSE(w.box->isEditing());
    EXPECT_TRUE(w.layer->released.empty());
    w.h.director().queueText("x");
    w.h.frame(1.0 / 60);
    EXPECT_EQ(w.box->getText(), "Trầờ") << "typing after the end changes nothing";
}

TEST(EditBox, ATapOnASecondBoxMovesTheFocus) {
    BoxWorld w;
    auto other = EditBox::create(Size(100, 40), "");
    // This box covers x 50 to 150 and y 380 to 420, well away from the first one, so the tap can
    // only mean the second.
    other->setPosition(100, 400);
    w.layer->addChild(other);
    ASSERT_TRUE(w.h.focus(w.box.get()));
    w.tapAt({100, 400});
    EXPECT_FALSE(w.box->isEditing());
    EXPECT_TRUE(other->isEditing());
    ASSERT_TRUE(w.h.type("b"));
    EXPECT_EQ(other->getText(), "b");
    EXPECT_EQ(w.box->getText(), "");
}

TEST(EditBox, HarnessSetsTextOnlyOnEditBoxes) {
    BoxWorld w;
    // Setting text this way needs no focus, unlike type(). For a node that is not an edit box both
    // setText() and focus() return false.
    EXPECT_TRUE(w.h.setText(w.box.get(), "Đặng"));
    EXPECT_EQ(w.box->getText(), "Đặng");
    EXPECT_FALSE(w.h.setText(w.layer.get(), "x"));
    EXPECT_FALSE(w.h.focus(w.layer.get()));
}

}  // namespace
