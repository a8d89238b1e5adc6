#pragma once
// What a table view asks its owner, only for the cells it shows: how many
// cells, the one size they all have, and the cell for an index (usually a
// dequeued one, refilled). Implemented by the game's list widget, which
// outlives its table; the table keeps a plain pointer.

#include "base/Geometry.h"
#include "scene/RefPtr.h"

namespace eng {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Number of cells.
    virtual int numberOfCells(TableView* table) = 0;
    // The size of every cell.
    virtual Size cellSize(TableView* table) = 0;
    // The cell showing an index.
    virtual RefPtr<TableViewCell> cellAtIndex(TableView* table, int index) = 0;
};

}  // namespace eng
