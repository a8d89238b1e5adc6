// The table view: geometry from the top, cells asked only in view and
// pooled when they leave it, clipping, dragging with threshold, rubber
// band, glide and bounce, switching off, and rows that rebuild the table
// from their own buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MoveTo.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"

using enginetest::sheetText;
using eng::Harness;
using eng::Node;
using eng::RefPtr;
using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;

namespace {

// The game's list: a vector of rows it keeps, moved into recycled cells.
class Rows : public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    // Each row is a bare node, one for each index from 0 to n − 1. The default cell is as wide as
    // the default view in TableWorld, so the list only has to scroll along its height.
    explicit Rows(int n, Size cell = Size(200, 100)) : cell_(cell) {
        for (int i = 0; i < n; ++i) addRow();
    }
    // The tag is read from the size before the push, so it equals the index the row is about to
    // get.
    void addRow() {
        auto row = Node::create();
        row->setTag(static_cast<int>(rows.size()));
        rows.push_back(row);
    }
    int numberOfCells(TableView*) override { return static_cast<int>(rows.size()); }
    Size cellSize(TableView*) override { return cell_; }
    // Recycles a pooled cell when the table has one and makes a new one otherwise. The cell may
    // come back with the row it last showed, so it is emptied before the asked row goes in.
    // Passing false detaches nodes without cleanup, so a row's running actions survive the move
    // between cells.
    RefPtr<TableViewCell> cellAtIndex(TableView* table, int index) override {
        asked.push_back(index);
        RefPtr<TableViewCell> cell = table->dequeueCell();
        if (!cell) cell = TableViewCell::create();
        cell->removeAllChildren(false);
        // The row may still be the child of another cell that showed it earlier, because a cell
        // here is emptied only when it is reused. It has to leave that parent before it can join
        // this one.
        rows[index]->removeFromParent(false);
        cell->addChild(rows[index]);
        return cell;
    }
    // Records the index, not the cell, since the same cell object may later show another row.
    void cellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->index()); }
    // These references keep a row alive while no cell holds it.
    std::vector<RefPtr<Node>> rows;
    std::vector<int> asked, touched;

private:
    Size cell_;
};

// Keeps the order of visibleCells(), so comparing with an ascending vector checks the order as
// well as the set.
std::vector<int> shown(TableView* t) {
    std::vector<int> out;
    for (auto* c : t->visibleCells()) out.push_back(c->index());
    return out;
}

// By default the view covers (100,100) to (300,350) in the window, and 250 / 100 = 2.5 cells fit,
// so three are at least partly visible. The touch points in the tests are picked from this box: at
// the start, cell 0 lies at y 250 to 350 and cell 1 at y 150 to 250.
struct TableWorld {
    Harness h;
    Rows rows;
    RefPtr<TableView> table;
    explicit TableWorld(int n, Size view = Size(200, 250), Size cell = Size(200, 100)) : rows(n, cell) {
        table = TableView::create(&rows, view);
        table->setDelegate(&rows);
        table->setPosition(100, 100);
        h.scene()->addChild(table);
    }
};

