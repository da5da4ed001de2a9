// The station editor's logo: the logo view, the picture from the clipboard
// or a file, its copy in the Logos folder and its upload by FTP.
#include "player/dialogs/addstationdlg.h"

#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/logolabel.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/ftplogin.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

using QT_EXT::lcUi;

namespace {

const quint16 kLogoFtpPort = 21;

// {SRC} is an escaped file address: a quote in a path cannot change the page.
const char kLogoPage[] = "<html><style>body { background-color: {BACK_COLOR}; }\n"
                         ".logo { margin-left: 3px; margin-top: 0px; width: 64px; height: 64px; border-radius: 8px; }"
                         "</style><body scroll=no><img src=\"{SRC}\" class=\"logo\"/></body></html>";

// Maps an FTP state number to the text shown while an upload runs. A state not listed here gives
// an empty string, which slot_ftpStateChanged still passes on to showMessage.
QString ftpStateText(int state)
{
    switch (state) {
    case QT_EXT::QFtp::Unconnected:
        return AddStationDlg::tr("There is no connection to the host.");
    case QT_EXT::QFtp::HostLookup:
        return AddStationDlg::tr("A host name lookup is in progress.");
    case QT_EXT::QFtp::Connecting:
        return AddStationDlg::tr("An attempt to connect to the host is in progress.");
    case QT_EXT::QFtp::Connected:
        return AddStationDlg::tr("Connection to the host has been achieved.");
    case QT_EXT::QFtp::LoggedIn:
        return AddStationDlg::tr("Connection and user login have been achieved.");
    case QT_EXT::QFtp::Closing:
        return AddStationDlg::tr("The connection is closing down, but it is not yet closed.");
    default:
        return QString();
    }
}

} // namespace

// ---- logo view -----------------------------------------------------------------

void AddStationDlg::showLogo()
{
    showLogoHtml(m_preset.logoPath(false));
}

// Fills the page template and hands it to the view as text, so nothing is written to disk. An
// empty path leaves an empty image source on a page that still has its background colour.
void AddStationDlg::showLogoHtml(const QString& path)
{
    const QString source = path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QString page = QString::fromLatin1(kLogoPage);
    page.replace(QLatin1String("{BACK_COLOR}"), m_colors.background.name());
    page.replace(QLatin1String("{SRC}"), source.toHtmlEscaped());
    webView->setHtml(page, QUrl());
}

void AddStationDlg::slot_PageLoadStarted(QT_EXT::WebBrowser*)
{
    lblStatus->setText(tr("Loading image..."));
}

void AddStationDlg::slot_PageLoadFinished(QT_EXT::WebBrowser*)
{
    lblStatus->clear();
}

void AddStationDlg::slot_browserReload()
{
    // The page was set from a string, so reloading means building it again from the station's
    // current logo path.
    if (webView->page() && webView->page()->networkAccessManager())
        showLogo();
}

void AddStationDlg::slot_browserDownloadImageToDisk()
{
    QT_EXT::showInformation(QStringLiteral("DownloadImageToDisk"));
}

// ---- the picture ---------------------------------------------------------------

void AddStationDlg::slot_PasteLogo()
{
    // The clipboard gives a null pixmap when it holds no image. Returning then leaves the picture
    // already in the label as it was.
    const QPixmap picture = QApplication::clipboard()->pixmap(QClipboard::Clipboard);
    if (picture.isNull()) {
        showMessage(tr("No image found in the clipboard."), true);
        return;
    }
    picLogo->setPixmap(picture);
}

void AddStationDlg::slot_BrowseLogo()
{
    AppSettings& settings = AppSettings::instance();
    const QString file = QT_EXT::getOpenFileName(
        this, tr("Open Image"), settings.GetNewLogoPath(), tr("Image Files (*.png *.jpg *.gif)"));
    if (!file.isEmpty()) {
        QPixmap picture;
        // The label and the path field change together, and only after the file has loaded, so a
        // broken image leaves both as they were.
        if (picture.load(file)) {
            picLogo->setPixmap(picture);
            teLogo->setText(file);
        } else {
            showMessage(tr("Failed to load image file"), true);
        }
        // The chosen path is remembered even when loading failed, so the next file dialog starts
        // from the same place.
        settings.SetNewLogoPath(QFileInfo(file).absoluteFilePath());
    }
    teLogo->setFocus();
}

// Shows its own message on failure, so slot_SaveLogo and slot_UploadLogo simply return when it is
// false.
bool AddStationDlg::hasValidStation()
{
    if (!m_preset.isEmpty(true))
        return true;
    showMessage(tr("No valid station found."), true);
    return false;
}

// The disk copy, the name on the server and the path read back in slot_ftpDone all come from here.
// They agree as long as the station id does not change in between.
QString AddStationDlg::logoFileName() const
{
    QString name = m_preset.stationId();
    AppSettings::validFileName(name);
    return name + QStringLiteral(".jpg");
}

void AddStationDlg::slot_SaveLogo()
{
    if (!hasValidStation())
        return;
    const QPixmap picture = picLogo->pixmap(Qt::ReturnByValue);
    if (picture.isNull()) {
        showMessage(tr("No valid image found."), true);
        return;
    }
    const QString path = AppSettings::instance().logoFilePath(logoFileName());
    // No format is set, so QImageWriter picks it from the file suffix. The ".jpg" added by
    // logoFileName() is what makes this a JPEG.
    QImageWriter writer(path);
    if (!writer.write(picture.toImage())) {
        showMessage(tr("Failed to save image") + QStringLiteral(": ") + writer.errorString(), true);
        return;
    }
    teLogo->setText(path);
    showMessage(path + QStringLiteral(" saved"), false);
}

