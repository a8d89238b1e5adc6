// The scrolling list and its rows: the visible area at any window size,
// scrolling, row buttons and row touches, the disabled list and refilling.

#include <gtest/gtest.h>

#include "scene/TableViewCell.h"
#include "widgets/ListApp.h"
#include "widgets/WidgetHost.h"

using namespace widgettest;

namespace {

// Row buttons report with this code and the list itself with its tag. The values differ so that a
// record tells which of the two answered.
constexpr int kRowCode = 4100;
constexpr int kListTag = 77;

// A list of `rows` rows 380×30 with a button each, set up as the owners do,
// on a panel-like parent standing at the design origin.
struct ListWorld {
    // The list gets its delegate and table before it joins the parent, and its rows last. No x is
    // given; the tests expect the left edge at 20, so the area runs from 20 to 400 across and from
    // 50 to 350 upwards, which is ten rows of 30.
    ListWorld(int width, int height, int rowCount, bool noTouch = true, bool flagged = true)
        : w(width, height) {
        parent = eng::Node::create();
        w.host->addChild(parent);
        list = ListApp::create();
        list->setDelegate(w.host.get());
        list->setTable({.y = 50, .width = 380, .height = 300, .cellWidth = 380, .cellHeight = 30, .tag = kListTag,
                        .reportsTouch = !noTouch});
        parent->addChild(list, 10, 5);
        fill(rowCount, 1, flagged);
    }
    // Appends to the rows already there, so a refill has to call clearRows first. With firstId 1
    // the row at index i has id i + 1, which keeps ids and indexes apart in the reports.
    void fill(int count, int firstId, bool flagged) {
        for (int i = 0; i < count; ++i) {
            eng::RefPtr<AppObject> row = AppObject::create();
            row->setPro("mvlistinfo.png", 0, 0);
            row->id = firstId + i;
            // The list's setEnable switches the buttons of flagged rows; a row without the flag
            // keeps the state its button has.
            row->buttonEnabled = flagged;
            row->setDelegate(w.host.get(), kRowCode);
            row->addButton("btsmall.png", "btsmall_dis.png", 0, 300, 15, true);
            row->setButtonScale(0.25f);
            list->rows.push_back(row);
        }
        // Called after the rows are in place so that the table takes up the new set. The false
        // keeps it from reporting row 0, so a fresh list leaves the host's record empty.
        list->setPro(false);
    }
    // The rows that hang in a cell in view.
    std::vector<AppObject*> shownRows() const {
        // Goes through the cells in view and picks out the rows hanging in them, in the order of
        // the cells, which need not be row order. The pointers are borrowed from list->rows.
        std::vector<AppObject*> out;
        for (eng::TableViewCell* c : list->table()->visibleCells())
            for (const auto& child : c->children())
                if (auto* r = dynamic_cast<AppObject*>(child.get())) out.push_back(r);
        return out;
    }
    // Declared first and so destroyed last: parent and list drop their references while the host
    // they were given still exists.
    World w;
    eng::RefPtr<eng::Node> parent;
    eng::RefPtr<ListApp> list;
};

}  // namespace

class ListAppAtSize : public ::testing::TestWithParam<int> {};

TEST_P(ListAppAtSize, VisibleAreaIsExactlyTheRectangleInTheParent) {
    int s = GetParam();
    ListWorld lw(800 * s, 480 * s, 20);
    // The box comes back in design units, so the same edges are expected at both window sizes.
    eng::Rect area = lw.w.box(lw.list->table());
    EXPECT_NEAR(area.minX(), 20, 0.01);
    EXPECT_NEAR(area.minY(), 50, 0.01);
    EXPECT_NEAR(area.maxX(), 400, 0.01);
    EXPECT_NEAR(area.maxY(), 350, 0.01);
    // The table is enlarged by s and its holder shrunk by 1/s, so the two cancel out and the rows
    // keep their size.
    EXPECT_FLOAT_EQ(lw.list->table()->scaleX(), float(s));
    EXPECT_FLOAT_EQ(lw.list->getChildByTag(ListApp::kHolderTag)->scaleX(), 1.0f / float(s));
    if (s == 2) {
        // Scaled by 2 about its middle, the 380×300 table grows by 190 and 150 on each side. Its
        // left edge is then 230 − 190 = 40 and its bottom 250 − 150 = 100, which the holder's half
        // scale turns into 20 and 50.
        EXPECT_FLOAT_EQ(lw.list->table()->position().x, 230);
        EXPECT_FLOAT_EQ(lw.list->table()->position().y, 250);
    }
    // Rows in view lie inside the area, row 0 at the top.
    std::vector<AppObject*> shown = lw.shownRows();
    ASSERT_FALSE(shown.empty());
    for (AppObject* r : shown) {
        eng::Rect b = lw.w.box(r);
        if (b.minY() >= 350 - 0.01 || b.maxY() <= 50 + 0.01) continue;  // a pooled edge cell touching the border
        EXPECT_GE(b.minX(), 20 - 0.01);
        EXPECT_LE(b.maxX(), 400 + 0.01);
    }
    AppObject* first = lw.list->rows[0].get();
    EXPECT_NEAR(lw.w.box(first).maxY(), 350, 0.01);
    EXPECT_NEAR(lw.w.box(first).minX(), 20, 0.01);

    // updateTable keeps the bottom-left corner.
    lw.list->updateTable(380, 240, 380, 30);
    area = lw.w.box(lw.list->table());
    EXPECT_NEAR(area.minX(), 20, 0.01);
    EXPECT_NEAR(area.minY(), 50, 0.01);
    // The bottom stays at 50 and the height becomes 240, so the top comes down from 350 to 290.
    EXPECT_NEAR(area.maxY(), 290, 0.01);
}

