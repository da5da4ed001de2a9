/*
 * A form with a path field that can be typed into, preset by setFilePath or filled by slot_Browse;
 * each of these changes the field alone. canAccept then copies the trimmed text into m_fileName,
 * which is what fileName() returns, so later edits of the field don't show there.
 */
#include "player/dialogs/importfavsdlg.h"

#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QDialogButtonBox>
#include <QDir>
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
    setObjectName(QStringLiteral("ImportFavsDlgClass"));
    resize(353, 89);
    auto* label = new QLabel(tr("File"), this);
    label->setObjectName(QStringLiteral("label"));
    teFile = new QLineEdit(this);
    teFile->setObjectName(QStringLiteral("teFile"));
    auto* btBrowse = new QPushButton(tr("Browse"), this);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(kImportDlgSpacing);
    grid->setContentsMargins(kImportDlgMargin, kImportDlgMargin, kImportDlgMargin, kImportDlgMargin);
    grid->addWidget(label, 0, 0);
    grid->addWidget(teFile, 1, 0);
    grid->addWidget(btBrowse, 1, 1);
    grid->addWidget(buttonBox, 2, 0, 1, 2);

    setWindowTitle(tr("Import"));
    setButtonBox(buttonBox, teFile);
    addEllipsis(btBrowse);
    connect(btBrowse, &QPushButton::clicked, this, &ImportFavsDlg::slot_Browse);
}

void ImportFavsDlg::setFilePath(const QString& path)
{
    teFile->setText(path);
}

bool ImportFavsDlg::canAccept()
{
    // Spaces alone count as no name: they trim to an empty text and the answer is false. Whether
    // the file exists is not checked here.
    m_fileName = teFile->text().trimmed();
    return !m_fileName.isEmpty();
}

// Qt's filter form: one filter for both kinds, then each on its own.
void ImportFavsDlg::slot_Browse()
{
    // The file dialog opens in the database folder, or in the current directory when none is set.
    QString folder = AppSettings::instance().databaseFolder();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const QString path = QT_EXT::getOpenFileName(
        this, tr("Import"), folder,
        QStringLiteral("XML and DB files (*.xml *.sqlite);;XML files (*.xml);;DB Files (*.sqlite)"), nullptr,
        QFileDialog::DontResolveSymlinks);
    // A cancelled file dialog gives an empty path, and the field keeps what it had.
    if (!path.isEmpty())
        teFile->setText(QDir::toNativeSeparators(path));
    teFile->setFocus();
}
