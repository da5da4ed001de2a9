/*
 * Checks the texts the main window shows for its current stream: station, track and format lines,
 * window title, taskbar tip and the state of the panel after a stop. Local servers announce known
 * names and titles, and play() connects a window to one of them and waits until it plays. Titles
 * and the change to another stream arrive through the event loop, so those checks poll, while the
 * timer tests call the update slot by hand. The audio world has to be open before a window plays
 * and is closed after the last test.
 */
#include "bassqt/station.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// The title of a window that shows no stream; otherwise the station and the track follow it.
const QString kAppTitle = QStringLiteral("Velmora 1.80");

bool displayLogHas(const Saffrel& window, const QString& text)
{
    for (const QString& line : window.connectionLog()) {
        // The text has to fill a whole field between two separators, so a word inside a longer
        // message doesn't match.
        if (line.contains(QStringLiteral(" - ") + text + QStringLiteral(" - ")))
            return true;
    }
    return false;
}

// A station server whose stream announces that name and title.
bool startTitledRadio(IcyTestServer& server, const QByteArray& name, const QByteArray& title)
{
    IcyTestServer::Options options;
    // At the 128 kbps the tests expect, 128000 / 8 = 16000 bytes make a second, so this is four
    // seconds of sound.
    options.burstBytes = 64000;
    options.name = name;
    if (!server.start(MediaFixtures::contents(MediaFixtures::Mp3), options))
        return false;
    server.setTitle(title);
    return true;
}

} // namespace

