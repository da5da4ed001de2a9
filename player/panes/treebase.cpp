// Construction, the header with its column menu and the column layout.

#include "player/panes/treebase.h"

#include "player/dialogs/headerviewex.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "player/storage/treeitem.h"
#include "qtextlib/headerstate.h"
#include "qtextlib/iconmenu.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>

namespace {

// Puts a header of its own on the tree list and turns header events into stored settings and
// signals. The constructor wires the slots; initList later creates the columns through the
// setupColumns hook and applies the stored font and stretch setting. A right click or the menu
// symbol leads to showHeaderMenu, whose entries come back through slot_ToggleColumnActionTriggered
// or slot_ExpandLastColumn. Moves and resizes just mark the header as changed for a later save,
// while hiding a column saves at once.
QFont boldCopy(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace

TreeBase::TreeBase(QWidget* parent)
    : QTreeWidget(parent)
{
    // setHeader, called in here, deletes the header QTreeWidget made, so the connections to
    // header() must come after it.
    installHeader();
    connect(header(), &QHeaderView::sectionResized, this, &TreeBase::slot_sectionResized);
    connect(header(), &QHeaderView::sectionMoved, this, &TreeBase::slot_sectionMoved);
    connect(this, &QWidget::customContextMenuRequested, this, &TreeBase::slot_ContextMenu);
    connect(this, &QTreeWidget::itemActivated, this, &TreeBase::slot_stationActivated);
    connect(this, &QTreeWidget::itemExpanded, this, &TreeBase::slot_Expanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TreeBase::slot_Collapsed);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TreeBase::slot_DoubleClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeBase::slot_selectionChanged);
    setContextMenuPolicy(Qt::CustomContextMenu);
    applyStyleSheet(this);
    m_normalFont = font();
    m_boldFont = boldCopy(font());
    setMouseTracking(true);
    setAlternatingRowColors(false);
}

TreeBase::~TreeBase()
{
    // The header and the object name still exist here; the base class destructors take them away.
    saveColumnState();
}

void TreeBase::initList()
{
    // A call from the constructor would reach the empty base hook instead of a subclass's columns,
    // so initList must run on the finished object.
    setupColumns();
    QFont listFont = font();
    AppSettings::instance().GetFont(listFont, 3);
    setFont(listFont);
    QHeaderView* head = header();
    head->setStretchLastSection(AppSettings::instance().GetTreeExpandLastColumn(this));
    head->setSortIndicator(0, Qt::AscendingOrder);
    head->setSortIndicatorShown(true);
    head->setSectionsClickable(true);
    head->setMinimumSectionSize(20);
    setSortingEnabled(false);
    m_initialised = true;
}

void TreeBase::clearList()
{
    // clear() deletes the rows, so the three row pointers would dangle if they kept their values.
    // The records go after the rows, which keeps key lookups working while rows are being removed.
    clear();
    m_contextItem = nullptr;
    m_hoveredRow = nullptr;
    m_pagingRow = nullptr;
    m_records.clear();
    emit signal_RemoveAll();
}

void TreeBase::setupColumns()
{
}

bool TreeBase::isColumnInMenu(int)
{
    return true;
}

void TreeBase::resetColumns()
{
}

bool TreeBase::toggleExpandLastColumn()
{
    return false;
}

// The defaults of the header a tree view makes itself, with the menu
// symbol, shown while the column menu is on.
void TreeBase::installHeader()
{
    auto* head = new HeaderViewEx(this);
    head->setSectionsMovable(true);
    head->setStretchLastSection(true);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setMenuSymbolShown(false);
    setHeader(head);
    connect(head, &HeaderViewEx::signal_mouseButtonLeft, this,
            [this](QWidget*, const QPoint& globalPosition) { showHeaderMenu(globalPosition); });
}

void TreeBase::setHeaderMenuEnabled(bool on)
{
    if (auto* head = qobject_cast<HeaderViewEx*>(header()))
        head->setMenuSymbolShown(on);
    // The test against the old m_headerMenu keeps the connection single; a second one would open
    // the menu twice for one right click.
    if (on && !m_headerMenu) {
        header()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header(), &QWidget::customContextMenuRequested, this, &TreeBase::slot_HeaderContextMenuRequested);
    } else if (!on && m_headerMenu) {
        disconnect(header(), &QWidget::customContextMenuRequested, this,
                   &TreeBase::slot_HeaderContextMenuRequested);
    }
    m_headerMenu = on;
}

bool TreeBase::fillHeaderMenu(QMenu* menu)
{
    const QTreeWidgetItem* headerRow = headerItem();
    if (!m_headerMenu || !headerRow || headerRow->columnCount() == 0)
        return false;
    // Column 0 is left out, so the menu cannot hide it. With 4 columns the loop offers 1, 2 and 3,
    // less those isColumnInMenu refuses.
    for (int column = 1; column < headerRow->columnCount(); ++column) {
        if (!isColumnInMenu(column))
            continue;
        QAction* action = menu->addAction(headerRow->text(column));
        action->setCheckable(true);
        action->setChecked(!isColumnHidden(column));
        action->setData(column);
        connect(action, &QAction::triggered, this, &TreeBase::slot_ToggleColumnActionTriggered);
    }
    menu->addSeparator();
    // The menu owns this action and is gone once showHeaderMenu returns; the QPointer then reads
    // null.
    m_expandAction = menu->addAction(tr("&Expand last column"));
    m_expandAction->setCheckable(true);
    m_expandAction->setChecked(header()->stretchLastSection());
    connect(m_expandAction, &QAction::triggered, this, &TreeBase::slot_ExpandLastColumn);
    if (m_resetEntry) {
        menu->addSeparator();
        connect(menu->addAction(tr("&Reset columns")), &QAction::triggered, this,
                &TreeBase::slot_ToggleColumnActionTriggered);
    }
    return true;
}

