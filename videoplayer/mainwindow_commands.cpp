// Velmora's commands to the window, and the window's commands to Velmora.
// What comes from the socket is checked before it reaches the page.

#include "videoplayer/mainwindow.h"

#include "qtextlib/ipcsocket.h"
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/serialwriter.h"
#include "ui_mainwindow.h"
#include "videoplayer/logcategories.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVariantMap>

namespace {

const int kMaxVideoIdLength = 64;
const int kMaxPlayCommandLength = 64 * 1024;
const QString kBookmarkedText = QStringLiteral("yes");
const QString kCommandKey = QStringLiteral("Command");
const QString kPlayCommand = QStringLiteral("Play");
const QString kSearchCommand = QStringLiteral("Search");
const QString kRecordingFolderKey = QStringLiteral("RecordingFolder");
const QString kVideoIdKey = QStringLiteral("VideoID");

// The kernel's and the devices' folders hold no files of the user's; a
// link into them counts as where it leads.
bool isSystemFolder(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    for (const char* system : {"/proc", "/sys", "/dev"}) {
        const QLatin1String root(system);
        if (real == root || real.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool isExistingFolder(const QString& path)
{
    return QDir::isAbsolutePath(path) && QFileInfo(path).isDir() && !isSystemFolder(path);
}

} // namespace

bool MainWindow::isValidVideoId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return id.size() <= kMaxVideoIdLength && pattern.match(id).hasMatch();
}

void MainWindow::slot_commandReceived(uint command, const QString& text)
{
    qCDebug(lcCorvane) << "MainWindow::slot_commandReceived" << command;
    switch (Received(command)) {
    case Received::Quit:
        QCoreApplication::exit(0);
        break;
    case Received::PlayVideo:
        if (!takeVideoId(text))
            break;
        slot_showMainWindow();
        playVideoId(m_requestedId);
        break;
    case Received::VideoFolder:
        if (isExistingFolder(text))
            m_videoFolder = text;
        break;
    case Received::StoreText:
        m_storedText = text;
        break;
    case Received::VideoList:
        showHistory(text);
        break;
    case Received::PlayCommand:
        takePlayCommand(text);
        break;
    case Received::Bookmarked:
        ui->actionBookmark->setEnabled(text != kBookmarkedText);
        break;
    }
}

// An id that could be more than an id in the page's call is refused as
// the player refuses an invalid one.
bool MainWindow::takeVideoId(const QString& id)
{
    if (!isValidVideoId(id)) {
        slot_Error(VideoPlayerBrowser::InvalidId, VideoPlayerBrowser::errorText(VideoPlayerBrowser::InvalidId));
        return false;
    }
    m_requestedId = id;
    return true;
}

void MainWindow::playVideoId(const QString& id)
{
    setWindowTitle(tr("%1...").arg(tr("Loading player")));
    m_player->loadPlayer(id);
}

// A Search goes to the search page. A Play takes its members in key
// order; a folder that is not one is left out, an invalid id ends the
// command, and a Play without an id plays the one asked for before.
void MainWindow::takePlayCommand(const QString& text)
{
    if (text.size() > kMaxPlayCommandLength)
        return;
    const QVariantMap command = QT_EXT::parseJson(text).toMap();
    const QString name = command.value(kCommandKey).toString();
    if (name == kSearchCommand)
        takeSearchCommand(command);
    if (name != kPlayCommand)
        return;
    for (auto it = command.cbegin(); it != command.cend(); ++it) {
        const QString value = it.value().toString();
        if (it.key() == kRecordingFolderKey && isExistingFolder(value))
            m_videoFolder = value;
        else if (it.key() == kVideoIdKey && !takeVideoId(value))
            return;
    }
    slot_showMainWindow();
    if (!m_requestedId.isEmpty())
        playVideoId(m_requestedId);
}

// In order, off this thread: the next write starts when the last one is done.
void MainWindow::sendCommand(uint command, const QString& text)
{
    const QString message = QT_EXT::IPCSocket::commandMessage(command, text);
    m_sender->start([message] {
        if (!QT_EXT::IPCSocket::writeToServer(message, kVelmoraServerName))
            qCDebug(lcCorvane) << "MainWindow::sendCommand Velmora did not take" << message.section(QLatin1Char('|'), 0, 0);
    });
}

void MainWindow::sendCommand(Sent command, const QString& text)
{
    sendCommand(uint(command), text);
}

void MainWindow::slot_sendCommand()
{
    sendCommand(m_delayedCommand);
}

// With the video's information when there is one, else its id; nothing
// without either.
QString MainWindow::bookmarkText() const
{
    if (m_videoInfo.isEmpty())
        return m_videoId.isEmpty() ? m_requestedId : m_videoId;
    VideoEntry entry;
    entry.fromJson(m_videoInfo);
    return !entry.id.isEmpty() && entry.id != m_videoId ? m_videoId : m_videoInfo;
}

void MainWindow::slot_Bookmark()
{
    const QString text = bookmarkText();
    if (text.isEmpty())
        return;
    if (isControlHeld()) {
        sendCommand(Sent::AskBookmark, text);
        QT_EXT::showPlainInformation(text);
        return;
    }
    sendCommand(Sent::Bookmark, text);
    ui->actionBookmark->setEnabled(false);
}

void MainWindow::on_btNext_clicked()
{
    setWindowTitle(tr("%1...").arg(tr("Skipping")));
    sendCommand(Sent::Next);
}
