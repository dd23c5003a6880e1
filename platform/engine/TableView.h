#pragma once
// A vertical scrolling list. A data source gives the cell size, the number of
// cells and a cell for an index; only cells in view exist, and cells that
// scroll out are kept for reuse (dequeueCell). The view is placed by its
// lower-left corner, clips its drawing to its rectangle, scrolls by dragging
// and reports a tap without drag on a cell to its delegate.
#include <vector>

#include "engine/Scene.h"
#include "engine/Touch.h"

namespace eng {

class TableView;

class TableCell : public Node {
  public:
    static RefPtr<TableCell> create();
    int index() const { return m_index; }
    void setIndex(int i) { m_index = i; }

  private:
    int m_index = -1;
};

class TableViewSource {
  public:
    virtual ~TableViewSource() = default;
    virtual Size cellSize(TableView& table) = 0;
    virtual int cellCount(TableView& table) = 0;
    virtual RefPtr<TableCell> cellAt(TableView& table, int index) = 0;
};

class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    virtual void cellTouched(TableView& table, TableCell& cell) = 0;
};

class TableView : public Layer, public TouchDelegate {
  public:
    enum class FillOrder {
        TopDown,  // cell 0 at the top
        BottomUp, // cell 0 at the bottom
    };

    static RefPtr<TableView> create(TableViewSource* source, Size viewSize);
    bool init(TableViewSource* source, Size viewSize);
    using Layer::init;
    ~TableView() override;

    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDelegate* delegate() const { return m_delegate; }
    void setSource(TableViewSource* source) { m_source = source; }
    void setFillOrder(FillOrder order);
    FillOrder fillOrder() const { return m_fillOrder; }
    // Touch registration used on entering the stage (default 0, swallowing).
    void setTouchPriority(int priority, bool swallows = true);

    // Asks the source again for everything and scrolls to the top.
    void reloadData();
    // Rebuilds one cell if it is in view; other indices do nothing.
    void updateCellAt(int index);
    // A cell that scrolled out or was replaced, for the source to fill again; null if none.
    RefPtr<TableCell> dequeueCell();
    // The cell showing an index, if it is in view.
    TableCell* cellAtIndex(int index) const;

    // Where the cells' container sits in the view (y only; it is clamped to
    // the scroll range). 0 shows the bottom of the content.
    Vec2 contentOffset() const;
    void setContentOffset(Vec2 offset);
    Vec2 minContentOffset() const;
    Vec2 maxContentOffset() const;
    Size viewSize() const { return getContentSize(); }
    // Height of all cells together.
    float contentHeight() const;
    bool isDragging() const { return m_dragging; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) override;

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

  private:
    float cellY(int index) const;
    int indexAt(float containerY) const;
    void layoutCells();
    void recycle(TableCell* cell);
    RefPtr<TableCell> makeCell(int index);

    TableViewSource* m_source = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    FillOrder m_fillOrder = FillOrder::TopDown;
    RefPtr<Node> m_container;
    std::vector<RefPtr<TableCell>> m_live;  // in view
    std::vector<RefPtr<TableCell>> m_spare; // for reuse
    Size m_cellSize;
    int m_count = 0;
    int m_priority = 0;
    bool m_swallows = true;
    bool m_registered = false;
    int m_touchId = -1;
    bool m_dragging = false;
};

} // namespace eng