TEST(TableView, VerticalListRunsFromTheTopAndAsksOnlyForCellsInView) {
    TableWorld w(10);
    EXPECT_EQ(shown(w.table.get()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.rows.asked, (std::vector<int>{0, 1, 2}));
    // Cell 0's top edge is the view's top edge.
    eng::Rect top = w.table->cellAt(0)->nodeToWorld().applyRect(eng::Rect(0, 0, 200, 100));
    // The view starts at y = 100 and is 250 high: 100 + 250 = 350.
    EXPECT_FLOAT_EQ(top.maxY(), 350);
    EXPECT_FLOAT_EQ(top.minX(), 100);
    // Offsets run from negative to zero. At 250 − 1000 = −750 the top of the list meets the top of
    // the view, and at 0 the last cell rests on the bottom edge, so scrolling towards the end
    // raises the offset.
    EXPECT_FLOAT_EQ(w.table->minOffset(), 250 - 1000);
    EXPECT_FLOAT_EQ(w.table->maxOffset(), 0);
}

// Two cells make 200 units in a view of 250. The spare 50 must fall below them, and with nothing
// to scroll both offset limits are the same.
TEST(TableView, ShortContentSticksToTheTopAndHorizontalRunsLeftToRight) {
    TableWorld w(2);
    eng::Rect first = w.table->cellAt(0)->nodeToWorld().applyRect(eng::Rect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(first.maxY(), 350);
    EXPECT_FLOAT_EQ(w.table->minOffset(), w.table->maxOffset());

    TableWorld hz(6, Size(500, 300), Size(190, 300));
    // No reload follows, so the change of direction must lay the cells out again by itself. 500 /
    // 190 is about 2.6, which shows three cells, and cell 1 starts at x = 100 + 190 = 290.
    hz.table->setDirection(TableView::Direction::Horizontal);
    EXPECT_EQ(shown(hz.table.get()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(hz.table->cellAt(1)->convertToWorldSpace({0, 0}), Vec2(290, 100));
}

TEST(TableView, CellsLeavingTheViewArePooledWithTheirRowsIntact) {
    TableWorld w(10);
    auto* row0 = w.rows.rows[0].get();
    row0->runAction(eng::MoveTo::create(1.0, {100, 0}));
    // Halfway through the one-second move, row 0 stands at x = 50.
    w.h.advance(0.5);
    TableViewCell* cell0 = w.table->cellAt(0);
    // At offset 0 the view covers the lowest 250 units of content, which belong to cells 9, 8 and
    // half of 7.
    w.table->setContentOffset({0, 0});  // the far end
    EXPECT_EQ(shown(w.table.get()), (std::vector<int>{7, 8, 9}));
    EXPECT_FALSE(row0->isRunning()) << "detached without cleanup";
    EXPECT_EQ(row0->numberOfRunningActions(), 1);
    w.h.advance(0.5);
    EXPECT_NEAR(row0->position().x, 50, 1e-3) << "held while out of view";
    // The cells shown at the far end are the recycled ones.
    std::vector<TableViewCell*> now = w.table->visibleCells();
    // The old pointer is only compared, never followed, so the check holds whichever index the
    // cell now shows.
    EXPECT_NE(std::find(now.begin(), now.end(), cell0), now.end());
    // −750 is the starting offset, so row 0 is asked for again and joins a cell. Its action picks
    // up at x = 50 and needs just the remaining half second to reach 100.
    w.table->setContentOffset({0, -750});
    EXPECT_TRUE(row0->isRunning());
    w.h.advance(0.5);
    EXPECT_NEAR(row0->position().x, 100, 1e-3);
}

TEST(TableView, ReloadPoolsEveryCellAndShowsTheStartAgain) {
    TableWorld w(10);
    // This offset shows cells 4, 5 and 6. None of these indices exists once the list shrinks to
    // four rows, so the reload must not ask for them.
    w.table->setContentOffset({0, -300});
    // Cleared so that the list holds only what the reload asks for.
    w.rows.asked.clear();
    w.rows.rows.resize(4);
    w.table->reloadData();
    EXPECT_EQ(shown(w.table.get()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.rows.asked, (std::vector<int>{0, 1, 2}));
    // The limit follows the new row count: 250 − 400 = −150.
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, w.table->minOffset());
    // A view of 400 fits all four cells exactly. The fourth must appear from the size change
    // alone, without another reload.
    w.table->setViewSize({200, 400});
    EXPECT_EQ(shown(w.table.get()), (std::vector<int>{0, 1, 2, 3}));
}

// Traces the clip through every parent: the corner (1000,1000) becomes (500,500) in the holder,
// then 2·500 − 800 = 200 and 2·500 − 480 = 520 in the window. The size is halved and doubled, so
// it stays 200 by 250.
TEST(TableView, ViewClipsThroughHolderAndRootScales) {
    eng::HarnessOptions o;
    o.width = 1600;
    o.height = 960;
    Harness h(o);
    Rows rows(10);
    auto root = eng::Layer::create();
    root->setScale(h.sx(), h.sy());
    h.scene()->addChild(root, 0, 0);
    auto holder = Node::create();
    holder->setScale(0.5f);
    root->addChild(holder);
    auto table = TableView::create(&rows, {200, 250});
    table->setPosition(1000, 1000);
    holder->addChild(table);
    auto list = h.director().buildDrawList();
    ASSERT_FALSE(list.commands().empty());
    // The clip must come before anything the cells draw, or they would spill over the view's
    // edges.
    ASSERT_EQ(list.commands()[0].kind, eng::DrawCommand::Kind::PushClip);
    // Table box in the holder: (1000,1000)-(1200,1250); the holder halves it; the root
    // doubles it about the window's centre: window = 2·p − (800,480).
    EXPECT_EQ(list.commands()[0].clip, eng::Rect(200, 520, 200, 250));
    EXPECT_EQ(table->worldBox(), eng::Rect(200, 520, 200, 250));
}

TEST(TableView, DragFollowsAfterTheThresholdAndHalvesPastTheEnds) {
    TableWorld w(10);
    // The table starts at its minimum offset, so any pull downwards from here is already past the
    // end.
    float start = w.table->contentOffset().y;
    w.h.down(1, {200, 200});
    w.h.move(1, {200, 209});
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start) << "not a drag yet";
    EXPECT_FALSE(w.table->isDragging());
    w.h.move(1, {200, 215});  // past 10 units: the drag starts here
    EXPECT_TRUE(w.table->isDragging());
    w.h.move(1, {200, 235});
    // The drag is measured from the point where it began, not from the touch down: 235 − 215 = 20.
    // The 15 units spent on the threshold are not made up.
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start + 20);
    // Pulling down past the top end: half the distance beyond the end.
    w.h.move(1, {200, 175});
    // The finger is now 40 units below the point where the drag began, so the offset would be
    // start − 40. All of that lies past the end and is halved to 20.
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start - 20);
    w.h.up(1, {200, 175});
    w.h.advance(0.2);
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start) << "the overshoot returns within 0.2 s";
    EXPECT_FALSE(w.table->isMoving());
    EXPECT_TRUE(w.rows.touched.empty()) << "a drag is not a tap";
}

