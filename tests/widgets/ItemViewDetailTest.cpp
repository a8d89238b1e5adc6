// The item popup's detail lines by item type: equipment rows, skill book
// block, recipe pieces, gem rows, box contents and the hero card.

#include <gtest/gtest.h>

#include "shell/codes/ItemViewCode.h"
#include "widgets/ItemView.h"
#include "widgets/WidgetHost.h"

using namespace widgettest;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A host with a small catalog in which each kind of popup has an entry. The level ranges differ on
// purpose: 3 and 70 as well as 11 and 12 disagree, which lets the box tests tell whose range was
// used. Skill 5 is the only skill, so any other id stands for an unknown one.
struct DetailWorld {
    DetailWorld() {
        add(3, 3, 1, 5);
        add(11, 11, 1, 2);
        add(12, 11, 1, 4);
        add(30, 18, 1, 1);
        add(40, 19, 1, 8);
        add(50, 29, 1, 6);
        add(60, 21, 1, 9);
        add(61, 22, 1, 1);
        add(16, 16, 1, 9);
        add(70, 9, 1, 1);
        // Equipment for the box of type 21 (types 1 to 9): with 3 and 70 above, eight in all.
        for (int id = 101; id <= 106; ++id) add(id, 1 + (id - 101), 1, 5);
        auto s = std::make_shared<SkillObject>();
        s->id = 5;
        s->type = 1;
        s->star = 4;
        s->name = "Blaze";
        w.player.skillCatalog.insert(5, s);
    }
    void add(int id, int type, int lvmin, int lvmax) {
        auto e = std::make_shared<ItemObjectOpen>();
        e->id = id;
        e->type = type;
        e->name = "Item" + std::to_string(id);
        e->des = "Useful.";
        e->lvmin = lvmin;
        e->lvmax = lvmax;
        w.player.itemCatalog.insert(id, e);
    }
    // Gives the popup now on show, or null if there is none. Several tests open a second item in
    // the same world, so they take the pointer anew from each call.
    ItemView* open(ItemObject& it) {
        w.host->viewItem(ItemViewCode::kHeroItemTab, &it, false);
        return w.host->itemView();
    }
    // Turns each row into the texts of its labels, so a whole list can be compared at once. A row
    // without labels, such as the separator, becomes an empty entry and still counts.
    Rows rows(ItemView* v) const {
        Rows out;
        for (const auto& r : v->detailList()->rows) out.push_back(labelTexts(r.get()));
        return out;
    }
    World w;
};

// The star of 4 is what the "T16 4" row of the equipment tests shows. Stats are not set here, so a
// test sees only the rows for the values it fills in itself.
ItemObject owned(int id, int lv = 1) {
    ItemObject i;
    i.id = id;
    i.idrd = 900 + id;
    i.count = 1;
    i.lv = lv;
    i.star = 4;
    return i;
}

// Positions of the sprites under a node whose frame starts with the prefix.
std::vector<eng::Vec2> places(const eng::Node* n, const std::string& prefix) {
    // The positions are relative to each sprite's parent, not to the screen. The prefix also
    // matches longer names: "itemicon" finds every item picture, including that of the item
    // itself, while a full file name finds one picture at one level.
    std::vector<const eng::Node*> found;
    collectFrames(n, prefix, found);
    std::vector<eng::Vec2> out;
    for (auto* f : found) out.push_back(f->position());
    return out;
}

}  // namespace

