/*
 * Starts this same executable again as a child process, with test_temphome as the first argument
 * to pick the class, and judges from its output and exit code which functions ran. Each data row
 * gives the further arguments, the expected exit code, and the functions that must have passed or
 * must be missing. The output is matched as text, so the constants must follow the function names
 * of TestTempHome and the result lines of Qt Test.
 */
#include "tests/support/testmain.h"

#include <QProcess>

namespace {

const QString kPassed = QStringLiteral("PASS   : TestTempHome::%1()");
const QString kStandardPaths = QStringLiteral("standardPathsPointIntoTheTemporaryHome");
const QString kProgramFolder = QStringLiteral("programFolderCanBeMovedAndReset");

} // namespace

// CTest runs one function of a class alone and the others beside other
// tests through the program's "-except": together they run each function once.
class TestTestRegistry : public QObject
{
    Q_OBJECT
private slots:
    void exceptLeavesOutOnlyTheNamedFunctions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("run");
        QTest::addColumn<QStringList>("leftOut");
        QTest::newRow("all") << QStringList() << 0 << QStringList {kStandardPaths, kProgramFolder} << QStringList();
        QTest::newRow("one left out") << QStringList {"-except", kStandardPaths} << 0 << QStringList {kProgramFolder}
                                      << QStringList {kStandardPaths};
        QTest::newRow("the one alone") << QStringList {kStandardPaths} << 0 << QStringList {kStandardPaths}
                                       << QStringList {kProgramFolder};
        QTest::newRow("every one left out")
            << QStringList {"-except", kStandardPaths, "-except", kProgramFolder} << 0 << QStringList()
            << QStringList {kStandardPaths, kProgramFolder};
        // A misspelt name would otherwise run the function nowhere.
        QTest::newRow("no such function") << QStringList {"-except", "noSuchFunction"} << 2 << QStringList()
                                          << QStringList {kStandardPaths, kProgramFolder};
    }

    void exceptLeavesOutOnlyTheNamedFunctions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, run);
        QFETCH(QStringList, leftOut);
        QProcess process;
        // Results and complaints about arguments may go to different streams; merged, one string
        // holds both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(), QStringList {"test_temphome"} + arguments);
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAll());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == exitCode, qPrintable(output));
        for (const QString& function : qAsConst(run))
            QVERIFY2(output.contains(kPassed.arg(function)), qPrintable(output));
        // Looks for the bare name, not the PASS line, so a function that ran and failed is caught
        // too.
        for (const QString& function : qAsConst(leftOut))
            QVERIFY2(!output.contains(function), qPrintable(output));
    }
};

VELMORA_TEST_MAIN(TestTestRegistry)
#include "test_testregistry.moc"
