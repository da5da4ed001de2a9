// The companion programs: the video player and the tag writer over local
// sockets, the outside browser over window messages, VLC by its command line.

#include "player/mainwindow/saffrel.h"

#include "platform/win/windowmessages.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "qtextlib/ipcsocket.h"
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/recordjournal.h"
#include "qtextlib/workerresult.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QVariantMap>

namespace {

// Velmora's own servers and the companions' servers.
const QString kPlayerServerName = QStringLiteral("Velmora");
const QString kVideoPlayerServerName = QStringLiteral("Corvane");
const QString kTagsServerName = QStringLiteral("LumasetServer");
const QString kTagWriterServerName = QStringLiteral("Lumaset");
const QString kTagWriterTitle = QStringLiteral("Lumaset");
const QString kBrowserTitle = QStringLiteral("Velmora Browser");

const QString kVideoPlayerFile = QStringLiteral("corvane");
const QString kTagWriterFile = QStringLiteral("lumaset");
const QString kBrowserFile = QStringLiteral("VelmoraBrowser");
const QString kVlcFile = QStringLiteral("vlc");

const QString kTagJobJournalName = QStringLiteral("tagjobs.json");
const int kTagJobJournalFields = 1;

const uint kPlayVideoIdCommand = 0;
const uint kTagsHandshakeCommand = 2;
const uint kTagJobCommand = 4;
const uint kTagWriterQuitCommand = 1;
const quintptr kBrowserWindowRecord = 101;
const quintptr kBrowserUrlRecord = 102;

// How long a started companion gets before it is spoken to.
const int kCompanionStartMs = 2000;
// A started video player is tried this often, for up to 10 s in all.
const int kPlayerCheckMs = 250;
const int kPlayerStartChecks = 40;
// A busy machine can take longer than one wait to bring the tag writer up:
// its jobs would otherwise wait for the next song, which may never come.
const int kTagWriterStartChecks = 5;
const int kBrowserStartMs = 4000;
// How long a companion's failure stays in the status bar.
const int kCompanionMessageMs = 10000;

QString programPath(const QString& name)
{
    return QDir::toNativeSeparators(AppSettings::instance().appFilePath(name));
}

QString errorText(const char* message, const QString& path, const char* separator = "\n")
{
    return Saffrel::tr(message) + QLatin1String(separator) + path;
}

Win::CopyData browserRecord(quintptr kind, const QByteArray& data)
{
    Win::CopyData record;
    record.dwData = kind;
    record.data = data;
    return record;
}

// The companions' windows are known by their titles, whatever their class.
Win::WindowHandle windowTitled(const QString& title)
{
    return Win::findWindowEx(0, QString(), title);
}

// The tag writer's own journal name and form, beside the recordings; a
// job's record is its message.
QT_EXT::RecordJournal tagJobJournal()
{
    const QString folder = AppSettings::instance().GetMusicRecordingsFolder();
    return QT_EXT::RecordJournal(QDir(folder).filePath(kTagJobJournalName), kTagJobJournalFields, &lcWindow);
}

} // namespace

// The start runs on a worker: forking this large process held the window
// for tens of milliseconds. A program that is missing or cannot start
// drops the commands that waited for it.
bool Saffrel::startPlayerProgram()
{
    const QString path = programPath(kVideoPlayerFile);
    if (!QFileInfo(path).isExecutable()) {
        dropPlayerQueue(errorText("Failed to start mini player", path));
        return false;
    }
    QT_EXT::runOnWorker<bool>(
        this, [path] { return QProcess::startDetached(path, QStringList()); },
        [this, path](bool started) {
            if (!started) {
                dropPlayerQueue(errorText("Failed to start mini player", path));
                return;
            }
            m_playerChecksLeft = kPlayerStartChecks;
            QTimer::singleShot(kPlayerCheckMs, this, &Saffrel::slot_playerStarted);
        });
    return true;
}

void Saffrel::dropPlayerQueue(const QString& reason)
{
    m_videoPlayerQueue.clear();
    m_playerChecksLeft = 0;
    QT_EXT::messageError(reason);
}

// A video player started here is spoken to once it answers: its commands
// wait in order, and so do the ones given meanwhile.
bool Saffrel::deliverPlayerCommand(uint command, const QString& text, bool start)
{
    if (!m_playerServer && start) {
        createPlayerServer();
        m_videoPlayerQueue.append(qMakePair(command, text));
        return startPlayerProgram();
    }
    if (!m_playerServer)
        return false;
    if (!m_videoPlayerQueue.isEmpty()) {
        m_videoPlayerQueue.append(qMakePair(command, text));
        return true;
    }
    return sendToPlayer(command, text);
}

// One retry: the video player may be between two connections.
bool Saffrel::sendToPlayer(uint command, const QString& text)
{
    return m_playerServer->sendCommand(command, text, kVideoPlayerServerName) ||
           m_playerServer->sendCommand(command, text, kVideoPlayerServerName);
}

