#pragma once
// One cell of a TableView. The view positions it; the data source fills it. Cells that
// scroll out of sight are kept for reuse (TableView::dequeueCell).

#include <cstddef>

#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
  public:
    static constexpr ptrdiff_t kInvalidIndex = -1;

    static Ref<TableViewCell> create();

    ptrdiff_t getIdx() const { return idx_; }
    void setIdx(ptrdiff_t idx) { idx_ = idx; }
    void reset() { idx_ = kInvalidIndex; }  // called when the cell leaves the view

  private:
    ptrdiff_t idx_ = kInvalidIndex;
};

}  // namespace engine
