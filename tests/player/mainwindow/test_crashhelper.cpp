/*
 * Runs the crash helper as a process of its own next to two local companion servers, and checks
 * which message each server receives while the helper is still running.
 */
#include "tests/support/companionserver.h"
#include "tests/support/testmain.h"

#include <QProcess>

using TestSupport::CompanionServer;

class TestCrashHelper : public QObject
{
    Q_OBJECT
private slots:
    // The question stays open: nobody answers in another process here.
    void theHelperTellsBothCompanionsToGoBeforeItAsks()
    {
        // Both servers exist before the helper starts, so its messages find a listener.
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(CRASH_HELPER_PROGRAM), {QDir::homePath() + QStringLiteral("/velmora")});
        QVERIFY(videoPlayer.waitForMessages(1));
        QVERIFY(tagWriter.waitForMessages(1));
        QCOMPARE(videoPlayer.messages(), QStringList({"2|"}));
        QCOMPARE(tagWriter.messages(), QStringList({"1|"}));
        // Still running here means that the messages went out before the helper ended, so the test
        // has to kill it.
        QVERIFY(helper.state() == QProcess::Running);
        helper.kill();
        helper.waitForFinished(5000);
    }
};

VELMORA_TEST_MAIN(TestCrashHelper)
#include "test_crashhelper.moc"
