#include "qtextlib/treewidgetbase.h"

#include "qtextlib/headerstate.h"
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/settings.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QTimer>

namespace QT_EXT {

namespace {

const int kStateSaveDelayMs = 2000;

QFont boldCopy(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace

TreeWidgetBase::TreeWidgetBase(QWidget* parent)
    : QTreeWidget(parent)
    , m_boldFont(boldCopy(font()))
    , m_saveTimer(new QTimer(this))
{
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kStateSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &TreeWidgetBase::slot_saveState);
    connect(&m_iconMenu, &IconMenu::signal_showIconMenu, this, &TreeWidgetBase::slot_showIconMenu);
}

// A header change of the last 2 seconds is not lost with the view. Only
// the base part is left here, so the base's saveState writes.
TreeWidgetBase::~TreeWidgetBase()
{
    if (m_saveTimer->isActive())
        TreeWidgetBase::saveState();
}

void TreeWidgetBase::addIconMenuItem(IconMenuItem* item, const QSize& iconSize)
{
    m_iconMenu.addItem(this, item, iconSize);
    m_iconMenuEnabled = true;
}

void TreeWidgetBase::addIconMenuItem(QAction* action, const QString& imageFile, int x)
{
    // A view whose icon size was never set draws its icons at the style's
    // small size.
    QSize size = iconSize();
    if (!size.isValid()) {
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        size = QSize(side, side);
    }
    auto* item = new IconMenuItem(&m_iconMenu);
    item->image = QImage(imageFile).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    item->action = action;
    item->x = x != 0 ? x : indentation();
    addIconMenuItem(item, size);
}

void TreeWidgetBase::addHiddenAction(QAction* action)
{
    if (action->isSeparator() || !m_contextActions.contains(action))
        m_contextActions.append(action);
}

void TreeWidgetBase::setSort(int column, int order)
{
    m_sortColumn = column;
    m_sortOrder = order;
}

QString TreeWidgetBase::sortKey(const char* name) const
{
    return QStringLiteral("%1_%2").arg(objectName(), QLatin1String(name));
}

void TreeWidgetBase::initTree()
{
    if (!m_signalsConnected)
        connectSignals();
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    restoreState();
    m_signalsConnected = true;
}

void TreeWidgetBase::connectSignals()
{
    QHeaderView* head = header();
    connect(head, &QWidget::customContextMenuRequested, this, &TreeWidgetBase::slot_HeaderContextMenu);
    connect(head, &QHeaderView::sectionResized, this, &TreeWidgetBase::slot_sectionResized);
    connect(head, &QHeaderView::sectionMoved, this, &TreeWidgetBase::slot_sectionMoved);
    connect(head, &QHeaderView::sectionDoubleClicked, this, &TreeWidgetBase::slot_headerDoubleClicked);
    connect(head, &QHeaderView::sectionClicked, this, &TreeWidgetBase::slot_headerClicked);
    connect(this, &QTreeWidget::itemActivated, this, &TreeWidgetBase::slot_stationActivated);
    connect(this, &QTreeWidget::itemExpanded, this, &TreeWidgetBase::slot_Expanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TreeWidgetBase::slot_Collapsed);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TreeWidgetBase::slot_DoubleClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeWidgetBase::slot_selectionChanged);
    connect(this, &QAbstractItemView::doubleClicked, this, &TreeWidgetBase::slot_doubleClicked);
    connect(this, &QAbstractItemView::activated, this, &TreeWidgetBase::slot_Activated);
    connect(this, &QWidget::customContextMenuRequested, this, &TreeWidgetBase::slot_ContextMenu);
}

void TreeWidgetBase::restoreState()
{
    if (objectName().isEmpty()) {
        qCDebug(lcUi) << "TreeWidgetBase::restoreState view without an object name";
        return;
    }
    QSettings settings(Settings::iniFile(), QSettings::IniFormat);
    restoreHeaderState(settings.value(objectName()).toByteArray());
    const QVariant column = settings.value(sortKey("SortColumn"));
    if (column.isValid())
        m_sortColumn = column.toInt();
    const QVariant order = settings.value(sortKey("SortOrder"));
    if (order.isValid())
        m_sortOrder = order.toInt();
}

bool TreeWidgetBase::restoreHeaderState(const QByteArray& bytes)
{
    return QT_EXT::restoreHeaderState(header(), bytes);
}

void TreeWidgetBase::saveState()
{
    if (objectName().isEmpty())
        return;
    QSettings settings(Settings::iniFile(), QSettings::IniFormat);
    settings.setValue(objectName(), header()->saveState());
    settings.setValue(sortKey("SortColumn"), m_sortColumn);
    settings.setValue(sortKey("SortOrder"), m_sortOrder);
}

// Changes within the delay end in one write.
void TreeWidgetBase::scheduleSaveState()
{
    if (!m_saveTimer->isActive())
        m_saveTimer->start();
}

void TreeWidgetBase::slot_saveState()
{
    saveState();
}

// A change made before the reset must not bring the old layout back.
void TreeWidgetBase::resetColumns()
{
    m_saveTimer->stop();
    if (!objectName().isEmpty())
        QSettings(Settings::iniFile(), QSettings::IniFormat).setValue(objectName(), QByteArray());
}

bool TreeWidgetBase::toggleExpandLastColumn()
{
    header()->setStretchLastSection(!header()->stretchLastSection());
    return header()->stretchLastSection();
}

void TreeWidgetBase::onItemExpanded(QTreeWidgetItem*)
{
}

void TreeWidgetBase::onItemCollapsed(QTreeWidgetItem*)
{
}

void TreeWidgetBase::onHeaderDoubleClicked(int)
{
}

void TreeWidgetBase::onHeaderClicked(int)
{
    scheduleSaveState();
}

void TreeWidgetBase::onItemDoubleClicked(QTreeWidgetItem*, int)
{
}

void TreeWidgetBase::onItemActivated(QTreeWidgetItem*, int)
{
}

void TreeWidgetBase::onIndexDoubleClicked(const QModelIndex&)
{
}

void TreeWidgetBase::onIndexActivated(const QModelIndex& index)
{
    onIndexDoubleClicked(index);
}

void TreeWidgetBase::onSelectionChanged()
{
}

void TreeWidgetBase::onShowIconMenu(QModelIndex&, IconMenu*)
{
}

bool TreeWidgetBase::isColumnToggleable(int)
{
    return true;
}

void TreeWidgetBase::slot_Expanded(QTreeWidgetItem* item)
{
    onItemExpanded(item);
}

void TreeWidgetBase::slot_Collapsed(QTreeWidgetItem* item)
{
    onItemCollapsed(item);
}

void TreeWidgetBase::slot_DoubleClicked(QTreeWidgetItem* item, int column)
{
    onItemDoubleClicked(item, column);
}

void TreeWidgetBase::slot_stationActivated(QTreeWidgetItem* item, int column)
{
    onItemActivated(item, column);
}

void TreeWidgetBase::slot_doubleClicked(const QModelIndex& index)
{
    onIndexDoubleClicked(index);
}

void TreeWidgetBase::slot_Activated(const QModelIndex& index)
{
    onIndexActivated(index);
}

void TreeWidgetBase::slot_selectionChanged()
{
    onSelectionChanged();
}

void TreeWidgetBase::slot_headerDoubleClicked(int section)
{
    onHeaderDoubleClicked(section);
}

void TreeWidgetBase::slot_showIconMenu(QModelIndex& index, IconMenu* menu)
{
    onShowIconMenu(index, menu);
}

void TreeWidgetBase::slot_headerClicked(int section)
{
    onHeaderClicked(section);
    setSort(section, header()->sortIndicatorOrder());
    scheduleSaveState();
}

void TreeWidgetBase::slot_sectionMoved(int column, int oldVisualIndex, int newVisualIndex)
{
    if (!m_signalsConnected)
        return;
    if (m_columnSignalsEnabled)
        emit signal_columnMoved(this, column, oldVisualIndex, newVisualIndex);
    scheduleSaveState();
}

void TreeWidgetBase::slot_sectionResized(int column, int oldSize, int newSize)
{
    if (!m_signalsConnected)
        return;
    if (m_columnSignalsEnabled)
        emit signal_columnResized(this, column, oldSize, newSize);
    scheduleSaveState();
}

void TreeWidgetBase::slot_HeaderContextMenu(const QPoint& position)
{
    showHeaderMenu(header()->mapToGlobal(position));
}

void TreeWidgetBase::slot_mouseButtonLeft(QWidget* widget, const QPoint& globalPosition)
{
    if (widget == header())
        showHeaderMenu(globalPosition);
}

void TreeWidgetBase::showHeaderMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    if (!fillHeaderMenu(&menu, globalPosition))
        return;
    setMenuAccelerators(menu.actions(), false);
    menu.exec(globalPosition);
}

