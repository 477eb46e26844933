#pragma once
// What a TableView tells its owner: a cell was tapped (touched without scrolling), the view
// scrolled.

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void scrollViewDidScroll(TableView*) {}
};

}  // namespace engine