// ---- upload ----------------------------------------------------------------------

void AddStationDlg::slot_UploadLogo()
{
    // The same button starts and stops an upload. While one is running, this click aborts it and
    // must not go on to start another.
    if (abortUpload())
        return;
    const QPixmap picture = picLogo->pixmap(Qt::ReturnByValue);
    if (picture.isNull()) {
        showMessage(tr("No image found."), true);
        return;
    }
    if (!hasValidStation())
        return;
    FtpLogin login;
    AppSettings::instance().GetFtpLogin(login);
    if (login.isEmpty()) {
        QT_EXT::showInformation(QStringLiteral("No FTP information found."));
        return;
    }
    // "host:port" reaches a server off the usual port.
    const QUrl server(QStringLiteral("ftp://") + login.host);
    // The default port applies when the login's host has none: "host" connects to 21, "host:2121"
    // to 2121. The returned command id also marks the upload as running until slot_ftpDone or
    // abortUpload sets it back to 0.
    m_uploadCommandId = m_ftp.connectToHost(server.host(), quint16(server.port(kLogoFtpPort)));
    // Id 0 means that no upload is under way. Returning before the caption changes keeps the
    // button ready for another try.
    if (m_uploadCommandId == 0) {
        showMessage(m_ftp.errorString(), true);
        return;
    }
    setUploadButtonMode(false);
    QByteArray jpeg;
    // The picture is encoded in memory from what the label shows, so uploading does not need a
    // saved file first.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "jpg");
    m_uploadFileName = logoFileName();
    // The order matters: log in, step into Images and then Logos, and only then store the file,
    // because put() is given a bare file name that lands in the current remote folder. The outcome
    // arrives later through the slot_ftp... methods.
    m_ftp.login(login.userName, login.password);
    m_ftp.cd(QStringLiteral("Images"));
    m_ftp.cd(QStringLiteral("Logos"));
    m_ftp.put(jpeg, m_uploadFileName, QT_EXT::QFtp::Binary);
}

// Returns true when there was an upload to stop. The id is cleared at once, while the button
// caption is put back in slot_ftpDone.
bool AddStationDlg::abortUpload()
{
    if (m_uploadCommandId == 0)
        return false;
    showMessage(tr("Aborting upload..."), false);
    m_ftp.abort();
    m_uploadCommandId = 0;
    return true;
}

void AddStationDlg::setUploadButtonMode(bool idle)
{
    // The caption is looked up by object name, so it must have been stored in m_buttonTexts
    // beforehand; a missing entry would give an empty caption.
    btUploadLogo->setText(idle ? m_buttonTexts.value(btUploadLogo->objectName()) : tr("Stop"));
}

void AddStationDlg::slot_ftpCommandStarted(int id)
{
    qCDebug(lcUi) << "slot_ftpCommandStarted(int id)" << id;
    // One BusyCursor is held per command id, and a repeated start for the same id does not add a
    // second.
    if (!m_pendingRequests.contains(id))
        m_pendingRequests.insert(id, QSharedPointer<BusyCursor>::create());
}

void AddStationDlg::slot_ftpCommandFinished(int id, bool error)
{
    qCDebug(lcUi) << "slot_ftpCommandFinished(int id ,bool error)" << id << error;
    if (error)
        showMessage(m_ftp.errorString(), true);
    // Removing the entry releases the map's reference to that command's BusyCursor, whether the
    // command succeeded or failed.
    m_pendingRequests.remove(id);
}

void AddStationDlg::slot_ftpDataTransferProgress(qint64 done, qint64 total)
{
    qCDebug(lcUi) << "slot_ftpDataTransferProgress ( qint64 done, qint64 total )" << done << total;
    showMessage(QStringLiteral("Uploading: %1 of %2").arg(done).arg(total), false);
}

void AddStationDlg::slot_ftpStateChanged(int state)
{
    const QString text = ftpStateText(state);
    qCDebug(lcUi) << "slot_ftpStateChanged(int state) " << text;
    showMessage(text, false);
}

void AddStationDlg::slot_ftpDone(bool error)
{
    // This reset comes before the error check so that a failed upload also frees the button and
    // drops the remaining busy cursors.
    m_uploadCommandId = 0;
    m_pendingRequests.clear();
    setUploadButtonMode(true);
    qCDebug(lcUi) << "slot_ftpDone(bool error)" << error;
    if (error) {
        showMessage(m_ftp.errorString(), true);
        return;
    }
    showMessage(tr("Upload Completed"), false);
    const QString path = AppSettings::instance().logoFilePath(logoFileName());
    m_preset.setLogoUrl(path);
    m_preset.setLogo(QPixmap(path));
    showLogo();
    // An earlier local or online save (1 or 2) keeps its mode, and just 0 becomes 3. Overwriting 1
    // would make isAddedLocally() false for a new station that had been saved.
    if (m_saveMode == 0)
        m_saveMode = kLogoUploaded;
    m_modified = true;
}

void AddStationDlg::slot_ftpListInfo(const QT_EXT::QUrlInfo& info)
{
    qCDebug(lcUi) << "slot_ftpListInfo(const QUrlInfo &info " << info.name;
}
