#pragma once
// What a table view tells its owner: a tap that began and ended in one
// cell (while reporting is on), highlight changes and scrolling. All
// optional. Kept by the table as a plain pointer; the owner outlives it.

namespace eng {

class TableView;
class TableViewCell;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A cell was tapped.
    virtual void cellTouched(TableView* table, TableViewCell* cell) {}
    // A touch went down on a cell.
    virtual void cellHighlighted(TableView* table, TableViewCell* cell) {}
    // That touch ended or became a drag.
    virtual void cellUnhighlighted(TableView* table, TableViewCell* cell) {}
    // The content moved.
    virtual void scrolled(TableView* table) {}
};

}  // namespace eng
