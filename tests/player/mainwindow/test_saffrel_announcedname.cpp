/*
 * Connects a window to a local radio that announces "Newcomer MP3" and follows that name to the
 * station, the recording folder and the info panel of the next start. Each test registers its
 * window with setMainWindow, waits for the stream to play, stops it and takes the registration
 * back before the window is destroyed. The world, the radio and a temporary music folder are
 * shared by the run.
 */
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace PlayingTesting;

// A station known only by its address takes the name its stream announces
// for what the user sees of it; a named station keeps its own.
class TestSaffrelAnnouncedName : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio, "Newcomer MP3"));
        QVERIFY(m_music.isValid());
        // Recordings go to a temporary folder, which QTemporaryDir removes together with the test
        // object.
        AppSettings::instance().SetMusicRecordingsFolder(m_music.path());
    }
    void cleanupTestCase() { m_world.reset(); }

    // Both rows use the same stream and differ only in the station's name: the address gives way
    // to "Newcomer MP3", while "My Radio" stays.
    void theStationTakesTheAnnouncedNameOnlyWhenItsNameIsItsAddress_data()
    {
        QTest::addColumn<bool>("namedByAddress");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address") << true << "Newcomer MP3";
        QTest::newRow("own name") << false << "My Radio";
    }

    void theStationTakesTheAnnouncedNameOnlyWhenItsNameIsItsAddress()
    {
        QFETCH(bool, namedByAddress);
        QFETCH(QString, expected);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        setMainWindow(&window);
        const QString url = m_radio.url(QStringLiteral("/mp3")).toString();
        AppStream* stream = window.connectStation(station(namedByAddress ? url : QStringLiteral("My Radio"), {url}));
        QVERIFY(stream && waitForPlaying(stream));
        // The announced name may arrive after playing has begun, so the check is repeated until it
        // fits.
        QTRY_COMPARE(stream->GetStation().GetName(), expected);

        window.btRecord->click();
        QTRY_VERIFY(stream->IsRecording());
        // The recording folder is named after the station.
        const QString folder = QFileInfo(QDir::fromNativeSeparators(stream->GetOutputFilePath())).dir().dirName();
        // Only the start is compared, so the folder name may carry something after the station's
        // name.
        QVERIFY2(folder.startsWith(expected), qPrintable(folder));
        window.btRecord->click();
        QVERIFY(!stream->IsRecording());
        window.stopStreams(false, false);
        // Taken back while the window still exists, so the global pointer never refers to a
        // destroyed window.
        setMainWindow(nullptr);
        QVERIFY(boxes.boxes().isEmpty());
    }

    // The station history keeps the announced name, so the next start's
    // info panel names the last station rather than its address.
    void theNextStartShowsTheAnnouncedName()
    {
        TestSupport::ModalBoxHelper boxes;
        const QString url = m_radio.url(QStringLiteral("/mp3")).toString();
        {
            // The first window lives in a block of its own: it must be gone before the second one
            // is built, as at a real restart.
            Saffrel window;
            setMainWindow(&window);
            AppStream* stream =
                window.connectStation(station(url, {url}));
            QVERIFY(stream && waitForPlaying(stream));
            QTRY_COMPARE(stream->GetStation().GetName(), QStringLiteral("Newcomer MP3"));
            window.stopStreams(false, false);
            setMainWindow(nullptr);
        }
        Saffrel window;
        setMainWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The second window connects no station, so the name can only come from what the first one
        // left behind.
        QTRY_COMPARE(window.lblInfo->text(), QStringLiteral("Newcomer MP3"));
        setMainWindow(nullptr);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
    QTemporaryDir m_music;
};

VELMORA_TEST_MAIN(TestSaffrelAnnouncedName)
#include "test_saffrel_announcedname.moc"
