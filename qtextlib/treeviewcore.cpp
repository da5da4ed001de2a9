/*
 * Keeps a tree view's column layout and sort between runs and serves its header menu, action menu
 * and icon bar. Control starts at initTree, which connects the header's and the view's signals to
 * the hooks and then restores the saved state. From then on header changes pass through
 * sectionMoved, sectionResized or headerClicked to scheduleSaveState, whose timer ends in
 * saveState. Moves and resizes are ignored while m_signalsConnected is false, which keeps the
 * restore itself from counting as a change.
 */
#include "qtextlib/treeviewcore.h"

#include "qtextlib/headerstate.h"
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/settings.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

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

TreeViewCore::TreeViewCore(QTreeView* view)
    : m_view(view)
    , m_boldFont(boldCopy(view->font()))
    , m_saveTimer(new QTimer(view))
{
    m_saveTimer->setSingleShot(true);
    // A coarse timer may fire a twentieth early: the layout is saved two
    // seconds after the first change, not before.
    m_saveTimer->setTimerType(Qt::PreciseTimer);
    m_saveTimer->setInterval(kStateSaveDelayMs);
    // The call is virtual, so a subclass that overrides saveState also takes part in the delayed
    // save.
    QObject::connect(m_saveTimer, &QTimer::timeout, view, [this] { saveState(); });
    QObject::connect(&m_iconMenu, &IconMenu::signal_showIconMenu, view,
                     [this](QModelIndex& index, IconMenu* menu) { onShowIconMenu(index, menu); });
}

// The view's own part is gone by now (its Qt base is not), so the core's
// saveState writes; the Qt base's teardown must not reach the core.
TreeViewCore::~TreeViewCore()
{
    if (m_saveTimer->isActive())
        TreeViewCore::saveState();
    m_saveTimer->stop();
    // The lambdas connected in this class capture the core but use the view as their context
    // object, so cutting the connections that end in the view cuts them all.
    QObject::disconnect(m_view->header(), nullptr, m_view, nullptr);
    QObject::disconnect(m_view, nullptr, m_view, nullptr);
}

void TreeViewCore::addIconMenuItem(IconMenuItem* item, const QSize& iconSize)
{
    m_iconMenu.addItem(m_view, item, iconSize);
    m_iconMenuEnabled = true;
}

void TreeViewCore::addIconMenuItem(QAction* action, const QString& imageFile, int x)
{
    // A view whose icon size was never set draws its icons at the style's
    // small size.
    QSize size = m_view->iconSize();
    if (!size.isValid()) {
        const int side = m_view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view);
        size = QSize(side, side);
    }
    auto* item = new IconMenuItem(&m_iconMenu);
    // The aspect ratio is kept: a 32 x 16 image for a 16 x 16 icon becomes 16 x 8.
    item->image = QImage(imageFile).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    item->action = action;
    item->x = x != 0 ? x : m_view->indentation();
    addIconMenuItem(item, size);
}

void TreeViewCore::addHiddenAction(QAction* action)
{
    if (action->isSeparator() || !m_contextActions.contains(action))
        m_contextActions.append(action);
}

// Only records the two values. It neither sorts the rows nor starts a save; headerClicked
// schedules the save itself.
void TreeViewCore::setSort(int column, int order)
{
    m_sortColumn = column;
    m_sortOrder = order;
}

QString TreeViewCore::sortKey(const char* name) const
{
    // Both parts go into one arg call, so an object name that itself contains "%2" is kept as it
    // is.
    return QStringLiteral("%1_%2").arg(m_view->objectName(), QLatin1String(name));
}

