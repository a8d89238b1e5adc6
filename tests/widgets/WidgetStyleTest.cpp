// The bounded line formatter behind the popups' 75-character text buffer.

#include <gtest/gtest.h>

#include "widgets/WidgetStyle.h"

namespace {

// Whether every multi-byte sequence in the text is complete.
bool wholeUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        if (i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

TEST(WidgetStyle, LinesStayWithinTheBufferAndNeverSplitACharacter) {
    // "Số lượng" repeated: two- and three-byte characters at every possible cut.
    std::string vi;
    while (vi.size() < 200) vi += "S\xe1\xbb\x91 l\xc6\xb0\xe1\xbb\xa3ng ";
    for (size_t len = 60; len < 90; ++len) {
        SCOPED_TRACE(len);
        std::string text = vi.substr(0, len);
        while (!wholeUtf8(text)) text.pop_back();
        std::string clipped = WidgetStyle::clip(text);
        std::string formatted = WidgetStyle::line("%s %d", text.c_str(), 12345);
        for (const std::string& s : {clipped, formatted}) {
            EXPECT_LE(s.size(), WidgetStyle::kLineBytes);
            EXPECT_TRUE(wholeUtf8(s));
        }
        // A text that fits is kept whole.
        if (text.size() <= WidgetStyle::kLineBytes) EXPECT_EQ(clipped, text);
        else {
            EXPECT_EQ(text.compare(0, clipped.size(), clipped), 0);
            EXPECT_GE(clipped.size(), WidgetStyle::kLineBytes - 2);  // at most a cut character dropped
        }
    }
    EXPECT_EQ(WidgetStyle::line("%s %d", "Count", 6), "Count 6");
}

TEST(WidgetStyle, ALabelTooWideForItsPlateIsMadeSmallerNeverLarger) {
    struct Case {
        float width, room, scale, expected;
    } cases[] = {
        {100, 104, 0.8f, 0.8f},  // 80 fits
        {130, 104, 0.8f, 0.8f},  // exactly 104
        {160, 104, 0.8f, 0.65f},
        {160, 112, 0.7f, 0.7f},
        {200, 112, 0.7f, 0.56f},
        {0, 104, 0.8f, 0.8f},    // an empty label keeps its scale
    };
    for (const Case& c : cases) {
        eng::RefPtr<eng::Node> label = eng::Node::create();
        label->setContentSize({c.width, 20});
        WidgetStyle::fitWidth(label.get(), c.room, c.scale);
        EXPECT_FLOAT_EQ(label->scaleX(), c.expected) << c.width << " on " << c.room;
        EXPECT_FLOAT_EQ(label->scaleY(), c.expected);
    }
    // A button's caption is found by its tag.
    eng::RefPtr<eng::Node> button = eng::Node::create();
    eng::RefPtr<eng::Node> caption = eng::Node::create();
    caption->setContentSize({208, 20});
    button->addChild(caption, 0, WidgetStyle::kCaptionTag);
    WidgetStyle::fitCaption(button.get(), 104, 0.8f);
    EXPECT_FLOAT_EQ(caption->scaleX(), 0.5f);
}
