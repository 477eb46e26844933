#pragma once
// What a TableView asks of its owner: how many cells, how big, and the cell for an index
// (take one from TableView::dequeueCell() when there is one, or make a new one).

#include <cstddef>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ptrdiff_t idx) = 0;
    virtual Ref<TableViewCell> tableCellAtIndex(TableView* table, ptrdiff_t idx) = 0;
    virtual ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
