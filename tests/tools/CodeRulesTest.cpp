// The named-code rules of the source check: which lines they flag, and
// which look alike but are left alone (places, z orders, named codes,
// numbers inside strings).

#include <gtest/gtest.h>

#include <string>

#include "CodeRules.h"

namespace {

using codecheck::checkText;

// A small home: two city popup tags and an action code.
std::set<int> homeCodes(const char* text) {
    std::set<int> codes;
    codecheck::addCodes(text, &codes);
    return codes;
}

const char* const kTagsHome = "inline constexpr int kRename = 100;\ninline constexpr int kWarBag = 2010;\n"
                              "inline constexpr int kClosed = 0;\ninline constexpr int kPurse = 1;\n"
                              "inline constexpr int kToList = -100;\n";
const char* const kCodesHome = "inline constexpr int kRename = 100;\ninline constexpr int kWarBag = 2010;\n"
                               "inline constexpr int kQuestClaim = 601;\n";

TEST(CodeRules, AHomeGivesItsNumbersButNotTheSmallOnes) {
    EXPECT_EQ(homeCodes(kTagsHome), (std::set<int>{-100, 100, 2010}));
}

TEST(CodeRules, FlagsEachPatternAndLeavesItsLookAlikes) {
    const std::set<int> tags = homeCodes(kTagsHome), codes = homeCodes(kCodesHome);
    struct Case {
        const char* line;
        const char* rule;  // the rule flagged, or "" for none
    };
    const Case cases[] = {
        // A popup's own tag or report code as a number, or a child tag on a city tag's number.
        {"    static constexpr int kTag = 2010, kZ = 500;", "bare-tag"},
        {"    static constexpr int kReportCode = 3000;", "bare-tag"},
        {"    static constexpr int kContentTag = 100, kContentZ = 500;", "bare-tag"},
        {"    static constexpr int kChooserTag = -100;", "bare-tag"},
        {"    static constexpr int kDragTag = 990;", ""},
        {"    static constexpr int kTag = PopupTag::kWarBag, kZ = 2010;", ""},
        {"    static constexpr int kMenuTag = 222, kListTag = 13;", ""},
        {"    static constexpr int kListZ = 100;", ""},
        // A text id as a number.
        {"    viewDialog(DialogType::kShare, 1, getText(233), true);", "bare-text"},
        {"    label(textOf(delegate_, 30), kFont);", "bare-text"},
        {"    Label::create(text(208), kFont);", "bare-text"},
        {"    Label::create(text(kTitleText), kFont);", ""},
        {"    textOf(delegate_, f.textId);", ""},
        {"    std::string s = \"getText(12)\";", ""},
        // A comment quoting a code by its number.
        {"// Held by the city under tag 2010 from its opening.", "code-in-comment"},
        {"// The city, model number 2: the hub.", "code-in-comment"},
        {"// (item actions 9 and 10, routed here by the city)", "code-in-comment"},
        {"// it reports (2010, 0) when it has closed.", "code-in-comment"},
        {"// A claim button reports (601, quest id).", "code-in-comment"},
        {"    int x = 1;  // confirm with dialog type 100", "code-in-comment"},
        {"// The panel springs to (100, 240) and settles at (400, 240).", ""},
        {"// The panel starts at (400, \u2212240) and at (100, -240).", ""},
        {"// It reports (PopupTag::kWarBag, 0) when it has closed.", ""},
        {"// Shows hero type 1 to 5 and the levels (1, 2).", ""},
        {"    s = \"// tag 2010\";", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto found = checkText("a.h", c.line, tags, codes);
        if (*c.rule == '\0') {
            EXPECT_TRUE(found.empty()) << found.front().rule;
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].rule, c.rule);
            EXPECT_EQ(found[0].line, 1);
        }
    }
}

TEST(CodeRules, AFindingNamesItsFileAndLine) {
    const std::set<int> tags = homeCodes(kTagsHome), codes = homeCodes(kCodesHome);
    const auto found =
        checkText("city/OpenName.h", "#pragma once\n// fine\nstatic constexpr int kReportCode = 100;\n", tags, codes);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "city/OpenName.h");
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[0].text, "static constexpr int kReportCode = 100;");
}

}  // namespace
