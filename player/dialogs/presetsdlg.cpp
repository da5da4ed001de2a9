/*
 * Edits a preset list through rows that stand for its records. Names, removals and the row order
 * are gathered while the dialog is open and go into the list when OK calls apply(). A row carries
 * a number that m_rowRecords maps to the shared record, so a moved row keeps its preset. apply()
 * brings in the names, then the removals, then the order, and saves once at the end. As the list
 * may be filled anew meanwhile, each of these steps first checks that it still holds the records.
 */
#include "player/dialogs/presetsdlg.h"

#include "player/dialogs/comboboxtoolbars.h"
#include "player/dialogs/editpresetdlg.h"
#include "player/dialogs/presetslistview.h"
#include "player/music/appwindow.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "qtextlib/buttonutils.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/waitcursor.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace {

const QSize kPresetItemSize(48, 48);

QString presetRowText(const Preset& preset)
{
    // Shortcut 0 means none, and the name stands alone. With shortcut 3 the row reads "3. " and
    // then the name.
    if (preset.shortcut() == 0)
        return preset.stationName();
    return QStringLiteral("%1. ").arg(preset.shortcut()) + preset.stationName();
}

// Whether the list still holds the record: one it let go (filled anew
// while the dialog was open) is left alone.
bool presetListHolds(Presets& list, const Preset::PresetPtr& record)
{
    const Presets::PresetMap& held = list.presetMap();
    // Compares pointers, not contents: a list filled anew may hold an equal preset, but it is
    // another record, and writing to the old one would change nothing in the list.
    return std::any_of(held.cbegin(), held.cend(), [&record](const Preset::PresetPtr& p) { return p == record; });
}

} // namespace

// The dialog keeps a reference to the list, so the list must outlive it. The rows are not loaded
// here but when the dialog is shown.
PresetsDlg::PresetsDlg(Presets& list, QWidget* parent)
    : QDialog(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("dlgPresets"));
    setWindowTitle(tr("Presets"));
    resize(506, 433);

    listPresets = new PresetsListView(this);
    listPresets->setObjectName(QStringLiteral("listPresets"));
    listPresets->setWordWrap(true);
    // The row order is what gets saved, so the view must not sort by itself.
    listPresets->setSortingEnabled(false);
    listPresets->setDragEnabled(true);
    listPresets->setIconSize(kPresetItemSize);
    lblToolBars = new QLabel(tr("Toolbars"), this);
    lblToolBars->setObjectName(QStringLiteral("lblToolBars"));
    QFont bold = lblToolBars->font();
    bold.setWeight(QFont::Bold);
    lblToolBars->setFont(bold);
    cbToolBars = new ComboBoxToolBars(this);
    cbToolBars->setObjectName(QStringLiteral("cbToolBars"));
    btDown = new QPushButton(tr("Down"), this);
    btDown->setObjectName(QStringLiteral("btDown"));
    btUp = new QPushButton(tr("Up"), this);
    btUp->setObjectName(QStringLiteral("btUp"));
    auto* btEdit = new QPushButton(tr("Edit"), this);
    btEdit->setObjectName(QStringLiteral("btEdit"));
    auto* btDelete = new QPushButton(tr("Remove"), this);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btDown);
    buttons->addWidget(btUp);
    buttons->addWidget(btEdit);
    buttons->addWidget(btDelete);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(buttonBox);
    auto* grid = new QGridLayout(this);
    grid->addWidget(listPresets, 0, 0);
    grid->addWidget(lblToolBars, 1, 0);
    grid->addWidget(cbToolBars, 2, 0);
    grid->addLayout(buttons, 3, 0);

    QT_EXT::ButtonUtils().setButtonAccelerators({btEdit, btDelete, btUp, btDown});
    // The tool bar choice is hidden here, yet apply() still files the row order under its current
    // entry.
    lblToolBars->hide();
    cbToolBars->hide();
    connect(listPresets, &QListWidget::itemDoubleClicked, this, &PresetsDlg::slot_DoubleClicked);
    connect(btEdit, &QPushButton::clicked, this, &PresetsDlg::slot_Edit);
    connect(btDelete, &QPushButton::clicked, this, &PresetsDlg::slot_Delete);
    connect(btUp, &QPushButton::clicked, this, &PresetsDlg::slot_Up);
    connect(btDown, &QPushButton::clicked, this, &PresetsDlg::slot_Down);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PresetsDlg::slot_Accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sorted menus keep no order of their own to edit.
    const bool ordered = !AppSettings::instance().GetSortQuickPresetMenu();
    btUp->setEnabled(ordered);
    btDown->setEnabled(ordered);
    // Without a primary screen the dialog keeps the position it has.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

// A window-system restore keeps the rows the user is editing; a show
// after Cancel starts from the list as it is, without the old edits.
void PresetsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    forgetEdits();
    loadList();
}

