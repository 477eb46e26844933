/*
 * Turns a data source's cell heights into a scrolling column and keeps cell nodes only for the
 * stretch in view. A reload measures the heights into cellStarts_, sizes the container from their
 * sum, then places the cells that show; that order matters, as each step reads the result of the
 * one before. Scrolling, by touch or by setContentOffset, moves the container and runs the last
 * step again. Cells pass between used_ and freed_, and the data source can take freed ones back
 * through dequeueCell while it is asked for a cell.
 */
#include "engine/scene/TableView.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/QuadBuilder.h"

namespace engine {

namespace {
// A finger that moved less than this is a tap on a cell, not a scroll.
constexpr float kTapSlop = 7;
}  // namespace

Ref<TableView> TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                                 Ref<Node> container) {
    auto table = make<TableView>();
    table->setDataSource(dataSource);
    table->initWithViewSize(viewSize, std::move(container));
    table->reloadData();
    return table;
}

// Must run before a reload, which needs container_. The container's anchor is set to its bottom
// left corner so that its position is the content offset itself.
bool TableView::initWithViewSize(const Size& viewSize, Ref<Node> container) {
    init();
    setContentSize(viewSize);
    container_ = container ? std::move(container) : Node::create();
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
    setTouchEnabled(true);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    reloadData();
}

void TableView::setViewSize(const Size& size) {
    setContentSize(size);
    refreshVisibleCells();
}

// A missing data source or a negative count gives 0.
ptrdiff_t TableView::cellCount() const {
    return dataSource_ ? std::max<ptrdiff_t>(
                             0, dataSource_->numberOfCellsInTableView(const_cast<TableView*>(this)))
                       : 0;
}

void TableView::reloadData() {
    // A copy, because moveCellOut erases from used_. Freeing the cells before the refresh lets the
    // data source reuse them.
    std::vector<Ref<TableViewCell>> inSight = used_;
    for (auto& cell : inSight)
        moveCellOut(cell.get());
    computeCellPositions();
    updateContainerSize();
    refreshVisibleCells();
}

void TableView::computeCellPositions() {
    ptrdiff_t n = cellCount();
    // Starting with one 0 gives n + 1 entries, so back() is valid even without cells. Negative
    // heights count as 0 to keep the list sorted for the binary search. Heights 50 and 70 give 0,
    // 50, 120.
    cellStarts_.assign(1, 0.0f);
    for (ptrdiff_t i = 0; i < n; ++i) {
        float h = dataSource_->tableCellSizeForIndex(this, i).height;
        cellStarts_.push_back(cellStarts_.back() + std::max(h, 0.0f));
    }
}

void TableView::updateContainerSize() {
    container_->setContentSize({getViewSize().width, cellStarts_.back()});
    // Later reloads keep the current offset, so the list does not jump.
    if (!sizedOnce_) {
        // A new view shows the top end of its content.
        sizedOnce_ = true;
        container_->setPosition(0, minContainerOffset().y);
    }
}

// Needs 0 <= idx < n, since it may read entry idx + 1. With starts 0, 50, 120, cell 0 lies at y 0
// in BottomUp and at 120 - 50 = 70 in TopDown.
Vec2 TableView::cellOrigin(ptrdiff_t idx) const {
    float y = cellStarts_[idx];
    if (fillOrder_ == VerticalFillOrder::TopDown) {
        y = container_->getContentSize().height - cellStarts_[idx + 1];
    }
    return {0, y};
}

// The cell that covers height y of the container (clamped to the first or last cell).
ptrdiff_t TableView::indexAtContainerY(float y) const {
    ptrdiff_t n = static_cast<ptrdiff_t>(cellStarts_.size()) - 1;
    if (n <= 0) return TableViewCell::kInvalidIndex;
    float fromStart =
        fillOrder_ == VerticalFillOrder::TopDown ? container_->getContentSize().height - y : y;
    // Finds the first start beyond the point; the cell before it covers the point. With starts 0,
    // 50, 120, a distance of 50 finds 120 at position 2 and gives cell 1, so a shared edge belongs
    // to the later cell.
    auto it = std::upper_bound(cellStarts_.begin(), cellStarts_.end(), fromStart);
    ptrdiff_t idx = static_cast<ptrdiff_t>(it - cellStarts_.begin()) - 1;
    return std::clamp<ptrdiff_t>(idx, 0, n - 1);
}

