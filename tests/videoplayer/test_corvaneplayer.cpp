/*
 * Plays a video in the complete window, with pages and video from a local site server, and follows
 * the volume both ways: from the settings file to the player, and from the player back to the
 * file. The settings are written before the window is built. The single test then goes through
 * load, play command and volume change in that order, as the player widget appears only once a
 * video is played.
 */
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"
#include "tests/videoplayer/playerpagefixture.h"
#include "videoplayer/appsettings.h"
#include "videoplayer/mainwindow.h"

#include <QSettings>

using TestSupport::VideoFixtures;

// Corvane's window with its real player page and player: the volume it
// keeps between runs reaches the player, and the player's changes are kept.
class TestCorvanePlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString folder = QDir::homePath() + QStringLiteral("/corvaneplayer");
        QVERIFY(QDir().mkpath(folder));
        TestSupport::TempHome::setProgramFolder(folder);
        QVERIFY(m_site.start());
        PlayerPageFixture::servePages(m_site);
        m_site.addVideo("abc", VideoFixtures::Mp4, QStringLiteral("Volume"));
        AppSettings settings;
        settings.setValue(AppSettings::kPagesKey, m_site.pagesUrl());
        settings.setValue(AppSettings::kVideoSiteKey, m_site.siteUrl());
        // With the null output the test needs no sound device.
        settings.setValue(AppSettings::kAudioOutputKey, QStringLiteral("null"));
    }

    void theStoredVolumePlaysTheFirstVideoAndThePlayersVolumeIsStored()
    {
        AppSettings().setVolume(40);
        MainWindow window;
        window.show();
        QVERIFY(TestSupport::waitFor([&] { return window.playerPage()->isPageReady(); }, PlayerPageFixture::kPlayTimeoutMs));
        window.slot_commandReceived(3, QStringLiteral("abc"));
        // findChild() gives null until the player exists, so the pointer is fetched again after
        // this wait.
        QTRY_VERIFY_WITH_TIMEOUT(window.playerPage()->findChild<MpvPlayerWidget*>(), PlayerPageFixture::kPlayTimeoutMs);
        MpvPlayerWidget* player = window.playerPage()->findChild<MpvPlayerWidget*>();
        QTRY_COMPARE_WITH_TIMEOUT(player->volume(), 40, PlayerPageFixture::kPlayTimeoutMs);

        // Differs from the stored 40, so finding 65 in the file proves that the change was
        // written.
        window.playerPage()->setVolume(65);
        // Each try builds a new AppSettings, and so looks at what is stored by then.
        QTRY_COMPARE(AppSettings().volume(), 65);
    }

private:
    TestSupport::VideoSiteServer m_site;
};

VELMORA_TEST_MAIN(TestCorvanePlayer)
#include "test_corvaneplayer.moc"
