// The backup of the user files with a favourites database of 100,000
// stations: the archive made and posted to a loopback service that reads
// the body and throws it away. Goals: under 5 s, and a peak memory under
// three times the archive's size.
#include "bench/support/widgetbenchmarkmain.h"
#include "player/services/uploadfile.h"
#include "player/storage/presetstream.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/windowtesting.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Measures the time and memory spent on a backup, from zipping to the service's answer. The
// benchmark first stores generated stations in the favourites database, then starts a loopback
// service and points the uploader at its port. Each iteration notes the resident memory, resets
// the kernel's peak mark, zips, posts and runs an event loop until the uploader reports its
// finish. The service lives on this same thread, so that loop also drives its reading and
// answering.
const int kStations = 100000;
const int kGiveUpMs = 120000;

Preset backedUpStation(int i)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Backed Up Radio %1").arg(i));
    preset.setGenre(QStringLiteral("Jazz"));
    PresetStream stream;
    stream.setUrl(QStringLiteral("http://s%1.bench.test/live").arg(i));
    preset.addStreamCopy(stream, true);
    preset.setStationId(QStringLiteral("B%1").arg(i));
    return preset;
}

bool fillFavorites()
{
    QList<Preset> stations;
    for (int i = 0; i < kStations; ++i)
        stations.append(backedUpStation(i));
    // Pointers are taken only once the list is complete, since appending could move the presets
    // and leave earlier pointers dangling.
    QList<Preset*> pointers;
    for (Preset& preset : stations)
        pointers.append(&preset);
    return StationFavoritesDatabase::instance().saveStations(pointers, 1);
}

// Kilobytes of the process's resident memory: now ("VmRSS") or at its
// peak since the last reset ("VmHWM").
qint64 residentKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon makes the name match whole. A line "VmRSS:   2048 kB" is cut after the colon
        // and trimmed to "2048 kB", whose first word gives 2048; a missing field or file gives 0.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 to clear_refs makes Linux set VmHWM back to the current resident size, so a later
    // reading covers only what came after.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Reads each request whole, answers "Saved" and keeps only its header.
class DiscardingService : public QTcpServer
{
public:
    DiscardingService()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
        });
    }

private:
    struct Request
    {
        QByteArray head;
        qint64 bodyLeft = -1; // -1 until the header ended
    };

    void take(QTcpSocket* socket)
    {
        Request& request = m_requests[socket];
        const QByteArray bytes = socket->readAll();
        if (request.bodyLeft < 0) {
            request.head += bytes;
            const int end = request.head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Bytes after the blank line already belong to the body. With 1200 bytes gathered, the
            // marker found at 196 and a length of 5000, 1000 body bytes are here and 4000 remain.
            request.bodyLeft = contentLength(request.head) - (request.head.size() - end - 4);
        } else {
            request.bodyLeft -= bytes.size();
        }
        if (request.bodyLeft > 0)
            return;
        // This destroys the entry that request refers to, so nothing below may use it.
        m_requests.remove(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nSaved");
        socket->disconnectFromHost();
    }

    static qint64 contentLength(const QByteArray& head)
    {
        for (const QByteArray& line : head.split('\n')) {
            // Header names ignore case. The 15 characters cut off are the name with its colon, and
            // trimming drops the carriage return left by the split.
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    QHash<QTcpSocket*, Request> m_requests;
};

void BM_BackupUpload(benchmark::State& state)
{
    WindowTesting::useInstalledProgram();
    AppSettings::instance().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
    if (!fillFavorites()) {
        state.SkipWithError("the favourites database was not filled");
        return;
    }
    DiscardingService service;
    if (!service.listen(QHostAddress::LocalHost)) {
        state.SkipWithError("no loopback port");
        return;
    }
    // The system picks the port during listen, so the address can only be built afterwards.
    UploadFile::setServiceUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.serverPort()));
    UploadFile upload;
    qint64 archiveBytes = 0;
    qint64 peakAddedKb = 0;
    for (auto _ : state) {
        const qint64 before = residentKb("VmRSS");
        resetPeakMemory();
        QEventLoop loop;
        QObject::connect(&upload, &UploadFile::signal_Finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
        const QString path = upload.zipUserFiles(QString());
        if (!upload.postFile(path)) {
            state.SkipWithError("the archive was not posted");
            return;
        }
        loop.exec();
        archiveBytes = QFileInfo(path).size();
        peakAddedKb = qMax(peakAddedKb, residentKb("VmHWM") - before);
    }
    state.counters["archive_mb"] = double(archiveBytes) / (1 << 20);
    state.counters["peak_added_mb"] = double(peakAddedKb) / 1024;
    // For example, 2048 KB added for an archive of 1048576 bytes gives 2.0, inside the goal of
    // three.
    state.counters["peak_per_archive"] = archiveBytes ? double(peakAddedKb) * 1024 / double(archiveBytes) : 0;
}
BENCHMARK(BM_BackupUpload)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
