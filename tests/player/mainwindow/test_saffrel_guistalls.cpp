#include "player/music/lastfmparser.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/taggedfixture.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace PlayingTesting;
using TestSupport::GuiStallProbe;
using TestSupport::IcyTestServer;
using TestSupport::LastFMRadioServer;
using TestSupport::MediaFixtures;
using TestSupport::TaggedFixture;

namespace {

const int kRuns = 3;
const qint64 kLongestStallMs = 50;
const int kMp3 = 1;
const int kManyStations = 8;
// A silent server holds a connect this long; a stop must not wait it out.
const DWORD kShortNetTimeoutMs = 1500;
// A buffer that runs dry soon after the server pauses.
const DWORD kSmallNetBufferMs = 1000;

float channelVolume(AppStream* stream)
{
    float volume = -1.0f;
    BASS_ChannelGetAttribute(stream->GetHChannel(), BASS_ATTRIB_VOL, &volume);
    return volume;
}

bool isFading(AppStream* stream)
{
    return stream->GetHChannel() && BASS_ChannelIsSliding(stream->GetHChannel(), BASS_ATTRIB_VOL);
}

// Plays until the window's un-mute fade has ended.
bool playedAndUnmuted(AppStream* stream)
{
    return stream && waitForPlaying(stream) && QTest::qWaitFor([stream] { return !isFading(stream); }, 10000);
}

// Sets an engine setting for the life of the object.
class EngineConfig
{
public:
    EngineConfig(DWORD option, DWORD value)
        : m_option(option)
        , m_saved(BASS::CBass::GetConfig(option))
    {
        BASS::CBass::SetConfig(option, value);
    }
    ~EngineConfig() { BASS::CBass::SetConfig(m_option, m_saved); }

private:
    DWORD m_option;
    DWORD m_saved;
};

bool isBufferingText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^Buffering\\.\\.\\. \\(\\d+%\\)$"));
    return pattern.match(text).hasMatch();
}

bool allReleased(const QList<AppStream*>& streams)
{
    return std::all_of(streams.begin(), streams.end(), [](AppStream* stream) { return !stream->GetHChannel(); });
}

// The channel volume sampled every few milliseconds while `going` holds.
QList<float> sampleVolume(AppStream* stream, const std::function<bool()>& going)
{
    QList<float> samples;
    QElapsedTimer clock;
    clock.start();
    while (going() && clock.elapsed() < 20000) {
        if (stream->GetHChannel())
            samples << channelVolume(stream);
        QTest::qWait(10);
    }
    return samples;
}

bool hasSampleBetween(const QList<float>& samples, float low, float high)
{
    return std::any_of(samples.begin(), samples.end(), [=](float v) { return v > low && v < high; });
}

// A cover as shops sell them, 3000 pixels square, as JPEG.
QByteArray largeCover()
{
    QImage image(3000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 3000, 3000);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QString listed(const QList<float>& samples)
{
    QStringList texts;
    for (float sample : samples)
        texts << QString::number(double(sample), 'f', 2);
    return texts.join(QLatin1Char(' '));
}

} // namespace

