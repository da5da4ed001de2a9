/*
 * Plays Last.fm stations in a main window against a local service whose three songs come from a
 * local audio server. The cases cover changing stations, signing in, a service that cannot be
 * reached, skipping a song and the delayed recording. The service addresses, the login and the
 * main window pointer are global, so cases that change them put them back through scope guards,
 * which also run after a failed check. Connecting goes on in the event loop, so most results are
 * waited for.
 */
#include "bassqt/digesthelpers.h"
#include "bassqt/lastfm.h"
#include "bassqt/station.h"
#include "player/mainwindow/eventconnecturl.h"
#include "player/music/lastfmparser.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::LastFMRadioServer;

namespace {

const QString kFirstStation = QStringLiteral("lastfm://artist/Band/similarartists");
const QString kSecondStation = QStringLiteral("lastfm://globaltags/jazz");

// The addresses of the connect events the window receives, in order.
class ConnectEvents : public QObject
{
public:
    // Installs itself, so recording starts with the construction; requests made earlier are not in
    // the list.
    explicit ConnectEvents(QObject* window) { window->installEventFilter(this); }
    QStringList urls;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == EventConnectURL::kType)
            urls << static_cast<EventConnectURL*>(event)->url();
        // Passes the event on after noting it, so the window still connects to the address.
        return QObject::eventFilter(watched, event);
    }
};

// Accepts a null stream, so it can be polled while the window has no current one. The playing flag
// and the status must both agree.
bool isPlaying(AppStream* stream)
{
    return stream && stream->IsPlaying() && stream->GetStatus() == AppStream::STATUS_PLAYING;
}

} // namespace

