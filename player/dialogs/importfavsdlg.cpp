#include "player/dialogs/importfavsdlg.h"

#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const int kImportDlgSpacing = 6;
const int kImportDlgMargin = 11;

} // namespace

ImportFavsDlg::ImportFavsDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("ImportFavsDlg"));
    resize(420, 100);
    auto* lblFile = new QLabel(tr("File"), this);
    edFile = new QLineEdit(this);
    edFile->setObjectName(QStringLiteral("edFile"));
    auto* btBrowse = new QPushButton(tr("Browse"), this);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(kImportDlgSpacing);
    grid->setContentsMargins(kImportDlgMargin, kImportDlgMargin, kImportDlgMargin, kImportDlgMargin);
    grid->addWidget(lblFile, 0, 0);
    grid->addWidget(edFile, 0, 1);
    grid->addWidget(btBrowse, 0, 2);
    grid->addWidget(buttonBox, 1, 0, 1, 3);

    setButtonBox(buttonBox, nullptr);
    connect(btBrowse, &QPushButton::clicked, this, &ImportFavsDlg::slot_Browse);
    setWindowTitle(tr("Import"));
}

QString ImportFavsDlg::filePath() const
{
    return edFile->text().trimmed();
}

void ImportFavsDlg::setFilePath(const QString& path)
{
    edFile->setText(path);
}

void ImportFavsDlg::slot_Browse()
{
    const QString path = QT_EXT::getOpenFileName(this, tr("Import"), AppSettings::instance().databaseFolder(),
                                                 QStringLiteral("(XML files) *.xml;;(DB Files) *.sqlite"));
    if (!path.isEmpty())
        edFile->setText(path);
}