// What the user does with stations never holds the window's event loop:
// connects, stops, recordings and splits run while it keeps turning, and
// the fades that go with them still sound.
class TestSaffrelGuiStalls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_music.isValid());
        AppSettings& settings = AppSettings::instance();
        settings.SetMultipleStreams(true);
        settings.SetMusicRecordingsFolder(m_music.path());
        settings.SetRecordingType(kMp3);
        settings.SetSplitRecordings(true);
        // The first play of the process loads what every later one reuses.
        Saffrel window;
        window.slot_selectFavs();
        AppStream* stream = connect(window, QStringLiteral("Warm-up Radio"), radioUrl());
        QVERIFY(playedAndUnmuted(stream));
        window.stopStation(stream, false, false);
    }
    void cleanupTestCase() { m_world.reset(); }

    void theWindowKeepsTurningWhile_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("a station connects with its fade") << int(Connect);
        QTest::newRow("a station stops with its fade") << int(StopOne);
        QTest::newRow("all of 8 playing stations stop") << int(StopAll);
        QTest::newRow("a recording starts and stops") << int(Record);
        QTest::newRow("a recording splits at a new song") << int(Split);
        QTest::newRow("a station stops while it connects") << int(StopConnecting);
        QTest::newRow("a playing station runs dry and buffers") << int(Buffering);
        QTest::newRow("a Last.fm station changes its track") << int(LastFMTrack);
        QTest::newRow("a local file with a large cover starts") << int(LocalFile);
    }

    // The longest stall of three runs, each from the action to its end state.
    void theWindowKeepsTurningWhile()
    {
        QFETCH(int, action);
        qint64 longest = 0;
        for (int run = 0; run < kRuns; ++run) {
            const qint64 stall = measure(Action(action), run);
            QVERIFY2(stall >= 0, "the action did not reach its end state");
            longest = std::max(longest, stall);
        }
        QVERIFY2(longest < kLongestStallMs, qPrintable(QStringLiteral("longest stall %1 ms").arg(longest)));
    }

    // The window un-mutes a new station over 2 seconds: its channel starts
    // silent, passes half its volume and ends at the full one.
    void aConnectFadesTheStationIn()
    {
        Saffrel window;
        window.slot_selectFavs();
        QElapsedTimer clock;
        clock.start();
        AppStream* stream = connect(window, QStringLiteral("Rising Radio"), radioUrl());
        QVERIFY(stream);
        bool sawFade = false;
        const QList<float> samples = sampleVolume(stream, [&] {
            sawFade |= isFading(stream);
            return stream->GetStatus() != AppStream::STATUS_PLAYING || !sawFade || isFading(stream);
        });
        const qint64 fadeEnd = clock.elapsed();
        // The first samples may come a step into the rise on a busy machine.
        const auto quietest = std::min_element(samples.begin(), samples.end());
        QVERIFY2(quietest != samples.end() && *quietest < 0.05f, qPrintable(listed(samples)));
        QVERIFY2(hasSampleBetween(samples, 0.25f, 0.75f), qPrintable(listed(samples)));
        QVERIFY2(qFuzzyCompare(channelVolume(stream), 1.0f), qPrintable(listed(samples)));
        const QList<float> rising = samples.mid(int(quietest - samples.begin()));
        QVERIFY2(std::is_sorted(rising.begin(), rising.end()), qPrintable(listed(rising)));
        QVERIFY2(fadeEnd >= 2000, qPrintable(QString::number(fadeEnd)));
        window.stopStation(stream, false, false);
    }

    // A stop fades the station out over a second, then releases its channel
    // and reports the stop once.
    void aStopFadesTheStationOutAndReportsOnce()
    {
        Saffrel window;
        window.slot_selectFavs();
        AppStream* stream = connect(window, QStringLiteral("Falling Radio"), radioUrl());
        QVERIFY(playedAndUnmuted(stream));
        QSignalSpy events(stream, &BASS::BassQt::sig_bassEvent);
        QElapsedTimer clock;
        clock.start();
        window.stopStation(stream, false, true);
        const QList<float> samples = sampleVolume(stream, [stream] { return stream->GetHChannel() != 0; });
        const qint64 released = clock.elapsed();
        QVERIFY2(!samples.isEmpty() && samples.first() > 0.5f, qPrintable(listed(samples)));
        QVERIFY2(hasSampleBetween(samples, 0.25f, 0.75f), qPrintable(listed(samples)));
        QVERIFY2(std::is_sorted(samples.rbegin(), samples.rend()), qPrintable(listed(samples)));
        QVERIFY2(released >= 1000, qPrintable(QString::number(released)));
        QTest::qWait(300);
        const auto stops = std::count_if(events.begin(), events.end(), [](const QList<QVariant>& event) {
            return event.at(1).toUInt() == BASS::WM_BASS_STOPPED;
        });
        QCOMPARE(int(stops), 1);
        QCOMPARE(stream->GetStatus(), 0);
    }

    // A station stopped with its fade plays again at once when chosen
    // again: it connects anew instead of taking the fading stream.
    void aStationChosenWhileItFadesOutConnectsAnew()
    {
        Saffrel window;
        window.slot_selectFavs();
        const Preset preset = station(QStringLiteral("Again Radio"), {radioUrl()});
        AppStream* first = window.connectStation(preset, asGiven());
        QVERIFY(first && waitForPlaying(first));
        window.stopStation(first, false, true);
        QVERIFY(first->IsStopping());

        bool wasOpen = true;
        AppStream* again = window.connectStation(preset, asGiven(&wasOpen));
        QVERIFY(again);
        QVERIFY(!wasOpen);
        QVERIFY(again != first);
        QVERIFY(waitForPlaying(again));
        QTRY_COMPARE_WITH_TIMEOUT(first->GetHChannel(), DWORD(0), 5000);
        QTest::qWait(300);
        QVERIFY(again->GetHChannel());
        QCOMPARE(again->GetStatus(), 1);
        window.stopStation(again, false, false);
    }

