#include "player/dialogs/newversiondlg.h"

#include "player/storage/appsettings.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The setup needs the files of this program released: a short pause in
// which nothing else runs.
const unsigned long kSetupStartPauseMs = 2000;

} // namespace

NewVersionDlg::NewVersionDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NewVersionDlgClass"));
    setWindowTitle(tr("New Version"));
    resize(523, 428);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setTextFormat(Qt::RichText);
    btWebsite = new QPushButton(tr("&Website"), this);
    btWebsite->setObjectName(QStringLiteral("btWebsite"));
    btDownload = new QPushButton(tr("&Download and Install"), this);
    btDownload->setObjectName(QStringLiteral("btDownload"));
    btCancel = new QPushButton(tr("&Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QWidget* widget : {static_cast<QWidget*>(lblInfo), static_cast<QWidget*>(btWebsite),
                            static_cast<QWidget*>(btDownload), static_cast<QWidget*>(btCancel)})
        layout->addWidget(widget);
    connect(btDownload, &QPushButton::clicked, this, &NewVersionDlg::slot_Download);
    connect(btWebsite, &QPushButton::clicked, this, &NewVersionDlg::slot_Website);
    connect(btCancel, &QPushButton::clicked, this, &NewVersionDlg::slot_Cancel);
}

void NewVersionDlg::setVersionInfo(const QString&, const QString& newsHtml)
{
    setWindowTitle(tr("New Version Found"));
    lblInfo->setText(newsHtml);
}

QString NewVersionDlg::setupUrl()
{
    QString path = kSetupPath;
    if (AppSettings::instance().isPortable())
        path.replace(QStringLiteral("velmora_setup"), QStringLiteral("velmora_portable_setup"));
    return AppSettings::instance().webSiteUrl(path);
}

// A cancelled file choice keeps the dialog open; any download ends it.
void NewVersionDlg::slot_Download()
{
    const QString path = QT_EXT::getSaveFileName(this, tr("Application File"),
                                                 AppSettings::instance().cacheFilePath(QStringLiteral("setup.exe")),
                                                 QStringLiteral("Exe Files (*.exe)"));
    if (path.isEmpty())
        return;
    QT_EXT::HttpDownloadDlg download(this);
    download.setDownloadFile(setupUrl(), path, true, true);
    if (download.exec() == QDialog::Accepted && QFile::exists(path))
        startSetup(path);
    accept();
}

void NewVersionDlg::startSetup(const QString& path)
{
    QT_EXT::showInformation(tr("The program will now exit to start the install process."));
    if (!QProcess::startDetached(path, QStringList())) {
        QT_EXT::showInformation(tr("The install program failed to start. You will have to install it manually."));
        QT_EXT::openLocalFile(path);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QThread::msleep(kSetupStartPauseMs);
    QApplication::restoreOverrideCursor();
    m_exitRequested = true;
}

void NewVersionDlg::slot_Website()
{
    QDesktopServices::openUrl(QUrl(AppSettings::instance().webSiteUrl(kProductPagePath)));
}

void NewVersionDlg::slot_Cancel()
{
    reject();
}