// The station, track and format lines, the title and the reset after a stop.
class TestSaffrelTrackDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startTitledRadio(m_radio, "Velmora Test Radio", "A - B"));
        QVERIFY(startTitledRadio(m_nameless, QByteArray(), "A - B"));
        QVERIFY(startTitledRadio(m_second, "Second Radio", "C - D"));
        IcyTestServer::Options options;
        // Serves the test of a failed connect, which needs a stream that is still connecting while
        // another one plays.
        QVERIFY(m_silent.start(QByteArray(1000, '\0'), options));
        m_silent.setMode(IcyTestServer::Mode::Silent);
    }
    void cleanupTestCase()
    {
        m_world.reset();
    }

    void aPlayingStationShowsItsTextsAndAStopResetsThePanel()
    {
        Saffrel window;
        // The given name differs from the one the server announces, so the texts below show which
        // of the two is used: the given one while playing, the announced one after the stop.
        AppStream* stream = play(window, QStringLiteral("NAME"), m_radio);
        QVERIFY(stream);
        // The title arrives with the stream, some time after playing starts, and the window title
        // checked below contains it.
        QTRY_COMPARE(window.lblTrack->text(), QStringLiteral("A - B"));

        QVERIFY(!stream->GetStreamTypeName().isEmpty());
        QCOMPARE(window.lblStreamType->text(), stream->GetStreamTypeName() + QStringLiteral(" Stereo 128 kbps"));
        QCOMPARE(window.lblStreamType->toolTip(), QStringLiteral("44100 Hz"));
        QCOMPARE(window.lblInfo->text(), QStringLiteral("NAME"));
        QCOMPARE(window.lblInfo->toolTip(), stream->GetURL());
        QCOMPARE(window.infoText(), QStringLiteral("NAME"));
        QCOMPARE(window.windowTitle(), kAppTitle + QStringLiteral(" - NAME - A - B"));
        QCOMPARE(window.taskBar().thumbnailToolTip(), QStringLiteral("NAME\nA - B"));

        window.stopStation(stream, false, false);

        QTRY_COMPARE(window.windowTitle(), kAppTitle);
        QCOMPARE(window.taskBar().thumbnailToolTip(), QStringLiteral("Velmora"));
        // The volume stays at hand while nothing plays.
        QVERIFY(!window.sldVolume->isHidden());
        QVERIFY(!window.btVolumeMute->isHidden());
        QVERIFY(window.btForward->isHidden());
        // Nothing plays: the play button offers the station again, under
        // the name it announced.
        QCOMPARE(window.btPlay->statusTip(), QStringLiteral("Velmora Test Radio"));
        QCOMPARE(window.lblInfo->text(), QStringLiteral("Velmora Test Radio"));
        QVERIFY(!window.currentStream());
        QVERIFY(displayLogHas(window, QStringLiteral("Stopped")));
        // The station is remembered by its id, made from the given name and not from the announced
        // one.
        QCOMPARE(AppSettings::instance().GetLastPlayedStation(), makeStationId(QStringLiteral("NAME")));
    }

    void theStationLineTakesTheRightName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nameless");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("title");
        // An address tells the listener little, so the announced name takes its place in the line
        // and in the title.
        QTest::newRow("an address as name") << QStringLiteral("http://radio.test/stream") << false
                                            << QStringLiteral("Velmora Test Radio")
                                            << kAppTitle + QStringLiteral(" - Velmora Test Radio - A - B");
        QTest::newRow("markup in the name") << QStringLiteral("Band <b>Live</b>") << false
                                            << QStringLiteral("Band <b>Live</b>")
                                            << kAppTitle + QStringLiteral(" - Band <b>Live</b> - A - B");
        // With neither a given nor an announced name the station part stays empty but keeps its
        // separators, hence the two spaces in a row.
        QTest::newRow("no name at all") << QString() << true << QString()
                                        << kAppTitle + QStringLiteral(" -  - A - B");
    }

    void theStationLineTakesTheRightName()
    {
        QFETCH(QString, name);
        QFETCH(bool, nameless);
        QFETCH(QString, info);
        QFETCH(QString, title);
        Saffrel window;
        AppStream* stream = play(window, name, nameless ? m_nameless : m_radio);
        QVERIFY(stream);
        QTRY_COMPARE(window.lblTrack->text(), QStringLiteral("A - B"));

        QCOMPARE(window.lblInfo->text(), info);
        // Plain text keeps the label from reading tags in a station's name as formatting.
        QCOMPARE(window.lblInfo->textFormat(), Qt::PlainText);
        QCOMPARE(window.windowTitle(), title);
        window.slot_stopAll();
    }

    void aLocalFileShowsItsFileNameWithItsPathAsTip()
    {
        Saffrel window;
        const QString path = MediaFixtures::path(MediaFixtures::Mp3);
        // The title passed here must not reach the station line, which shows the name of the file.
        QVERIFY(window.playFile(path, QStringLiteral("Some title")));
        AppStream* stream = window.streamManager().findFileStream();
        QVERIFY(stream);
        QTRY_COMPARE(window.currentStream(), stream);

        QTRY_COMPARE(window.lblInfo->text(), QFileInfo(path).fileName());
        QCOMPARE(window.lblInfo->toolTip(), stream->GetURL());
        QVERIFY(stream->GetURL().endsWith(QFileInfo(path).fileName()));
        window.slot_stopAll();
    }

    void theNextStreamBecomesCurrentHalfASecondAfterAStop()
    {
        Saffrel window;
        AppStream* first = play(window, QStringLiteral("First"), m_radio);
        AppStream* second = play(window, QStringLiteral("Second"), m_second);
        QVERIFY(first && second);
        // The stream started last is the current one, though the first plays on.
        QCOMPARE(window.currentStream(), second);

        window.stopStation(second, false, false);

        QTRY_COMPARE(window.windowTitle(), kAppTitle);
        // Has to follow the reset at once: after the short pause the first stream takes over and
        // this would no longer hold.
        QVERIFY(!window.currentStream());
        QTRY_COMPARE(window.currentStream(), first);
        QTRY_COMPARE(window.windowTitle(), kAppTitle + QStringLiteral(" - First - A - B"));
        window.slot_stopAll();
    }

    void aFailedConnectResetsThePanelOnlyForTheConnectingStream()
    {
        Saffrel window;
        AppStream* playing = play(window, QStringLiteral("Playing"), m_radio);
        QVERIFY(playing);
        QTRY_COMPARE(window.windowTitle(), kAppTitle + QStringLiteral(" - Playing - A - B"));
        // Returns while the connect is still under way, so the playing and the connecting stream
        // exist side by side.
        AppStream* connecting = window.connectStreamUrl(m_silent.url(QStringLiteral("/")).toString(), nullptr);
        QVERIFY(connecting);
        QCOMPARE(window.streamManager().connectingStream(), connecting);

        // Not the connecting stream: only its own texts.
        window.showStoppedState(playing, false);
        QCOMPARE(window.windowTitle(), kAppTitle + QStringLiteral(" - Playing - A - B"));
        // The window is never shown in this test, so isVisible() would be false in any case;
        // isVisibleTo() tells whether the button itself is hidden.
        QVERIFY(window.btRecord->isVisibleTo(&window));
        QCOMPARE(window.currentStream(), playing);

        // The panel is reset although another station still plays, because the texts belonged to
        // the connecting stream.
        window.showStoppedState(connecting, false);
        QCOMPARE(window.windowTitle(), kAppTitle);
        // The station that plays on keeps its Record button.
        QVERIFY(window.btRecord->isVisibleTo(&window));
        QCOMPARE(window.taskBar().thumbnailToolTip(), QStringLiteral("Velmora"));
        window.slot_stopAll();
    }

    void theFormatLineFollowsANewBitrate()
    {
        Saffrel window;
        AppStream* stream = play(window, QStringLiteral("NAME"), m_radio);
        QVERIFY(stream);
        // Makes the shown bitrate differ from the real one, 0 against 128, which is what lets the
        // next tick write the line again.
        stream->setShownBitrate(0);
        window.lblStreamType->clear();

        window.slot_displayTimerUpdate();

        QCOMPARE(stream->shownBitrate(), 128u);
        QVERIFY(window.lblStreamType->text().endsWith(QStringLiteral(" 128 kbps")));
        window.slot_stopAll();
    }

    // Sample rate and channels are read again every fifth second.
    void theFifthTickRefreshesTheStreamDetails()
    {
        Saffrel window;
        AppStream* stream = play(window, QStringLiteral("NAME"), m_radio);
        QVERIFY(stream);
        // From here on the calls below are the only ticks, so they can be counted.
        window.displayTimer->stop();
        QLabel* details = window.lblStreamType;
        details->setToolTip(QString());
        // The timer may have ticked before it was stopped, so the count can stand anywhere from 0
        // to 4. Ticking until the tip comes back, five times at most, brings it to a known point.
        for (int tick = 0; tick < 5 && details->toolTip().isEmpty(); ++tick)
            window.slot_displayTimerUpdate();
        QCOMPARE(details->toolTip(), QStringLiteral("44100 Hz"));

        details->setToolTip(QString());
        // Starting right after a refresh, four ticks leave the emptied tip alone and the fifth
        // fills it again.
        for (int tick = 0; tick < 4; ++tick)
            window.slot_displayTimerUpdate();
        QVERIFY(details->toolTip().isEmpty());
        window.slot_displayTimerUpdate();
        QCOMPARE(details->toolTip(), QStringLiteral("44100 Hz"));
        window.slot_stopAll();
    }

private:
    // Gives null both when no stream is made and when it doesn't start to play, so one check in
    // the caller covers both.
    AppStream* play(Saffrel& window, const QString& name, const IcyTestServer& server)
    {
        Preset preset = station(name, {server.url(QStringLiteral("/")).toString()});
        // Without a name the address has to supply the id of the station.
        if (name.isEmpty())
            preset.setStationId(makeStationId(server.url(QStringLiteral("/")).toString()));
        AppStream* stream = window.connectStation(preset);
        return stream && waitForPlaying(stream) ? stream : nullptr;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    IcyTestServer m_nameless;
    IcyTestServer m_second;
    IcyTestServer m_silent;
};

VELMORA_TEST_MAIN(TestSaffrelTrackDisplay)
#include "test_saffrel_trackdisplay.moc"
