#pragma once
// The scrolling list that popups put on their panels: a table view of
// equal cells showing the owner's rows (AppObject), row i in cell i, moved
// into the cell rather than copied. The table carries the window's scale
// inside a holder node that cancels it, so its visible area is exactly
// (x, y, w, h) in the list's parent at any window size. Optionally it
// reports a touched row (actionDelegate(list tag, row id)); a disabled list
// neither scrolls nor lets flagged row buttons answer. Held by the panel it
// sits on; it holds its rows, which the owner fills and empties directly.

#include <vector>

#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"
#include "scene/TableViewDataSource.h"
#include "scene/TableViewDelegate.h"
#include "widgets/AppObject.h"

class ActionDelegate;

class ListApp : public eng::Sprite, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr int kHolderTag = 0;
    static constexpr int kHolderZ = 200;

    // The table's figures, in the list's parent's coordinates.
    struct Table {
        int x = 20, y = 20;                // the visible area's bottom-left corner
        int width = 0, height = 0;         // the visible area
        int cellWidth = 0, cellHeight = 0;
        bool vertical = true;
        int tag = 0;                       // the tag of the touched-row report
        bool reportsTouch = false;         // whether a touched row is reported
    };

    // An enabled list with no rows; setTable must come before it is shown.
    static eng::RefPtr<ListApp> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "ListApp"; }

    // Stores the delegate of the row-touch report.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Builds the table of those figures (once: a second call keeps the table built).
    void setTable(const Table& table);
    // Gives the table a new visible area and cell size; its bottom-left corner stays.
    void updateTable(int viewW, int viewH, int cellW, int cellH);
    // Reloads from the rows; with selectFirst on an enabled, non-empty list reports row 0.
    void setPro(bool selectFirst);
    // Switches scrolling and every row's flagged button.
    void setEnable(bool on);
    // Whether the list is enabled.
    bool isEnable() const { return enabled_; }
    // The table view, or null before setTable.
    eng::TableView* table() const { return table_; }
    // The row last reported, or null.
    AppObject* touchedRow() const { return touched_; }
    // Takes every row off the list, children and all (the owner's refill step).
    void clearRows();

    // The rows, filled, emptied and ordered by the owner; row i shows in cell i.
    std::vector<eng::RefPtr<AppObject>> rows;

    // The rows of a list that may not be built yet (none until it is).
    static const std::vector<eng::RefPtr<AppObject>>& rowsOf(const ListApp* list);

    // As many cells as rows.
    int numberOfCells(eng::TableView* table) override;
    // Every cell has the size given to setTable.
    eng::Size cellSize(eng::TableView* table) override;
    // A (recycled) cell emptied and given row `index`, moved out of its old cell.
    eng::RefPtr<eng::TableViewCell> cellAtIndex(eng::TableView* table, int index) override;
    // Reports the touched row while enabled, unless built with noTouch.
    void cellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

protected:
    ~ListApp() override;

private:
    eng::TableView* table_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    AppObject* touched_ = nullptr;
    bool enabled_ = true;
    bool noTouch_ = true;
    int tag_ = 0;
    int cellW_ = 0, cellH_ = 0;
};
