/*
 * Shows a long column of equal-height cells while keeping only the visible ones as children of a
 * container node. Scrolling moves the container, and layoutCells then recycles the cells that left
 * the view and asks the source for those that entered. Rows count upward from the container's
 * bottom, and the fill order decides which index a row shows. Touches arrive from the dispatcher
 * between onEnter and onExit; one finger at a time either drags the container or ends as a tap.
 */
#include "engine/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/TouchDispatcher.h"

namespace eng {

namespace {
// A finger that travels this far (design units) is scrolling, not tapping.
constexpr float kDragThreshold = 8;
} // namespace

RefPtr<TableCell> TableCell::create() {
    return makeRef<TableCell>();
}

RefPtr<TableView> TableView::create(TableViewSource* source, Size viewSize) {
    return makeRef<TableView>(source, viewSize);
}

bool TableView::init(TableViewSource* source, Size viewSize) {
    if (!Layer::init())
        return false;
    // The size and the container must exist before reloadData, which computes the scroll range
    // from one and positions the other.
    setContentSize(viewSize);
    m_source = source;
    m_container = Node::create();
    addChild(m_container);
    reloadData();
    return true;
}

TableView::~TableView() = default;

void TableView::setFillOrder(FillOrder order) {
    if (order == m_fillOrder)
        return;
    m_fillOrder = order;
    reloadData();
}

void TableView::setTouchPriority(int priority, bool swallows) {
    m_priority = priority;
    m_swallows = swallows;
    // A registered view is removed and added again so that the new values take effect at once;
    // otherwise onEnter picks them up.
    if (m_registered) {
        TouchDispatcher::instance().remove(this);
        TouchDispatcher::instance().add(this, m_priority, m_swallows);
    }
}

float TableView::contentHeight() const {
    return m_count * m_cellSize.height;
}

Vec2 TableView::minContentOffset() const {
    return {0, getContentSize().height - contentHeight()};
}

// Content shorter than the view pins both limits to the same value: a view of 300 with 200 of
// content gives 100 and 100, so the cells stay against the top edge.
Vec2 TableView::maxContentOffset() const {
    return {0, std::max(minContentOffset().y, 0.0f)};
}

Vec2 TableView::contentOffset() const {
    return m_container->getPosition();
}

void TableView::setContentOffset(Vec2 offset) {
    float y = std::clamp(offset.y, minContentOffset().y, maxContentOffset().y);
    m_container->setPosition(0, y);
    layoutCells();
}

float TableView::cellY(int index) const {
    int row = m_fillOrder == FillOrder::BottomUp ? index : m_count - 1 - index;
    return row * m_cellSize.height;
}

// Inverse of cellY. With ten cells of height 50, y 120 is row 2, which is index 2 bottom-up and 7
// top-down. Positions outside the rows give -1.
int TableView::indexAt(float containerY) const {
    if (m_cellSize.height <= 0 || containerY < 0)
        return -1;
    int row = static_cast<int>(std::floor(containerY / m_cellSize.height));
    if (row >= m_count)
        return -1;
    return m_fillOrder == FillOrder::BottomUp ? row : m_count - 1 - row;
}

void TableView::recycle(TableCell* cell) {
    // This reference keeps the cell alive while both m_live and the container let go of it.
    RefPtr<TableCell> hold(cell);
    std::erase(m_live, hold);
    m_container->removeChild(cell, true);
    cell->setIndex(-1);
    m_spare.push_back(hold);
}

// Takes the most recently recycled cell. Its index is -1, and nothing here resets its contents, so
// the source must fill it anew.
RefPtr<TableCell> TableView::dequeueCell() {
    if (m_spare.empty())
        return nullptr;
    RefPtr<TableCell> c = m_spare.back();
    m_spare.pop_back();
    return c;
}

TableCell* TableView::cellAtIndex(int index) const {
    for (auto& c : m_live)
        if (c->index() == index)
            return c.get();
    return nullptr;
}

RefPtr<TableCell> TableView::makeCell(int index) {
    if (!m_source)
        return nullptr;
    RefPtr<TableCell> cell = m_source->cellAt(*this, index);
    // A cell that still has a parent is refused. The index then stays without a cell, and the next
    // layoutCells asks the source for it again.
    if (!cell || cell->parent())
        return nullptr;
    // Cells are placed by their lower-left corner.
    cell->setIndex(index);
    cell->setAnchorPoint({0, 0});
    if (cell->getContentSize() == Size())
        cell->setContentSize(m_cellSize);
    cell->setPosition(0, cellY(index));
    m_container->addChild(cell);
    m_live.push_back(cell);
    return cell;
}

// Example: ten cells of 50 in a view of 120, scrolled to the top, put the container at -380. The
// visible band is 380 to 500, so rows 7 to 9 are needed, which top-down are indices 2, 1 and 0.
void TableView::layoutCells() {
    if (m_cellSize.height <= 0)
        return;
    // The container's band that shows through the view.
    float lo = -m_container->getPosition().y, hi = lo + getContentSize().height;
    auto inView = [&](int index) {
        float y = cellY(index);
        // The strict comparisons leave out a cell that merely touches an edge of the band.
        return index >= 0 && index < m_count && y < hi && y + m_cellSize.height > lo;
    };
    // Iterates over a copy, since recycle erases from m_live.
    auto live = m_live;
    for (auto& c : live)
        if (!inView(c->index()))
            recycle(c.get());
    int first = static_cast<int>(std::floor(lo / m_cellSize.height));
    int last = static_cast<int>(std::ceil(hi / m_cellSize.height));
    for (int row = std::max(0, first); row < std::min(m_count, last); ++row) {
        int index = m_fillOrder == FillOrder::BottomUp ? row : m_count - 1 - row;
        if (inView(index) && !cellAtIndex(index))
            makeCell(index);
    }
}

// Old cells are recycled first, so the source can dequeue them while layoutCells asks for new
// ones. Without a source the count and cell size are zero and the list is empty.
void TableView::reloadData() {
    auto live = m_live;
    for (auto& c : live)
        recycle(c.get());
    m_cellSize = m_source ? m_source->cellSize(*this) : Size();
    m_count = m_source ? std::max(0, m_source->cellCount(*this)) : 0;
    // Show the top of the list.
    m_container->setPosition(0, minContentOffset().y);
    layoutCells();
}

void TableView::updateCellAt(int index) {
    TableCell* cell = cellAtIndex(index);
    if (!cell)
        return;
    // Recycling comes first so that makeCell's call to the source can get this very cell back from
    // dequeueCell.
    recycle(cell);
    makeCell(index);
}

void TableView::onEnter() {
    Layer::onEnter();
    if (!m_registered) {
        TouchDispatcher::instance().add(this, m_priority, m_swallows);
        m_registered = true;
    }
}

void TableView::onExit() {
    TouchDispatcher::instance().remove(this);
    m_registered = false;
    // Dropping the tracked finger matters here: a stale id would make touchBegan refuse every
    // touch after the view enters again.
    m_touchId = -1;
    m_dragging = false;
    Layer::onExit();
}

void TableView::visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) {
    // Returning before pushClip keeps pushes and pops balanced.
    if (!isVisible())
        return;
    Size s = getContentSize();
    r.pushClip(transformRect(Rect(0, 0, s.width, s.height), parentToWorld * nodeToParent()));
    Layer::visit(r, parentToWorld, parentOpacity);
    r.popClip();
}

