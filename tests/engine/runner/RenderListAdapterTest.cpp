// Refilling one command list frame after frame gives, frame by frame, what
// a fresh conversion gives, whatever the list held before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/RenderListAdapter.h"

namespace {

// Quads made with different x differ in corners and opacity, so values left from an earlier frame
// show up. With x 2 the corners are (2, 2), (3, 1), (4, 0) and (5, -1), and the opacity is 2.
eng::DrawQuad quad(const std::string& texture, float x) {
    eng::DrawQuad q;
    q.texture = texture;
    q.source = eng::Rect(1, 2, 3, 4);
    for (int i = 0; i < 4; ++i) q.corners[i] = eng::Vec2(x + i, x - i);
    q.tint = eng::Color3B(10, 20, 30);
    q.opacity = static_cast<uint8_t>(x);
    return q;
}

// The font file, size and text all follow from s: "second" gives fonts/second.ttf at size 6.
eng::DrawText text(const std::string& s) {
    eng::DrawText t;
    t.fontFile = "fonts/" + s + ".ttf";
    t.pointSize = static_cast<int>(s.size());
    t.text = s;
    t.box = eng::Size(5, 6);
    return t;
}

// The members a command's kind uses, equal.
void expectSame(const std::vector<eng::RenderCommand>& got, const std::vector<eng::RenderCommand>& want) {
    // The loop indexes both lists by want's size, so a difference in length must stop here. ASSERT
    // leaves only this helper, not the calling test.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i].kind, want[i].kind) << i;
        // Members of other kinds are not compared, as a reused command may still hold them from an
        // earlier frame.
        switch (want[i].kind) {
            case eng::RenderKind::Quad:
                EXPECT_EQ(got[i].quad.texture, want[i].quad.texture) << i;
                EXPECT_EQ(got[i].quad.source, want[i].quad.source) << i;
                EXPECT_EQ(got[i].quad.corners, want[i].quad.corners) << i;
                EXPECT_EQ(got[i].quad.tint, want[i].quad.tint) << i;
                EXPECT_EQ(got[i].quad.opacity, want[i].quad.opacity) << i;
                break;
            case eng::RenderKind::Text:
                EXPECT_EQ(got[i].text.fontFile, want[i].text.fontFile) << i;
                EXPECT_EQ(got[i].text.pointSize, want[i].text.pointSize) << i;
                EXPECT_EQ(got[i].text.text, want[i].text.text) << i;
                EXPECT_EQ(got[i].text.box, want[i].text.box) << i;
                break;
            case eng::RenderKind::PushClip: EXPECT_EQ(got[i].clip, want[i].clip) << i; break;
            case eng::RenderKind::PopClip: break;
        }
    }
}

TEST(RenderListAdapter, ARefilledListMatchesAFreshConversionFrameAfterFrame) {
    eng::DrawList big, small, other;
    big.addQuad(quad("component/a_long_sheet_name.png", 1));
    big.pushClip(eng::Rect(0, 0, 50, 50));
    big.addText(text("first frame"));
    big.addQuad(quad("map/background.png", 2));
    big.popClip();
    big.addQuad(quad("", 3));
    // Shorter, with other kinds where the big one had quads and texts.
    small.addText(text("second"));
    small.addQuad(quad("b.png", 4));
    other.pushClip(eng::Rect(5, 5, 10, 10));
    other.addQuad(quad("c.png", 5));
    other.addQuad(quad("d.png", 6));
    other.addText(text("third, and longer than the others"));
    other.popClip();
    other.addQuad(quad("e.png", 7));
    other.addQuad(quad("f.png", 8));

    // Declared outside the loop so that each refill meets the commands of the frame before.
    std::vector<eng::RenderCommand> frame;
    // The lengths go 6, 2, 7, 2, 6, so the list both shrinks and grows. The first command changes
    // kind at every step: quad, text, clip, text, quad.
    for (eng::DrawList* list : {&big, &small, &other, &small, &big}) {
        eng::RenderListAdapter::refill(*list, frame);
        expectSame(frame, eng::RenderListAdapter::convert(*list));
    }
    // An empty draw list must clear the six commands still held from the last round.
    eng::RenderListAdapter::refill(eng::DrawList(), frame);
    EXPECT_TRUE(frame.empty());
}

}  // namespace
