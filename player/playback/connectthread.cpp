/*
 * Test-connects a list of stations one stream at a time and collects the failures in a report.
 * run() creates the network and stream objects on the worker, and checkStations goes through the
 * list; a playlist address is first downloaded and replaced by the first address in it. The
 * ConnectThread object itself lives on the GUI thread, so its signals arrive there queued.
 * m_streamLock guards the check stream's pointer, which requestStop uses from outside the worker.
 * A released object deletes itself after the thread has ended.
 */
#include "player/playback/connectthread.h"

#include "player/playback/checkstream.h"
#include "player/storage/appsettings.h"
#include "qtextlib/qhttpext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace nsConnectLog {

namespace {

const QString kReportName = QStringLiteral("badstationreport_{0}");
const QString kReportDateForm = QStringLiteral("dd_MM_yyyy__hh_mm_ss");
// A playlist server that sends nothing for this long is given up.
const int kPlaylistTimeoutMs = 15000;
// How often the wait for a playlist looks for a stop request.
const int kStopPollMs = 100;
const QList<int> kFollowedRedirects = {301, 303, 307};

bool isCountryOnly(const QString& comment)
{
    // Case does not matter, but the whole phrase must occur: "usa only" matches, "USA" alone does
    // not.
    return comment.contains(QLatin1String("USA Only"), Qt::CaseInsensitive)
        || comment.contains(QLatin1String("UK Only"), Qt::CaseInsensitive);
}

// A playlist address has its extension after the first character.
bool isPlaylistUrl(const QString& url)
{
    // indexOf gives -1 when nothing is found, so only a hit at 1 or later counts. The text may
    // stand anywhere after that: list.m3u?id=1 and list.m3u8 count as playlists too.
    return url.indexOf(QLatin1String(".m3u"), 1) > 0 || url.indexOf(QLatin1String(".php"), 1) > 0;
}

QString stationLine(const Preset& station)
{
    return station.stationName() + QStringLiteral(" - ") + station.country();
}

} // namespace

ConnectThread::ConnectThread(QObject* parent)
    : QThread(parent)
{
    connect(this, &QThread::finished, this, &ConnectThread::slot_threadFinished);
}

ConnectThread::~ConnectThread() = default;

void ConnectThread::setStations(const Presets::PresetList& stations, bool reverse, bool ignoreCountryOnly)
{
    m_stations.clear();
    // Copies the stations themselves, not just the pointers, so the GUI thread can go on editing
    // its own while the worker reads these.
    for (const Presets::PresetPtr& station : stations)
        m_stations << Presets::PresetPtr::create(*station);
    m_reverse = reverse;
    m_ignoreCountryOnly = ignoreCountryOnly;
}

void ConnectThread::requestStop()
{
    // Keeps run() from deleting the stream between the test and the abort call.
    QMutexLocker lock(&m_streamLock);
    if (m_checkStream)
        m_checkStream->abortConnect();
    m_stopRequested = true;
}

void ConnectThread::release()
{
    // Set before isRunning() is asked: if the thread ends just after the question,
    // slot_threadFinished already sees the mark and deletes the object.
    m_released = true;
    setParent(nullptr);
    if (!isRunning())
        deleteLater();
}

// Runs on the GUI thread, after the worker thread has ended.
void ConnectThread::slot_threadFinished()
{
    if (m_released)
        deleteLater();
}

bool ConnectThread::isStreamConnected()
{
    return m_checkStream && m_checkStream->GetHChannel() != 0;
}

void ConnectThread::closeStream()
{
    if (isStreamConnected())
        m_checkStream->stopStream(false);
}

void ConnectThread::log(const QString& first, const QString& second)
{
    emit signal_setLogMess(first, second);
}

// ---- the run ----------------------------------------------------------------------

void ConnectThread::run()
{
    if (m_stations.isEmpty())
        return;
    m_checking = true;
    // Created here and not in the constructor, so that it belongs to the worker thread, where
    // fetch runs the event loop it needs.
    m_network.reset(new QNetworkAccessManager);
    // Redirect replies come back unfollowed, so slot_downloadFinished can check each target before
    // it is fetched.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Direct, because this object belongs to the GUI thread: an automatic connection would queue
    // the slot there, and fetch would return before the reply was handled.
    connect(m_network.get(), &QNetworkAccessManager::finished, this, &ConnectThread::slot_downloadFinished,
            Qt::DirectConnection);
    m_playlistParser.reset(new AppStream);
    {
        QMutexLocker lock(&m_streamLock);
        m_checkStream = new CheckStream;
    }
    checkStations();
    {
        // Under the lock, deletion and reset are one step for requestStop, which sees either a
        // live stream or null.
        QMutexLocker lock(&m_streamLock);
        delete m_checkStream;
        m_checkStream = nullptr;
    }
    m_playlistParser.reset();
    m_network.reset();
    m_checking = false;
}

void ConnectThread::checkStations()
{
    startReport();
    m_progressCount = 0;
    const int count = m_stations.size();
    for (int step = 0; step < count && !isStopRequested(); ++step) {
        // In reverse with 5 stations, step 0 takes index 4 and step 4 takes index 0.
        const Preset& station = *m_stations.at(m_reverse ? count - 1 - step : step);
        if (isSkipped(station)) {
            log(stationLine(station) + QStringLiteral(" Skipping..."), station.comment());
            continue;
        }
        checkStation(station);
        emit signal_setProgress(++m_progressCount);
        QCoreApplication::processEvents();
    }
    // Reached after a stop too, so the failures found until then are passed on to be saved.
    m_report.save();
    emit signal_setProgress(count);
    emit signal_setFinished(failedCount());
}