private:
    enum Action { Connect, StopOne, StopAll, Record, Split, StopConnecting, Buffering, LastFMTrack, LocalFile };

    QString radioUrl(int index = 0) const { return m_radio.url(QStringLiteral("/%1").arg(index)).toString(); }

    AppStream* connect(Saffrel& window, const QString& name, const QString& url)
    {
        return window.connectStation(station(name, {url}), asGiven());
    }

    // -1 when the action failed to reach its end state.
    qint64 measure(Action action, int run)
    {
        Saffrel window;
        window.slot_selectFavs();
        const QString name = QStringLiteral("Run %1 Radio").arg(run);
        GuiStallProbe probe;
        bool reached = false;
        switch (action) {
        case Connect: {
            probe.start();
            AppStream* stream = connect(window, name, radioUrl());
            reached = playedAndUnmuted(stream);
            probe.stop();
            if (stream)
                window.stopStation(stream, false, false);
            break;
        }
        case StopOne: {
            AppStream* stream = connect(window, name, radioUrl());
            if (!playedAndUnmuted(stream))
                return -1;
            probe.start();
            window.stopStation(stream, false, true);
            reached = QTest::qWaitFor([stream] { return !stream->GetHChannel() && stream->GetStatus() == AppStream::STATUS_STOPPED; }, 10000);
            probe.stop();
            break;
        }
        case StopAll: {
            const QList<AppStream*> streams = playStations(window, m_radio, kManyStations);
            if (streams.size() != kManyStations)
                return -1;
            probe.start();
            window.stopStreams(false, true);
            reached = QTest::qWaitFor([&streams] { return allReleased(streams); }, 10000);
            probe.stop();
            break;
        }
        case Record:
            reached = recordAndStop(window, name, probe);
            break;
        case Split:
            reached = splitAtNewSong(window, name, probe);
            break;
        case StopConnecting:
            reached = stopWhileConnecting(window, name, probe);
            break;
        case Buffering:
            reached = bufferAfterAPause(window, name, probe);
            break;
        case LastFMTrack:
            reached = changeLastFMTrack(window, name, probe);
            break;
        case LocalFile:
            reached = playFileWithLargeCover(window, probe);
            break;
        }
        return reached ? probe.longestStallMs() : -1;
    }

    bool recordAndStop(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        AppStream* stream = connect(window, name, radioUrl());
        if (!playedAndUnmuted(stream))
            return false;
        probe.start();
        if (!window.startStreamRecording(stream, false, false, nullptr))
            return false;
        const bool written = QTest::qWaitFor([stream] { return QFileInfo(stream->GetOutputFilePath()).size() > 0; }, 10000);
        window.stopStreamRecording(stream, false, nullptr);
        const bool stopped = QTest::qWaitFor([&window] { return window.btRecord->menu() == window.recordStartMenu; }, 10000);
        probe.stop();
        window.stopStation(stream, false, false);
        return written && stopped;
    }

    bool splitAtNewSong(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        IcyTestServer songs;
        songs.setTitle("Singer - Song 1");
        if (!startRadio(songs, "Song Radio"))
            return false;
        AppStream* stream = connect(window, name, songs.url(QStringLiteral("/")).toString());
        if (!playedAndUnmuted(stream) || !window.startStreamRecording(stream, false, true, nullptr))
            return false;
        const QString first = stream->GetOutputFilePath();
        if (!QTest::qWaitFor([&first] { return QFileInfo(first).size() > 0; }, 10000))
            return false;
        probe.start();
        songs.setTitle("Singer - Song 2");
        const bool split = QTest::qWaitFor(
            [stream, &first] {
                return stream->GetOutputFilePath() != first && stream->GetSong().GetTitle() == QLatin1String("Song 2");
            },
            20000);
        probe.stop();
        window.stopStreamRecording(stream, false, nullptr);
        window.stopStation(stream, false, false);
        return split;
    }

    // Until the worker has ended and the stream is free for a station again.
    // From the play command until the file's tags show.
    bool playFileWithLargeCover(Saffrel& window, GuiStallProbe& probe)
    {
        QTemporaryDir folder;
        const QString file = TaggedFixture::copy(folder, MediaFixtures::Mp3, QStringLiteral("cover.mp3"));
        if (file.isEmpty() || !TaggedFixture::addId3v2PictureAndLyrics(file, largeCover(), QStringLiteral("la la")))
            return false;
        probe.start();
        const bool playing = window.playFile(file, QStringLiteral("cover.mp3"));
        AppStream* stream = window.streamManager().findFileStream();
        const bool reached = playing && stream && QTest::qWaitFor([stream] {
            return stream->GetSong().GetArtist() == TaggedFixture::artist();
        }, 20000);
        probe.stop();
        if (stream)
            window.stopStation(stream, false, false);
        return reached;
    }

    bool stopWhileConnecting(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        EngineConfig timeout(BASS_CONFIG_NET_TIMEOUT, kShortNetTimeoutMs);
        IcyTestServer silent;
        if (!startRadio(silent, "Silent Radio"))
            return false;
        silent.setMode(IcyTestServer::Mode::Silent);
        AppStream* stream = connect(window, name, silent.url(QStringLiteral("/")).toString());
        if (!stream || !QTest::qWaitFor([stream] { return stream->IsConnecting(); }, 10000))
            return false;
        probe.start();
        window.stopStation(stream, false, true);
        const bool ended = QTest::qWaitFor(
            [stream] {
                return !stream->IsConnecting() && !stream->isResetPending() && stream->GetStatus() == AppStream::STATUS_STOPPED;
            },
            20000);
        probe.stop();
        return ended;
    }

    // From the server's pause until the station plays again; the status
    // line shows the buffer's fill meanwhile.
    bool bufferAfterAPause(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        IcyTestServer pausing;
        if (!startRadio(pausing, "Pausing Radio"))
            return false;
        AppStream* stream = nullptr;
        {
            EngineConfig buffer(BASS_CONFIG_NET_BUFFER, kSmallNetBufferMs);
            stream = connect(window, name, pausing.url(QStringLiteral("/")).toString());
            if (!playedAndUnmuted(stream))
                return false;
        }
        probe.start();
        pausing.setMode(IcyTestServer::Mode::Stall);
        const bool buffering = QTest::qWaitFor([&window] { return isBufferingText(window.lblStatus->text()); }, 20000);
        pausing.setMode(IcyTestServer::Mode::Normal);
        const bool resumed = QTest::qWaitFor(
            [&window, stream] {
                return stream->GetStatus() == AppStream::STATUS_PLAYING && window.lblStatus->text() == QLatin1String("Playing");
            },
            20000);
        probe.stop();
        window.stopStation(stream, false, false);
        return buffering && resumed;
    }

    // From the change, with the old track's fade, until the next track plays.
    bool changeLastFMTrack(Saffrel& window, const QString& name, GuiStallProbe& probe)
    {
        LastFMRadioServer service;
        if (!service.startService())
            return false;
        const QByteArray song2 = m_radio.url(QStringLiteral("/song2.mp3")).toString().toLatin1();
        service.setTracks({{"Band", "Song 1", m_radio.url(QStringLiteral("/song1.mp3")).toString().toLatin1(), 180000},
                           {"Band", "Song 2", song2, 180000}});
        LastFMParser::setServiceUrls(service.url().toString(), service.url().toString());
        AppSettings::instance().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret"));
        AppStream* stream = connect(window, name, QStringLiteral("lastfm://artist/Band/similarartists"));
        if (!stream || !QTest::qWaitFor([stream] { return stream->IsPlaying() && stream->lastFMTimer().isActive(); }, 20000))
            return false;
        probe.start();
        const bool changing = stream->playNextLastFMTrack();
        const bool changed = QTest::qWaitFor(
            [stream, &song2] { return stream->GetURL() == QLatin1String(song2) && stream->IsPlaying(); }, 20000);
        probe.stop();
        window.stopStation(stream, false, false);
        return changing && changed;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    QTemporaryDir m_music;
};

VELMORA_TEST_MAIN(TestSaffrelGuiStalls)
#include "test_saffrel_guistalls.moc"