bool TreeWidgetBase::fillHeaderMenu(QMenu* menu, const QPoint&)
{
    const QHeaderView* head = header();
    if (!m_headerMenuEnabled || !head || head->count() == 0)
        return false;
    for (int i = 0; i < head->count(); ++i) {
        if (!isColumnToggleable(i))
            continue;
        QAction* entry = menu->addAction(model()->headerData(i, Qt::Horizontal).toString());
        entry->setCheckable(true);
        entry->setChecked(!head->isSectionHidden(i));
        entry->setData(i);
        connect(entry, &QAction::triggered, this, &TreeWidgetBase::slot_ToggleColumnActionTriggered);
    }
    menu->addSeparator();
    m_expandLastColumnAction = menu->addAction(tr("Expand last column"));
    m_expandLastColumnAction->setCheckable(true);
    m_expandLastColumnAction->setChecked(head->stretchLastSection());
    connect(m_expandLastColumnAction, &QAction::triggered, this, &TreeWidgetBase::slot_ExpandLastColumn);
    menu->addSeparator();
    QAction* reset = menu->addAction(tr("Reset columns"));
    connect(reset, &QAction::triggered, this, &TreeWidgetBase::slot_ToggleColumnActionTriggered);
    return true;
}

// The first column's entry resets instead of hiding: the first column
// always stays.
void TreeWidgetBase::slot_ToggleColumnActionTriggered(bool checked)
{
    const auto* entry = qobject_cast<QAction*>(sender());
    if (!entry)
        return;
    bool isNumber = false;
    const int column = entry->data().toInt(&isNumber);
    if (!isNumber || column == 0) {
        resetColumns();
        return;
    }
    if (column < columnCount())
        setColumnHidden(column, !checked);
}

