// A soak of the real program: eight stations of loopback servers recorded
// by schedules without an end (four one file per song, four in one file),
// each server dropping its connections every two to five minutes, and the
// desktop's media controls pressed now and then on a private session bus.
// At the end it tells which stations still record, the bytes each server
// sent against the audio bytes in the station's files, and the program's
// memory at the start and the end. Not part of CI: it runs for 30 minutes
// (or the seconds given as its first argument), offscreen in a home of its
// own; run it on an otherwise quiet machine.

#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "player/storage/presetstream.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/privatedbus.h"
#include "tests/support/recordedaudio.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// Drives the program as a separate process and judges it from outside, by its files, its process
// state and its memory. main starts the servers, writes schedules and settings to disk, and only
// then launches the program, which picks them up from there. A loop then wakes about once a second
// to drop connections that are due, measure each station's folder and press PlayPause. The
// SoakStation entries carry the drop counts and last growth times from that loop to the closing
// table.
const int kStations = 8;
const int kSongs = 6;
const int kSongSeconds = 40;
// 40 s at 16,000 bytes a second (128 kbit/s) make 640,000 bytes from one title to the next. The
// titles match the song length only while the audio has that rate.
const int kSongBytes = kSongSeconds * 16000;
const int kShortestDropMs = 2 * 60 * 1000;
const int kLongestDropMs = 5 * 60 * 1000;
const int kMediaKeyMs = 97 * 1000;
// A station counts as still recording if the size of its folder last changed no longer than this
// before the end.
const int kGrowthWindowMs = 30 * 1000;

struct SoakStation
{
    QString name;
    // 1 records one file per song, 2 records everything into one file; the value goes unchanged
    // into the schedule's rectype.
    int mode = 1;
    std::unique_ptr<IcyTestServer> server;
    QString folder;
    int drops = 0;
    qint64 lastBytes = 0;
    // Milliseconds on main's elapsed timer, not the time of day.
    qint64 lastGrowthMs = 0;
};

// Holds up the caller but keeps this thread's event loop turning. A plain sleep would also stop
// the sockets, timers and process notifications that live on the thread.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Takes the number from the VmRSS line of the Linux proc file: "VmRSS:   51200 kB" loses its
// six-character label, is trimmed and split at the space, and gives 51200. The result is -1 if the
// process is gone or the line is absent.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Needs station.name to be set. The tone lasts 6 * 40 = 240 s, and the burst of 32,000 bytes is
// two seconds of audio at 16,000 bytes a second.
bool startServer(SoakStation& station)
{
    const QByteArray name = station.name.toUtf8();
    TestSupport::ToneSignal signal;
    signal.seconds = kSongs * kSongSeconds;
    const QByteArray audio = MediaFixtures::contents(MediaFixtures::Mp3, signal);
    IcyTestServer::Options options;
    options.name = name;
    options.burstBytes = 32000;
    options.titles = IcyTestServer::songTitles(audio.size(), kSongBytes, name);
    station.server = std::make_unique<IcyTestServer>();
    return station.server->start(audio, options);
}

// Due at the next minute, recording till the user stops it.
Dravik::Schedule scheduleFor(const SoakStation& station, const QDateTime& start)
{
    Dravik::Schedule schedule;
    schedule.preset.setStationName(station.name);
    schedule.preset.setStationId(makeStationId(station.name));
    // main measures the folder of this same name under the data path, so the two must stay equal
    // or the station seems to record nothing.
    schedule.preset.setRecordingFolder(station.name);
    PresetStream stream;
    // The server must already be started, because the address comes from it.
    stream.setUrl(station.server->url(QStringLiteral("/")).toString());
    schedule.preset.addStreamCopy(stream, true);
    schedule.frequency = Dravik::Schedule::kOneTime;
    schedule.startDate = start.date();
    schedule.startTime = start.time();
    schedule.duration = 0;
    schedule.rectype = station.mode;
    schedule.startRecording = true;
    schedule.createId(start.addSecs(station.mode * 100 + station.name.size()));
    return schedule;
}

// Has to run before the program is launched: the other process can see these values only once they
// are on disk, hence the flush at the end. The service addresses lead to a loopback port, so
// lookups do not leave the machine.
void keepServicesLocal()
{
    StorageTest::editIni(StorageTest::sharedFile(), [](QSettings& shared) {
        for (const char* key :
             {"Services/Directory", "Services/TuneIn", "Services/RadioTime", "Services/PublicIp", "Services/IpLocation"})
            shared.setValue(QLatin1String(key), QStringLiteral("http://127.0.0.1:9/"));
    });
    AppSettings::instance().SetMultipleStreams(true);
    AppSettings::instance().SetRecordingType(1);
    AppSettings::instance().flush();
}

// The reply is ignored, so an error or a player that does not answer leaves the soak running. The
// blocking call can hold this thread for up to 5 s, without its event loop turning.
void pressPlayPause(QDBusConnection& bus)
{
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.mpris.MediaPlayer2.velmora"),
                                            QStringLiteral("/org/mpris/MediaPlayer2"),
                                            QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                            QStringLiteral("PlayPause")),
             QDBus::Block, 5000);
}

} // namespace

