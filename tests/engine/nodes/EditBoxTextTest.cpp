// Edit boxes in the draw list: their text (or dimmed placeholder) as a text
// run placed inside the box under the full transform, above the background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/DrawList.h"
#include "scene/EditBox.h"

using eng::DrawCommand;
using eng::DrawText;
using eng::EditBox;
using eng::Harness;
using eng::Size;
using eng::Vec2;

namespace {

// A box inside a movable parent, so tests can scale the parent and see the effect on the text run.
// The box has no background unless a frame name is passed, which leaves the text as the thing
// under test.
struct TextWorld {
    Harness h;
    eng::RefPtr<eng::Node> parent;
    eng::RefPtr<EditBox> box;

    explicit TextWorld(const std::string& background = "") {
        h.director().frameCache().addSheetFromText(
            "ui/form.plist", enginetest::sheetText("form.png", {{"mvtxt.png", 0, 100, 273, 43}}));
        // The font name is mapped on the class and not on one box, so the mapping outlives a test.
        // Setting it for every world keeps the expected file independent of whatever another test
        // mapped "arial" to.
        EditBox::setFontFile("arial", "fonts/arial.ttf");
        parent = eng::Node::create();
        parent->setPosition(50, 30);
        h.scene()->addChild(parent, 0, 0);
        box = EditBox::create(Size(200, 40), background);
        box->setPosition(100, 60);
        box->setFont("arial", 18);
        parent->addChild(box, 0, 1);
    }
    // Builds a new draw list on each call, so it shows the current state of the box. The result is
    // returned by value because that list is gone when the call ends.
    std::vector<DrawText> texts() { return h.director().buildDrawList().texts(); }
};

void expectNear(Vec2 got, Vec2 want, const char* which) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << which;
    EXPECT_NEAR(got.y, want.y, 1e-3) << which;
}

TEST(EditBoxText, RunSitsInsideTheBoxUnderTheParentsTransform) {
    // The box's bottom-left lands at (0, 40) in the parent; the text area is
    // inset by 8 across and 2 up and down, so it spans (8..192, 2..38) there.
    struct Case {
        const char* name;
        float sx, sy;
        // World corners, worked out as parent position + scale × local point. Doubled: x is 50 +
        // 2·8 = 66 and 50 + 2·192 = 434, y is 30 + 2·(40 + 2) = 114 and 30 + 2·(40 + 38) = 186.
        // Mirrored: x is 50 − 8 = 42 and 50 − 192 = −142, y is 30 + 0.5·42 = 51 and 30 + 0.5·78 =
        // 69.
        Vec2 bl, br, tr, tl;
    } cases[] = {
        {"doubled", 2, 2, {66, 114}, {434, 114}, {434, 186}, {66, 186}},
        {"mirrored and squashed", -1, 0.5f, {42, 51}, {-142, 51}, {-142, 69}, {42, 69}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextWorld w;
        w.parent->setScale(c.sx, c.sy);
        w.box->setText("Nguyễn Văn Đức");
        auto texts = w.texts();
        ASSERT_EQ(texts.size(), 1u);
        const DrawText& t = texts[0];
        // Corners keep their role in the box and are not sorted on screen: in the mirrored row the
        // "left" corners have the larger x.
        expectNear(t.corners[0], c.bl, "bottom-left");
        expectNear(t.corners[1], c.br, "bottom-right");
        expectNear(t.corners[2], c.tr, "top-right");
        expectNear(t.corners[3], c.tl, "top-left");
        // The layout box stays in the box's own units, 200 − 2·8 by 40 − 2·2, whatever the
        // parent's scale. The same holds for the point size below; only the corners carry the
        // scale.
        EXPECT_FLOAT_EQ(t.box.width, 184);
        EXPECT_FLOAT_EQ(t.box.height, 36);
        EXPECT_EQ(t.text, "Nguyễn Văn Đức");
        EXPECT_EQ(t.fontFile, "fonts/arial.ttf");
        EXPECT_EQ(t.pointSize, 18);
        EXPECT_FALSE(t.placeholder);
    }
}

TEST(EditBoxText, TextIsDrawnAboveTheBackground) {
    TextWorld w("mvtxt.png");
    w.box->setText("abc");
    // The list is kept in a variable because the reference to its commands is used afterwards.
    eng::DrawList list = w.h.director().buildDrawList();
    const auto& commands = list.commands();
    ASSERT_GE(list.quads().size(), 1u) << "no background";
    ASSERT_FALSE(commands.empty());
    // Commands are in drawing order, so the text being last is what puts it over the background.
    EXPECT_EQ(commands.back().kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list.texts().size(), 1u);
}

TEST(EditBoxText, PlaceholderShowsDimmedOnlyWhileEmpty) {
    struct Case {
        const char* name;
        std::string text, placeholder;
        bool drawn;
        std::string shown;
        bool isPlaceholder;
        // The placeholder's dimming multiplies with the box's own opacity, using integer division
        // as in the expected value. The 0 in the last row is not compared, since nothing is drawn
        // there.
        int opacity;  // of a box at opacity 200
    } cases[] = {
        {"empty shows the placeholder", "", "Họ và tên", true, "Họ và tên", true, 200 * EditBox::kPlaceholderOpacity / 255},
        {"text hides the placeholder", "Đức", "Họ và tên", true, "Đức", false, 200},
        {"a space is text", " ", "Họ và tên", true, " ", false, 200},
        {"empty with no placeholder draws nothing", "", "", false, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextWorld w;
        w.box->setOpacity(200);
        w.box->setFontColor(eng::Color3B(10, 20, 30));
        w.box->setPlaceholder(c.placeholder);
        w.box->setText(c.text);
        auto texts = w.texts();
        ASSERT_EQ(texts.size(), c.drawn ? 1u : 0u);
        // With no run in the list, texts[0] below would read past the end.
        if (!c.drawn) continue;
        EXPECT_EQ(texts[0].text, c.shown);
        EXPECT_EQ(texts[0].placeholder, c.isPlaceholder);
        EXPECT_EQ(int(texts[0].opacity), c.opacity);
        EXPECT_EQ(texts[0].color, eng::Color3B(10, 20, 30));
    }
}

TEST(EditBoxText, TypedTextReplacesThePlaceholderAndDeletingBringsItBack) {
    TextWorld w;
    w.box->setPlaceholder("Tên");
    // Drives the box directly, without the harness's focus or key input, so only the text and its
    // drawing are involved.
    ASSERT_TRUE(w.box->beginEditing());
    w.box->insertText("Đ");
    auto texts = w.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Đ");
    EXPECT_FALSE(texts[0].placeholder);
    // "Đ" takes two bytes in UTF-8. Both must go for the text to count as empty and the
    // placeholder to return.
    w.box->deleteBackward();
    texts = w.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Tên");
    EXPECT_TRUE(texts[0].placeholder);
}

TEST(EditBoxText, BoxTooSmallForItsInsetDrawsNoText) {
    TextWorld w;
    w.box->setText("abc");
    // The width equals the left and right insets together, so exactly zero is left for text while
    // the height still has room. A zero width must already count as too small.
    w.box->setContentSize(Size(2 * EditBox::kTextInsetX, 40));
    EXPECT_TRUE(w.texts().empty());
}

}  // namespace
