// The skill information popup, opened through the host as the city does.

#include <gtest/gtest.h>

#include "widgets/SkillView.h"
#include "widgets/WidgetHost.h"

using namespace widgettest;

namespace {

// Builds a skill with fixed values the expectations rely on, such as the timer of 12 shown in the
// T178 rows. upc3 and upc4 are not set here; a test that needs them sets them itself.
std::shared_ptr<SkillObject> skill(int id, int type, int upc1, int upc2 = 0, int star = 3) {
    auto s = std::make_shared<SkillObject>();
    s->id = id;
    s->type = type;
    s->name = "Skill" + std::to_string(id);
    s->des = "Hits hard.";
    s->star = star;
    s->upc1 = upc1;
    s->upc2 = upc2;
    s->timer = 12;
    return s;
}

// The label texts of each detail row, in row order.
std::vector<std::vector<std::string>> rowTexts(ListApp* list) {
    // A row without labels gives an empty list, which is what the {} entries in the expected
    // tables stand for.
    std::vector<std::vector<std::string>> out;
    for (const auto& r : list->rows) out.push_back(labelTexts(r.get()));
    return out;
}

}  // namespace

TEST(SkillView, AttackSkillShowsValuesNowAndAtTheNextLevel) {
    World w(1600, 960);
    auto s = skill(11, 1, 100, 0);
    w.host->viewSkill(10000, s.get(), 5, 2, 20, true);
    SkillView* v = w.host->skillView();
    ASSERT_NE(v, nullptr);
    using R = std::vector<std::string>;
    // The bonus counts as levels: 5 + 2 = 7 gives 100 + 7 × 7 = 149 now, and level 8 gives 100 + 8
    // × 7 = 156 in the T177 block. upc2 is 0 and gets no row.
    EXPECT_EQ(rowTexts(v->detailList()),
              (std::vector<R>{{"T176", "5", "+2"}, {"T178", "12"}, {}, {"T176"}, {"T31", "149"}, {}, {"T177"},
                              {"T31", "156"}}));
    // The level row: the number 15 after the text, the bonus 10 after the number.
    const AppObject* level = v->detailList()->rows[0].get();
    std::vector<const WidgetLabel*> labels;
    collectLabels(level, labels);
    ASSERT_EQ(labels.size(), 3u);
    // "T176" is four letters of 10 at scale 0.8, so 32 wide, and the number lands at 67. The
    // one-digit number is 8 wide, which puts the bonus at 85.
    EXPECT_FLOAT_EQ(labels[1]->position().x, 4 * 10 * 0.8f + 35);
    EXPECT_FLOAT_EQ(labels[2]->position().x, 4 * 10 * 0.8f + 35 + 8 + 10);
    EXPECT_EQ(labels[2]->color(), (eng::Color3B{0, 255, 0}));
    // Name in the star colour, type text in the attack colour, upgrade button present.
    auto* name = dynamic_cast<WidgetLabel*>(v->panel()->getChildByTag(1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->string(), "Skill11");
    EXPECT_EQ(name->color(), (eng::Color3B{0, 120, 255}));
    ASSERT_NE(v->panel()->getChildByTag(SkillView::kMenuTag), nullptr);

    auto* button = v->panel()->getChildByTag(SkillView::kMenuTag)->children()[0].get();
    EXPECT_EQ(labelTexts(button), std::vector<std::string>{"T179"});
    // The host removes the popup inside the report this tap causes, so v, name and button must not
    // be used after it.
    ASSERT_TRUE(w.harness.tap(button)) << w.harness.lastError();
    ASSERT_EQ(w.host->calls.size(), 2u);
    // The first call is the opening itself; the button adds code 1 with the same skill pointer.
    EXPECT_EQ(w.host->calls[1], (Call{"skill", 1, 0, 0, s.get()}));
    EXPECT_EQ(w.host->skillView(), nullptr);
    EXPECT_TRUE(w.harness.logged("1111"));
}

TEST(SkillView, SupportSkillHasTwoRowsAndNoUpgrade) {
    World w;
    auto s = skill(21, 2, 50, 50);
    w.host->viewSkill(10000, s.get(), 1, 0, 20, true);
    SkillView* v = w.host->skillView();
    ASSERT_NE(v, nullptr);
    using R = std::vector<std::string>;
    EXPECT_EQ(rowTexts(v->detailList()), (std::vector<R>{{"T180"}, {"T178", "12"}}));
    // Showing is allowed and level 1 is far below 20, so only the support type can have kept the
    // button away.
    EXPECT_EQ(v->panel()->getChildByTag(SkillView::kMenuTag), nullptr);
}

TEST(SkillView, PassiveSkillStepsDropTheRemainder) {
    World w;
    auto s = skill(3, 0, 0, 0);
    // 15 and 14 lie on either side of the point where a step first reaches 1: at level 4 the first
    // reads 15 + 4 = 19 and then 20, while the second stays at 14. The zero values get no row, nor
    // does the timer.
    s->upc3 = 15;  // step 1
    s->upc4 = 14;  // step 0: the value never grows
    w.host->viewSkill(10000, s.get(), 4, 0, 20, false);
    SkillView* v = w.host->skillView();
    ASSERT_NE(v, nullptr);
    using R = std::vector<std::string>;
    EXPECT_EQ(rowTexts(v->detailList()), (std::vector<R>{{"T176", "4"}, {}, {"T176"}, {"T33", "19"}, {"T34", "14"},
                                                          {}, {"T177"}, {"T33", "20"}, {"T34", "14"}}));
}

TEST(SkillView, UpgradeButtonNeedsPermissionRoomAndANonSupportSkill) {
    // Each refused case breaks just one of the three conditions, so a failure points at the
    // condition that was lost.
    struct Case {
        const char* name;
        int type, level, maxLevel;
        bool show, button;
    } cases[] = {
        {"allowed", 1, 5, 6, true, true},       {"at the hero's level", 1, 6, 6, true, false},
        {"not allowed", 0, 1, 6, false, false}, {"support", 2, 1, 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto s = skill(5, c.type, 10);
        w.host->viewSkill(10000, s.get(), c.level, 0, c.maxLevel, c.show);
        ASSERT_NE(w.host->skillView(), nullptr);
        EXPECT_EQ(w.host->skillView()->panel()->getChildByTag(SkillView::kMenuTag) != nullptr, c.button);
    }
}

TEST(SkillView, TouchOutsideTheListClosesOnceAndTheListKeepsItsTouches) {
    World w;
    auto s = skill(11, 1, 100);
    w.host->viewSkill(10000, s.get(), 5, 0, 20, true);
    // Inside the list: scrolling, not closing.
    w.tapAt(200, 300);
    // Only the opening report is there; a tap that closed the popup would have added a second one.
    EXPECT_EQ(w.host->calls.size(), 1u);
    ASSERT_NE(w.host->skillView(), nullptr);
    w.tapAt(700, 450);
    ASSERT_EQ(w.host->calls.size(), 2u);
    // Closing reports code 0 with no skill, unlike the button's code 1.
    EXPECT_EQ(w.host->calls[1], (Call{"skill", 0, 0, 0, nullptr}));
    EXPECT_EQ(w.host->skillView(), nullptr);
    // The same point again: with the popup gone nothing is left to answer, so the count stays at
    // two.
    w.tapAt(700, 450);
    EXPECT_EQ(w.host->calls.size(), 2u);
}

TEST(SkillView, LongDescriptionShortensTheListButNeverBelowNothing) {
    World w;
    auto s = skill(11, 1, 100);
    s->des = std::string(2000, 'x');
    // Spaces give the text places to wrap, so it grows into many lines, more than the panel can
    // hold.
    for (size_t i = 50; i < s->des.size(); i += 47) s->des[i] = ' ';
    w.host->viewSkill(10000, s.get(), 1, 0, 20, false);
    SkillView* v = w.host->skillView();
    ASSERT_NE(v, nullptr);
    // The list gives up its height to the description and stops at 0 instead of going negative.
    EXPECT_FLOAT_EQ(v->detailList()->table()->contentSize().height, 0);

    World w2;
    auto s2 = skill(11, 1, 100);
    s2->des = std::string(47, 'x') + " " + std::string(47, 'y');  // two lines: 32 high on screen
    w2.host->viewSkill(10000, s2.get(), 1, 0, 20, false);
    ListApp* list = w2.host->skillView()->detailList();
    // The 32 of the two description lines and this 268 add up to 300.
    EXPECT_FLOAT_EQ(list->table()->contentSize().height, 268);
    // Together with the height this fixes both edges of the list, so a list of the right size in
    // the wrong place fails too.
    EXPECT_NEAR(w2.box(list->table()).minY() - w2.box(w2.host->skillView()->panel()).minY(), 50, 0.01);
}

TEST(SkillView, NoSkillAnswersCloseAndIsNotAdded) {
    World w;
    // Without a skill the popup answers from within setItem, before the host adds it. The host
    // then has to ask hasAnswered, or it would add a popup that has already reported its closing.
    w.host->viewSkill(10000, nullptr, 1, 0, 20, true);
    ASSERT_EQ(w.host->calls.size(), 2u);
    EXPECT_EQ(w.host->calls[1], (Call{"skill", 0, 0, 0, nullptr}));
    EXPECT_EQ(w.host->skillView(), nullptr);
}