void TreeBase::showHeaderMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    if (fillHeaderMenu(&menu) && !menu.actions().isEmpty())
        menu.exec(globalPosition);
}

void TreeBase::slot_HeaderContextMenuRequested(const QPoint& position)
{
    showHeaderMenu(header()->mapToGlobal(position));
}

void TreeBase::slot_ToggleColumnActionTriggered(bool checked)
{
    const auto* action = qobject_cast<QAction*>(sender());
    bool valid = false;
    // Column entries carry their number, the reset entry carries nothing: data 2 gives column 2
    // and valid true, no data gives 0 and false, which leads to resetColumns.
    const int column = action ? action->data().toInt(&valid) : 0;
    if (!valid || column == 0) {
        resetColumns();
        return;
    }
    if (column < columnCount())
        setColumnHidden(column, !checked);
}

void TreeBase::slot_ExpandLastColumn()
{
    const bool expanded = toggleExpandLastColumn();
    if (m_expandAction)
        m_expandAction->setChecked(expanded);
}

// An unchanged state ends the call early, so a change repeated between lists is neither saved nor
// reported again. QTreeView's method of this name is not virtual: a call through a base class
// pointer skips the save and the signal.
void TreeBase::setColumnHidden(int column, bool hidden)
{
    if (header()->isSectionHidden(column) == hidden)
        return;
    header()->setSectionHidden(column, hidden);
    AppSettings::instance().saveTreeHeaderState(this);
    emit columnVisibilityChanged(this, column);
}

bool TreeBase::isColumnHidden(int column) const
{
    return header()->isSectionHidden(column);
}

void TreeBase::toggleColumn(int column)
{
    setColumnHidden(column, !isColumnHidden(column));
}

// Returns the logical index of the new column: with 3 columns present it is 3 and the count
// becomes 4.
int TreeBase::addColumn(const QString& text, Qt::Alignment alignment)
{
    QTreeWidgetItem* headerRow = headerItem();
    if (!headerRow || columnCount() == 0) {
        setHeaderLabels({text});
        headerItem()->setTextAlignment(0, alignment);
        return 0;
    }
    const int column = columnCount();
    setColumnCount(column + 1);
    headerRow->setText(column, text);
    headerRow->setTextAlignment(column, alignment);
    return column;
}

bool TreeBase::setColumnText(int column, const QString& text)
{
    QTreeWidgetItem* headerRow = headerItem();
    // Setting text past the last column of a header item makes QTreeWidget add columns, so the
    // range is checked first.
    if (!headerRow || column < 0 || column >= columnCount())
        return false;
    headerRow->setText(column, text);
    return true;
}

void TreeBase::resizeHeaderSection(int section, int size)
{
    if (header()->count() == 0)
        return;
    // sectionResized is emitted before resizeSection returns, so the slot still sees false here;
    // the old value comes back when the scope ends.
    const QScopedValueRollback<bool> muted(m_columnSignalsActive, false);
    header()->resizeSection(section, size);
}

void TreeBase::moveHeaderSection(int logicalIndex, int from, int to)
{
    Q_UNUSED(logicalIndex)
    if (header()->count() == 0)
        return;
    const QScopedValueRollback<bool> muted(m_columnSignalsActive, false);
    // Both arguments are visual positions, and the caller must keep them within the section count.
    header()->moveSection(from, to);
}

void TreeBase::saveHeaderStateIfChanged()
{
    // While saving is off the mark stays set, so the change is stored by a later call once saving
    // is on.
    if (!m_headerChanged || !m_saveOnClose)
        return;
    AppSettings::instance().saveTreeHeaderState(this);
    m_headerChanged = false;
}

void TreeBase::saveColumnState()
{
    if (m_saveOnClose && !objectName().isEmpty())
        AppSettings::instance().saveTreeHeaderState(this);
}

bool TreeBase::restoreColumnState(const QByteArray& state)
{
    return QT_EXT::restoreHeaderState(header(), state);
}

// A muted change is still a change of this list's header: it is stored
// with the next save.
void TreeBase::slot_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    m_headerChanged = true;
    // The first switch is lasting and starts off; the second drops just for the length of a resize
    // or move made by the program.
    if (headerSignalsEnabled() && m_columnSignalsActive)
        emit signal_columnMoved(this, logicalIndex, oldVisualIndex, newVisualIndex);
}

void TreeBase::slot_sectionResized(int logicalIndex, int oldSize, int newSize)
{
    m_headerChanged = true;
    if (headerSignalsEnabled() && m_columnSignalsActive)
        emit signal_columnResized(this, logicalIndex, oldSize, newSize);
}

void TreeBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_boldFont = boldCopy(font());
        header()->setFont(font());
    }
    QTreeWidget::changeEvent(event);
}
