// The icon strips over hovered rows, the hand cursor and the link rows.

#include "player/panes/treebase.h"

#include "player/music/windowstatus.h"
#include "player/storage/logcategories.h"
#include "player/storage/treeitem.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

// Follows the mouse over the rows and shows the icon strip that belongs to the hovered row's
// record type. Each move goes through trackHover while link rows are on; it compares the row with
// m_hoveredRow, places the strip and makes the row the context item, so that the strip's actions
// have a row to work on. A key press, the wheel or leaving the list hides the strips. Link rows
// are painted here too, from the text in their record.
void TreeBase::hideIconMenus()
{
    for (const auto& menu : qAsConst(m_iconMenus))
        menu->hideBar();
}

void TreeBase::addIconMenuItem(QAction* action, const QSize& size, int rowType, const QString& imagePath,
                               const QString& toolTip, const QString& hoverImagePath, QAction* altAction)
{
    std::shared_ptr<QT_EXT::IconMenu>& menu = m_iconMenus[rowType];
    if (!menu)
        menu = std::make_shared<QT_EXT::IconMenu>();
    auto* item = new QT_EXT::IconMenuItem(menu.get());
    item->image = QT_EXT::IconMenuItem::scaledImage(imagePath, size);
    if (!hoverImagePath.isEmpty())
        item->altImage = QT_EXT::IconMenuItem::scaledImage(hoverImagePath, size);
    item->action = action;
    item->altAction = altAction;
    item->tag = rowType;
    item->toolTip = toolTip;
    menu->addItem(this, item, size);
    // mouseMoveEvent tracks the hover just while link rows are on, so without this call the new
    // strip would not appear.
    setLinkRows(true);
}

void TreeBase::addPlainIconMenuItem(QAction* action, const QSize& size, int rowType, const QString& imagePath,
                                    const QString& toolTip)
{
    addIconMenuItem(action, size, rowType, imagePath, toolTip, QString(), nullptr);
}

QT_EXT::IconMenu* TreeBase::iconMenu(int rowType) const
{
    const auto found = m_iconMenus.constFind(rowType);
    return found == m_iconMenus.constEnd() ? nullptr : found->get();
}

QT_EXT::IconMenu* TreeBase::iconMenuFor(const TreeItem* record) const
{
    return record ? iconMenu(record->type()) : nullptr;
}

void TreeBase::prepareIconMenu(QTreeWidgetItem*, QT_EXT::IconMenu*)
{
}

void TreeBase::setLinkRows(bool on)
{
    m_linkRows = on;
    setMouseTracking(true);
}

void TreeBase::showElidedText(QTreeWidgetItem* item)
{
    WindowStatus* window = WindowStatus::instance();
    if (!m_elidedTextHint || !item || m_hoveredColumn < 0 || !window)
        return;
    // Estimates the room for the text: a section of 200 with indentation 20, two parent rows and
    // an icon leaves 200 - 20 - 40 - 30 = 110 pixels.
    int width = header()->sectionSize(m_hoveredColumn) - indentation();
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        width -= indentation();
    if (!item->icon(m_hoveredColumn).isNull())
        width -= 30;
    const QString text = item->text(m_hoveredColumn);
    if (QFontMetrics(item->font(m_hoveredColumn)).horizontalAdvance(text) > width)
        window->showStatusMessage(text, 2000);
}

void TreeBase::setHandCursor(bool hand)
{
    if (hand == m_handCursor)
        return;
    m_handCursor = hand;
    viewport()->setCursor(hand ? m_handCursorShape : m_arrowCursor);
}

void TreeBase::clearHover()
{
    setHandCursor(false);
    hideIconMenus();
    // Forgetting the row makes a return to it count as a new row, which shows its strip again.
    m_hoveredRow = nullptr;
}

void TreeBase::placeIconMenu(QT_EXT::IconMenu* menu, QTreeWidgetItem* row)
{
    // visualItemRect counts from the viewport's top, below the header: a row at 40 under a header
    // 24 high puts the strip at 64.
    const QRect rowRect = visualItemRect(row).translated(0, header()->height());
    const QRect range = menu->rect();
    menu->placeBar(QRect(range.left(), rowRect.top(), range.width(), rowRect.height()));
}

