#pragma once
// One cell of a table view: a plain container the data source fills (the
// game moves a row into it), with the index it shows. Cells that leave the
// view are detached without cleanup and kept in the table's pool for
// dequeueCell(). Held by the table (in view or pooled) and by the game.

#include "scene/Node.h"

namespace eng {

class TableViewCell : public Node {
public:
    // An empty cell.
    static RefPtr<TableViewCell> create();
    const char* typeName() const override { return "TableViewCell"; }
    // The index shown (-1 while pooled).
    int index() const { return index_; }
    // Sets the index (the table does this).
    void setIndex(int i) { index_ = i; }
    std::string describe() const override { return "index=" + std::to_string(index_); }

private:
    int index_ = -1;
};

}  // namespace eng
