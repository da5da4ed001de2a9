#include "tests/support/filecontents.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {

const QString kLogName = QStringLiteral("ERRORLOG.TXT");
const QByteArray kHeader = "crashprogram (1.80   ) caused an Access Violation (0xc0000005) \r\nin module ";
const QByteArray kEnd = "===== [end of ERRORLOG.TXT] =====\r\n";
// "0x" address ": " and four dwords of 9 characters before the characters.
const int kStackLinePrefix = 2 + 16 + 2 + 4 * 9;

// A helper that notes its arguments, one a line.
QString writeHelper(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("helper"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/helper.log'\n").arg(folder).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return path;
}

// Runs the crashing program with the folder as its temporary folder; false
// when it did not end by a signal.
bool crash(const QString& folder, const QString& mode)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CRASH_PROGRAM), {writeHelper(folder), mode});
    if (!program.waitForFinished(30000))
        return false;
    if (mode == QLatin1String("traced"))
        return program.exitCode() == 3;
    return program.exitStatus() == QProcess::CrashExit;
}

QList<QByteArray> stackLines(const QByteArray& report)
{
    const int start = report.indexOf("\r\nStack:\r\n");
    const int end = report.indexOf("\r\n\r\n", start + 10);
    if (start < 0 || end < 0)
        return {};
    return report.mid(start + 10, end - start - 10).split('\n');
}

} // namespace

class TestCrashReport : public QObject
{
    Q_OBJECT
private slots:
    void aFaultLeavesTheReportAndStartsTheHelper_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("helperStarted");
        QTest::newRow("one fault") << "null" << true;
        QTest::newRow("faults on two threads") << "twice" << true;
        QTest::newRow("under a debugger") << "traced" << false;
    }

    void aFaultLeavesTheReportAndStartsTheHelper()
    {
        QFETCH(QString, mode);
        QFETCH(bool, helperStarted);
        QTemporaryDir folder;
        QVERIFY(crash(folder.path(), mode));
        const QString path = QDir(folder.path()).filePath(kLogName);
        const QByteArray report = TestSupport::fileContents(path);

        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(report.startsWith(kHeader));
        QVERIFY(report.endsWith("\r\n" + kEnd));
        QCOMPARE(report.count(kEnd), 1);
        QCOMPARE(report.count(kHeader), 1);
        QVERIFY(!report.contains('\0'));
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(report.constData(), report.size(), &state);
        QCOMPARE(state.invalidChars, 0);
        QVERIFY(report.contains("Exception handler called in g_ExceptionHandler.\r\n"));
        QVERIFY(report.contains("Write to location 00000000 caused an access violation.\r\n"));
        QVERIFY(report.contains("\r\nBytes at CS:RIP:\r\n"));
        QVERIFY(report.contains("Module 1\r\n"));
        QVERIFY(report.contains("   FileVer:    0.0.0.0\r\n"));

        const QList<QByteArray> lines = stackLines(report);
        QVERIFY(lines.size() > 1);
        const qulonglong first = lines.first().mid(2, 16).toULongLong(nullptr, 16);
        const qulonglong last = lines.last().mid(2, 16).toULongLong(nullptr, 16);
        QVERIFY(last - first < 12288);
        for (QByteArray line : lines) {
            // Padded to four values, then one character per byte shown.
            if (line.endsWith('\r'))
                line.chop(1);
            const int values = line.mid(20, 36).trimmed().split(' ').size();
            QCOMPARE(line.size(), kStackLinePrefix + 4 * values);
        }

        const QString helperLog = QDir(folder.path()).filePath(QStringLiteral("helper.log"));
        if (helperStarted) {
            QTRY_VERIFY(QFileInfo::exists(helperLog));
            QTRY_COMPARE(TestSupport::fileContents(helperLog), QByteArray(CRASH_PROGRAM "\n"));
        } else {
            QTest::qWait(500);
            QVERIFY(!QFileInfo::exists(helperLog));
        }
    }

    void aLinkInThePlaceOfTheReportIsReplacedNotFollowed()
    {
        QTemporaryDir folder;
        const QString victim = QDir(folder.path()).filePath(QStringLiteral("victim"));
        QVERIFY(TestSupport::writeFile(victim, "keep"));
        QVERIFY(QFile::link(victim, QDir(folder.path()).filePath(kLogName)));
        QVERIFY(crash(folder.path(), QStringLiteral("null")));
        QCOMPARE(TestSupport::fileContents(victim), QByteArray("keep"));
        const QFileInfo report(QDir(folder.path()).filePath(kLogName));
        QVERIFY(!report.isSymLink());
        QVERIFY(TestSupport::fileContents(report.filePath()).startsWith(kHeader));
    }
};

VELMORA_TEST_MAIN(TestCrashReport)
#include "test_crashreport.moc"