TEST(ItemViewDetail, FullEquipmentHasTwentyTwoRowsAndScrolls) {
    DetailWorld dw;
    ItemObject sword = owned(3);
    sword.up = 2;
    sword.upc1 = 1, sword.upc2 = 2, sword.upc3 = 3, sword.upc4 = 4, sword.upc5 = 5, sword.upc6 = 6, sword.upc7 = 7;
    sword.upc8 = 8;
    sword.upc9 = 12, sword.upc10 = 1, sword.upc11 = 1, sword.upc12 = 1, sword.upc13 = 2, sword.upc14 = 1;
    sword.upc15 = 5;
    sword.upcvl15 = 3;
    ItemView* v = dw.open(sword);
    ASSERT_NE(v, nullptr);
    Rows rows = dw.rows(v);
    // The 22 rows are three head rows, a separator, a heading and eight stats (upc1 to upc8), then
    // a separator, a heading, six bonuses (upc9 to upc14) and the skill. So upc9 is row 15 and
    // upc13 is row 19. In the last row upc15 names the skill and upcvl15 gives its "+3".
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"T12", "T163"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"T16 4"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"T122", "+2"}));
    EXPECT_TRUE(rows[13].empty());  // the separator
    EXPECT_EQ(rows[14], (std::vector<std::string>{"T124"}));
    EXPECT_EQ(rows[15], (std::vector<std::string>{"T125", "12%"}));
    EXPECT_EQ(rows[19], (std::vector<std::string>{"T129", "+2"}));
    EXPECT_EQ(rows[21], (std::vector<std::string>{"Blaze", "+3"}));
    EXPECT_EQ(places(v->detailList()->rows[21].get(), "skillicon5.png").size(), 1u);
    EXPECT_EQ(places(v->detailList()->rows[21].get(), "mvitemvong4.png").size(), 1u);

    eng::TableView* table = v->detailList()->table();
    float before = table->contentOffset().y;
    dw.w.harness.drag({300, 120}, {300, 320}, 0.3, 10);
    dw.w.harness.advance(1.0);
    // The finger moves 200 up, but the check asks only for more than 100, so it does not depend on
    // exactly where the list comes to rest.
    EXPECT_GT(table->contentOffset().y, before + 100);
    EXPECT_EQ(dw.w.host->calls.size(), 1u);  // the drag did not close the popup
}

TEST(ItemViewDetail, ZeroStatsAreLeftOutAndBonusesShowGreen) {
    DetailWorld dw;
    ItemObject sword = owned(3);
    sword.upc1 = 5;
    sword.upc3 = 7;
    sword.upcup3 = 3;
    // A bonus below zero is treated like none: the row for upc1 shows just its value.
    sword.upcup1 = -1;
    ItemView* v = dw.open(sword);
    ASSERT_NE(v, nullptr);
    Rows rows = dw.rows(v);
    // upc2 is zero and has no row, so T33 follows T31 directly. With upc9 to upc15 all zero, the
    // second separator and its heading T124 are missing too.
    EXPECT_EQ(rows, (Rows{{"T12", "T163"}, {"T16 4"}, {"T122", "+0"}, {}, {"T123"}, {"T31", "5"}, {"T33", "+3", "7"}}));
    std::vector<const WidgetLabel*> labels;
    collectLabels(v->detailList()->rows[6].get(), labels);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1]->color(), (eng::Color3B{0, 255, 0}));
    // Right edges: the bonus at 345, the value at 340 less the bonus's width.
    EXPECT_FLOAT_EQ(labels[1]->position().x, 345);
    // "+3" is two characters of 10 at scale 0.8, so 16 wide, and the value ends at 324. Without a
    // bonus the value takes the right edge at 345 itself, as the check on row 5 shows.
    EXPECT_FLOAT_EQ(labels[2]->position().x, 340 - 2 * 10 * 0.8f);
    EXPECT_FLOAT_EQ(labels[2]->anchorPoint().x, 1);
    labels.clear();
    collectLabels(v->detailList()->rows[5].get(), labels);
    EXPECT_FLOAT_EQ(labels[1]->position().x, 345);
}

TEST(ItemViewDetail, EquipmentWithoutStatsOrWithAnUnknownSkill) {
    DetailWorld dw;
    ItemObject plain = owned(3);
    EXPECT_EQ(dw.rows(dw.open(plain)), (Rows{{"T12", "T163"}, {"T16 4"}, {"T122", "+0"}}));
    ItemObject lost = owned(3);
    lost.upc15 = 77;  // not in the skill catalog
    // The nonzero upc15 is enough to bring the separator and the heading, but an id the catalog
    // lacks adds no skill row below them.
    EXPECT_EQ(dw.rows(dw.open(lost)), (Rows{{"T12", "T163"}, {"T16 4"}, {"T122", "+0"}, {}, {"T124"}}));
    ItemObject type9 = owned(70);
    ItemView* v = dw.open(type9);
    EXPECT_TRUE(dw.rows(v).empty());
    // An empty list is not the same as a disabled one: type 9 has no rows, yet its list stays
    // enabled, unlike that of the skill book.
    EXPECT_TRUE(v->detailList()->isEnable());
}

