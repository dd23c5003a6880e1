/*
 * Drives a table of 50-high cells behind a 120-high view with queued touches, and checks which
 * cells are live, where the content sits and what the source was asked. Rows is both source and
 * delegate and records the table's calls. The touch helper runs a step after every event, so the
 * table has acted before the next one comes. Ten cells make 500 of content, so the offset runs
 * from 120 - 500 = -380, showing the top, to 0, showing the bottom.
 */
#include <algorithm>
#include <vector>

#include "VisualFixture.h"
#include "engine/ColorLayer.h"
#include "engine/TableView.h"
#include "engine/TouchDispatcher.h"

using namespace eng;
using visualtest::VisualTest;

namespace {

// Cells of 100 x 50, each showing a solid rectangle.
class Rows : public TableViewSource, public TableViewDelegate {
  public:
    Size cellSize(TableView&) override { return {100, 50}; }
    int cellCount(TableView&) override { return count; }
    // The index is recorded even when a cell is reused, so asked lists the rows filled and reused
    // counts those that needed no new cell.
    RefPtr<TableCell> cellAt(TableView& table, int index) override {
        asked.push_back(index);
        RefPtr<TableCell> cell = table.dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = TableCell::create();
            cell->addChild(ColorLayer::create({255, 255, 255, 255}, 100, 50));
        }
        return cell;
    }
    void cellTouched(TableView&, TableCell& cell) override { touched.push_back(cell.index()); }

    int count = 10;
    std::vector<int> asked, touched;
    int reused = 0;
};

class TableViewTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        scene = runScene();
        table = TableView::create(&rows, {100, 120});
        table->setDelegate(&rows);
        table->setPosition(10, 20); // view spans y 20..140
        scene->addChild(table);
    }
    // Live cells' indices, sorted.
    std::vector<int> live() const {
        std::vector<int> out;
        for (int i = 0; i < rows.count; ++i)
            if (table->cellAtIndex(i))
                out.push_back(i);
        return out;
    }
    float worldTop(int index) const {
        TableCell* c = table->cellAtIndex(index);
        return c ? c->toWorldSpace({0, 50}).y : -1;
    }
    // The path needs at least one point. A single point makes a tap: the loop is skipped and the
    // touch ends where it began.
    void touch(std::initializer_list<Vec2> path) {
        auto& sm = SceneManager::instance();
        auto p = path.begin();
        sm.queueTouchBegan(1, *p);
        steps(1);
        for (++p; p != path.end(); ++p) {
            sm.queueTouchMoved(1, *p);
            steps(1);
        }
        sm.queueTouchEnded(1, *(path.end() - 1));
        steps(1);
    }

    // Declared before the table, which is given a pointer to it: members are destroyed in reverse
    // order, so the rows go last.
    Rows rows;
    RefPtr<Scene> scene;
    RefPtr<TableView> table;
};

TEST_F(TableViewTest, FillsTheViewFromTheTopWithOnlyVisibleCells) {
    struct Case {
        TableView::FillOrder order;
        std::vector<int> visible;
        int topIndex;
    } cases[] = {{TableView::FillOrder::TopDown, {0, 1, 2}, 0},
                 {TableView::FillOrder::BottomUp, {7, 8, 9}, 9}};
    for (const Case& c : cases) {
        table->setFillOrder(c.order);
        // Both orders start with content 380..500 in view, which is two whole cells and part of a
        // third; bottom-up only puts the last index on top.
        EXPECT_EQ(live(), c.visible);
        EXPECT_FLOAT_EQ(worldTop(c.topIndex), 140);
        EXPECT_FLOAT_EQ(table->contentOffset().y, -380);
    }
}

TEST_F(TableViewTest, DragScrollsReusesCellsAndStaysInRange) {
    rows.asked.clear();
    touch({{50, 40}, {50, 60}, {50, 140}}); // content pulled up by 100
    // From 40 to 140 is 100, so -380 becomes -280 and content 280..400 shows. Cells 0 and 1 leave
    // and serve again as 3 and 4.
    EXPECT_FLOAT_EQ(table->contentOffset().y, -280);
    EXPECT_EQ(live(), (std::vector<int>{2, 3, 4}));
    std::sort(rows.asked.begin(), rows.asked.end());
    EXPECT_EQ(rows.asked, (std::vector<int>{3, 4}));
    EXPECT_EQ(rows.reused, 2);
    EXPECT_TRUE(rows.touched.empty()); // a drag is not a tap

    touch({{50, 130}, {50, 30}, {50, -500}});
    EXPECT_FLOAT_EQ(table->contentOffset().y, -380); // the top is as far as it goes
    touch({{50, 30}, {50, 50}, {50, 900}});
    EXPECT_FLOAT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(live(), (std::vector<int>{7, 8, 9}));
}

TEST_F(TableViewTest, TapTouchesTheCellUnderTheFinger) {
    // Cell 0 covers y 90..140 and cell 1 covers 40..90, so 130 and 85 fall inside them.
    touch({{50, 130}});
    touch({{50, 85}, {52, 87}}); // a wobble below the drag distance is still a tap
    touch({{150, 130}});         // outside the view
    EXPECT_EQ(rows.touched, (std::vector<int>{0, 1}));
}

TEST_F(TableViewTest, ReloadAndRowUpdateAskTheSourceAgain) {
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(live(), (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(worldTop(0), 140); // a short list hangs from the top
    rows.asked.clear();
    table->updateCellAt(1);
    // Row 5 is past the two rows there are, so the source must not be asked for it.
    table->updateCellAt(5);
    EXPECT_EQ(rows.asked, (std::vector<int>{1}));
    touch({{50, 40}, {50, 100}});
    EXPECT_FLOAT_EQ(worldTop(0), 140); // nothing to scroll
}

TEST_F(TableViewTest, DrawingIsClippedToTheView) {
    auto& dev = drawTree(*scene);
    ASSERT_FALSE(dev.batches.empty());
    for (auto& b : dev.batches) {
        EXPECT_TRUE(b.clipped);
        EXPECT_EQ(b.clip, Rect(10, 20, 100, 120));
    }
    EXPECT_EQ(dev.quads(), 3u);
}

TEST_F(TableViewTest, ListensForTouchesOnlyOnStage) {
    EXPECT_TRUE(TouchDispatcher::instance().contains(table.get()));
    table->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::instance().contains(table.get()));
}

} // namespace
