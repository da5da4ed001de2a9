/*
 * Lays out the news label and three buttons, and carries out what each button offers. Download
 * asks for a target file, runs the download dialog on the address from setupUrl() and, if a file
 * arrived, tells the user where it is and opens its folder. Website opens the product page and
 * leaves the dialog open, while Cancel rejects it. The caller fills in the news through
 * setVersionInfo.
 */
#include "player/dialogs/newversiondlg.h"

#include "player/storage/appsettings.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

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
    // The news is HTML. Fixing the format keeps the label from guessing it from the text.
    lblInfo->setTextFormat(Qt::RichText);
    btWebsite = new QPushButton(tr("&Website"), this);
    btWebsite->setObjectName(QStringLiteral("btWebsite"));
    btDownload = new QPushButton(tr("&Download and Install"), this);
    btDownload->setObjectName(QStringLiteral("btDownload"));
    btCancel = new QPushButton(tr("&Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // The braces need elements of one type, hence the casts; the widgets stack from top to bottom
    // in this order.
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
    // In portable mode downloads/velmora_setup.exe becomes downloads/velmora_portable_setup.exe;
    // the folder and the extension stay.
    if (AppSettings::instance().isPortable())
        path.replace(QStringLiteral("velmora_setup"), QStringLiteral("velmora_portable_setup"));
    return AppSettings::instance().webSiteUrl(path);
}

// A cancelled file choice keeps the dialog open; any download ends it.
void NewVersionDlg::slot_Download()
{
    // The choice starts at setup.exe in the cache folder, and the user may pick another place or
    // name.
    const QString path = QT_EXT::getSaveFileName(this, tr("Application File"),
                                                 AppSettings::instance().cacheFilePath(QStringLiteral("setup.exe")),
                                                 QStringLiteral("Exe Files (*.exe)"));
    if (path.isEmpty())
        return;
    QT_EXT::HttpDownloadDlg download(this);
    download.setDownloadFile(setupUrl(), path, true, true);
    // Both tests are needed before the user is sent to the file: the download dialog must have
    // been accepted and the file must be there. In the other cases the dialog closes without a
    // word from here.
    if (download.exec() == QDialog::Accepted && QFile::exists(path))
        showSetupFolder(path);
    accept();
}

// Downloaded code is not run unchecked, nor handed to the desktop's opener.
void NewVersionDlg::showSetupFolder(const QString& path)
{
    QT_EXT::showInformation(tr("The setup program was saved as %1. Run it from there to install the new version.")
                                .arg(QDir::toNativeSeparators(path)));
    // absolutePath() leaves out the file name: for C:/Temp/setup.exe the folder C:/Temp is opened.
    QT_EXT::openLocalFile(QFileInfo(path).absolutePath());
}

void NewVersionDlg::slot_Website()
{
    QDesktopServices::openUrl(QUrl(AppSettings::instance().webSiteUrl(kProductPagePath)));
}

void NewVersionDlg::slot_Cancel()
{
    reject();
}