TEST(ItemViewDetail, SkillBookShowsTheSkillBlockOrOnlyTheDescription) {
    DetailWorld dw;
    ItemObject book = owned(11);
    // For a book upc1 is the id of the skill it teaches. The skill block is drawn straight on the
    // panel, which is why the list stays empty and disabled.
    book.upc1 = 5;
    ItemView* v = dw.open(book);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->detailList()->isEnable());
    EXPECT_TRUE(v->detailList()->rows.empty());
    std::vector<eng::Vec2> icon = places(v->panel(), "skillicon5.png");
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_FLOAT_EQ(icon[0].x, 70);
    EXPECT_FLOAT_EQ(icon[0].y, 150);
    std::vector<std::string> texts = labelTexts(v->panel());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Blaze"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "T152"), texts.end());

    ItemObject lost = owned(11);
    // Without a catalog entry for the skill there is no block to draw, and the popup falls back to
    // the item's own description.
    lost.upc1 = 77;
    v = dw.open(lost);
    EXPECT_TRUE(places(v->panel(), "skillicon").empty());
    texts = labelTexts(v->panel());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Useful."), texts.end());
    // A touch on the disabled list closes the popup.
    dw.w.tapAt(300, 250);
    EXPECT_EQ(dw.w.host->itemView(), nullptr);
}

TEST(ItemViewDetail, RecipeShowsItsResultAndOnePieceIconPerNeededLevel) {
    DetailWorld dw;
    ItemObject recipe = owned(30);
    // upc1 and upc2 are the id and level of the result, here item 3 at level 2, so its picture is
    // itemicon3_2.png.
    recipe.upc1 = 3;
    recipe.upc2 = 2;
    // Each nonzero value from upc3 to upc8 asks for one piece of that level. Zeros are skipped
    // without leaving a gap, so the levels 3 and 5 stand side by side at 45 and 45 + 65 = 110.
    recipe.upc3 = 0, recipe.upc4 = 3, recipe.upc5 = 0, recipe.upc6 = 5, recipe.upc7 = 0, recipe.upc8 = 0;
    ItemView* v = dw.open(recipe);
    ASSERT_NE(v, nullptr);
    // One-line description (20 high): result label at 310, result at 260, pieces label at 220, pieces at 170.
    std::vector<eng::Vec2> result = places(v->panel(), "itemicon3_2.png");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_FLOAT_EQ(result[0].x, 45);
    EXPECT_FLOAT_EQ(result[0].y, 260);
    std::vector<eng::Vec2> a = places(v->panel(), "itemicon16_3.png"), b = places(v->panel(), "itemicon16_5.png");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_FLOAT_EQ(a[0].x, 45);
    EXPECT_FLOAT_EQ(b[0].x, 110);
    EXPECT_FLOAT_EQ(a[0].y, 170);
    EXPECT_EQ(places(v->panel(), "itemicon16_").size(), 2u);
    EXPECT_EQ(places(v->panel(), "mvitem5.png").size(), 1u);
    std::vector<std::string> texts = labelTexts(v->panel());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "T155 2"), texts.end());
}

TEST(ItemViewDetail, GemRowsShowButTheListIsFrozen) {
    DetailWorld dw;
    ItemObject gem = owned(40, 3);
    // upc1 picks the stat's name and upc2 is its amount: 2 gives T32 with "40", and 1 gives T31 in
    // the second gem. The gem's level picks the kind in the first row.
    gem.upc1 = 2;
    gem.upc2 = 40;
    ItemView* v = dw.open(gem);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(dw.rows(v), (Rows{{"T170", "T163"}, {}, {"T169"}, {"T32", "40"}}));
    EXPECT_FALSE(v->detailList()->isEnable());
    EXPECT_FLOAT_EQ(v->detailList()->table()->contentSize().height, 240);

    // A level beyond the eight kinds names no kind: the heading stands alone.
    ItemObject odd = owned(40, 9);
    odd.upc1 = 1;
    odd.upc2 = 5;
    EXPECT_EQ(dw.rows(dw.open(odd)), (Rows{{"T170"}, {}, {"T169"}, {"T31", "5"}}));
}