// The user part of the name comes from Presets::fileName when the report is saved.
void ConnectThread::startReport()
{
    QString name = kReportName;
    // The time of the start goes into the name, down to the second: a run begun at 14:07:09 ends
    // it in 14_07_09.
    name.replace(QStringLiteral("{0}"), QDateTime::currentDateTime().toString(kReportDateForm));
    AppSettings::validFileName(name);
    m_report.removeFile(false);
    m_report.setName(AppSettings::instance().cacheFilePath(name), false);
    m_failedCount = 0;
}

bool ConnectThread::isSkipped(const Preset& station) const
{
    // The country rule applies only when the user ticked the option; the conditions below skip a
    // station in either case.
    if (m_ignoreCountryOnly && isCountryOnly(station.comment()))
        return true;
    return station.opensAsWebsite() || station.comment().contains(QLatin1String("To be deleted"))
        || station.isEmpty(true);
}

void ConnectThread::checkStation(const Preset& station)
{
    const QString line = stationLine(station);
    const int streams = station.streamCount();
    for (int i = 0; i < streams && !isStopRequested(); ++i) {
        if (!checkStream(station, i, line))
            return;
        // Closed before the next stream is tried, because isStreamConnected judges by the open
        // channel and would otherwise answer for the previous stream.
        closeStream();
        QCoreApplication::processEvents();
    }
}

bool ConnectThread::checkStream(const Preset& station, int index, const QString& line)
{
    m_currentUrl = streamAddress(station.streams().at(index)->url());
    // A playlist without an address is logged but not entered in the report, and the station's
    // next stream is still tried.
    if (m_currentUrl.isEmpty()) {
        log(QStringLiteral("No URL found"));
        return true;
    }
    log(line, tr("Connecting") + QStringLiteral("..."));
    log(QStringLiteral("Stream (%1) %2").arg(index + 1).arg(m_currentUrl));
    m_checkStream->ConnectURL(m_currentUrl, 0);
    // Asked before the result is looked at, so a connect cut short by a stop is not reported as a
    // failed station.
    if (isStopRequested())
        return false;
    if (isStreamConnected()) {
        log(line, QStringLiteral("Connected"));
        return true;
    }
    const QString error = m_checkStream->GetErrorText();
    reportFailure(station, index, error);
    log(line, error);
    return true;
}

QString ConnectThread::streamAddress(const QString& url)
{
    if (!isPlaylistUrl(url))
        return url;
    log(QStringLiteral("Downloading playlist file"), url);
    downloadPlaylist(url);
    if (m_foundUrls.isEmpty()) {
        log(QStringLiteral("No url found"));
        return QString();
    }
    log(QStringLiteral("Found url: "), m_foundUrls.first());
    return m_foundUrls.first();
}

// Keyed by station id: a later failing stream of the station replaces the entry.
void ConnectThread::reportFailure(const Preset& station, int index, const QString& error)
{
    const Presets::PresetPtr entry = Presets::PresetPtr::create(station);
    // The report entry is a copy of the station that keeps only the failing stream, with the error
    // text as its comment.
    entry->clearStreams(true);
    entry->addStream(Preset::StreamPtr::create(*station.streams().at(index)), false);
    entry->setComment(error);
    m_report.insert(entry);
    // Taken from the report rather than counted up, so a station with two failing streams counts
    // once.
    m_failedCount = m_report.count();
}

// ---- playlists ----------------------------------------------------------------------

void ConnectThread::downloadPlaylist(const QString& url)
{
    QCoreApplication::processEvents();
    m_foundUrls.clear();
    m_redirects = 0;
    m_nextUrl = url;
    // The address is emptied as it is taken, and only a followed redirect fills it again. A
    // playlist behind two redirects thus takes three rounds, and a reply without one ends the
    // loop.
    while (!m_nextUrl.isEmpty() && !isStopRequested())
        fetch(std::exchange(m_nextUrl, QString()));
}

// Waits in a local event loop until slot_downloadFinished has handled the
// reply; a stop request aborts the reply.
void ConnectThread::fetch(const QString& url)
{
    QNetworkRequest request {QUrl(url)};
    request.setTransferTimeout(kPlaylistTimeoutMs);
    QT_EXT::QHttpExt::applyCaCertificates(request);
    QNetworkReply* reply = m_network->get(request);
    QEventLoop loop;
    // Connected after slot_downloadFinished, and direct slots run in the order they were
    // connected, so the reply is handled before the loop quits.
    connect(m_network.get(), &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    QTimer stopPoll;
    // An aborted reply still emits finished(), which ends the loop; a stop is noticed within about
    // 100 ms. With the reply as context, the connection goes when the reply does.
    connect(&stopPoll, &QTimer::timeout, reply, [this, reply] {
        if (isStopRequested())
            reply->abort();
    });
    stopPoll.start(kStopPollMs);
    loop.exec();
}

void ConnectThread::slot_downloadFinished(QNetworkReply* reply)
{
    // Deferred, because the reply is still in use while its finished signal is being handled.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && kFollowedRedirects.contains(status.toInt())) {
        // The location may be relative: /b.m3u keeps the scheme and host of the address just
        // fetched.
        const QUrl target = reply->url().resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
        // Only http and https, and no endless chain.
        if (QT_EXT::QHttpExt::redirectRefusal(reply->url(), target, m_redirects) != QNetworkReply::NoError)
            return;
        ++m_redirects;
        log(QStringLiteral("Redirecting: "), target.toString());
        // Picked up by the loop in downloadPlaylist. After a refused redirect both this and the
        // found list stay empty, and streamAddress reports that no address was found.
        m_nextUrl = target.toString();
        return;
    }
    m_foundUrls.clear();
    m_playlistParser->ParseM3U(QString::fromUtf8(reply->readAll()), m_foundUrls);
}

} // namespace nsConnectLog