// The glide starts at the speed of the last drag step, 20 units a frame, and loses 5% with each
// frame. Thirty cells leave 3000 − 250 = 2750 units of room, so no end gets in the way.
TEST(TableView, ReleasedDragGlidesAndDecaysFrameByFrame) {
    TableWorld w(30);
    float start = w.table->contentOffset().y;
    w.h.down(1, {200, 150});
    w.h.move(1, {200, 165});
    w.h.move(1, {200, 185});  // the last step: 20 units
    w.h.up(1, {200, 185});
    float released = w.table->contentOffset().y;
    EXPECT_FLOAT_EQ(released, start + 20);
    w.h.frame(1.0 / 60);
    EXPECT_NEAR(w.table->contentOffset().y, released + 20, 1e-3);
    w.h.frame(1.0 / 60);
    EXPECT_NEAR(w.table->contentOffset().y, released + 20 + 19, 1e-3);
    w.h.advance(3);
    EXPECT_FALSE(w.table->isMoving());
    // A geometric series 20·(1 + 0.95 + …) stopped once a step falls under 1.
    double expected = 0, v = 20;
    // Repeats the decay by hand: 59 steps are still at least 1 unit long and add up to about
    // 380.6.
    while (v >= 1) {
        expected += v;
        v *= 0.95;
    }
    EXPECT_NEAR(w.table->contentOffset().y, released + expected, 1e-2);
}