void TreeViewCore::initTree()
{
    // A later call restores the state again without doubling the connections.
    if (!m_signalsConnected)
        connectSignals();
    // Without tracking, move events arrive only while a button is held, and the icon bar would not
    // notice a hovering pointer.
    m_view->setMouseTracking(true);
    m_view->viewport()->setMouseTracking(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    // On the first call the flag is still false here, so the moves and resizes caused by the
    // restore neither emit column signals nor start a save. Setting the flag earlier would write
    // back what was just read.
    restoreState();
    m_signalsConnected = true;
}

void TreeViewCore::connectSignals()
{
    QHeaderView* head = m_view->header();
    QObject::connect(head, &QWidget::customContextMenuRequested, m_view,
                     [this, head](const QPoint& position) { showHeaderMenu(head->mapToGlobal(position)); });
    QObject::connect(head, &QHeaderView::sectionResized, m_view,
                     [this](int column, int oldSize, int newSize) { sectionResized(column, oldSize, newSize); });
    QObject::connect(head, &QHeaderView::sectionMoved, m_view,
                     [this](int column, int from, int to) { sectionMoved(column, from, to); });
    QObject::connect(head, &QHeaderView::sectionDoubleClicked, m_view,
                     [this](int section) { onHeaderDoubleClicked(section); });
    QObject::connect(head, &QHeaderView::sectionClicked, m_view, [this](int section) { headerClicked(section); });
    QObject::connect(m_view, &QAbstractItemView::doubleClicked, m_view,
                     [this](const QModelIndex& index) { onIndexDoubleClicked(index); });
    QObject::connect(m_view, &QAbstractItemView::activated, m_view,
                     [this](const QModelIndex& index) { onIndexActivated(index); });
    // Pure virtual in the core, which is why the wiring waits for initTree: in the core's
    // constructor the subclass does not exist yet.
    connectViewSignals();
}

void TreeViewCore::restoreState()
{
    if (m_view->objectName().isEmpty()) {
        qCDebug(lcUi) << "TreeViewCore::restoreState view without an object name";
        return;
    }
    restoreHeaderState(Settings::value(m_view->objectName()).toByteArray());
    const QVariant column = Settings::value(sortKey("SortColumn"));
    // An invalid value leaves the column as it is, so a default given by setSort before initTree
    // holds until a sort has been saved. The rows are not sorted here; the values are read through
    // sortColumn and sortOrder.
    if (column.isValid())
        m_sortColumn = column.toInt();
    const QVariant order = Settings::value(sortKey("SortOrder"));
    if (order.isValid())
        m_sortOrder = order.toInt();
}

bool TreeViewCore::restoreHeaderState(const QByteArray& bytes)
{
    // The qualifier picks the free function of the same name; without it the name would mean this
    // method.
    return QT_EXT::restoreHeaderState(m_view->header(), bytes);
}

void TreeViewCore::saveState()
{
    if (m_view->objectName().isEmpty())
        return;
    Settings::setValue(m_view->objectName(), m_view->header()->saveState());
    Settings::setValue(sortKey("SortColumn"), m_sortColumn);
    Settings::setValue(sortKey("SortOrder"), m_sortOrder);
}

// Changes within the delay end in one write.
void TreeViewCore::scheduleSaveState()
{
    // A running timer is not restarted, so a long drag cannot put off the save: changes at 0, 0.5
    // and 1.9 seconds are written at 2 seconds, and a change at 2.1 seconds starts a new wait that
    // ends at 4.1.
    if (!m_saveTimer->isActive())
        m_saveTimer->start();
}

// A change made before the reset must not bring the old layout back.
void TreeViewCore::resetColumns()
{
    m_saveTimer->stop();
    // The empty value makes the next restore leave the header alone. The two sort keys are not
    // touched.
    if (!m_view->objectName().isEmpty())
        Settings::setValue(m_view->objectName(), QByteArray());
}

bool TreeViewCore::toggleExpandLastColumn()
{
    QHeaderView* head = m_view->header();
    head->setStretchLastSection(!head->stretchLastSection());
    return head->stretchLastSection();
}

void TreeViewCore::onHeaderDoubleClicked(int)
{
}

void TreeViewCore::onHeaderClicked(int)
{
    scheduleSaveState();
}

void TreeViewCore::onIndexDoubleClicked(const QModelIndex&)
{
}

void TreeViewCore::onIndexActivated(const QModelIndex& index)
{
    // A subclass that overrides only the double-click hook thus also answers an activation from
    // the keyboard.
    onIndexDoubleClicked(index);
}

void TreeViewCore::onShowIconMenu(QModelIndex&, IconMenu*)
{
}

bool TreeViewCore::isColumnToggleable(int)
{
    return true;
}

void TreeViewCore::headerClicked(int section)
{
    // The hook runs first, so inside it sortColumn and sortOrder still give the previous sort. The
    // save is scheduled below even when an override does not call the base hook.
    onHeaderClicked(section);
    setSort(section, m_view->header()->sortIndicatorOrder());
    scheduleSaveState();
}

void TreeViewCore::sectionMoved(int column, int oldVisualIndex, int newVisualIndex)
{
    if (!m_signalsConnected)
        return;
    // Switching the column signals off silences the receivers only; the change is still saved.
    if (m_columnSignalsEnabled)
        emitColumnMoved(column, oldVisualIndex, newVisualIndex);
    scheduleSaveState();
}

void TreeViewCore::sectionResized(int column, int oldSize, int newSize)
{
    if (!m_signalsConnected)
        return;
    if (m_columnSignalsEnabled)
        emitColumnResized(column, oldSize, newSize);
    scheduleSaveState();
}

void TreeViewCore::showHeaderMenu(const QPoint& globalPosition)
{
    QMenu menu(m_view);
    // An override can refuse the menu by returning false, or add entries of its own before it is
    // shown.
    if (!fillHeaderMenu(&menu, globalPosition))
        return;
    setMenuAccelerators(menu.actions(), false);
    menu.exec(globalPosition);
}

bool TreeViewCore::fillHeaderMenu(QMenu* menu, const QPoint&)
{
    const QHeaderView* head = m_view->header();
    // A view without a model has a header without sections, so this test also guards the
    // headerData call in the loop.
    if (!m_headerMenuEnabled || !head || head->count() == 0)
        return false;
    for (int i = 0; i < head->count(); ++i) {
        if (!isColumnToggleable(i))
            continue;
        QAction* entry = menu->addAction(m_view->model()->headerData(i, Qt::Horizontal).toString());
        entry->setCheckable(true);
        entry->setChecked(!head->isSectionHidden(i));
        // This is the logical index, so the entries follow the model's column order even after the
        // user has moved columns, and toggleColumn still finds the right one.
        entry->setData(i);
        QObject::connect(entry, &QAction::triggered, m_view, [this, entry](bool checked) { toggleColumn(entry, checked); });
    }
    menu->addSeparator();
    m_expandLastColumnAction = menu->addAction(QObject::tr("Expand last column"));
    m_expandLastColumnAction->setCheckable(true);
    m_expandLastColumnAction->setChecked(head->stretchLastSection());
    QObject::connect(m_expandLastColumnAction, &QAction::triggered, m_view, [this] { expandLastColumn(); });
    menu->addSeparator();
    QAction* reset = menu->addAction(QObject::tr("Reset columns"));
    // The reset entry carries no data, which is how toggleColumn tells it from a column's entry.
    QObject::connect(reset, &QAction::triggered, m_view, [this, reset](bool checked) { toggleColumn(reset, checked); });
    return true;
}

// The first column's entry resets instead of hiding: the first column
// always stays.
void TreeViewCore::toggleColumn(QAction* entry, bool checked)
{
    bool isNumber = false;
    // An entry without data gives 0 with isNumber false, so the flag is needed to tell the reset
    // entry from column 0; both lead to a reset.
    const int column = entry->data().toInt(&isNumber);
    if (!isNumber || column == 0) {
        resetColumns();
        return;
    }
    // The checked state is the one after the click: unticking column 2 arrives as false and hides
    // it. Hiding or showing a column resizes its section, so the change reaches sectionResized and
    // is saved from there.
    if (column < m_view->header()->count())
        m_view->setColumnHidden(column, !checked);
}

void TreeViewCore::expandLastColumn()
{
    const bool stretched = toggleExpandLastColumn();
    // The menu owns this action, so the guarded pointer turns null once the menu is gone.
    if (m_expandLastColumnAction)
        m_expandLastColumnAction->setChecked(stretched);
}

void TreeViewCore::showContextMenu(const QPoint& globalPosition)
{
    if (m_contextActions.isEmpty())
        return;
    QMenu menu(m_view);
    // The menu only shows these actions and does not own them, so they outlive it and serve the
    // next request.
    menu.addActions(m_contextActions);
    menu.exec(globalPosition);
}

void TreeViewCore::coreMouseMove(QMouseEvent* event)
{
    if (m_iconMenuEnabled)
        m_iconMenu.mouseMove(m_view, event);
}

void TreeViewCore::coreLeave()
{
    if (m_iconMenuEnabled)
        m_iconMenu.leave(m_view);
}

// A wheel turn scrolls the row away from under the bar.
void TreeViewCore::coreViewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Wheel && m_iconMenuEnabled)
        m_iconMenu.leave(m_view);
}

void TreeViewCore::coreChangeEvent(QEvent* event)
{
    if (event->type() != QEvent::FontChange)
        return;
    m_boldFont = boldCopy(m_view->font());
    // The header is a widget of its own, so setting its font sends no font change back to this
    // view.
    m_view->header()->setFont(m_view->font());
}

} // namespace QT_EXT