// What the video player does not take stays queued, in order.
bool Saffrel::sendQueuedPlayerCommands()
{
    while (m_playerServer && !m_videoPlayerQueue.isEmpty()) {
        const QPair<uint, QString> next = m_videoPlayerQueue.first();
        if (!sendToPlayer(next.first, next.second))
            return false;
        m_videoPlayerQueue.removeFirst();
    }
    return true;
}

// Until the queue went or the checks ran out: a video player that does not
// answer in that time gets none of it.
void Saffrel::slot_playerStarted()
{
    if (m_playerChecksLeft == 0 || sendQueuedPlayerCommands()) {
        m_playerChecksLeft = 0;
        return;
    }
    if (--m_playerChecksLeft > 0) {
        QTimer::singleShot(kPlayerCheckMs, this, &Saffrel::slot_playerStarted);
        return;
    }
    qCWarning(lcWindow) << "The video player did not answer; commands dropped:" << m_videoPlayerQueue.size();
    m_videoPlayerQueue.clear();
}

bool Saffrel::sendPlayerCommand(uint command, const QString& text, bool start)
{
    if (command == kPlayVideoIdCommand)
        return openInVlc(watchPageUrl(text));
    return deliverPlayerCommand(command, text, start);
}

void Saffrel::createPlayerServer()
{
    if (m_playerServer)
        return;
    m_playerServer = new QT_EXT::IPCSocket(this, kPlayerServerName);
    connect(m_playerServer, &QT_EXT::IPCSocket::signal_commandReceived, this, &Saffrel::slot_playerCommandReceived);
}

void Saffrel::createTagsServer()
{
    if (m_tagsServer)
        return;
    m_tagsServer = new QT_EXT::IPCSocket(this, kTagsServerName);
    connect(m_tagsServer, &QT_EXT::IPCSocket::signal_commandReceived, this, &Saffrel::slot_tagsCommandReceived);
}

void Saffrel::sendTagJob(const QString& job)
{
    const QVariantMap fields = QT_EXT::parseJson(job).toMap();
    const QString file = fields.value(QStringLiteral("File")).toString();
    if (!file.isEmpty())
        m_tagTargets.addFile(file);
    const QString cover = fields.value(QStringLiteral("CoverArt")).toString();
    if (!cover.isEmpty())
        m_tagJobCovers.append(QFileInfo(cover).absoluteFilePath());
    connectTagsServer(int(kTagJobCommand), job, true);
}

// A command that may start the tag writer waits in the queue until a tag
// writer takes it: the window never waits for the tag writer, and a missing
// one never holds up a recording.
void Saffrel::connectTagsServer(int command, const QString& text, bool start)
{
    if (uint(command) == kTagWriterQuitCommand)
        Win::sendClose(windowTitled(kTagWriterTitle));
    if (start) {
        m_tagCommands.append(qMakePair(uint(command), text));
        if (m_tagWriterChecksLeft == 0)
            deliverTagCommands();
        return;
    }
    if (m_tagsServer)
        m_tagsServer->sendCommand(uint(command), text, kTagWriterServerName);
}

QStringList Saffrel::pendingTagJobs() const
{
    QStringList jobs;
    for (const QPair<uint, QString>& queued : m_tagCommands) {
        if (queued.first == kTagJobCommand)
            jobs.append(queued.second);
    }
    return jobs;
}

// A journal left by a killed run stays until a run ends normally: its jobs
// go to the tag writer again then, which does no harm.
void Saffrel::keepPendingTagJobs()
{
    QList<QStringList> records;
    const QStringList jobs = pendingTagJobs();
    for (const QString& job : jobs)
        records.append({job});
    tagJobJournal().replace(records);
}

void Saffrel::resumeTagJobs()
{
    const AppSettings& settings = AppSettings::instance();
    m_tagTargets.startRun({settings.GetMusicRecordingsFolder(), settings.GetVideoRecordingsFolder()});
    const QList<QT_EXT::RecordJournal::Entry> jobs = tagJobJournal().load();
    for (const QT_EXT::RecordJournal::Entry& job : jobs)
        sendTagJob(job.second.value(0));
}

// The first command of a link is preceded by the handshake that names
// Velmora's answer server. A tag writer that does not answer is started,
// and one that stopped taking commands (it was ended between songs) is
// started again; either gets the handshake and the commands once it has
// had the time to start.
void Saffrel::deliverTagCommands()
{
    const bool firstUse = !m_tagsServer;
    createTagsServer();
    if ((firstUse && !sendTagsHandshake()) || !sendQueuedTagCommands())
        startTagWriter();
}

bool Saffrel::sendTagsHandshake()
{
    return m_tagsServer->sendCommand(kTagsHandshakeCommand, kTagsServerName, kTagWriterServerName);
}