TEST(ItemViewDetail, BoxListsEveryEntryOfItsRangeSixToARow) {
    DetailWorld dw;
    // The box's own level is used for every entry, even for 70, whose range ends at 1 but which
    // still appears as itemicon70_3.png.
    ItemObject box = owned(60, 3);
    ItemView* v = dw.open(box);
    ASSERT_NE(v, nullptr);
    // Catalog order: 3, 70, then 101..106, each once at the box's level 3, in
    // rows of six 65 apart, the first row at y0 − 60 (y0 = 340 − 20).
    std::vector<eng::Vec2> byOrder;
    for (int id : {3, 70, 101, 102, 103, 104, 105, 106}) {
        auto p = places(v->panel(), "itemicon" + std::to_string(id) + "_3.png");
        ASSERT_EQ(p.size(), 1u) << id;
        byOrder.push_back(p[0]);
    }
    // The last entry, n = 7, falls in the second row and second column: x = 45 + 65 = 110 and y =
    // 260 - 65 = 195.
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(byOrder[size_t(n)].x, 45 + 65 * float(n % 6));
        EXPECT_FLOAT_EQ(byOrder[size_t(n)].y, n < 6 ? 260 : 195);
    }
    // The box's own picture plus the eight of the grid; nothing at other levels.
    EXPECT_EQ(places(v->panel(), "itemicon").size(), 9u);
}

TEST(ItemViewDetail, BoxOfBooksUsesTheRangeOfTheFirstBook) {
    DetailWorld dw;
    // Book 11 goes to level 2 and book 12 to level 4. Both are listed at levels 1 and 2 because
    // book 11 comes first; if each used its own range, itemicon12_3.png would appear. The box's
    // level of 1 does not narrow this down, unlike the level of the equipment box.
    ItemObject box = owned(61, 1);
    ItemView* v = dw.open(box);
    ASSERT_NE(v, nullptr);
    for (const char* f : {"itemicon11_1.png", "itemicon11_2.png", "itemicon12_1.png", "itemicon12_2.png"})
        EXPECT_EQ(places(v->panel(), f).size(), 1u) << f;
    EXPECT_TRUE(places(v->panel(), "itemicon12_3.png").empty());
}

TEST(ItemViewDetail, HeroCardShowsItsGradePicture) {
    DetailWorld dw;
    // The card's level chooses the picture, so level 3 gives donghanh3.png.
    ItemObject card = owned(50, 3);
    ItemView* v = dw.open(card);
    ASSERT_NE(v, nullptr);
    std::vector<eng::Vec2> pic = places(v->panel(), "donghanh3.png");
    ASSERT_EQ(pic.size(), 1u);
    // "T181" is 40 wide, 32 on screen: the picture is centred at 32 + 60, 5 below the label.
    EXPECT_FLOAT_EQ(pic[0].x, 92);
    EXPECT_FLOAT_EQ(pic[0].y, 315);
    EXPECT_FALSE(v->detailList()->isEnable());
}

TEST(ItemViewDetail, BoxWithoutALevelTakesTheFirstRangeAndKeepsItsGridOnThePanel) {
    DetailWorld dw;
    // Level 0 counts as no level, so the box shows a range of levels instead of a single one.
    // Eight entries at five levels make 40 icons, and itemicon106_5.png is the last of them, at
    // index 39: row 6, counted from 0.
    ItemObject box = owned(60, 0);
    ItemView* v = dw.open(box);
    ASSERT_NE(v, nullptr);
    // Entry 3 comes first with levels 1 to 5: every equipment entry at levels 1 to 5.
    EXPECT_EQ(places(v->panel(), "itemicon106_5.png").size(), 1u);
    EXPECT_TRUE(places(v->panel(), "itemicon106_6.png").empty());
    std::vector<const eng::Node*> last;
    collectFrames(v->panel(), "itemicon106_5.png", last);
    ASSERT_EQ(last.size(), 1u);
    // 40 icons make seven rows; the last one lies below the panel and is clipped away.
    EXPECT_FLOAT_EQ(last[0]->position().y, 260 - 6 * 65);
    eng::Rect clip;
    // The icon is still in the tree, so only the clipping keeps it from being drawn over whatever
    // lies below. The clip must come from the icon's parent and match the panel's lower and upper
    // edges.
    ASSERT_TRUE(last[0]->parent()->clipRect(clip));
    // The icon's position is relative to its parent while the clip is in world coordinates, so it
    // is converted before the two are compared.
    eng::Vec2 at = last[0]->convertToWorldSpace({0, 0});
    EXPECT_FALSE(clip.contains(at));
    eng::Rect panel = v->panel()->worldBox();
    EXPECT_NEAR(clip.minY(), panel.minY(), 0.01);
    EXPECT_NEAR(clip.maxY(), panel.maxY(), 0.01);
}
