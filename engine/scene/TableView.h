#pragma once
// A vertical list of cells in a clipped view that scrolls by touch. Only the cells in sight
// exist; those that leave it are kept for reuse. The content offset is the position of the
// container (the node holding the cells) in the view: 0 shows the container's bottom, the
// minimum offset (view height - content height) its top. Dragging past the ends stretches
// when bouncing is on and settles back to the nearest end on release. Cell 0 is at the
// bottom by default (BottomUp), or at the top with TopDown.

#include <vector>

#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/TableViewCell.h"
#include "engine/scene/TableViewDataSource.h"
#include "engine/scene/TableViewDelegate.h"

namespace engine {

class TableView : public Node {
  public:
    enum class Direction { Vertical };
    enum class VerticalFillOrder { TopDown, BottomUp };

    // The data source must outlive the view (it is not held). `container` holds the cells;
    // a plain node is made when it is null.
    static Ref<TableView> create(TableViewDataSource* dataSource, const Size& viewSize,
                                 Ref<Node> container = nullptr);
    bool initWithViewSize(const Size& viewSize, Ref<Node> container);

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }  // not held
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    void reloadData();                                // asks the data source again for everything
    Ref<TableViewCell> dequeueCell();                 // a cell out of sight, or null
    TableViewCell* cellAtIndex(ptrdiff_t idx) const;  // null when not in sight
    void updateCellAtIndex(ptrdiff_t idx);            // asks the data source for this cell again
    void removeCellAtIndex(ptrdiff_t idx);            // the data source already dropped it

    Node* getContainer() const { return container_.get(); }
    const Size& getViewSize() const { return getContentSize(); }
    void setViewSize(const Size& size);
    void setContentOffset(const Vec2& offset);  // not limited: callers may place it anywhere
    Vec2 getContentOffset() const { return container_->getPosition(); }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setTouchEnabled(bool enabled);  // scrolling by touch on or off
    bool isTouchEnabled() const { return listener_ != nullptr; }
    void setBounceable(bool bounce) { bounceable_ = bounce; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isDragging() const { return dragging_; }

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;

  private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void settleIntoLimits();

    void refreshVisibleCells();
    void computeCellPositions();
    void updateContainerSize();
    Vec2 cellOrigin(ptrdiff_t idx) const;
    ptrdiff_t indexAtContainerY(float y) const;
    void placeCell(ptrdiff_t idx);
    void moveCellOut(TableViewCell* cell);
    ptrdiff_t cellCount() const;
    bool shownOnScreen() const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::Vertical;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    Ref<Node> container_;
    std::vector<float> cellStarts_;          // from the container's bottom (BottomUp) or top; n + 1
    std::vector<Ref<TableViewCell>> used_;   // in sight
    std::vector<Ref<TableViewCell>> freed_;  // for reuse
    Ref<EventListenerTouchOneByOne> listener_;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
    bool sizedOnce_ = false;
};

}  // namespace engine