// What the tag writer does not take stays queued, in order.
bool Saffrel::sendQueuedTagCommands()
{
    while (m_tagsServer && !m_tagCommands.isEmpty()) {
        const QPair<uint, QString> next = m_tagCommands.first();
        if (!m_tagsServer->sendCommand(next.first, next.second, kTagWriterServerName))
            return false;
        m_tagCommands.removeFirst();
    }
    return true;
}

// A tag writer that cannot start drops the link, so the next command tries
// again from the beginning. The start runs on a worker: forking this large
// process and waiting for the new program's exec held the window for tens
// of milliseconds. The commands given meanwhile wait in the queue.
void Saffrel::startTagWriter()
{
    const QString path = programPath(kTagWriterFile);
    if (!QFileInfo(path).isExecutable()) {
        dropTagWriterLink(path);
        return;
    }
    m_tagWriterChecksLeft = kTagWriterStartChecks;
    QT_EXT::runOnWorker<bool>(
        this, [path] { return QProcess::startDetached(path, {QStringLiteral("/visible=hide")}); },
        [this, path](bool started) {
            if (started) {
                QTimer::singleShot(kCompanionStartMs, this, &Saffrel::slot_tagWriterStarted);
                return;
            }
            m_tagWriterChecksLeft = 0;
            dropTagWriterLink(path);
        });
}

void Saffrel::dropTagWriterLink(const QString& path)
{
    reportTagWriterFailure(path);
    delete m_tagsServer;
    m_tagsServer = nullptr;
}

// A tag writer that still takes nothing after the last check is started
// at most once per command: the link goes, the commands stay, and the next
// command tries again from the beginning.
void Saffrel::slot_tagWriterStarted()
{
    const bool taken = m_tagsServer && sendTagsHandshake() && sendQueuedTagCommands();
    if (!taken && m_tagsServer && --m_tagWriterChecksLeft > 0) {
        QTimer::singleShot(kCompanionStartMs, this, &Saffrel::slot_tagWriterStarted);
        return;
    }
    m_tagWriterChecksLeft = 0;
    if (taken)
        return;
    delete m_tagsServer;
    m_tagsServer = nullptr;
}

// Once a run: every finished song of a recording would say it again.
void Saffrel::reportTagWriterFailure(const QString& path)
{
    if (m_tagWriterReported)
        return;
    m_tagWriterReported = true;
    const QString text = QStringLiteral("%1 (%2)").arg(tr("Failed to start Lumaset"), path);
    qCWarning(lcWindow).noquote() << text;
    showStatusMessage(text, kCompanionMessageMs);
}

void Saffrel::slot_tagsCommandReceived(uint command, const QString& text)
{
    Q_UNUSED(text)
    if (command != kTagWriterQuitCommand || !m_tagsServer)
        return;
    m_tagsServer->deleteLater();
    m_tagsServer = nullptr;
}

// A browser that was started gets its time to show its window; one that
// shows none in time gets nothing, and its start still counts as success.
bool Saffrel::openInCompanionBrowser(const QString& url)
{
    if (const Win::WindowHandle browser = windowTitled(kBrowserTitle)) {
        sendToBrowser(browser, url);
        return true;
    }
    const QString path = programPath(kBrowserFile);
    if (!QFileInfo::exists(path)) {
        QT_EXT::messageInformation(errorText("Browser could not be found", path, "\n\n"));
        return false;
    }
    if (!QProcess::startDetached(path, QStringList())) {
        QT_EXT::messageError(errorText("Failed to start the browser", path));
        return false;
    }
    QTimer::singleShot(kBrowserStartMs, this, [this, url] {
        if (const Win::WindowHandle browser = windowTitled(kBrowserTitle))
            sendToBrowser(browser, url);
    });
    return true;
}

void Saffrel::sendToBrowser(Win::WindowHandle browser, const QString& url)
{
    const quintptr window = quintptr(winId());
    Win::sendCopyData(browser,
                      browserRecord(kBrowserWindowRecord, QByteArray(reinterpret_cast<const char*>(&window), 0)));
    if (!url.isEmpty()) {
        // Twice the length plus one: the receiver reads up to that count.
        const QByteArray data(reinterpret_cast<const char*>(url.utf16()), url.size() * 2 + 1);
        Win::sendCopyData(browser, browserRecord(kBrowserUrlRecord, data));
    }
}

void Saffrel::closeCompanionBrowser()
{
    Win::sendClose(windowTitled(kBrowserTitle));
}

bool Saffrel::openInVlc(const QString& url)
{
    if (url.isEmpty())
        return true;
    QString path = AppSettings::instance().GetVLCPlayer();
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(kVlcFile);
    if (path.isEmpty())
        path = kVlcFile;
    path = QDir::toNativeSeparators(path);
    if (!QProcess::startDetached(path, {QStringLiteral("--started-from-file"), url})) {
        QT_EXT::messageError(errorText("Failed to start VLC player.", path));
        return false;
    }
    setMute(true);
    return true;
}