bool TableView::touchBegan(const Touch& touch) {
    if (m_touchId != -1 || !isRunning())
        return false;
    // A hidden ancestor hides the list as well, so the whole parent chain must be visible for a
    // touch to be taken.
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible())
            return false;
    Vec2 p = toNodeSpace(touch.location);
    Size s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).contains(p))
        return false;
    m_touchId = touch.id;
    m_dragging = false;
    return true;
}

void TableView::touchMoved(const Touch& touch) {
    if (touch.id != m_touchId)
        return;
    // Once set, dragging lasts until the touch ends, even if the finger returns to its start;
    // travel of exactly 8 is still a tap.
    if (!m_dragging && (touch.location - touch.start).length() > kDragThreshold)
        m_dragging = true;
    if (!m_dragging)
        return;
    // Both points are converted to node space, so the content follows the finger even when the
    // view is scaled.
    float dy = toNodeSpace(touch.location).y - toNodeSpace(touch.previous).y;
    setContentOffset(contentOffset() + Vec2(0, dy));
}

void TableView::touchEnded(const Touch& touch) {
    if (touch.id != m_touchId)
        return;
    bool tap = !m_dragging;
    // The touch state is cleared before the delegate runs, so the callback finds the view ready
    // for a new touch.
    m_touchId = -1;
    m_dragging = false;
    if (!tap || !m_delegate)
        return;
    Vec2 p = toNodeSpace(touch.location);
    Size s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).contains(p))
        return;
    // The reference keeps the cell alive through the callback, even if the delegate reloads the
    // table.
    RefPtr<TableCell> cell(cellAtIndex(indexAt(m_container->toNodeSpace(touch.location).y)));
    if (cell)
        m_delegate->cellTouched(*this, *cell);
}

void TableView::touchCancelled(const Touch& touch) {
    if (touch.id != m_touchId)
        return;
    m_touchId = -1;
    m_dragging = false;
}

} // namespace eng