// Drops what waits for OK. Shortcuts and tool bars are not among it, since editItem writes those
// straight into the records.
void PresetsDlg::forgetEdits()
{
    m_pendingNames.clear();
    m_pendingRemovals.clear();
    m_orderByToolBar.clear();
    m_modified = false;
}

void PresetsDlg::loadList()
{
    QT_EXT::WaitCursor wait;
    listPresets->clear();
    // Goes together with clearing the rows: the numbers in the old rows refer to this map, and the
    // new rows count from 1 again.
    m_rowRecords.clear();
    Presets::PresetList presets;
    m_list.listByPosition(presets);
    for (const Preset::PresetPtr& preset : qAsConst(presets)) {
        // Empty slots get no row; rebuildInOrder later puts them behind the ordered presets.
        if (!preset->isEmpty(true))
            addPresetItem(preset);
    }
}

void PresetsDlg::addPresetItem(const Preset::PresetPtr& preset)
{
    auto* row = new QListWidgetItem(QIcon(preset->sourceIconPath()), presetRowText(*preset), listPresets);
    row->setSizeHint(kPresetItemSize);
    // Numbers start at 1, because a row without data reads as 0 and must find no record. A removed
    // row leaves its entry in the map, so the size never shrinks between loads and no number comes
    // up twice: after three records the next is 4.
    const quint64 key = m_rowRecords.size() + 1;
    row->setData(Qt::UserRole, key);
    row->setData(PresetsListView::kStationIdRole, preset->stationId());
    m_rowRecords.insert(key, preset);
}

Preset::PresetPtr PresetsDlg::presetOfItem(const QListWidgetItem* row) const
{
    // No row or an unknown number gives a null pointer, which editItem and removeItem test for.
    return row ? m_rowRecords.value(row->data(Qt::UserRole).toULongLong()) : Preset::PresetPtr();
}

QList<Preset::PresetPtr> PresetsDlg::shownPresets() const
{
    QList<Preset::PresetPtr> presets;
    // The place in this list becomes the preset's position: row 0 is saved as index 0.
    for (int i = 0; i < listPresets->count(); ++i)
        presets << presetOfItem(listPresets->item(i));
    return presets;
}

void PresetsDlg::editCurrent()
{
    if (QListWidgetItem* row = listPresets->currentItem())
        editItem(row);
}

void PresetsDlg::removeCurrent()
{
    if (QListWidgetItem* row = listPresets->currentItem())
        removeItem(row);
}

// The shortcut is the record's at once; the name waits for OK.
void PresetsDlg::editItem(QListWidgetItem* row)
{
    const Preset::PresetPtr preset = presetOfItem(row);
    if (!preset)
        return;
    QList<int> used;
    m_list.usedShortcuts(used);
    const QString toolbarBefore = preset->toolbar();
    EditPresetDlg editor(used, toolbarBefore, this);
    editor.setName(preset->stationName());
    editor.setShortcut(preset->shortcut());
    // An accepted editor with an empty name counts as cancelled, so a preset cannot lose its name
    // here.
    if (editor.exec() != QDialog::Accepted || editor.name().isEmpty())
        return;
    preset->setShortcut(editor.shortcut());
    if (editor.isToolbarChosen() && editor.toolbar() != toolbarBefore) {
        preset->setToolbar(editor.toolbar());
        // Makes OK rebuild the list even if no row was moved.
        m_modified = true;
    }
    // Queued even if only the shortcut changed: applying the name sets m_changed, and without that
    // the list would not be saved.
    m_pendingNames.insert(preset, editor.name());
    row->setText(editor.name());
}

void PresetsDlg::removeItem(QListWidgetItem* row)
{
    const Preset::PresetPtr preset = presetOfItem(row);
    if (!preset)
        return;
    // The question comes up only if the check is switched on and the preset's action really sits
    // on a tool bar; any answer but Yes keeps the row.
    if (m_checkToolbarUse && toolbarActionOf(*preset)) {
        const QString question =
            tr("This preset is currently in use by a toolbar. If you continue it will be deleted from the toolbar.")
            + QStringLiteral("<br><br><b>") + tr("Continue?") + QStringLiteral("</b>");
        if (QT_EXT::askYesNo(question, nullptr, this) != QMessageBox::Yes)
            return;
    }
    // The record itself stays untouched until OK. m_modified is not set, so a removal alone
    // empties a slot and leaves the order of the others.
    m_pendingRemovals << preset;
    // takeItem hands the row over to the caller, who has to delete it.
    delete listPresets->takeItem(listPresets->row(row));
}

// Reads the action from the record's user data. The result is null if there is no action, no
// application window, or the action is on none of its tool bars.
QAction* PresetsDlg::toolbarActionOf(const Preset& preset)
{
    auto* action = static_cast<QAction*>(preset.userData());
    AppWindow* window = AppWindow::instance();
    return action && window && window->isActionOnToolBar(action) ? action : nullptr;
}

void PresetsDlg::moveUp()
{
    moveCurrentBy(-1);
}

void PresetsDlg::moveDown()
{
    moveCurrentBy(1);
}

