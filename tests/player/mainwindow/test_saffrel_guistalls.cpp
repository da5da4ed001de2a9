#include "tests/player/mainwindow/stallactions.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

using namespace StallTesting;

namespace {

const int kRuns = 3;
const qint64 kLongestStallMs = 50;

float channelVolume(AppStream* stream)
{
    float volume = -1.0f;
    BASS_ChannelGetAttribute(stream->GetHChannel(), BASS_ATTRIB_VOL, &volume);
    return volume;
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
        m_actions.reset(new StallActions);
        QVERIFY(m_actions->open());
    }
    void cleanupTestCase()
    {
        m_actions.reset();
        m_world.reset();
    }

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
        QTest::newRow("the window starts with the directory unreachable") << int(StartUp);
    }

    // The longest stall of three runs, each from the action to its end state.
    void theWindowKeepsTurningWhile()
    {
        QFETCH(int, action);
        TestSupport::StallFigures longest;
        for (int run = 0; run < kRuns; ++run) {
            const StallMeasurement measured = m_actions->measure(Action(action), run);
            QVERIFY2(measured.longestStallMs >= 0, "the action did not reach its end state");
            longest.takeLonger({measured.longestStallMs, measured.longestWallMs});
        }
        QVERIFY2(longest.processorMs < kLongestStallMs, qPrintable(QStringLiteral("longest stall ") + longest.text()));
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
    QString radioUrl() const { return m_actions->radioUrl(); }
    AppStream* connect(Saffrel& window, const QString& name, const QString& url)
    {
        return m_actions->connect(window, name, url);
    }

    std::unique_ptr<PlayingWorld> m_world;
    std::unique_ptr<StallActions> m_actions;
};

VELMORA_TEST_MAIN(TestSaffrelGuiStalls)
#include "test_saffrel_guistalls.moc"