void TableView::refreshVisibleCells() {
    ptrdiff_t n = static_cast<ptrdiff_t>(cellStarts_.size()) - 1;
    std::vector<Ref<TableViewCell>> inSight = used_;
    if (n <= 0) {
        for (auto& cell : inSight)
            moveCellOut(cell.get());
        return;
    }
    float scale = container_->getScaleY() != 0 ? container_->getScaleY() : 1;
    // The view's edges in the container's own units. With content 500 high, a view of 200 and
    // offset -300 at scale 1, they are 300 and 500; in TopDown with cells of 50 that shows cells 0
    // to 3.
    float bottom = -getContentOffset().y / scale;
    float top = bottom + getViewSize().height / scale;
    // Nudged inwards: a cell that only touches an edge of the view is out of sight.
    constexpr float kEdge = 0.01f;
    ptrdiff_t a = indexAtContainerY(bottom + kEdge), b = indexAtContainerY(top - kEdge);
    ptrdiff_t first = std::min(a, b), last = std::max(a, b);
    // The index lookup clamps, so content scrolled wholly out of view would still yield an end
    // cell. An empty range frees all cells instead.
    if (container_->getContentSize().height <= bottom || top <= 0) last = first - 1;
    // Cells that left go first, so those coming in can reuse them.
    for (auto& cell : inSight) {
        if (cell->getIdx() < first || cell->getIdx() > last) moveCellOut(cell.get());
    }
    for (ptrdiff_t idx = first; idx <= last; ++idx) {
        if (!cellAtIndex(idx)) placeCell(idx);
    }
}

void TableView::placeCell(ptrdiff_t idx) {
    if (!dataSource_) return;
    Ref<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell) return;
    // The data source may return a cell it kept itself without dequeuing it. Left in freed_, it
    // could be handed out again while in sight.
    std::erase(freed_, cell);
    cell->setIdx(idx);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(cellOrigin(idx));
    if (cell->getParent() != container_.get()) {
        cell->removeFromParentAndCleanup(false);
        container_->addChild(cell);
    }
    if (std::find(used_.begin(), used_.end(), cell) == used_.end()) used_.push_back(cell);
}

void TableView::moveCellOut(TableViewCell* cell) {
    // Holds the cell through the erase and the removal, as the lists and the container may have
    // the other references.
    Ref<TableViewCell> keep(cell);
    std::erase(used_, keep);
    if (std::find(freed_.begin(), freed_.end(), keep) == freed_.end()) freed_.push_back(keep);
    container_->removeChild(cell, true);
    cell->reset();
}

// Gives out the cell freed longest ago. The table drops its reference here and takes one again
// only when placeCell gets the cell back.
Ref<TableViewCell> TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    Ref<TableViewCell> cell = freed_.front();
    freed_.erase(freed_.begin());
    return cell;
}

TableViewCell* TableView::cellAtIndex(ptrdiff_t idx) const {
    for (const auto& cell : used_) {
        if (cell->getIdx() == idx) return cell.get();
    }
    return nullptr;
}

void TableView::updateCellAtIndex(ptrdiff_t idx) {
    if (idx < 0 || idx >= cellCount()) return;
    // Freed before the data source is asked, so it can refill this same cell.
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOut(cell);
    computeCellPositions();
    updateContainerSize();
    placeCell(idx);
}

void TableView::removeCellAtIndex(ptrdiff_t idx) {
    // Must come before the renumbering: when cell 2 goes, cell 3 becomes 2, and both would
    // otherwise share that index.
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOut(cell);
    // Later cells move up by one index; the data source counts one cell less already.
    for (auto& cell : used_) {
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    }
    computeCellPositions();
    updateContainerSize();
    // Cells still in sight are not placed again by the refresh, so they are moved to their new
    // origins here.
    for (auto& cell : used_)
        cell->setPosition(cellOrigin(cell->getIdx()));
    refreshVisibleCells();
}