void PresetsDlg::moveCurrentBy(int step)
{
    const int from = listPresets->currentRow();
    const int to = from + step;
    // At the ends nothing moves: row 0 with step -1 would go to -1. The test of the start row is
    // needed on its own, since no current row (-1) with step 1 would give the valid target 0.
    if (from < 0 || to < 0 || to >= listPresets->count())
        return;
    // The same item is put back, so its number, icon and text travel with it. Taking it out makes
    // another row current, hence the selection afterwards.
    QListWidgetItem* row = listPresets->takeItem(from);
    listPresets->insertItem(to, row);
    listPresets->setCurrentItem(row);
    m_modified = true;
}

// Without any station tool bar the order is kept under none.
void PresetsDlg::apply()
{
    // The order is read from the rows only if something asked for a rebuild; otherwise the records
    // keep their positions. Removed rows are already gone from the view and so are not part of it.
    if (m_modified)
        m_orderByToolBar.insert(cbToolBars->toolBarAt(cbToolBars->currentIndex()), shownPresets());
    applyTo(m_list);
}

// The sequence matters. The rebuild puts copies in place of the records, so names and removals
// must reach the records first: the copies then carry them, and the pending edits still point to
// records the list holds.
void PresetsDlg::applyTo(Presets& list)
{
    applyNames(list);
    applyRemovals(list);
    if (m_modified)
        rebuildInOrder(list);
    if (m_changed)
        list.save();
}

void PresetsDlg::applyNames(Presets& list)
{
    for (auto it = m_pendingNames.cbegin(); it != m_pendingNames.cend(); ++it) {
        if (!presetListHolds(list, it.key()))
            continue;
        it.key()->setStationName(it.value());
        // A tool bar button shows the preset's name in three places, and all of them follow the
        // new name at once.
        if (QAction* action = toolbarActionOf(*it.key())) {
            action->setText(it.value());
            action->setToolTip(it.value());
            action->setStatusTip(it.value());
        }
        m_changed = true;
    }
    m_pendingNames.clear();
}

// The removed records are reset themselves, not the slot of their
// position: positions repeat across the tool bars of a tool bar list.
void PresetsDlg::applyRemovals(Presets& list)
{
    for (const Preset::PresetPtr& removed : qAsConst(m_pendingRemovals)) {
        if (!presetListHolds(list, removed))
            continue;
        // The action is found through the record, so it leaves the tool bars before init() resets
        // that record.
        if (AppWindow* window = AppWindow::instance())
            window->removeActionFromToolBars(toolbarActionOf(*removed));
        removed->init();
        m_changed = true;
    }
    m_pendingRemovals.clear();
}

// The presets without a row (empty slots, removed ones) follow the
// ordered ones, so the list keeps its slots. When the list was filled
// anew meanwhile the order stays as it was.
void PresetsDlg::rebuildInOrder(Presets& list)
{
    Presets::PresetList ordered;
    QSet<const Preset*> placed;
    for (const QList<Preset::PresetPtr>& records : qAsConst(m_orderByToolBar)) {
        // Positions start at 0 again for each tool bar's records.
        for (int position = 0; position < records.size(); ++position) {
            // Leaving here is harmless to the order: up to this point just local copies were made
            // and the list was not touched.
            if (!presetListHolds(list, records.at(position)))
                return;
            auto copy = Preset::PresetPtr::create(*records.at(position));
            copy->setIndex(position);
            ordered << copy;
            // Remembers the original by its address, so the second pass can tell which records
            // already have a place.
            placed.insert(records.at(position).data());
        }
    }
    Presets::PresetList rest;
    list.listByPosition(rest);
    for (const Preset::PresetPtr& record : qAsConst(rest)) {
        if (placed.contains(record.data()))
            continue;
        auto copy = Preset::PresetPtr::create(*record);
        // The rest is numbered on from the ordered ones: after three of those, the next two get 3
        // and 4.
        copy->setIndex(ordered.size());
        ordered << copy;
    }
    // Each copy is finished before this call, so filling the list again needs nothing from its old
    // contents.
    list.removeFile(false);
    for (const Preset::PresetPtr& preset : qAsConst(ordered))
        list.insert(preset);
    m_changed = true;
}

void PresetsDlg::slot_Edit()
{
    editCurrent();
}

void PresetsDlg::slot_Delete()
{
    removeCurrent();
}

void PresetsDlg::slot_Up()
{
    moveUp();
    // The click moved the focus to the button; giving it back lets the arrow keys work on the list
    // again.
    listPresets->setFocus();
}

void PresetsDlg::slot_Down()
{
    moveDown();
    listPresets->setFocus();
}

void PresetsDlg::slot_DoubleClicked(QListWidgetItem* row)
{
    editItem(row);
}

void PresetsDlg::slot_Accept()
{
    apply();
    accept();
    // Sent last, so a receiver finds the edits applied and the dialog already closed.
    emit signal_Accepted();
}
