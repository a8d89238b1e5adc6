/*
 * Makes an empty cell, whose index is -1 until a table places it.
 */
#include "scene/TableViewCell.h"

namespace eng {

RefPtr<TableViewCell> TableViewCell::create() { return makeRef<TableViewCell>(); }

}  // namespace eng
