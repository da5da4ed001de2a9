/*
 * Adds one-time loading, delayed selection reports and icon clicks to a QListWidget. Loading wraps
 * the virtual fillList between two signals, so derived lists supply only the rows. A selection
 * change restarts a timer, and when it runs out the first selected row goes to the window's status
 * message and to the listeners. Mouse moves keep a hover flag for the icon area, and a left press
 * reads that flag to choose between an icon click and a normal press.
 */
#include "player/panes/listwidgetbase.h"

#include "player/music/windowstatus.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"

#include <QMouseEvent>

namespace {

const int kSelectionDelayMs = 500;
const int kIconClickDelayMs = 100;
const int kIconSide = 24;
// The icon area reaches a little past the icon itself.
const int kIconMargin = 4;

} // namespace

ListWidgetBase::ListWidgetBase(QWidget* parent, bool hasAllRow)
    : QListWidget(parent)
    , m_hasAllRow(hasAllRow)
    , m_allText(tr("All"))
    , m_boldFont(font())
{
    m_boldFont.setBold(true);
    m_selectionTimer.setInterval(kSelectionDelayMs);
    setIconSize(QSize(kIconSide, kIconSide));
    // Moves have to arrive with no button held, because the hover flag they set decides what the
    // next press means.
    setMouseTracking(true);
    setStyleSheet(AppSettings::instance().styleSheet(StyleSheetListView));
    connect(this, &QListWidget::itemSelectionChanged, this, &ListWidgetBase::slot_itemSelectionChanged);
    connect(&m_selectionTimer, &QTimer::timeout, this, &ListWidgetBase::slot_selChanged);
}

QListWidgetItem* ListWidgetBase::addListItem(const QIcon& icon, const QString& text, const QVariant& value)
{
    QListWidgetItem* item = addListItem(icon, text);
    // The item is already in the list here, so setting the value emits itemChanged; insertListItem
    // sets it before the insertion and avoids that.
    item->setData(Qt::UserRole, value);
    return item;
}

QListWidgetItem* ListWidgetBase::addListItem(const QString& text)
{
    // Giving the list as parent appends the item and makes the list its owner.
    return new QListWidgetItem(text, this);
}

QListWidgetItem* ListWidgetBase::addListItem(const QIcon& icon, const QString& text)
{
    return new QListWidgetItem(icon, text, this);
}

QListWidgetItem* ListWidgetBase::insertListItem(int row, const QString& text)
{
    // Made without a parent, since with one it would be appended at once instead of going in at
    // the given row.
    auto* item = new QListWidgetItem(text);
    insertItem(row, item);
    return item;
}

QListWidgetItem* ListWidgetBase::insertListItem(int row, const QIcon& icon, const QString& text, const QVariant& value)
{
    auto* item = new QListWidgetItem(icon, text);
    item->setData(Qt::UserRole, value);
    insertItem(row, item);
    return item;
}

QListWidgetItem* ListWidgetBase::findListItem(const QString& text) const
{
    const QList<QListWidgetItem*> found = findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void ListWidgetBase::fillList()
{
    if (m_hasAllRow)
        addAllRow();
}

void ListWidgetBase::loadList(bool force)
{
    if (m_loaded && !force)
        return;
    emit signal_Loading(this);
    fillList();
    // Set after the filling and before the signal, so a receiver of signal_Loaded already sees
    // isLoaded() as true. A fillList that merely starts a request counts as loaded too.
    m_loaded = true;
    emit signal_Loaded(this);
}

void ListWidgetBase::addAllRow()
{
    insertListItem(0, m_allText);
}

QStringList ListWidgetBase::itemTexts() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row)
        texts << item(row)->text();
    return texts;
}

QString ListWidgetBase::currentText() const
{
    const QListWidgetItem* current = currentItem();
    return current ? current->text() : QString();
}

QString ListWidgetBase::textAt(int row) const
{
    // QListWidget::item gives null for a negative row or one past the end, so the methods that
    // take a row need no range check of their own.
    const QListWidgetItem* found = item(row);
    return found ? found->text() : QString();
}

void ListWidgetBase::selectRow(int row)
{
    if (QListWidgetItem* found = item(row))
        setCurrentItem(found);
}

QVariant ListWidgetBase::rowData(int row) const
{
    const QListWidgetItem* found = item(row);
    return found ? found->data(Qt::UserRole) : QVariant();
}

void ListWidgetBase::setRowData(int row, const QVariant& value, int role)
{
    if (QListWidgetItem* found = item(row))
        found->setData(role, value);
}

// Only the last of several quick changes is reported.
void ListWidgetBase::slot_itemSelectionChanged()
{
    // Starting a running timer begins its 500 ms anew: changes at 0, 200 and 400 ms give one
    // report, at about 900 ms.
    m_selectionTimer.start();
}

void ListWidgetBase::slot_selChanged()
{
    // The timer is a repeating one; without the stop the same selection would be reported every
    // 500 ms.
    m_selectionTimer.stop();
    const QList<QListWidgetItem*> selected = selectedItems();
    // A selection that was cleared during the delay is not reported.
    if (selected.isEmpty())
        return;
    QListWidgetItem* first = selected.first();
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusMessage(first->text(), 0);
    emit signal_timerSelChanged(first);
}

void ListWidgetBase::slot_Clicked()
{
    // The persistent index follows its row when other rows are inserted or removed during the
    // delay, so the click still names the item that was pressed.
    if (m_pressedRow.isValid())
        emit signal_iconClicked(itemFromIndex(m_pressedRow));
}

bool ListWidgetBase::inIconArea(const QListWidgetItem* item, const QPoint& pos) const
{
    // For a row at left 2 and top 50 with 24-pixel icons, x may run from 0 to 29 and y must stay
    // below 74. The row's own left and top edges are not tested, so the item passed in has to be
    // the one found at that same point, as the callers do.
    const QRect rect = visualItemRect(item);
    return pos.x() >= 0 && pos.x() < rect.left() + iconSize().width() + kIconMargin && pos.y() >= 0
        && pos.y() < rect.top() + iconSize().height();
}

// A press on an icon neither selects nor moves the current row: it is an
// icon click, reported a moment later.
void ListWidgetBase::mousePressEvent(QMouseEvent* event)
{
    QListWidgetItem* pressed = itemAt(event->pos());
    // The flag keeps its last value when the cursor leaves the rows, so a press on empty space
    // needs the test for an item as well. Returning without the base call is what keeps the
    // selection and its timer untouched.
    if (event->button() == Qt::LeftButton && m_iconHover && pressed) {
        m_pressedRow = indexFromItem(pressed);
        QTimer::singleShot(kIconClickDelayMs, this, &ListWidgetBase::slot_Clicked);
        return;
    }
    QListWidget::mousePressEvent(event);
}

// Off the rows the cursor stays as it was.
void ListWidgetBase::mouseMoveEvent(QMouseEvent* event)
{
    if (const QListWidgetItem* over = itemAt(event->pos())) {
        const bool inside = inIconArea(over, event->pos());
        // Acts only when the edge of the icon area is crossed, so the cursor is not set again on
        // each move.
        if (inside && !m_iconHover) {
            viewport()->setCursor(Qt::PointingHandCursor);
            m_iconHover = true;
        } else if (!inside && m_iconHover) {
            viewport()->setCursor(Qt::ArrowCursor);
            m_iconHover = false;
        }
    }
    QListWidget::mouseMoveEvent(event);
}
