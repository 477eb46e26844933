// The table view as the jigsaw tray uses it: cells made only for what is in sight and
// reused, offsets within limits, scrolling by touch that can be switched off.

#include "engine/scene/TableView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Index 0 lies at the bottom. Ten cells of this height make 1000 of content in a view 250 high, so
// the offset runs from 250 - 1000 = -750 (top end) to 0 (bottom end).
constexpr float kCell = 100;

// Plays both data source and delegate, and counts the cells it creates so that a test can tell
// reuse from creation.
class Source : public TableViewDataSource, public TableViewDelegate {
  public:
    ptrdiff_t count = 10;
    int made = 0;
    std::vector<ptrdiff_t> touched;

    Size tableCellSizeForIndex(TableView*, ptrdiff_t) override { return {80, kCell}; }
    Ref<TableViewCell> tableCellAtIndex(TableView* table, ptrdiff_t idx) override {
        // Gives null when no spare cell is waiting; only then is a new one made and counted.
        Ref<TableViewCell> cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        // A reused cell may still carry what it showed for another index, so it is emptied and
        // tagged afresh.
        cell->removeAllChildren();
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
    ptrdiff_t numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
};

// Probes indices 0 to 19, which covers the ten cells at most used here; an index with no live cell
// gives null and is left out.
std::vector<ptrdiff_t> indicesInSight(const TableView& table) {
    std::vector<ptrdiff_t> result;
    for (ptrdiff_t i = 0; i < 20; ++i) {
        if (table.cellAtIndex(i)) result.push_back(i);
    }
    return result;
}

struct TrayFixture {
    test::Harness h;
    Source source;
    Ref<TableView> table;

    TrayFixture() {
        auto scene = Scene::create();
        table = TableView::create(&source, {80, 250});
        table->setDelegate(&source);
        table->setPosition(100, 100);  // covers x 100..180, y 100..350
        scene->addChild(table);
        h.run(scene);
    }
};

}  // namespace

TEST(TableView, MakesOnlyTheCellsInSightAndReusesThem) {
    TrayFixture f;
    EXPECT_EQ(f.table->getContentOffset().y, 250 - 10 * kCell) << "starts at the top end";
    // At offset -750 the view shows content from 750 to 1000. Cell 7 spans 700 to 800, so it
    // counts as in sight though half of it is cut off.
    EXPECT_EQ(indicesInSight(*f.table), (std::vector<ptrdiff_t>{7, 8, 9}));
    EXPECT_EQ(f.table->getContainer()->getChildrenCount(), 3u);

    f.table->setContentOffset({0, 0});  // the bottom end
    EXPECT_EQ(indicesInSight(*f.table), (std::vector<ptrdiff_t>{0, 1, 2}));
    EXPECT_EQ(f.source.made, 3) << "cells that left the view were reused";
    EXPECT_EQ(f.table->cellAtIndex(1)->getPosition(), (Vec2{0, kCell}));

    // The count changes before the reload, because the table learns its new length by asking the
    // source.
    f.source.count = 2;
    f.table->reloadData();
    EXPECT_EQ(indicesInSight(*f.table), (std::vector<ptrdiff_t>{0, 1}));
    EXPECT_EQ(f.source.made, 3);
}

TEST(TableView, RemovingACellShiftsTheLaterOnes) {
    TrayFixture f;
    f.table->setContentOffset({0, 0});
    // Kept as a plain pointer to check identity: after the removal the same object must answer to
    // index 1, moved from y 200 down to 100.
    TableViewCell* second = f.table->cellAtIndex(2);
    f.source.count = 9;
    f.table->removeCellAtIndex(1);
    EXPECT_EQ(f.table->cellAtIndex(1), second);
    EXPECT_EQ(second->getPosition(), (Vec2{0, kCell}));
    EXPECT_EQ(indicesInSight(*f.table), (std::vector<ptrdiff_t>{0, 1, 2}));
}

TEST(TableView, DraggingScrollsAndSettlesWithinTheLimits) {
    struct Case {
        const char* name;
        bool bounceable;
        float dragBy;
        float offsetWhileHeld;  // relative to the start (the top end, -750)
        float offsetAfter;
    };
    // Bouncing lets the held offset pass a limit, and the release brings it back. Dragging by 900
    // from -750 holds at 150, then settles at 0, which is 750 from the start.
    const Case cases[] = {
        {"down by 200 from the top end", true, 200, 200, 200},
        {"up past the top end, bouncing", true, -100, -100, 0},
        {"up past the top end, no bounce", false, -100, 0, 0},
        {"down past the bottom end", true, 900, 900, 750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrayFixture f;
        f.table->setBounceable(c.bounceable);
        float start = f.table->getContentOffset().y;
        f.h.down(0, {140, 200});
        for (int i = 1; i <= 10; ++i)
            f.h.move(0, {140, 200 + c.dragBy * float(i) / 10});
        EXPECT_NEAR(f.table->getContentOffset().y - start, c.offsetWhileHeld, 1e-3);
        f.h.up(0, {140, 200 + c.dragBy});
        EXPECT_NEAR(f.table->getContentOffset().y - start, c.offsetAfter, 1e-3);
        EXPECT_TRUE(f.source.touched.empty()) << "a drag is not a tap";
    }
}

TEST(TableView, TouchScrollingCanBeSwitchedOffAndTapsReportTheCell) {
    TrayFixture f;
    float start = f.table->getContentOffset().y;
    f.table->setTouchEnabled(false);
    f.h.drag({140, 200}, {140, 300}, 0.2f);
    EXPECT_EQ(f.table->getContentOffset().y, start);

    f.table->setTouchEnabled(true);
    f.h.tap({140, 320});  // 220 up in the view: the top cell in sight (index 9)
    f.h.tap({140, 110});  // 10 up: index 7
    // At offset -750 the taps fall at content heights 220 + 750 = 970 and 10 + 750 = 760, hence
    // cells 9 and 7.
    EXPECT_EQ(f.source.touched, (std::vector<ptrdiff_t>{9, 7}));
    f.h.tap({300, 200});  // outside the view
    EXPECT_EQ(f.source.touched.size(), 2u);
}
