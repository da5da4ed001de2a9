#include "player/dialogs/foldersdlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The row keeps the name it was shown with.
const int kOldNameRole = Qt::UserRole;

} // namespace

FoldersDlg::FoldersDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , lstFolders(new QListWidget(this))
{
    setObjectName(QStringLiteral("FoldersDlg"));
    resize(300, 320);
    lstFolders->setObjectName(QStringLiteral("lstFolders"));
    auto* lblHint = new QLabel(tr("Double-click a folder to rename it"), this);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(lstFolders);
    layout->addWidget(buttonBox);
    setButtonBox(buttonBox, lstFolders);
    setWindowTitle(tr("Folders"));
}

void FoldersDlg::setFolders(const QStringList& folders)
{
    lstFolders->clear();
    for (const QString& folder : folders) {
        auto* row = new QListWidgetItem(folder, lstFolders);
        row->setData(kOldNameRole, folder);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
}

QMap<QString, QString> FoldersDlg::renamedFolders() const
{
    QMap<QString, QString> renamed;
    for (int index = 0; index < lstFolders->count(); ++index) {
        const QListWidgetItem* row = lstFolders->item(index);
        const QString oldName = row->data(kOldNameRole).toString();
        const QString newName = row->text().trimmed();
        if (!newName.isEmpty() && newName != oldName)
            renamed.insert(oldName, newName);
    }
    return renamed;
}