void TreeBase::showIconMenuInRange(QT_EXT::IconMenu* menu, QTreeWidgetItem* row, int mouseX)
{
    const QRect range = menu->rect();
    // Both ends belong to the range: left 100 and width 60 give right 159, so 160 hides the strip.
    if (mouseX < range.left() || mouseX > range.right()) {
        menu->hideBar();
        return;
    }
    m_contextItem = row;
    prepareIconMenu(row, menu);
    menu->showBar();
}

// A strip that shows only over its own range follows every move within
// the row, so that moving onto it from beside it shows it.
bool TreeBase::trackHover(QMouseEvent* event)
{
    QTreeWidgetItem* row = itemAt(event->pos());
    const TreeItem* record = itemRecord(row);
    // This runs before the null test below, so an override of iconMenuFor must accept a null
    // record.
    QT_EXT::IconMenu* menu = iconMenuFor(record);
    if (!row || !record || !menu) {
        clearHover();
        return false;
    }
    const int column = header()->logicalIndexAt(event->pos().x());
    if (row != m_hoveredRow) {
        qCDebug(lcPanes) << "Tree New Row " << row;
        m_hoveredRow = row;
        m_hoveredColumn = column;
        showElidedText(row);
        setHandCursor(record->type() == TreeItem::LinkRow);
        // The row left behind may have another type and so another strip, hence all are hidden
        // before this one is placed.
        hideIconMenus();
        placeIconMenu(menu, row);
        m_contextItem = row;
        if (menu->onlyOverBar()) {
            showIconMenuInRange(menu, row, event->pos().x());
        } else {
            prepareIconMenu(row, menu);
            menu->showBar();
        }
        return true;
    }
    if (column >= 0 && column != m_hoveredColumn) {
        qCDebug(lcPanes) << "Tree New Column " << column;
        m_hoveredColumn = column;
        showElidedText(row);
    }
    placeIconMenu(menu, row);
    if (menu->onlyOverBar())
        showIconMenuInRange(menu, row, event->pos().x());
    return true;
}

void TreeBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_linkRows && !trackHover(event))
        return;
    QTreeWidget::mouseMoveEvent(event);
}

void TreeBase::mousePressEvent(QMouseEvent* event)
{
    // itemAt gives null over empty space, so without the m_pagingRow test a press there would
    // match an unset paging row. The press is not passed on, so QTreeWidget does not touch a row
    // that moreRowClicked may remove.
    if (event->button() == Qt::LeftButton && m_pagingRow && itemAt(event->pos()) == m_pagingRow) {
        moreRowClicked();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TreeBase::keyPressEvent(QKeyEvent* event)
{
    // m_hoveredRow is kept, so a strip shown for the whole row does not come back on moves within
    // that row.
    hideIconMenus();
    QTreeWidget::keyPressEvent(event);
}

void TreeBase::leaveEvent(QEvent* event)
{
    m_hoveredRow = nullptr;
    hideIconMenus();
    QTreeWidget::leaveEvent(event);
}

bool TreeBase::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // Scrolling moves the rows under a resting mouse, so the next move must count as entering
        // a new row.
        m_hoveredRow = nullptr;
        hideIconMenus();
    }
    return QTreeWidget::viewportEvent(event);
}

void TreeBase::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TreeItem* record = m_linkRows ? itemRecord(itemFromIndex(index)) : nullptr;
    // The test is for a null text, so an empty one that is not null still takes the painting
    // below, which draws no icons, columns or selection.
    if (!record || record->type() != TreeItem::LinkRow || record->linkText().isNull()) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    painter->save();
    painter->setFont(m_boldFont);
    painter->setPen(Qt::blue);
    painter->drawText(option.rect.translated(5, 0), Qt::AlignLeft | Qt::AlignVCenter, record->linkText());
    painter->restore();
}
