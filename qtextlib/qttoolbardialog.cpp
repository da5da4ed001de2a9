/*
 * Lets the user arrange actions on tool bars. Showing the dialog copies the manager's bars into
 * ToolBarEntry objects and per-entry action lists, in which a null action stands for a separator.
 * The slots edit these lists together with the visible rows, and Apply hands the lists to the
 * manager. Rows, entries and bars are tied together by pointer, so sorting or renaming a row
 * breaks nothing, but a link has to go when its row or entry goes. Signals for a changed current
 * row choose the entry being edited, so a row must be linked before it is made current.
 */
#include "qtextlib/qttoolbardialog.h"

#include "qtextlib/qtfulltoolbarmanager.h"
#include "qtextlib/qttoolbarmanager.h"
#include "qtextlib/toolbarentry.h"
#include "ui_qttoolbardialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolBar>

namespace QT_EXT {

namespace {

const int kActionAlignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic;

// Category names and tool bar titles are translated like the program's
// other plain texts.
QString translatedName(const QString& text)
{
    // Text without a translation comes back unchanged, so a title typed by the user is shown as
    // typed.
    return QCoreApplication::translate("QObject", text.toUtf8().constData());
}

// Takes its own copy of the text, so the action keeps its mnemonic: "&Open" is listed as "Open".
QString withoutMnemonics(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

QtToolBarDialog::QtToolBarDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::QtToolBarDialog>())
{
    m_ui->setupUi(this);
    m_separatorText = tr("< S E P A R A T O R >");
    m_ui->actionTree->setColumnCount(1);
    m_ui->actionTree->setRootIsDecorated(false);
    m_ui->actionTree->header()->hide();
    // The combo boxes are filled before the signals are connected, because adding the first item
    // selects it and would otherwise call the look slots.
    fillComboBoxes();
    connectSignals();
    m_ui->defaultButton->hide();
    updateButtons();
    centre();
}

QtToolBarDialog::~QtToolBarDialog()
{
    // Frees the entries, which have no other owner. A dialog destroyed while visible cannot rely
    // on hideEvent for this, as the base destructor no longer reaches this class's override.
    clearOld();
}

// The second argument of each item is the value that selectValue searches for and that the look
// slots write to the bar; the sizes are icon edges in pixels.
void QtToolBarDialog::fillComboBoxes()
{
    m_ui->cbButtonLabels->addItem(tr("Icon only"), int(Qt::ToolButtonIconOnly));
    m_ui->cbButtonLabels->addItem(tr("Text only"), int(Qt::ToolButtonTextOnly));
    m_ui->cbButtonLabels->addItem(tr("Text below icon"), int(Qt::ToolButtonTextUnderIcon));
    m_ui->cbButtonLabels->addItem(tr("Text to the right"), int(Qt::ToolButtonTextBesideIcon));
    m_ui->cbButtonSize->addItem(tr("Small"), 16);
    m_ui->cbButtonSize->addItem(tr("Medium"), 24);
    m_ui->cbButtonSize->addItem(tr("Large"), 32);
    m_ui->cbButtonSize->addItem(tr("Largest"), 48);
}

void QtToolBarDialog::connectSignals()
{
    connect(m_ui->newButton, &QAbstractButton::clicked, this, &QtToolBarDialog::newClicked);
    connect(m_ui->removeButton, &QAbstractButton::clicked, this, &QtToolBarDialog::removeClicked);
    connect(m_ui->renameButton, &QAbstractButton::clicked, this, &QtToolBarDialog::renameClicked);
    connect(m_ui->defaultButton, &QAbstractButton::clicked, this, &QtToolBarDialog::defaultClicked);
    connect(m_ui->okButton, &QAbstractButton::clicked, this, &QtToolBarDialog::okClicked);
    connect(m_ui->applyButton, &QAbstractButton::clicked, this, &QtToolBarDialog::applyClicked);
    connect(m_ui->cancelButton, &QAbstractButton::clicked, this, &QtToolBarDialog::cancelClicked);
    connect(m_ui->upButton, &QAbstractButton::clicked, this, &QtToolBarDialog::upClicked);
    connect(m_ui->downButton, &QAbstractButton::clicked, this, &QtToolBarDialog::downClicked);
    connect(m_ui->leftButton, &QAbstractButton::clicked, this, &QtToolBarDialog::leftClicked);
    connect(m_ui->rightButton, &QAbstractButton::clicked, this, &QtToolBarDialog::rightClicked);
    connect(m_ui->actionTree, &QTreeWidget::currentItemChanged, this, &QtToolBarDialog::currentActionChanged);
    connect(m_ui->toolBarList, &QListWidget::currentItemChanged, this, &QtToolBarDialog::currentToolBarChanged);
    connect(m_ui->currentToolBarList, &QListWidget::currentItemChanged, this,
            &QtToolBarDialog::currentToolBarActionChanged);
    connect(m_ui->actionTree, &QTreeWidget::itemDoubleClicked, this, &QtToolBarDialog::rightClicked);
    connect(m_ui->currentToolBarList, &QListWidget::itemDoubleClicked, this, &QtToolBarDialog::leftClicked);
    // itemChanged is emitted for a new colour or new flags as well as for edited text, so
    // toolBarRenamed also runs when nothing was renamed.
    connect(m_ui->toolBarList, &QListWidget::itemChanged, this, &QtToolBarDialog::toolBarRenamed);
    connect(m_ui->cbButtonLabels, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QtToolBarDialog::slot_currentIndexChangedLabels);
    connect(m_ui->cbButtonSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QtToolBarDialog::slot_currentIndexChangedSize);
}

// The parent's area in screen coordinates, so that a parent inside a
// window (a tool bar) centres the dialog on itself too. The form's size
// grows first where the layout needs more, as it would on the first show.
void QtToolBarDialog::centre()
{
    resize(size().expandedTo(minimumSizeHint()));
    QRect area;
    if (QWidget* parent = parentWidget())
        area = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    // An area starting at x 100 and 1000 wide places a dialog 400 wide at 100 + 300 = 400. A
    // dialog larger than the area gets a negative offset and overlaps it equally on both sides.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

// Accepts null, which detaches the dialog. While hidden, only the pointer changes and the next
// show fills the lists; while visible, the working copy is replaced at once and edits not yet
// applied are lost.
void QtToolBarDialog::setToolBarManager(QtToolBarManager* manager)
{
    QtFullToolBarManager* full = manager ? manager->fullToolBarManager() : nullptr;
    if (full == m_toolBarManager)
        return;
    if (isVisible())
        clearOld();
    m_toolBarManager = full;
    if (isVisible())
        fillNew();
}

void QtToolBarDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. The working copy still exists then, and filling again would add every row a second
    // time.
    if (!event->spontaneous())
        fillNew();
}

void QtToolBarDialog::hideEvent(QHideEvent* event)
{
    // Minimising must keep the user's unapplied edits, so only a hide requested by the program
    // drops them.
    if (!event->spontaneous())
        clearOld();
    QDialog::hideEvent(event);
}

// ---- filling and clearing the working copy ----------------------------------

void QtToolBarDialog::fillNew()
{
    if (!m_toolBarManager)
        return;
    // The tree has to be filled first: it registers each widget action with no owner, and doing
    // that after fillToolBarList would wipe out the owners found there.
    fillActionTree();
    fillToolBarList();
    m_ui->toolBarList->sortItems();
    updateButtons();
    fitListsToLabels();
}

// Both lists show every label whole, the separator's too: they are as wide
// as the action tree's widest row, and the dialog grows to hold them,
// centred again.
void QtToolBarDialog::fitListsToLabels()
{
    QTreeWidget* tree = m_ui->actionTree;
    // QTreeView makes this function protected while the base class has it public, hence the cast;
    // the call is virtual and still runs the tree's version.
    const int rows = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0);
    const int scrollBar = tree->verticalScrollBar()->sizeHint().width();
    // For example, a row hint of 200, an indentation of 20, a frame of 1 and a scroll bar of 15
    // give 200 + 20 + 2 + 15 = 237 pixels.
    const int width = rows + tree->indentation() + 2 * tree->frameWidth() + scrollBar;
    tree->setMinimumWidth(width);
    m_ui->currentToolBarList->setMinimumWidth(width);
    centre();
}

void QtToolBarDialog::fillActionTree()
{
    auto* separatorRow = new QTreeWidgetItem(m_ui->actionTree);
    separatorRow->setText(0, m_separatorText);
    // The link must exist before the row becomes current, since currentActionChanged accepts only
    // rows it finds in this map.
    m_actionOfTreeRow.insert(separatorRow, nullptr);
    m_ui->actionTree->setCurrentItem(separatorRow);
    m_currentActionRow = separatorRow;

    const QStringList categories = m_toolBarManager->categories();
    for (const QString& category : categories) {
        auto* categoryRow = new QTreeWidgetItem(m_ui->actionTree);
        categoryRow->setText(0, translatedName(category));
        const QList<QAction*> actions = m_toolBarManager->categoryActions(category);
        for (QAction* action : actions) {
            auto* row = new QTreeWidgetItem(categoryRow);
            const QString text = withoutMnemonics(action->text());
            row->setText(0, text);
            row->setToolTip(0, text);
            row->setIcon(0, action->icon());
            row->setTextAlignment(0, kActionAlignment);
            row->setFlags(row->flags() | Qt::ItemIsDragEnabled);
            m_actionOfTreeRow.insert(row, action);
            if (m_toolBarManager->isWidgetAction(action)) {
                row->setForeground(0, Qt::blue);
                // From here on, being a key in this map is what marks an action as a widget
                // action; a null value means that no working list holds it yet.
                m_widgetActionOwner.insert(action, nullptr);
            }
        }
        categoryRow->setExpanded(true);
    }
}

// The first bar's row becomes current at once; the colour and flag changes
// of this and every later row then pass through toolBarRenamed, so each
// entry ends up named as its row shows it.
void QtToolBarDialog::fillToolBarList()
{
    const QMap<QToolBar*, QList<QAction*>> toolBars = m_toolBarManager->allToolBarActions();
    for (auto it = toolBars.cbegin(); it != toolBars.cend(); ++it) {
        QToolBar* toolBar = it.key();
        auto* entry = new ToolBarEntry(toolBar);
        m_allEntries.insert(entry);
        m_entryOfToolBar.insert(toolBar, entry);
        auto* row = new QListWidgetItem(translatedName(toolBar->windowTitle()), m_ui->toolBarList);
        m_entryOfRow.insert(row, entry);
        m_rowOfEntry.insert(entry, row);
        for (QAction* action : it.value()) {
            if (m_toolBarManager->isWidgetAction(action))
                setWidgetActionOwner(action, entry);
        }
        // The list has to be stored before the row is made current below, because
        // currentToolBarChanged reads it to fill the right-hand list.
        m_workingLists.insert(entry, it.value());
        if (it == toolBars.cbegin())
            m_ui->toolBarList->setCurrentItem(row);
        // Default bars are shown in green and keep a fixed name; only the other rows can be edited
        // in place.
        if (m_toolBarManager->isDefaultToolBar(toolBar))
            row->setForeground(Qt::darkGreen);
        else
            row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
}

// Emptying a view does not report its current row going, so the links
// and current rows are dropped here rather than in the slots.
void QtToolBarDialog::clearOld()
{
    m_ui->actionTree->clear();
    m_ui->toolBarList->clear();
    m_ui->currentToolBarList->clear();
    const QList<QAbstractButton*> buttons = {m_ui->newButton,  m_ui->removeButton, m_ui->upButton,
                                             m_ui->downButton, m_ui->leftButton,   m_ui->rightButton};
    for (QAbstractButton* button : buttons)
        button->setEnabled(false);
    m_workingLists.clear();
    m_entryOfToolBar.clear();
    m_createdEntries.clear();
    m_removedEntries.clear();
    // This set holds every living entry, including created ones and those waiting for removal, so
    // each is deleted exactly once. The other containers only borrow the pointers.
    qDeleteAll(m_allEntries);
    m_allEntries.clear();
    m_currentActionRow = nullptr;
    m_actionOfTreeRow.clear();
    m_currentEntry = nullptr;
    m_entryOfRow.clear();
    m_rowOfEntry.clear();
    m_widgetActionOwner.clear();
    m_entryWidgetActions.clear();
}

void QtToolBarDialog::updateButtons()
{
    // The guarded pointer becomes null by itself when the manager is destroyed, and these buttons
    // then go off at the next update.
    const bool managed = m_toolBarManager;
    const int row = m_ui->currentToolBarList->currentRow();
    const int count = m_ui->currentToolBarList->count();
    const bool removable = managed && !isDefault(m_currentEntry);
    m_ui->newButton->setEnabled(managed);
    m_ui->removeButton->setEnabled(removable);
    m_ui->renameButton->setEnabled(removable);
    m_ui->upButton->setEnabled(managed && row > 0);
    // currentRow is -1 without a selection. With three rows, row 2 fails 2 < 2 and cannot go down,
    // and row 0 cannot go up.
    m_ui->downButton->setEnabled(managed && row >= 0 && row < count - 1);
    m_ui->leftButton->setEnabled(managed && row >= 0);
    // The separator row counts as a valid choice here although its action is null, because the row
    // pointer is tested and not the action.
    m_ui->rightButton->setEnabled(managed && m_currentActionRow && m_currentEntry);
}

// A bar made in the dialog has no real tool bar until Apply, so it is not a default one; neither
// is a null entry.
bool QtToolBarDialog::isDefault(const ToolBarEntry* entry) const
{
    return entry && entry->toolBar() && m_toolBarManager && m_toolBarManager->isDefaultToolBar(entry->toolBar());
}

// ---- current rows -----------------------------------------------------------

void QtToolBarDialog::currentActionChanged(QTreeWidgetItem* current)
{
    // Tests for the key rather than the value: the separator row maps to null but is allowed,
    // while a category row is absent and leaves nothing to add.
    m_currentActionRow = m_actionOfTreeRow.contains(current) ? current : nullptr;
    updateButtons();
}

// Switches the edited entry and rebuilds the right-hand list from its working list. defaultClicked
// also calls it directly to reload the row that is already current.
void QtToolBarDialog::currentToolBarChanged(QListWidgetItem* current)
{
    m_currentEntry = m_entryOfRow.value(current);
    m_ui->currentToolBarList->clear();
    updateButtons();
    if (!m_currentEntry)
        return;
    // Moving a combo box runs its slot, which writes the value just read back to this same bar, as
    // the list already reports the new row as current. An entry without a real bar leaves both
    // boxes as they were.
    if (QToolBar* toolBar = m_currentEntry->toolBar()) {
        selectValue(m_ui->cbButtonLabels, toolBar->toolButtonStyle());
        selectValue(m_ui->cbButtonSize, toolBar->iconSize().height());
    }
    const QList<QAction*> actions = m_workingLists.value(m_currentEntry);
    // Rows are added in list order, separators included, so that row i and element i stay a pair;
    // all editing slots index both with one number.
    for (QAction* action : actions)
        m_ui->currentToolBarList->addItem(action ? createActionRow(action) : createSeparatorRow());
    // Selecting the first row updates the buttons through its signal. For an empty list nothing is
    // selected, and the update made above stands.
    m_ui->currentToolBarList->setCurrentRow(0);
}

void QtToolBarDialog::currentToolBarActionChanged(QListWidgetItem*)
{
    updateButtons();
}

void QtToolBarDialog::selectValue(QComboBox* combo, int value)
{
    const int index = combo->findData(value);
    // A value that is not offered leaves the box alone: for a bar with 20 pixel icons findData
    // returns -1, so no slot runs and the bar keeps its size.
    if (index >= 0)
        combo->setCurrentIndex(index);
}

QListWidgetItem* QtToolBarDialog::createActionRow(QAction* action) const
{
    auto* row = new QListWidgetItem(action->icon(), withoutMnemonics(action->text()));
    row->setTextAlignment(kActionAlignment);
    if (m_widgetActionOwner.contains(action))
        row->setForeground(Qt::blue);
    return row;
}

QListWidgetItem* QtToolBarDialog::createSeparatorRow() const
{
    return new QListWidgetItem(m_separatorText);
}

// ---- button labels and size: set on the real bar at once --------------------

QToolBar* QtToolBarDialog::currentToolBar() const
{
    // Without a current row the lookup uses a null key, which has no entry, so the look slots do
    // nothing.
    const ToolBarEntry* entry = m_entryOfRow.value(m_ui->toolBarList->currentItem());
    return entry ? entry->toolBar() : nullptr;
}

void QtToolBarDialog::slot_currentIndexChangedLabels(int index)
{
    QToolBar* toolBar = currentToolBar();
    // The index is -1 when the combo box has no selection, and there is no item data to use then.
    if (toolBar && index >= 0)
        toolBar->setToolButtonStyle(Qt::ToolButtonStyle(m_ui->cbButtonLabels->itemData(index).toInt()));
}

void QtToolBarDialog::slot_currentIndexChangedSize(int index)
{
    QToolBar* toolBar = currentToolBar();
    if (!toolBar || index < 0)
        return;
    const int size = m_ui->cbButtonSize->itemData(index).toInt();
    toolBar->setIconSize(QSize(size, size));
}

// ---- editing the current tool bar's list ------------------------------------

// An action is on a tool bar at most once: adding it again moves it below
// the current row. Separators may be added any number of times.
void QtToolBarDialog::rightClicked()
{
    if (!m_currentActionRow || !m_currentEntry)
        return;
    QAction* action = m_actionOfTreeRow.value(m_currentActionRow);
    QListWidget* list = m_ui->currentToolBarList;
    // A reference, so the removal below changes the stored list and not a copy.
    QList<QAction*>& working = m_workingLists[m_currentEntry];
    QListWidgetItem* row = nullptr;
    if (action && working.contains(action)) {
        const int index = working.indexOf(action);
        // The action is itself the current row, so moving it below that row would change nothing.
        if (index == list->currentRow())
            return;
        row = list->takeItem(index);
        working.removeAt(index);
    } else if (action) {
        // Takes a widget action away from the bar that had it. That bar is not the one on show, so
        // no visible row has to be removed.
        if (m_widgetActionOwner.contains(action))
            moveWidgetAction(action, m_currentEntry);
        row = createActionRow(action);
    } else {
        row = createSeparatorRow();
    }
    // Read only after takeItem, which may have shifted the rows. With A, B, C and C current,
    // adding A leaves B, C with current row 1, and inserting at 2 gives B, C, A.
    const int current = list->currentRow();
    insertCurrentRow(current < 0 ? list->count() : current + 1, row, action);
}

// Puts the row and its action in at the same index, keeping view and working list in step. The
// list widget owns the row afterwards.
void QtToolBarDialog::insertCurrentRow(int index, QListWidgetItem* row, QAction* action)
{
    m_ui->currentToolBarList->insertItem(index, row);
    m_workingLists[m_currentEntry].insert(index, action);
    m_ui->currentToolBarList->setCurrentItem(row);
    updateButtons();
}

void QtToolBarDialog::leftClicked()
{
    QListWidget* list = m_ui->currentToolBarList;
    const int index = list->currentRow();
    if (index < 0 || !m_currentEntry)
        return;
    QAction* action = m_workingLists[m_currentEntry].takeAt(index);
    // The widget action becomes free for any bar but stays a key in the map, so it is still
    // recognised as a widget action.
    if (m_widgetActionOwner.contains(action))
        setWidgetActionOwner(action, nullptr);
    // takeItem hands the row over to the caller, so it must be deleted here.
    delete list->takeItem(index);
    if (list->count() > 0)
        list->setCurrentRow(qMin(index, list->count() - 1));
    updateButtons();
}

void QtToolBarDialog::upClicked()
{
    moveCurrentRow(-1);
}

void QtToolBarDialog::downClicked()
{
    moveCurrentRow(1);
}

// Shifts the current row by offset, -1 or 1 from the callers, and does nothing when the target
// would lie outside the list.
void QtToolBarDialog::moveCurrentRow(int offset)
{
    QListWidget* list = m_ui->currentToolBarList;
    const int index = list->currentRow();
    const int target = index + offset;
    if (index < 0 || !m_currentEntry || target < 0 || target >= list->count())
        return;
    QListWidgetItem* row = list->takeItem(index);
    list->insertItem(target, row);
    // move treats target as the position after removal, just as the take and insert above do: A,
    // B, C with index 0 and target 1 becomes B, A, C in both.
    m_workingLists[m_currentEntry].move(index, target);
    // Taking the row out made a neighbour current, so the moved row is selected again and repeated
    // clicks keep moving it.
    list->setCurrentItem(row);
    updateButtons();
}

// ---- widget actions: each in one working list at most -----------------------

void QtToolBarDialog::setWidgetActionOwner(QAction* action, ToolBarEntry* entry)
{
    if (ToolBarEntry* owner = m_widgetActionOwner.value(action)) {
        QSet<QAction*>& owned = m_entryWidgetActions[owner];
        owned.remove(action);
        if (owned.isEmpty())
            m_entryWidgetActions.remove(owner);
    }
    m_widgetActionOwner.insert(action, entry);
    if (entry)
        m_entryWidgetActions[entry].insert(action);
}

void QtToolBarDialog::moveWidgetAction(QAction* action, ToolBarEntry* entry)
{
    // An unowned action looks up a null key, finds no list and is simply assigned. If entry
    // already owns it, its list is left as it is.
    auto owner = m_workingLists.find(m_widgetActionOwner.value(action));
    if (owner != m_workingLists.end() && owner.key() != entry)
        owner->removeAll(action);
    setWidgetActionOwner(action, entry);
}

// Marks all widget actions of the entry as free. The entry's working list still names them, so the
// caller must replace or remove that list.
void QtToolBarDialog::releaseWidgetActions(ToolBarEntry* entry)
{
    const QSet<QAction*> owned = m_entryWidgetActions.take(entry);
    for (QAction* action : owned)
        m_widgetActionOwner.insert(action, nullptr);
}

// ---- tool bars: new, remove, rename -----------------------------------------

void QtToolBarDialog::newClicked()
{
    const QString name = tr("Custom Toolbar");
    auto* entry = new ToolBarEntry(name);
    m_allEntries.insert(entry);
    m_createdEntries.append(entry);
    m_workingLists.insert(entry, QList<QAction*>());
    // Created without a parent, so setting the flags emits no signal before the row is linked to
    // its entry.
    auto* row = new QListWidgetItem(name);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    m_entryOfRow.insert(row, entry);
    m_rowOfEntry.insert(entry, row);
    m_ui->toolBarList->addItem(row);
    m_ui->toolBarList->sortItems();
    m_ui->toolBarList->setCurrentItem(row);
    // Starts editing the name at once, which needs the editable flag set above. Equal names do no
    // harm, since entries are told apart by pointer.
    m_ui->toolBarList->editItem(row);
}

void QtToolBarDialog::removeClicked()
{
    ToolBarEntry* entry = m_entryOfRow.value(m_ui->toolBarList->currentItem());
    if (!entry || isDefault(entry))
        return;
    removeEntry(entry);
    updateButtons();
}

// A bar that exists goes on Apply; one made in the dialog goes at once.
void QtToolBarDialog::removeEntry(ToolBarEntry* entry)
{
    // Ownership and links are dropped before the row, because deleting the current row makes the
    // list pick another and run currentToolBarChanged in the middle of this method.
    releaseWidgetActions(entry);
    m_workingLists.remove(entry);
    m_createdEntries.removeAll(entry);
    QListWidgetItem* row = m_rowOfEntry.take(entry);
    m_entryOfRow.remove(row);
    QListWidget* list = m_ui->toolBarList;
    const bool wasCurrent = list->currentItem() == row;
    // Read while the row still exists. Removing the last of four rows gives index 3, and min(3, 2)
    // selects the new last row.
    const int index = list->row(row);
    delete row;
    if (wasCurrent && list->count() > 0)
        list->setCurrentRow(qMin(index, list->count() - 1));
    if (entry->toolBar())
        m_removedEntries.append(entry);
    else
        deleteEntry(entry);
}

// Frees the entry only, not the real bar. Its row, working list and widget actions must already be
// released, as removeEntry does; a null bar is simply not found in the map.
void QtToolBarDialog::deleteEntry(ToolBarEntry* entry)
{
    m_allEntries.remove(entry);
    m_entryOfToolBar.remove(entry->toolBar());
    delete entry;
}

void QtToolBarDialog::renameClicked()
{
    if (m_currentEntry)
        m_ui->toolBarList->editItem(m_rowOfEntry.value(m_currentEntry));
}

// Stores the name in the entry; the real bar gets its title on Apply. Changes made while no bar is
// current are ignored.
void QtToolBarDialog::toolBarRenamed(QListWidgetItem* item)
{
    if (!m_currentEntry)
        return;
    if (ToolBarEntry* entry = m_entryOfRow.value(item))
        entry->setName(item->text());
}

// ---- Apply, OK, Cancel, Restore all -----------------------------------------

void QtToolBarDialog::applyClicked()
{
    if (!m_toolBarManager)
        return;
    // Iterates over a copy, so the iterators stay valid even if the member changes during the
    // manager's calls.
    const QMap<ToolBarEntry*, QList<QAction*>> lists = m_workingLists;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        if (QToolBar* toolBar = it.key()->toolBar()) {
            m_toolBarManager->setToolBar(toolBar, it.value());
            toolBar->setWindowTitle(it.key()->name());
        }
    }
    const QList<ToolBarEntry*> removed = m_removedEntries;
    // Emptied before the work starts, so that a second Apply does not delete the same bars again;
    // the created list below is handled alike.
    m_removedEntries.clear();
    for (ToolBarEntry* entry : removed) {
        // The bar's pointer has to be read before deleteEntry frees the entry.
        QToolBar* toolBar = entry->toolBar();
        deleteEntry(entry);
        m_toolBarManager->deleteToolBar(toolBar);
    }
    const QList<ToolBarEntry*> created = m_createdEntries;
    m_createdEntries.clear();
    for (ToolBarEntry* entry : created) {
        QToolBar* toolBar = m_toolBarManager->createToolBar(entry->name());
        if (!toolBar)
            continue;
        // From now on the entry counts as an existing bar: the next Apply updates it in the first
        // loop, and removing it waits for Apply.
        entry->setToolBar(toolBar);
        m_entryOfToolBar.insert(toolBar, entry);
        m_toolBarManager->setToolBar(toolBar, m_workingLists.value(entry));
    }
}

void QtToolBarDialog::okClicked()
{
    // Must come before accept, which hides the dialog and so makes hideEvent discard the working
    // copy.
    applyClicked();
    accept();
}

// Changes already applied stay; only the previewed looks go back.
void QtToolBarDialog::cancelClicked()
{
    // Has to run before reject, since hiding the dialog deletes the entries that remember the
    // looks.
    for (int i = 0; i < m_ui->toolBarList->count(); ++i) {
        if (const ToolBarEntry* entry = m_entryOfRow.value(m_ui->toolBarList->item(i)))
            entry->restoreLook();
    }
    reject();
}

// Unreachable for the user (the button is hidden): the working copy goes
// back to the default lists and every other bar is removed.
void QtToolBarDialog::defaultClicked()
{
    if (!m_toolBarManager)
        return;
    const QMap<QToolBar*, QList<QAction*>> defaults = m_toolBarManager->defaultToolBars();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        ToolBarEntry* entry = m_entryOfToolBar.value(it.key());
        if (!entry)
            continue;
        releaseWidgetActions(entry);
        for (QAction* action : it.value()) {
            // A default widget action may sit on another bar by now, so it is taken from that list
            // before this entry's list is replaced.
            if (m_widgetActionOwner.contains(action))
                moveWidgetAction(action, entry);
        }
        m_workingLists.insert(entry, it.value());
    }
    // The current row has not changed and sends no signal, so its list is reloaded by a direct
    // call.
    currentToolBarChanged(m_ui->toolBarList->currentItem());
    // The keys are copied because removeEntry takes entries out of the map during the loop.
    const QList<ToolBarEntry*> entries = m_workingLists.keys();
    for (ToolBarEntry* entry : entries) {
        if (!isDefault(entry))
            removeEntry(entry);
    }
    updateButtons();
}

} // namespace QT_EXT
