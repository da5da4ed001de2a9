#include "player/dialogs/presetsdlg.h"

#include "player/dialogs/comboboxtoolbars.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "qtextlib/buttonutils.h"
#include "qtextlib/waitcursor.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace {

const QSize kItemSize(48, 48);

QString rowText(const Preset& preset)
{
    if (preset.shortcut() == 0)
        return preset.stationName();
    return QStringLiteral("%1. ").arg(preset.shortcut()) + preset.stationName();
}

// The list's own record at that address; null once the list let it go
// (filled anew while the dialog was open).
Preset::PresetPtr heldRecord(Presets& list, const Preset* record)
{
    for (const Preset::PresetPtr& preset : qAsConst(list.presetMap())) {
        if (preset.data() == record)
            return preset;
    }
    return Preset::PresetPtr();
}

} // namespace

PresetsDlg::PresetsDlg(Presets& list, QWidget* parent)
    : QDialog(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("dlgPresets"));
    setWindowTitle(tr("Presets"));
    resize(506, 433);

    listPresets = new QListWidget(this);
    listPresets->setObjectName(QStringLiteral("listPresets"));
    listPresets->setWordWrap(true);
    listPresets->setSortingEnabled(false);
    listPresets->setDragEnabled(true);
    listPresets->setIconSize(kItemSize);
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
    auto* btDelete = new QPushButton(tr("Remove"), this);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btDown);
    buttons->addWidget(btUp);
    buttons->addWidget(btDelete);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(buttonBox);
    auto* grid = new QGridLayout(this);
    grid->addWidget(listPresets, 0, 0);
    grid->addWidget(lblToolBars, 1, 0);
    grid->addWidget(cbToolBars, 2, 0);
    grid->addLayout(buttons, 3, 0);

    QT_EXT::ButtonUtils().setButtonAccelerators({btDelete, btUp, btDown});
    lblToolBars->hide();
    cbToolBars->hide();
    connect(btDelete, &QPushButton::clicked, this, &PresetsDlg::slot_Delete);
    connect(btUp, &QPushButton::clicked, this, &PresetsDlg::slot_Up);
    connect(btDown, &QPushButton::clicked, this, &PresetsDlg::slot_Down);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PresetsDlg::slot_Accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sorted menus keep no order of their own to edit.
    const bool ordered = !AppSettings::instance().GetSortQuickPresetMenu();
    btUp->setEnabled(ordered);
    btDown->setEnabled(ordered);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

// A window-system restore keeps the rows the user is editing.
void PresetsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadList();
}

void PresetsDlg::loadList()
{
    QT_EXT::WaitCursor wait;
    listPresets->clear();
    Presets::PresetList presets;
    m_list.listByPosition(presets);
    keepRecords(presets);
    for (const Preset::PresetPtr& preset : qAsConst(presets)) {
        if (!preset->isEmpty(true))
            addPresetItem(preset.data());
    }
}

void PresetsDlg::addPresetItem(Preset* preset)
{
    auto* row = new QListWidgetItem(QIcon(preset->sourceIconPath()), rowText(*preset), listPresets);
    row->setSizeHint(kItemSize);
    row->setData(Qt::UserRole, quint64(quintptr(preset)));
}

void PresetsDlg::keepRecords(const QList<QSharedPointer<Preset>>& records)
{
    m_kept += records;
}

Preset* PresetsDlg::presetOfItem(const QListWidgetItem* row) const
{
    return row ? reinterpret_cast<Preset*>(quintptr(row->data(Qt::UserRole).toULongLong())) : nullptr;
}

QList<Preset*> PresetsDlg::shownPresets() const
{
    QList<Preset*> presets;
    for (int i = 0; i < listPresets->count(); ++i)
        presets << presetOfItem(listPresets->item(i));
    return presets;
}

void PresetsDlg::removeCurrent()
{
    if (QListWidgetItem* row = listPresets->currentItem())
        removeItem(row);
}

void PresetsDlg::removeItem(QListWidgetItem* row)
{
    m_pendingRemovals << presetOfItem(row);
    delete listPresets->takeItem(listPresets->row(row));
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
    if (from < 0 || to < 0 || to >= listPresets->count())
        return;
    QListWidgetItem* row = listPresets->takeItem(from);
    listPresets->insertItem(to, row);
    listPresets->setCurrentItem(row);
    m_modified = true;
}

void PresetsDlg::apply()
{
    applyTo(m_list, {shownPresets()});
}

// The removed records are reset themselves, not the slot of their
// position: positions repeat across the tool bars of a tool bar list.
void PresetsDlg::applyTo(Presets& list, const QList<QList<Preset*>>& order)
{
    for (Preset* removed : qAsConst(m_pendingRemovals)) {
        if (const Preset::PresetPtr stored = heldRecord(list, removed)) {
            stored->init();
            m_changed = true;
        }
    }
    m_pendingRemovals.clear();
    if (m_modified)
        rebuildInOrder(list, order);
    if (m_changed)
        list.save();
}

// When the list was filled anew meanwhile the order stays as it was.
void PresetsDlg::rebuildInOrder(Presets& list, const QList<QList<Preset*>>& order)
{
    Presets::PresetList ordered;
    for (const QList<Preset*>& records : order) {
        for (int position = 0; position < records.size(); ++position) {
            const Preset::PresetPtr stored = heldRecord(list, records.at(position));
            if (!stored)
                return;
            auto copy = Preset::PresetPtr::create(*stored);
            copy->setIndex(position);
            ordered << copy;
        }
    }
    list.removeFile(false);
    list.insertAll(ordered);
    m_changed = true;
}

void PresetsDlg::slot_Delete()
{
    removeCurrent();
}

void PresetsDlg::slot_Up()
{
    moveUp();
    listPresets->setFocus();
}

void PresetsDlg::slot_Down()
{
    moveDown();
    listPresets->setFocus();
}

void PresetsDlg::slot_Accept()
{
    apply();
    accept();
    emit signal_Accepted();
}