void TreeWidgetBase::slot_ExpandLastColumn()
{
    const bool stretched = toggleExpandLastColumn();
    if (m_expandLastColumnAction)
        m_expandLastColumnAction->setChecked(stretched);
}

void TreeWidgetBase::slot_ContextMenu(const QPoint& position)
{
    m_contextItem = itemAt(position);
    showContextMenu(viewport()->mapToGlobal(position));
}

void TreeWidgetBase::contextMenuEvent(QContextMenuEvent* event)
{
    m_contextItem = itemAt(event->pos());
    showContextMenu(event->globalPos());
}

void TreeWidgetBase::showContextMenu(const QPoint& globalPosition)
{
    if (m_contextActions.isEmpty())
        return;
    QMenu menu(this);
    menu.addActions(m_contextActions);
    menu.exec(globalPosition);
}

void TreeWidgetBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_iconMenuEnabled)
        m_iconMenu.mouseMove(this, event);
    QTreeWidget::mouseMoveEvent(event);
}

void TreeWidgetBase::leaveEvent(QEvent* event)
{
    if (m_iconMenuEnabled)
        m_iconMenu.leave(this);
    QTreeWidget::leaveEvent(event);
}

// A wheel turn scrolls the row away from under the bar.
bool TreeWidgetBase::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Wheel && m_iconMenuEnabled)
        m_iconMenu.leave(this);
    return QTreeWidget::viewportEvent(event);
}

void TreeWidgetBase::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    m_boldFont = boldCopy(font());
    header()->setFont(font());
}

} // namespace QT_EXT