TEST_P(ListAppAtSize, ScrollsByDragAndReportsFromRowButtons) {
    int s = GetParam();
    ListWorld lw(800 * s, 480 * s, 20);
    AppObject* first = lw.list->rows[0].get();
    ASSERT_TRUE(lw.w.harness.tap(first->button())) << lw.w.harness.lastError();
    ASSERT_EQ(lw.w.host->calls.size(), 1u);
    // The report carries the row's id, 1, not its index 0.
    EXPECT_EQ(lw.w.host->calls[0], (Call{"action", kRowCode, 1, 0, nullptr}));

    // A point below the list, where row 11 would stand without the clip, answers nothing.
    lw.w.tapAt(lw.w.box(first->button()).minX() + 5, 40);
    // At y 40 the tap falls between 20 and 50, where the row at index 10, with id 11, would lie
    // just under the area's lower edge.
    EXPECT_EQ(lw.w.host->calls.size(), 1u);

    float before = lw.list->table()->contentOffset().y;
    lw.w.harness.drag({100, 100}, {100, 300}, 0.3, 10);
    // Gives the list time to come to rest, so the offset and the visible rows no longer change.
    lw.w.harness.advance(2.0);
    // Twenty rows of 30 make 600 units in an area of 300, so there is enough room to scroll. The
    // bound of 100 stays well under the 200 of the drag.
    EXPECT_GT(lw.list->table()->contentOffset().y, before + 100);
    // Row 0 has left the view; a later row is shown and answers with its id.
    std::vector<AppObject*> shown = lw.shownRows();
    bool firstShown = false;
    for (AppObject* r : shown) firstShown |= r == first;
    EXPECT_FALSE(firstShown);
    AppObject* later = nullptr;
    for (AppObject* r : shown) {
        eng::Rect b = lw.w.box(r->button());
        // Requires 10 units of margin to both edges of the area, so the whole button can be
        // tapped, and an id above 8, which rules out the topmost rows.
        if (b.minY() > 60 && b.maxY() < 340 && r->id > 8) later = r;
    }
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(lw.w.harness.tap(later->button())) << lw.w.harness.lastError();
    ASSERT_EQ(lw.w.host->calls.size(), 2u);
    EXPECT_EQ(lw.w.host->calls[1], (Call{"action", kRowCode, later->id, 0, nullptr}));
}

INSTANTIATE_TEST_SUITE_P(Windows, ListAppAtSize, ::testing::Values(1, 2));

TEST(ListApp, DisabledListNeitherScrollsNorAnswersFlaggedButtons) {
    ListWorld lw(1600, 960, 20);
    // One row that is not flagged keeps its own state through the switch.
    lw.list->rows[1]->buttonEnabled = false;
    lw.list->setEnable(false);
    float before = lw.list->table()->contentOffset().y;
    lw.w.harness.drag({100, 100}, {100, 300}, 0.3, 10);
    lw.w.harness.advance(1.0);
    EXPECT_FLOAT_EQ(lw.list->table()->contentOffset().y, before);
    eng::Rect b = lw.w.box(lw.list->rows[0]->button());
    // Taps the centre of the button as a bare point, because here the touch is expected to find
    // nothing that answers.
    lw.w.tapAt(b.minX() + b.size.width / 2, b.minY() + b.size.height / 2);
    EXPECT_TRUE(lw.w.host->calls.empty());
    EXPECT_FALSE(lw.list->rows[0]->isButtonEnable());
    // Still enabled, though the list is off: the flag decides about the button, not the list's
    // state.
    EXPECT_TRUE(lw.list->rows[1]->isButtonEnable());

    lw.list->setEnable(true);
    ASSERT_TRUE(lw.w.harness.tap(lw.list->rows[0]->button())) << lw.w.harness.lastError();
    EXPECT_EQ(lw.w.host->calls.size(), 1u);
}