// Last.fm stations from the main window: only one plays at a time.
class TestSaffrelLastFM : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        // Must come before setTracks below, because the tracks carry addresses taken from this
        // server.
        QVERIFY(startRadio(m_audio));
        QVERIFY(m_service.startService());
        // Both addresses lead to the local service, so the cases need no outside network.
        LastFMParser::setServiceUrls(m_service.url().toString(), m_service.url().toString());
        AppSettings::instance().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret password"));
        m_service.setTracks({track(1), track(2), track(3)});
    }
    void cleanupTestCase()
    {
        // Ends the world while both servers still exist; as the first of these members it would
        // otherwise be destroyed last.
        m_world.reset();
    }

    void aLastFMAddressWhileALastFMStationPlaysStopsItThenConnects()
    {
        Saffrel window;
        AppStream* first = window.connectStreamUrl(kFirstStation, nullptr);
        QVERIFY(first);
        QTRY_VERIFY_WITH_TIMEOUT(isPlaying(first) && first->isLastFMStation(), 20000);
        QCOMPARE(window.lblLogo->pixmap(Qt::ReturnByValue).toImage(),
                 QPixmap(QStringLiteral(":/Saffrel/Resources/lastfm_logo.jpg")).toImage());
        QCOMPARE(first->GetStation().GetWebsite(), BASS::LastFM::siteUrl() + QStringLiteral("/user/listener"));
        // Created only after the first station plays, so the list holds nothing but the requests
        // of the second call.
        ConnectEvents events(&window);

        window.connectStreamUrl(kSecondStation, nullptr);

        // Stopped at once; the new station waits for the posted event.
        QVERIFY(!first->GetHChannel());
        // Has to be checked before the first QTRY, which runs the event loop and would deliver the
        // posted event.
        QVERIFY(events.urls.isEmpty());
        QTRY_COMPARE(events.urls, QStringList{kSecondStation});
        QTRY_VERIFY_WITH_TIMEOUT(isPlaying(window.currentStream()), 20000);
        QCOMPARE(window.currentStream()->GetStation().GetURL(), kSecondStation);
        // The old station is gone and the new one counted, so two Last.fm stations never overlap
        // here.
        QCOMPARE(window.streamManager().activeCount(false), 1);
    }

    // The window's sign-in dialog, then the station plays and the login is
    // kept for the next time.
    void aStationWithoutAStoredLoginAsksForItAndKeepsIt()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetLastFMLogin(QString(), QString());
        // Later cases need the stored login, so it is put back even if a check below ends the case
        // early.
        const auto restore = qScopeGuard(
            [&settings] { settings.SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret password")); });
        TestSupport::ModalBoxHelper boxes;
        // The box and the dialog are modal, so their answers must be ready before the station is
        // connected.
        boxes.answer(QMessageBox::Yes);
        TestSupport::DialogAnswers answers;
        answers.acceptAfter([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("teUserName"))->setText(QStringLiteral("listener"));
            dialog->findChild<QLineEdit*>(QStringLiteral("tePassword"))->setText(QStringLiteral("secret password"));
        });
        Saffrel window;
        setMainWindow(&window);
        // Declared after the window, so it runs first and clears the global pointer before the
        // window is destroyed.
        const auto unset = qScopeGuard([] { setMainWindow(nullptr); });
        QVERIFY(!window.isLastFMLoggedIn());
        AppStream* stream = window.connectStreamUrl(kFirstStation, nullptr);
        QVERIFY(stream);
        QTRY_VERIFY_WITH_TIMEOUT(isPlaying(stream) && stream->isLastFMStation(), 20000);
        QCOMPARE(answers.seen(), QStringList {"LastFM_LoginDlg"});
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(window.isLastFMLoggedIn());
        QString user;
        QString hash;
        settings.GetLastFMLogin(user, hash);
        QCOMPARE(user, QStringLiteral("listener"));
        // The password is stored as the MD5 hex digest of its UTF-8 text, not as typed.
        QCOMPARE(hash, md5HexUtf8(QStringLiteral("secret password")));
        window.stopStreams(false, false);
    }

    // The service cannot be reached: one box says why, and the status
    // line leaves "Logging in...".
    void anUnreachableServiceIsToldOnceAndEndsTheSignIn()
    {
        // The case counts on nothing listening at this port, so that the connection is refused;
        // the text check below looks for that word.
        const QString closed = QStringLiteral("http://127.0.0.1:9");
        LastFMParser::setServiceUrls(closed, closed);
        const auto reopen = qScopeGuard([this] {
            LastFMParser::setServiceUrls(m_service.url().toString(), m_service.url().toString());
        });
        Saffrel window;
        setMainWindow(&window);
        const auto unset = qScopeGuard([] { setMainWindow(nullptr); });
        TestSupport::ModalBoxHelper boxes;
        AppStream* stream = window.connectStreamUrl(kFirstStation, nullptr);
        QVERIFY(stream);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.texts().isEmpty(), 10000);
        // Waited for separately, as the status line may change later than the box appears.
        // Counting the boxes afterwards also catches a second one shown in the meantime.
        QTRY_VERIFY_WITH_TIMEOUT(!window.lblStatus->text().contains(QStringLiteral("Logging in")), 10000);
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(QStringLiteral("refused")), qPrintable(boxes.texts().first()));
        QCOMPARE(window.streamManager().activeCount(true), 0);
        QVERIFY(!stream->lastFM().isBusy());
    }

    void forwardMovesALastFMStationToTheNextSongOfItsPlayList()
    {
        Saffrel window;
        AppStream* stream = window.connectStreamUrl(kFirstStation, nullptr);
        QVERIFY(stream);
        QTRY_VERIFY_WITH_TIMEOUT(isPlaying(stream) && stream->isLastFMStation(), 20000);
        QTRY_COMPARE(stream->GetSong().GetTitle(), QStringLiteral("Song 1"));

        window.slot_Forward();

        QTRY_COMPARE_WITH_TIMEOUT(stream->GetSong().GetTitle(), QStringLiteral("Song 2"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(stream->IsPlaying(), 20000);
        // Skipping moves on within the station's play list, from "Song 1" to "Song 2", and must
        // keep the same stream object.
        QCOMPARE(window.currentStream(), stream);
        window.stopStreams(false, false);
    }

    // The recording a Last.fm station asked for starts a second after it
    // started; the stream object may by then play another station.
    void aDueLastFMRecordingOfAReplacedStationIsDropped_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("still playing") << false;
        QTest::newRow("replaced") << true;
    }

    void aDueLastFMRecordingOfAReplacedStationIsDropped()
    {
        QFETCH(bool, replaced);
        // Declared before the window, so the folder is removed only after the window has gone.
        QTemporaryDir music;
        AppSettings::instance().SetMusicRecordingsFolder(music.path());
        Saffrel window;
        AppStream* stream = window.connectStreamUrl(kFirstStation, nullptr);
        QVERIFY(stream);
        // Set before the station plays, so the request is already there when it starts.
        stream->SetRecordRequest(1);
        QTRY_VERIFY_WITH_TIMEOUT(isPlaying(stream) && stream->isLastFMStation(), 20000);
        AppStream* playing = stream;
        if (replaced) {
            window.stopStation(stream, false, false);
            // A plain audio address, not a Last.fm one. The stream returned may be the same object
            // as before, which is the situation the recording must notice.
            playing = window.connectStreamUrl(audioUrl(1), nullptr);
            QVERIFY(playing);
            QTRY_VERIFY_WITH_TIMEOUT(isPlaying(playing), 20000);
        }

        // Calls the slot directly instead of waiting for the delay to run out.
        window.slot_StartRecordingLastFM();

        // The station that asked for it gets its recording; the one that took its place must not
        // be recorded.
        QCOMPARE(playing->IsRecording(), !replaced);
        window.stopStreams(false, false);
    }

private:
    QString audioUrl(int n) const { return m_audio.url(QStringLiteral("/song%1.mp3").arg(n)).toString(); }

    LastFMRadioServer::Track track(int n) const
    {
        // The title is built from the number, so track(2) is the "Song 2" that the skipping case
        // waits for, with its sound at "/song2.mp3".
        return {"Band", "Song " + QByteArray::number(n), audioUrl(n).toLatin1(), 180000};
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_audio;
    LastFMRadioServer m_service;
};

VELMORA_TEST_MAIN(TestSaffrelLastFM)
#include "test_saffrel_lastfm.moc"
