/*
 * Runs the main window together with the real video player as a separate process and judges the
 * outcome by the BASS mute state and by the requests a loopback video site records. initTestCase()
 * starts the radio and the site, fills the site, then writes the start script and ini file through
 * which the window launches the player. The tests drive a window and poll requested() until the
 * player has asked for the expected pages and pictures. cleanupTestCase() messages the player
 * before the playing world is torn down.
 */
#include "bassqt/basscpp.h"
#include "platform/win/programfolder.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "qtextlib/ipcsocket.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/httprequest.h"
#include "tests/support/testmain.h"
#include "tests/support/videositeserver.h"

#include <QSettings>

#include <algorithm>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::VideoFixtures;
using TestSupport::VideoSiteServer;

namespace {

const int kVideoPlayerMode = 2;
// Covers the start of another process as well as the wait for a video to end. QTRY macros return
// once their condition holds, so the full 30 seconds pass only on failure.
const int kStartTimeoutMs = 30000;
const QByteArray kHistory[] = {"h1", "h2", "h3"};

} // namespace

// The real video player started by the window: the station is muted while
// a video plays and sounds again once the video has ended.
class TestSaffrelVideoPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_site.start());
        m_site.addVideo("abc", VideoFixtures::Mp4, QStringLiteral("Colours"));
        for (const QByteArray& id : kHistory)
            m_site.addVideo(id, VideoFixtures::Mp4, QString::fromLatin1("History " + id));
        m_site.addSearch(QStringLiteral("jazz"), {{"j1", QStringLiteral("Jazz One"), QString()}});
        // Comes last because it writes m_site.siteUrl() into the player's settings, so the site
        // has to be running already.
        installVideoPlayer();
    }

    void cleanupTestCase()
    {
        QT_EXT::IPCSocket::writeToServer(QStringLiteral("2|"), QStringLiteral("Corvane"), 2000);
        m_world.reset();
    }

    // The mute is static state shared between the tests, and a failed check returns from a test
    // before the video has ended.
    void cleanup() { BASS::CBass::SetMute(false); }

    void theStationIsMutedWhileAVideoPlays()
    {
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Video Radio"), {m_radio.url(QStringLiteral("/v")).toString()}));
        QVERIFY(stream && waitForPlaying(stream));
        QVERIFY(!BASS::CBass::IsMuted());

        QVERIFY(window.playVideo(QStringLiteral("abc"), kVideoPlayerMode));
        QTRY_VERIFY_WITH_TIMEOUT(BASS::CBass::IsMuted(), kStartTimeoutMs);
        QVERIFY(requested("/watch?v=abc"));
        QVERIFY(requested("/videoplayback/abc.mp4"));
        // The test stops nothing before this wait, so the mute has to end by itself when the video
        // is over.
        QTRY_VERIFY_WITH_TIMEOUT(!BASS::CBass::IsMuted(), kStartTimeoutMs);
        window.streamManager().stopAll(false);
    }

    // The video player's history request, as it sends it: the list of the
    // videos Velmora keeps reaches the history page, which shows their
    // pictures.
    void theVideoPlayerListsTheVideosVelmoraKept()
    {
        // Leaves the three videos saved below as the only rows, whatever an earlier test stored.
        DatabaseTest::column(AppDatabase::instance().filePath(), QStringLiteral("delete from Videos"));
        for (const QByteArray& id : kHistory)
            saveVideo(id);
        Saffrel window;
        QVERIFY(window.playVideo(QStringLiteral("abc"), kVideoPlayerMode));
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral("13|25"), QStringLiteral("Velmora"), 2000));
        for (const QByteArray& id : kHistory)
            QTRY_VERIFY_WITH_TIMEOUT(requested("/vi/" + id + "/default.png"), kStartTimeoutMs);
        window.streamManager().stopAll(false);
    }

    // A search from Velmora: the video player asks the site and shows
    // what it found.
    void aVideoSearchShowsTheSitesResultsInTheVideoPlayer()
    {
        Saffrel window;
        window.searchYouTube(QStringLiteral("jazz"), true);
        QTRY_VERIFY_WITH_TIMEOUT(requested("/search?q=jazz"), kStartTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(requested("/vi/j1/default.png"), kStartTimeoutMs);
    }

private:
    void saveVideo(const QByteArray& id)
    {
        Video video;
        // The two-argument arg() fills both markers in one pass, so a percent sign in the
        // thumbnail address is not taken for a marker. The address comes from m_site, which is how
        // requested() can see the picture being fetched.
        video.fromJson(QStringLiteral(R"({"id":"%1","title":"History %1","thumbnail":"%2"})")
                           .arg(QString::fromLatin1(id), m_site.thumbnailUrl(id)));
        video.setStatus(1000);
        AppDatabase::instance().saveDownload(video);
    }

    // Compares only the beginning of the target: "/watch?v=abc" also matches a request with
    // further parameters after the id.
    bool requested(const QByteArray& target) const
    {
        const auto requests = m_site.requests();
        return std::any_of(requests.begin(), requests.end(),
                           [&target](const TestSupport::HttpRequest& request) { return request.target.startsWith(target); });
    }

    // The real program in place of the one the window starts, its settings
    // beside it: the loopback site, and no sound card.
    void installVideoPlayer()
    {
        const QString folder = QFileInfo(AppSettings::instance().appFilePath(QStringLiteral("corvane"))).path();
        QSettings settings(QDir(folder).filePath(QStringLiteral("Ondrel/Corvane.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Services/VideoSite"), m_site.siteUrl());
        settings.setValue(QStringLiteral("Player/AudioOutput"), QStringLiteral("null"));
        settings.sync();
        // The script sets the program folder variable for the real program alone and passes its
        // arguments on unchanged. With exec the program takes over the shell's process, and the
        // single quotes keep a path with spaces in one piece.
        CompanionPrograms::writeScript(QDir(folder).filePath(QStringLiteral("corvane")),
                                       QStringLiteral("%1='%2' exec '%3' \"$@\"")
                                           .arg(QString::fromLatin1(Win::kProgramFolderVariable), folder,
                                                QStringLiteral(CORVANE_PROGRAM)));
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    VideoSiteServer m_site;
};

VELMORA_TEST_MAIN(TestSaffrelVideoPlayer)
#include "test_saffrel_videoplayer.moc"
