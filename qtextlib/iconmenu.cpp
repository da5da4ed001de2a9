#include "qtextlib/iconmenu.h"

#include "qtextlib/iconmenuitem.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/minitoolbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSize>
#include <QTreeView>

namespace QT_EXT {

namespace {

// A tree view's header; list views have none.
QHeaderView* headerOf(QAbstractItemView* view)
{
    auto* tree = qobject_cast<QTreeView*>(view);
    return tree ? tree->header() : nullptr;
}

} // namespace

IconMenu::IconMenu(QObject* parent)
    : QObject(parent)
{
}

IconMenu::~IconMenu()
{
    if (m_bar)
        m_bar->setMenu(nullptr);
}

void IconMenu::addItem(QAbstractItemView* view, IconMenuItem* item, const QSize& iconSize)
{
    if (!m_bar) {
        m_bar = new MiniToolbar(view);
        m_bar->setMenu(this);
        m_bar->hide();
    }
    item->index = m_items.size();
    if (!m_items.isEmpty())
        item->x = m_items.last()->x + m_items.last()->width + m_spacing;
    else if (item->x == 0)
        item->x = 4;
    const bool sizeGiven = iconSize.width() > 0 && iconSize.height() > 0;
    item->width = sizeGiven ? iconSize.width() : item->image.width();
    item->height = sizeGiven ? iconSize.height() : item->image.height();
    m_items.append(item);

    // The bar spans every icon, from the first one's x on.
    if (m_items.size() == 1)
        m_rect.setLeft(item->x);
    if (m_rect.height() < item->height)
        m_rect.setBottom(item->height);
    m_rect.setRight(item->x + item->width + m_spacing);
}

IconMenuItem* IconMenu::itemById(const QAction* action) const
{
    for (IconMenuItem* item : m_items) {
        if (item->action == action)
            return item;
    }
    return nullptr;
}

void IconMenu::setItemState(const QAction* action, bool state)
{
    if (IconMenuItem* item = itemById(action))
        item->state = state;
}

bool IconMenu::mouseMove(QAbstractItemView* view, QMouseEvent* event)
{
    const QModelIndex index = view->indexAt(QPoint(0, event->pos().y()));
    if (!index.isValid()) {
        leave(view);
        return false;
    }
    const int x = event->pos().x();
    if (!followsColumn(view, x))
        return true;
    // Compared as indexes, not row numbers: rows of different parents
    // share numbers. A bar shown only over its own range follows every
    // move within the row, so that moving onto it from beside it shows it.
    if (index == m_hoveredIndex) {
        if (m_onlyOverBar)
            showInRange(index, x);
        return true;
    }

    qCDebug(lcUi) << "Tree New Row " << index.row();
    m_hoveredIndex = index;
    restoreCursor(view);
    hideBar();
    placeBar(QRect(m_rect.left(), barTop(view, index), m_rect.width(), m_rect.height()));
    m_currentIndex = index;
    showInRange(index, x);
    return true;
}

// A bar that comes up over a row is announced, so that its owner sets the
// icons for that row.
void IconMenu::showInRange(const QModelIndex& index, int mouseX)
{
    if (m_onlyOverBar && (mouseX < m_rect.left() || mouseX > m_rect.right())) {
        hideBar();
        return;
    }
    if (m_bar && m_bar->isVisible())
        return;
    showBar();
    QModelIndex announced = index;
    emit signal_showIconMenu(announced, this);
}

// The bar is a child of the view; the row lies in its viewport, below the
// header. The bar sits 2 pixels into the row, or in its middle.
int IconMenu::barTop(QAbstractItemView* view, const QModelIndex& index) const
{
    const QRect row = view->visualRect(index);
    const QHeaderView* header = headerOf(view);
    const int headerHeight = header && !header->isHidden() ? header->geometry().height() : 0;
    const int intoRow = m_centreVertically ? (row.height() - m_rect.height()) / 2 : 2;
    return row.top() + headerHeight + intoRow;
}

bool IconMenu::followsColumn(QAbstractItemView* view, int mouseX)
{
    const QHeaderView* header = headerOf(view);
    const int column = header ? header->logicalIndexAt(mouseX) : 0;
    if (column >= 0 && column != m_lastColumn) {
        qCDebug(lcUi) << "TreeStations New Column " << column;
        m_lastColumn = column;
        if (!m_anyColumn)
            hideBar();
    }
    return m_anyColumn || column == 0;
}

void IconMenu::leave(QAbstractItemView* view)
{
    m_hoveredIndex = QModelIndex();
    restoreCursor(view);
    hideBar();
}

void IconMenu::restoreCursor(QAbstractItemView* view)
{
    if (!m_cursorChanged)
        return;
    view->setCursor(m_arrowCursor);
    m_cursorChanged = false;
}

MiniToolbar* IconMenu::bar() const
{
    return m_bar;
}

void IconMenu::showBar()
{
    if (m_bar)
        m_bar->show();
}

void IconMenu::hideBar()
{
    if (m_bar)
        m_bar->hide();
}

void IconMenu::repaintBar()
{
    if (m_bar)
        m_bar->repaint();
}

void IconMenu::placeBar(const QRect& geometry)
{
    if (m_bar)
        m_bar->setGeometry(geometry);
}

IconMenuItem* IconMenu::itemAt(int x, int y) const
{
    if (x < 0 || x > m_rect.right() || y < m_rect.top() || y > m_rect.bottom())
        return nullptr;
    int distance = x - m_rect.left();
    for (IconMenuItem* item : m_items) {
        // The first icon is painted near the bar's left edge, not at its x.
        if (item->index == 0 && item->x > 0)
            distance = m_rect.left() + item->x + distance;
        if (distance > item->x && distance < item->x + item->width)
            return item;
    }
    return nullptr;
}

} // namespace QT_EXT
