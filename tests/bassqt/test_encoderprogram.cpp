/*
 * Checks how a Windows encoder name leads to a program file: which names are tried, that the
 * encoder folder comes before the PATH, and that the given path comes back unchanged when nothing
 * is found. The last test carries such a failed search through a recording start, down to the
 * message, the event and the untouched target folder. PATH belongs to the whole process, so each
 * search test replaces it through a guard object that must live until the search is done.
 */
#include "bassqt/encoderprogram.h"
#include "tests/bassqt/encoderfolder.h"
#include "tests/bassqt/engineprobe.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using BASS::EncoderProgram;

namespace {

// Sets PATH for the life of the object.
class PathVariable
{
public:
    // The old value is saved in the initialiser, before the body overwrites it. The object needs a
    // name where it is used: a temporary would restore PATH at the end of its own statement.
    explicit PathVariable(const QString& value)
        : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", value.toLocal8Bit());
    }
    ~PathVariable() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class TestEncoderProgram : public QObject
{
    Q_OBJECT
private slots:
    void theNamesTriedForAWindowsName_data()
    {
        QTest::addColumn<QString>("windowsName");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("lame") << "lame.exe" << QStringList {"lame"};
        // The suffix is recognised in either case, but the rest of the name keeps its case.
        QTest::newRow("upper-case suffix") << "FLAC.EXE" << QStringList {"FLAC"};
        QTest::newRow("oggenc2 also as oggenc") << "oggenc2.exe" << QStringList {"oggenc2", "oggenc"};
        QTest::newRow("no suffix") << "faac" << QStringList {"faac"};
    }

    void theNamesTriedForAWindowsName()
    {
        QFETCH(QString, windowsName);
        QTEST(EncoderProgram::Names(windowsName), "names");
    }

    void theEncoderFolderComesBeforeThePath()
    {
        EncoderFolder folder {{"oggenc", "lame"}};
        const PathVariable path(m_onPath.path());
        QCOMPARE(EncoderProgram::Find(folder.filePath("lame.exe")), folder.filePath("lame"));
        // The folder has no oggenc2 yet, so the second name is taken. Once oggenc2 is added below,
        // it wins because it is tried first.
        QCOMPARE(EncoderProgram::Find(folder.filePath("oggenc2.exe")), folder.filePath("oggenc"));
        QVERIFY(folder.addProgram("oggenc2"));
        QCOMPARE(EncoderProgram::Find(folder.filePath("oggenc2.exe")), folder.filePath("oggenc2"));
    }

    void aProgramMissingFromTheFolderIsTakenFromThePath()
    {
        EncoderFolder folder;
        // A flac added with false does not count as found, and the search goes on to the PATH.
        QVERIFY(folder.addProgram("flac", false));
        const PathVariable path(m_onPath.path());
        QCOMPARE(EncoderProgram::Find(folder.filePath("flac.exe")), m_onPath.filePath("flac"));
        QCOMPARE(EncoderProgram::Find(folder.filePath("oggenc2.exe")), m_onPath.filePath("oggenc"));
    }

    void aProgramFoundNowhereLeavesThePathAsItWas()
    {
        EncoderFolder folder;
        // PATH points to the same empty folder, so an encoder installed on the machine cannot
        // change the result.
        const PathVariable path(folder.path());
        QCOMPARE(EncoderProgram::Find(folder.filePath("lame.exe")), folder.filePath("lame.exe"));
        QVERIFY(!EncoderProgram::IsProgram(folder.filePath("lame.exe")));
    }

    void aMissingEncoderSaysWhatWasLookedForAndStopsTheRecording()
    {
        EncoderFolder folder;
        const PathVariable path(folder.path());
        folder.use();
        EngineProbe engine;
        QTemporaryDir target;
        QString file = target.filePath("x");
        QVERIFY(!engine.StartRecordingFile(file, 2, 4));
        const QString expected = QStringLiteral("Recording failed - Missing encoder\n%1, %2; oggenc2, oggenc on the PATH|1")
                                     .arg(folder.filePath("oggenc2"), folder.filePath("oggenc"));
        // One message and one event are expected, no more, and the start must not leave a file
        // behind.
        QCOMPARE(engine.shownErrors, QStringList {expected});
        QCOMPARE(engine.EventCodes(), QList<uint> {BASS::WM_BASS_RECORDING_STOPPED});
        QVERIFY(!engine.IsRecording());
        QVERIFY(QDir(target.path()).isEmpty());
    }

private:
    // There is no lame here, so where lame is found in a test it came from the encoder folder.
    EncoderFolder m_onPath {{"flac", "oggenc"}};
};

VELMORA_TEST_MAIN(TestEncoderProgram)
#include "test_encoderprogram.moc"