// The offset runs from −150 to 0. The first move only starts the drag and the second brings the
// offset to −110. Gliding by 40, 38 and 36.1 then gives −70, −32 and 4.1, so the third frame
// passes the end.
TEST(TableView, GlidePastTheEndReturnsToItWithinABounce) {
    TableWorld w(4);  // 400 of content in a 250 view
    w.h.down(1, {200, 150});
    w.h.move(1, {200, 165});
    w.h.move(1, {200, 205});  // a 40-unit flick towards the far end
    w.h.up(1, {200, 205});
    EXPECT_TRUE(w.table->isMoving());
    int frames = 0;
    bool overshot = false;
    // The cap of 600 frames makes a table that never settles fail the test instead of hanging it.
    while (w.table->isMoving() && frames < 600) {
        w.h.frame(1.0 / 60);
        ++frames;
        if (w.table->contentOffset().y > w.table->maxOffset()) overshot = true;
    }
    EXPECT_TRUE(overshot);
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, w.table->maxOffset());
    EXPECT_LE(frames, 4 + 12) << "a few frames of glide, then at most 0.2 s back";
}

TEST(TableView, HarnessDragScrollsWithFramesInBetween) {
    TableWorld w(10);
    float start = w.table->contentOffset().y;
    double t0 = w.h.director().elapsedTime();
    w.h.drag({200, 150}, {200, 250}, 0.25, 5);  // 20 units a step, the first one under the threshold
    EXPECT_NEAR(w.h.director().elapsedTime() - t0, 0.25, 1e-9);
    // Five steps of 20 cover 100 units, but the first is used up in starting the drag, which
    // leaves 4 × 20 = 80.
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start + 80);
    EXPECT_TRUE(w.table->isMoving()) << "released while moving: it glides";
    EXPECT_TRUE(w.rows.touched.empty());
}

// A tap counts when the touch goes down and up in the same cell. Heights 330 and 230 fall in cells
// 0 and 1.
TEST(TableView, TapOnACellIsReportedOnlyWhileReportingIsOn) {
    TableWorld w(10);
    w.h.down(1, {150, 330});
    w.h.up(1, {150, 330});
    EXPECT_EQ(w.rows.touched, (std::vector<int>{0}));
    w.h.down(1, {150, 330});
    w.h.up(1, {150, 230});  // ends in another cell
    EXPECT_EQ(w.rows.touched.size(), 1u);
    w.table->setCellTouchReporting(false);
    // Both ends lie in cell 1, so this would be reported if reporting were still on.
    w.h.down(1, {150, 230});
    w.h.up(1, {150, 230});
    EXPECT_EQ(w.rows.touched.size(), 1u);
}

TEST(TableView, SwitchingOffStopsTheDragSnapsAndLetsTouchesFallThrough) {
    TableWorld w(10);
    auto behind = eng::Layer::create();
    behind->setTouchEnabled(true);
    // Order −1 puts the layer behind the table, so it is found only when the table declines the
    // touch.
    w.h.scene()->addChild(behind, -1);
    float start = w.table->contentOffset().y;
    w.h.down(1, {200, 200});
    w.h.move(1, {200, 170});
    w.h.move(1, {200, 140});  // overshooting the top
    // The first move starts the drag and the next pulls 30 units past the end, which halves to 15.
    EXPECT_LT(w.table->contentOffset().y, start);
    // Switching off in the middle of a touch drops the drag and puts the offset back at once, with
    // no bounce to wait for. The rest of that touch then changes nothing.
    w.table->setTouchEnabled(false);
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start) << "snapped into bounds";
    w.h.move(1, {200, 100});
    w.h.up(1, {200, 100});
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start);
    EXPECT_EQ(w.h.director().input().probe(w.h.scene(), {200, 200}, nullptr), behind.get());

    // Even with no cells an enabled table claims touches inside it.
    w.rows.rows.clear();
    w.table->reloadData();
    w.table->setTouchEnabled(true);
    EXPECT_EQ(w.h.director().input().probe(w.h.scene(), {200, 200}, nullptr), w.table.get());
}

