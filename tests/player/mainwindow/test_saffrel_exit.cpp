#include "player/dialogs/tickerlabel.h"
#include "player/mainwindow/saffrel.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/support/companionserver.h"
#include "tests/support/testmain.h"

#include <QEventLoop>
#include <QHideEvent>
#include <QTimer>

using TestSupport::CompanionServer;

namespace {

// Ends with the code the window's exit gives, or 1 when nothing ends it.
int runEventLoop()
{
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    return loop.exec();
}

} // namespace

class TestSaffrelExit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString folder = QDir::homePath() + QStringLiteral("/Velmora");
        TestSupport::TempHome::setProgramFolder(folder);
        // A video player that starts and at once leaves its place to the test's.
        CompanionPrograms::installArgumentWriter(folder, QStringLiteral("corvane"));
    }

    // Both links set up: the video player through a command, the tag writer
    // through a job.
    void closingTellsBothCompanionsToGo_data()
    {
        QTest::addColumn<bool>("exitCommand");
        QTest::addColumn<QStringList>("tagWriterMessages");
        QTest::newRow("window closed") << false << QStringList({"2|LumasetServer", "4|J", "1|"});
        QTest::newRow("Exit command") << true << QStringList({"2|LumasetServer", "4|J"});
    }

    void closingTellsBothCompanionsToGo()
    {
        QFETCH(bool, exitCommand);
        QFETCH(QStringList, tagWriterMessages);
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.show();
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("ID"), true));
        window.sendTagJob(QStringLiteral("J"));
        if (exitCommand) {
            QTimer::singleShot(0, window.actionExit, &QAction::trigger);
            QCOMPARE(runEventLoop(), 0);
            QVERIFY(window.isVisible());
        } else {
            QVERIFY(window.close());
            QVERIFY(!window.isVisible());
        }
        QVERIFY(videoPlayer.waitForMessages(2));
        QCOMPARE(videoPlayer.messages(), QStringList({"3|ID", "2|"}));
        QTest::qWait(200);
        QCOMPARE(tagWriter.messages(), tagWriterMessages);
    }

    void companionsNeverLinkedAreNotStartedToBeClosed()
    {
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.show();
        QVERIFY(window.close());
        QTest::qWait(200);
        QVERIFY(videoPlayer.messages().isEmpty());
        QVERIFY(tagWriter.messages().isEmpty());
    }

    void aHiddenWindowPausesTheTickerAndAShownOneResumesIt()
    {
        Saffrel window;
        window.show();
        window.showMinimized();
        QHideEvent hide;
        QApplication::sendEvent(&window, &hide);
        QVERIFY(window.lblTrack->isPaused());
        QVERIFY(!window.isHidden());
        window.showNormal();
        window.hide();
        QVERIFY(window.lblTrack->isPaused());
        window.show();
        QVERIFY(!window.lblTrack->isPaused());
    }

    void theLoopsEndWithoutACurrentStreamDoesNothing()
    {
        Saffrel window;
        window.slot_aboutToQuit();
        QVERIFY(!window.currentStream());
    }
};

VELMORA_TEST_MAIN(TestSaffrelExit)
#include "test_saffrel_exit.moc"