int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
    // Qt reads the platform when the application object is made, so this must come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Seconds become milliseconds: without an argument 1800 gives 1,800,000. Text that is not a
    // number gives 0, and the loop below is then skipped.
    const qint64 soakMs = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 1800) * 1000;
    QTextStream out(stdout);

    TestSupport::PrivateDBus bus;
    if (!bus.start()) {
        out << "no dbus-daemon\n";
        return 1;
    }
    bus.useAsSessionBus();
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("soak"));

    std::vector<SoakStation> stations(kStations);
    // The minute ahead leaves time to start the servers and the program before the schedules fall
    // due.
    const QDateTime start = QDateTime::currentDateTime().addSecs(60);
    for (int i = 0; i < kStations; ++i) {
        SoakStation& station = stations[size_t(i)];
        station.name = QStringLiteral("Soak Radio %1").arg(i + 1);
        station.mode = i % 2 == 0 ? 1 : 2;
        if (!startServer(station)) {
            out << "a server did not start\n";
            return 1;
        }
        ScheduleList::instance().addSchedule(scheduleFor(station, start), false);
    }
    ScheduleList::instance().save();
    keepServicesLocal();

    QProcess velmora;
    velmora.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    velmora.setStandardOutputFile(QProcess::nullDevice());
    velmora.start(QStringLiteral(VELMORA_PROGRAM), {QStringLiteral("/scheduled")});
    if (!velmora.waitForStarted()) {
        out << "the program did not start\n";
        return 1;
    }
    const qint64 pid = velmora.processId();
    out << "Velmora " << pid << " started; schedules due at " << start.toString(Qt::ISODate) << "\n";
    out.flush();

    QElapsedTimer clock;
    clock.start();
    // The fixed seed gives the same first drop times in every run.
    QRandomGenerator random(20261217);
    std::vector<qint64> nextDrop;
    for (int i = 0; i < kStations; ++i)
        nextDrop.push_back(90 * 1000 + random.bounded(kShortestDropMs, kLongestDropMs));
    qint64 nextMediaKey = 2 * 60 * 1000;
    qint64 memoryAtStart = -1;
    int mediaKeys = 0;
    while (clock.elapsed() < soakMs && velmora.state() == QProcess::Running) {
        wait(1000);
        const qint64 now = clock.elapsed();
        // Sampled once, about 50 s after the schedules fall due, so that the start value includes
        // the recordings. It stays -1 in a run shorter than 110 s.
        if (memoryAtStart < 0 && now >= 110 * 1000)
            memoryAtStart = residentKiB(pid);
        for (int i = 0; i < kStations; ++i) {
            SoakStation& station = stations[size_t(i)];
            if (now >= nextDrop[size_t(i)]) {
                station.server->dropConnections();
                ++station.drops;
                nextDrop[size_t(i)] = now + random.bounded(kShortestDropMs, kLongestDropMs);
            }
            int files = 0;
            const QString folder = AppSettings::instance().dataFilePath(station.name);
            const qint64 bytes = TestSupport::RecordedAudio::folderBytes(folder, &files);
            if (bytes != station.lastBytes) {
                station.lastBytes = bytes;
                station.lastGrowthMs = now;
            }
        }
        if (now >= nextMediaKey) {
            pressPlayPause(client);
            ++mediaKeys;
            nextMediaKey = now + kMediaKeyMs;
        }
    }
    // Memory, state and end time are taken before the servers fall silent; the wait that follows
    // would otherwise count against the stations' last growth.
    const qint64 memoryAtEnd = residentKiB(pid);
    const bool alive = velmora.state() == QProcess::Running;
    const qint64 end = clock.elapsed();
    int stillRecording = 0;
    for (const SoakStation& station : stations)
        stillRecording += end - station.lastGrowthMs <= kGrowthWindowMs ? 1 : 0;

    // The last drop ends every connection; the program finds no server after it.
    for (SoakStation& station : stations) {
        // Silent mode comes before the drop, or a program that reconnects at once would be sent
        // more audio.
        station.server->setMode(IcyTestServer::Mode::Silent);
        station.server->dropConnections();
    }
    // Gives the program time to write out what it has already received before the files are
    // counted.
    wait(20000);
    out << "\nAfter " << end / 1000 << " s: the program " << (alive ? "runs" : "ended") << ", " << stillRecording
        << " of " << kStations << " stations still recording, " << mediaKeys << " PlayPause presses\n";
    out << "Memory: " << memoryAtStart << " KiB at the start (all stations recording), " << memoryAtEnd
        << " KiB at the end\n";
    out << "station | mode | drops | bytes sent | bytes in files | files | difference\n";
    for (SoakStation& station : stations) {
        int files = 0;
        // Counted anew, since lastBytes misses what was written after the loop ended.
        const qint64 recorded = TestSupport::RecordedAudio::folderBytes(AppSettings::instance().dataFilePath(station.name), &files);
        const qint64 sent = station.server->audioBytesSent();
        out << station.name << " | " << (station.mode == 1 ? "per song" : "one file") << " | " << station.drops
            << " | " << sent << " | " << recorded << " | " << files << " | " << sent - recorded << "\n";
    }
    out.flush();
    velmora.terminate();
    velmora.waitForFinished(20000);
    // The exit code tells only whether the program was still running at the end of the soak;
    // stations that stopped recording show in the printed report alone.
    return alive ? 0 : 1;
}
