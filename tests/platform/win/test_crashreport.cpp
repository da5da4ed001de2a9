/*
 * Runs a separate program that crashes on demand and checks what its crash handler leaves behind.
 * crash() points the program's TMPDIR at a fresh folder and hands it a helper script, so the
 * report ERRORLOG.TXT and the helper's own log both land where the test can read them. The tests
 * then check the report's text, permissions and stack dump, the helper's argument, and that a link
 * in the report's place is not written through.
 */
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
// The first line after the program's base name, and the start of the second.
const QByteArray kHeaderEnd = " (1.80   ) caused an Access Violation (0xc0000005) \r\nin module ";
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
    // QString::arg replaces only numbered marks such as %1, so the %s meant for printf passes
    // through unchanged.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/helper.log'\n").arg(folder).toUtf8());
    // Closed before it is run: this flushes the text, and Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return path;
}

// Runs the crashing program with the folder as its temporary folder; false
// when it did not end by a signal.
bool crash(const QString& folder, const QString& mode, const QString& program = QStringLiteral(CRASH_PROGRAM))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {writeHelper(folder), mode});
    if (!process.waitForFinished(30000))
        return false;
    // The traced run is expected to exit normally with code 3, so here a death by signal counts as
    // failure.
    if (mode == QLatin1String("traced"))
        return process.exitCode() == 3;
    return process.exitStatus() == QProcess::CrashExit;
}

// Returns the lines between the "Stack:" heading and the next blank line, or an empty list when
// either is missing. The heading with its line breaks is 2 + 6 + 2 = 10 bytes, hence the 10 in the
// offsets. Splitting at \n leaves a \r on every line but the last, which the caller removes.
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
        // Empty: the program where it was built; else a copy under this name.
        QTest::addColumn<QString>("copy");
        QTest::newRow("one fault") << "null" << true << "";
        // Both threads may enter the handler, yet one complete report must result; the counts of
        // header and end line below check that.
        QTest::newRow("faults on two threads") << "twice" << true << "";
        QTest::newRow("under a debugger") << "traced" << false << "";
        // Folder and program name both hold characters of two bytes, so a report that cut or
        // converted them wrongly would fail the UTF-8 check.
        QTest::newRow("names beyond ASCII") << "null" << true << "Grüße/crashprogrämm";
    }

    void aFaultLeavesTheReportAndStartsTheHelper()
    {
        QFETCH(QString, mode);
        QFETCH(bool, helperStarted);
        QFETCH(QString, copy);
        QTemporaryDir folder;
        QString program = QStringLiteral(CRASH_PROGRAM);
        if (!copy.isEmpty()) {
            const QString copied = QDir(folder.path()).filePath(copy);
            QVERIFY(QDir().mkpath(QFileInfo(copied).path()));
            QVERIFY(QFile::copy(program, copied));
            program = copied;
        }
        QVERIFY(crash(folder.path(), mode, program));
        const QString path = QDir(folder.path()).filePath(kLogName);
        const QByteArray report = TestSupport::fileContents(path);

        // The report holds memory contents, so others must not read it. The mask takes in group
        // read, other read and other write, and none of them may be set.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        const QByteArray header = QFileInfo(program).completeBaseName().toUtf8() + kHeaderEnd;
        QVERIFY(report.startsWith(header));
        QVERIFY(report.endsWith("\r\n" + kEnd));
        QCOMPARE(report.count(kEnd), 1);
        QCOMPARE(report.count(header), 1);
        QVERIFY(report.contains(program.toUtf8() + ", run by "));
        QVERIFY(!report.contains('\0'));
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(report.constData(), report.size(), &state);
        // Counts the bytes that do not decode as UTF-8; a character cut in half inside the text
        // would show up here.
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
        // The subtraction is unsigned, so addresses that ran downwards would wrap to a huge number
        // and fail too. This one check covers both the order and the size of the dump.
        QVERIFY(last - first < 12288);
        for (QByteArray line : lines) {
            // Padded to four values, then one character per byte shown.
            if (line.endsWith('\r'))
                line.chop(1);
            // The values begin after "0x", 16 digits and ": ", at 2 + 16 + 2 = 20, and fill four
            // columns of 9. A full line is thus 56 + 4 * 4 = 72 characters long and a line with
            // one value 56 + 4 = 60.
            const int values = line.mid(20, 36).trimmed().split(' ').size();
            QCOMPARE(line.size(), kStackLinePrefix + 4 * values);
        }

        const QString helperLog = QDir(folder.path()).filePath(QStringLiteral("helper.log"));
        if (helperStarted) {
            QTRY_VERIFY(QFileInfo::exists(helperLog));
            // Polled again although the file exists, because the shell creates the log before
            // printf fills it.
            QTRY_COMPARE(TestSupport::fileContents(helperLog), program.toUtf8() + '\n');
        } else {
            // That something does not happen cannot be polled for, so the helper gets half a
            // second in which it could have appeared.
            QTest::qWait(500);
            QVERIFY(!QFileInfo::exists(helperLog));
        }
    }

    void aLinkInThePlaceOfTheReportIsReplacedNotFollowed()
    {
        QTemporaryDir folder;
        const QString victim = QDir(folder.path()).filePath(QStringLiteral("victim"));
        QVERIFY(TestSupport::writeFile(victim, "keep"));
        // The link stands where the report will go before the program crashes. Opening that path
        // for writing would follow it and overwrite the victim.
        QVERIFY(QFile::link(victim, QDir(folder.path()).filePath(kLogName)));
        QVERIFY(crash(folder.path(), QStringLiteral("null")));
        QCOMPARE(TestSupport::fileContents(victim), QByteArray("keep"));
        const QFileInfo report(QDir(folder.path()).filePath(kLogName));
        QVERIFY(!report.isSymLink());
        // Shows that a report was written after all; without this, a handler that simply gave up
        // on finding the link could pass for one that replaced it.
        QVERIFY(TestSupport::fileContents(report.filePath()).startsWith("crashprogram" + kHeaderEnd));
    }
};

VELMORA_TEST_MAIN(TestCrashReport)
#include "test_crashreport.moc"