// The scaled content size counts. Content shorter than the view gives a positive y: 200 - 120 =
// 80, above the maximum of 0.
Vec2 TableView::minContainerOffset() const {
    Size view = getViewSize();
    Size content = container_->getContentSize();
    return {view.width - content.width * container_->getScaleX(),
            view.height - content.height * container_->getScaleY()};
}

Vec2 TableView::maxContainerOffset() const {
    return {0, 0};
}

void TableView::setContentOffset(const Vec2& offset) {
    container_->setPosition(offset);
    // Runs before the delegate call, so the delegate finds the cells of the new offset.
    refreshVisibleCells();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void TableView::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (listener_) dispatcher->removeEventListener(listener_.get());
        listener_ = nullptr;
        dragging_ = touchMoved_ = false;
        touchId_ = -1;
        return;
    }
    // Already on: a second listener would handle each touch twice.
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        if (t->id != touchId_) return;
        // A cancelled touch settles like a released one but reports no tap.
        settleIntoLimits();
        dragging_ = touchMoved_ = false;
        touchId_ = -1;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
}

// Walks up the parents because a node's own flag says nothing about a hidden ancestor.
bool TableView::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool TableView::touchBegan(Touch* touch) {
    // One finger at a time: others are refused until touchId_ is back at -1.
    if (touchId_ != -1 || !shownOnScreen()) return false;
    Vec2 local = convertToNodeSpace(touch->location);
    if (!Rect{{0, 0}, getViewSize()}.containsPoint(local)) return false;
    touchId_ = touch->id;
    dragging_ = true;
    touchMoved_ = false;
    return true;
}

void TableView::touchMoved(Touch* touch) {
    if (touch->id != touchId_) return;
    // Once past the slop the touch stays a scroll, even if the finger returns to its start.
    if (!touchMoved_ && touch->location.distance(touch->startLocation) < kTapSlop) return;
    touchMoved_ = true;
    float dy =
        convertToNodeSpace(touch->location).y - convertToNodeSpace(touch->previousLocation).y;
    Vec2 offset = getContentOffset();
    offset.y += dy;
    if (!bounceable_) {
        // Not std::clamp, which needs low <= high: for short content the minimum can be 80 and the
        // maximum 0, and the outer min then gives 0.
        offset.y = std::min(std::max(offset.y, minContainerOffset().y), maxContainerOffset().y);
    }
    setContentOffset(offset);
}

void TableView::touchEnded(Touch* touch) {
    if (touch->id != touchId_) return;
    Ref<TableView> keep(this);  // the delegate may remove the view
    if (!touchMoved_ && delegate_) {
        Vec2 p = container_->convertToNodeSpace(touch->location);
        if (TableViewCell* cell = cellAtIndex(indexAtContainerY(p.y))) {
            delegate_->tableCellTouched(this, cell);
        }
    }
    settleIntoLimits();
    // Cleared last, so isDragging() is still true during the delegate calls above.
    dragging_ = touchMoved_ = false;
    touchId_ = -1;
}

// Back inside the limits; a content shorter than the view rests at the bottom.
void TableView::settleIntoLimits() {
    Vec2 offset = getContentOffset();
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    float y = std::min(std::max(offset.y, lo.y), hi.y);
    if (y != offset.y) setContentOffset({offset.x, y});
}

void TableView::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, parentToTarget);
        return;
    }
    // The mask needs the view's own transform, while Node::visit below takes the parent's.
    AffineTransform toTarget = parentToTarget * getNodeToParentTransform();
    renderer.beginClipMask(1, false);
    Quad mask = QuadBuilder::solid(toTarget, Rect{{0, 0}, getViewSize()}, {255, 255, 255, 255});
    renderer.drawQuads(nullptr, BlendFunc::premultiplied(), {&mask, 1});
    renderer.endClipMask();
    Node::visit(renderer, parentToTarget);
    // Pairs with beginClipMask; without it the clip would stay on for nodes drawn later.
    renderer.popClip();
}

}  // namespace engine
