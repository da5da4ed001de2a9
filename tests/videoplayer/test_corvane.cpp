#include "platform/win/programfolder.h"
#include "qtextlib/ipcsocket.h"
#include "tests/support/companionserver.h"
#include "tests/support/testmain.h"
#include "tests/videoplayer/testpage.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

using TestSupport::CompanionServer;
using TestSupport::LocalHttpServer;

namespace {

// A start on a machine that runs the whole suite can take long: only a
// start that never comes fails.
const int kStartMs = 60000;

} // namespace

// The program as Velmora starts it: one running copy, its end, and where
// it keeps its settings.
class TestCorvane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestPage::serve(m_server); }

    void cleanup()
    {
        for (QProcess* process : {&m_first, &m_second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // A build tree keeps its settings beside the program; an installed
    // tree, whose program folder is not the user's, in the user's
    // configuration folder.
    void commandTwoEndsTheProgramWhichSaysSoAndKeepsItsSettings_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("build tree") << false;
        QTest::newRow("installed") << true;
    }

    void commandTwoEndsTheProgramWhichSaysSoAndKeepsItsSettings()
    {
        QFETCH(bool, installed);
        const QString root = QDir::homePath() + (installed ? QStringLiteral("/inst") : QStringLiteral("/tree"));
        const QString programFolder = installed ? root + QStringLiteral("/bin") : root;
        QVERIFY(QDir().mkpath(programFolder));
        if (installed)
            QVERIFY(QDir().mkpath(root + QStringLiteral("/share/velmora")));
        const QString settingsFolder =
            installed ? QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) : programFolder;
        TestPage::usePages(settingsFolder, m_server);

        CompanionServer velmora(QStringLiteral("Velmora"));
        start(m_first, programFolder);
        QVERIFY(velmora.waitForMessages(1, kStartMs));
        QCOMPARE(velmora.messages(), QStringList{"23|"});
        QVERIFY(QT_EXT::IPCSocket::writeToServer(QStringLiteral("2|"), QStringLiteral("Corvane")));
        QVERIFY(m_first.waitForFinished(10000));
        QCOMPARE(m_first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_first.exitCode(), 0);
        QVERIFY(velmora.waitForMessages(2));
        QCOMPARE(velmora.messages(), QStringList({"23|", "2|"}));

        QSettings settings(QDir(settingsFolder).filePath(QStringLiteral("Ondrel/Corvane.ini")), QSettings::IniFormat);
        QVERIFY(settings.contains(QStringLiteral("WindowMainWindow")));
        QCOMPARE(QFileInfo::exists(programFolder + QStringLiteral("/Ondrel/Corvane.ini")), !installed);
    }

    void aSecondStartEndsAndLeavesTheFirstRunning()
    {
        const QString programFolder = QDir::homePath() + QStringLiteral("/twice");
        QVERIFY(QDir().mkpath(programFolder));
        TestPage::usePages(programFolder, m_server);
        CompanionServer velmora(QStringLiteral("Velmora"));
        QElapsedTimer clock;
        clock.start();
        start(m_first, programFolder);
        QVERIFY(velmora.waitForMessages(1, kStartMs));
        // A second start that waits for anything would take far longer than
        // a whole first start does on the same machine at the same time.
        const qint64 firstStartMs = clock.restart();

        start(m_second, programFolder);
        QVERIFY(m_second.waitForFinished(kStartMs));
        QCOMPARE(m_second.exitCode(), 0);
        QVERIFY2(clock.elapsed() < 5000 + firstStartMs,
                 qPrintable(QStringLiteral("%1 ms, first start %2 ms").arg(clock.elapsed()).arg(firstStartMs)));
        QCOMPARE(m_first.state(), QProcess::Running);
        QVERIFY(QT_EXT::IPCSocket::isServerListening(QStringLiteral("Corvane")));
        QCOMPARE(velmora.messages(), QStringList{"23|"});
    }

private:
    static void start(QProcess& process, const QString& programFolder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(Win::kProgramFolderVariable), programFolder);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(CORVANE_PROGRAM), QStringList());
        QVERIFY(process.waitForStarted());
    }

    LocalHttpServer m_server;
    QProcess m_first;
    QProcess m_second;
};

VELMORA_TEST_MAIN(TestCorvane)
#include "test_corvane.moc"