// Row 0 starts at (100,250), so its button at (150,50) takes touches around (250,300). The point
// (120,300) is in the same cell but beside the button.
TEST(TableView, RowButtonsAndScrollingStayApart) {
    TableWorld w(10);
    w.h.director().frameCache().addSheetFromText("r.plist", sheetText("r.png", {{"buy.png", 0, 0, 60, 40}}));
    std::vector<int> bought;
    for (int i = 0; i < 10; ++i) {
        // The index is captured by value, so each button reports its own row.
        auto buy = eng::MenuItem::createWithFrames("buy.png", "", "", [&bought, i](eng::MenuItem*) { bought.push_back(i); });
        buy->setPosition(150, 50);
        w.rows.rows[i]->addChild(eng::Menu::create({buy}));
    }
    w.table->reloadData();
    float start = w.table->contentOffset().y;
    // A drag that begins on a row button never scrolls.
    w.h.down(1, {250, 300});
    // 40 units is far past the drag threshold, yet the table stays still because the button took
    // the touch first.
    w.h.move(1, {250, 340});
    w.h.move(1, {250, 380});
    w.h.up(1, {250, 380});
    EXPECT_FLOAT_EQ(w.table->contentOffset().y, start);
    EXPECT_TRUE(bought.empty());
    // A touch the table claimed never fires a button.
    w.h.down(1, {120, 300});
    w.h.move(1, {250, 300});
    w.h.up(1, {250, 300});
    EXPECT_TRUE(bought.empty());
    // A button scrolled out of the view takes no tap.
    w.table->setContentOffset({0, w.table->minOffset() + 70});
    // The path goes from the row to its menu and from the menu to its item.
    Node* hidden = w.rows.rows[0]->children()[0]->children()[0].get();
    EXPECT_FALSE(w.h.tap(hidden));
    EXPECT_TRUE(w.h.tap(w.rows.rows[1]->children()[0]->children()[0].get()));
    EXPECT_EQ(bought, (std::vector<int>{1}));
}

TEST(TableView, ButtonCallBackMayRebuildEveryRowIncludingItsOwn) {
    // Counted before the world exists and compared after the inner block has destroyed it, so a
    // node kept alive by a reference cycle or a forgotten reference shows up as a difference.
    int64_t baseline = Node::liveCount();
    {
        TableWorld w(5);
        w.h.director().frameCache().addSheetFromText("r.plist", sheetText("r.png", {{"buy.png", 0, 0, 60, 40}}));
        int reloads = 0;
        // Each button's callback calls this function again, so it has to be a named object
        // captured by reference. The nested call runs only on a tap, so building does not recurse
        // endlessly.
        std::function<void()> build = [&] {
            for (auto& row : w.rows.rows) {
                row->removeAllChildren();
                auto buy = eng::MenuItem::createWithFrames("buy.png", "", "", [&](eng::MenuItem*) {
                    ++reloads;
                    // Buy, then rebuild the list: new rows replace the old, the old die.
                    w.rows.rows.clear();
                    // The row holding the tapped button has just left the list while its callback
                    // is still running. The table's cells may hold old rows until the reload
                    // replaces them.
                    for (int i = 0; i < 5; ++i) w.rows.addRow();
                    build();
                    w.table->reloadData();
                });
                buy->setPosition(150, 50);
                row->addChild(eng::Menu::create({buy}));
            }
        };
        build();
        w.table->reloadData();
        Node* first = w.rows.rows[0]->children()[0]->children()[0].get();
        ASSERT_TRUE(w.h.tap(first));
        w.h.frame(1.0 / 60);
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(shown(w.table.get()), (std::vector<int>{0, 1, 2}));
        // The button is looked up again because the first pointer belongs to a row that has been
        // replaced.
        ASSERT_TRUE(w.h.tap(w.rows.rows[0]->children()[0]->children()[0].get()));
        EXPECT_EQ(reloads, 2);
    }
    EXPECT_EQ(Node::liveCount(), baseline);
}

}  // namespace
