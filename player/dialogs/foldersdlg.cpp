/*
 * Lets the user rename folders in a list and reports the changes as old name to new name. Each row
 * keeps its first name in its own data role, and a text change reaches slot_rowEdited through the
 * list's itemChanged signal. m_changedRows remembers those rows, and renamedFolders compares their
 * two names when asked. Nothing is renamed outside the dialog.
 */
#include "player/dialogs/foldersdlg.h"

#include "player/dialogs/formgrid.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The row keeps the name it was shown with.
const int kOldNameRole = Qt::UserRole;

} // namespace

FoldersDlg::FoldersDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , lwFolders(new QListWidget(this))
    , teFolder(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FoldersDlg"));
    resize(301, 252);
    lwFolders->setObjectName(QStringLiteral("lwFolders"));
    teFolder->setObjectName(QStringLiteral("teFolder"));
    auto* btUpdate = new QPushButton(tr("Update"), this);
    btUpdate->setObjectName(QStringLiteral("btUpdate"));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* grid = newFormGrid(this);
    grid->addWidget(lwFolders, 0, 0, 1, 2);
    grid->addWidget(teFolder, 1, 0);
    grid->addWidget(btUpdate, 1, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(buttonBox, 3, 0, 1, 2);
    setButtonBox(buttonBox, nullptr);
    setWindowTitle(tr("Folders"));
    connect(btUpdate, &QPushButton::clicked, this, &FoldersDlg::slot_Update);
    connect(lwFolders, &QListWidget::currentTextChanged, this, &FoldersDlg::slot_textChanged);
    connect(lwFolders, &QListWidget::itemChanged, this, &FoldersDlg::slot_rowEdited);
}

void FoldersDlg::setFolders(const QStringList& folders)
{
    lwFolders->clear();
    // The pointers in here belong to the rows that clear has just deleted.
    m_changedRows.clear();
    // Without this, setting the data and flags below would emit itemChanged and put every row on
    // the changed list.
    const QSignalBlocker filling(lwFolders);
    for (const QString& folder : folders) {
        auto* row = new QListWidgetItem(folder, lwFolders);
        row->setData(kOldNameRole, folder);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
}

void FoldersDlg::slot_textChanged(const QString& text)
{
    teFolder->setText(text);
}

void FoldersDlg::slot_Update()
{
    if (!teFolder->text().isEmpty())
        renameCurrentRow();
}

bool FoldersDlg::canAccept()
{
    const QListWidgetItem* row = lwFolders->currentItem();
    if (!teFolder->text().isEmpty() && row && row->text() != teFolder->text())
        renameCurrentRow();
    return true;
}

void FoldersDlg::renameCurrentRow()
{
    // Setting the text emits itemChanged, so the row reaches m_changedRows without further work
    // here; the old name sits in another role and stays.
    if (QListWidgetItem* row = lwFolders->currentItem())
        row->setText(teFolder->text());
}

// Typed under the list or in place, a change counts once, at its first.
void FoldersDlg::slot_rowEdited(QListWidgetItem* row)
{
    if (!m_changedRows.contains(row))
        m_changedRows.append(row);
}

QMap<QString, QString> FoldersDlg::renamedFolders() const
{
    // Keyed by old name, so of two rows with the same old name the later one in m_changedRows
    // wins.
    QMap<QString, QString> renamed;
    // Names are compared only now: a row changed from "Rock" to "Jazz" and back gives no entry,
    // and "Jazz " is reported as "Jazz".
    for (const QListWidgetItem* row : m_changedRows) {
        const QString oldName = row->data(kOldNameRole).toString();
        const QString newName = row->text().trimmed();
        if (!newName.isEmpty() && newName != oldName)
            renamed.insert(oldName, newName);
    }
    return renamed;
}