TEST(ListApp, RefillingReplacesTheRows) {
    ListWorld lw(800, 480, 20);
    // Holds a reference of its own, so the row outlives clearRows and its parent can still be
    // looked at.
    eng::RefPtr<AppObject> old = lw.list->rows[0];
    lw.list->clearRows();
    lw.fill(3, 500, true);
    // The old row must have been taken out of its cell; otherwise it would stay on show beside the
    // new ones.
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(lw.list->numberOfCells(lw.list->table()), 3);
    std::vector<AppObject*> shown = lw.shownRows();
    ASSERT_EQ(shown.size(), 3u);
    std::vector<int> ids;
    for (auto* r : shown) ids.push_back(r->id);
    // Sorted because the order of the visible cells is no part of what is checked.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{500, 501, 502}));
    ASSERT_TRUE(lw.w.harness.tap(lw.list->rows[2]->button())) << lw.w.harness.lastError();
    ASSERT_EQ(lw.w.host->calls.size(), 1u);
    // Index 2 counted from the first id 500 gives 502.
    EXPECT_EQ(lw.w.host->calls[0].b, 502);
}

TEST(ListApp, SelectFirstReportsRowZeroOnlyOnAnEnabledListWithRows) {
    struct Case {
        const char* name;
        int rows;
        bool enabled;
        size_t reports;
    } cases[] = {{"empty", 0, true, 0}, {"disabled", 4, false, 0}, {"enabled with rows", 4, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListWorld lw(800, 480, c.rows);
        lw.list->setEnable(c.enabled);
        // The true asks for row 0 to be selected and reported. The list was built without touch
        // reports, so the report does not depend on that setting.
        lw.list->setPro(true);
        ASSERT_EQ(lw.w.host->calls.size(), c.reports);
        if (c.reports) {
            // The list reports under its own tag with the id of the row, and remembers that row as
            // the touched one.
            EXPECT_EQ(lw.w.host->calls[0], (Call{"action", kListTag, 1, 0, nullptr}));
            EXPECT_EQ(lw.list->touchedRow(), lw.list->rows[0].get());
        }
    }
}

TEST(ListApp, TouchedRowsAreReportedOnlyWhenTheListAsksForIt) {
    for (bool noTouch : {true, false}) {
        SCOPED_TRACE(noTouch ? "no touch" : "touch");
        ListWorld lw(800, 480, 5, noTouch);
        // The left of row 2, away from its button.
        lw.w.tapAt(60, 350 - 2 * 30 - 15);
        if (noTouch) {
            EXPECT_TRUE(lw.w.host->calls.empty());
        } else {
            ASSERT_EQ(lw.w.host->calls.size(), 1u);
            // Index 2 has id 3, and the code is the list's tag because the row itself was touched,
            // not its button.
            EXPECT_EQ(lw.w.host->calls[0], (Call{"action", kListTag, 3, 0, nullptr}));
        }
    }
}

TEST(AppObject, ButtonCaptionAndItsAbsence) {
    World w;
    eng::RefPtr<AppObject> labelled = AppObject::create();
    labelled->setDelegate(w.host.get(), 1);
    labelled->addButton("btsmall.png", "btsmall_dis.png", 136, 10, 10, false);
    // The last argument of addButton sets the starting state; false also brings up the disabled
    // picture.
    EXPECT_FALSE(labelled->isButtonEnable());
    EXPECT_EQ(labelled->button()->shownImage()->frameName(), "btsmall_dis.png");
    EXPECT_EQ(labelTexts(labelled->button()), std::vector<std::string>{"T136"});
    labelled->setButtonText(141);
    EXPECT_EQ(labelTexts(labelled->button()), std::vector<std::string>{"T141"});
    // Without the flag setEnable leaves the button as addButton made it.
    labelled->setEnable(true);
    EXPECT_FALSE(labelled->isButtonEnable());

    eng::RefPtr<AppObject> bare = AppObject::create();
    bare->setDelegate(w.host.get(), 1);
    // Text number 0 gives a button without a caption, and setButtonText later on does not create
    // one.
    bare->addButton("btsmall.png", "btsmall_dis.png", 0, 10, 10, true);
    bare->setButtonText(141);
    EXPECT_TRUE(labelTexts(bare.get()).empty());

    eng::RefPtr<AppObject> none = AppObject::create();
    // The flag is set though there is no button, so setEnable and setButtonText both have to cope
    // with the missing one and must not create it.
    none->buttonEnabled = true;
    none->setEnable(false);
    none->setButtonText(141);
    EXPECT_EQ(none->button(), nullptr);
    EXPECT_TRUE(none->children().empty());
}
