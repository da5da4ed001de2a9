#include "tests/player/storage/storagetest.h"
#include "tests/support/debugtrace.h"
#include "tests/support/testmain.h"

using namespace StorageTest;

namespace {

QString keptFile()
{
    return portableProgramFolder() + QStringLiteral("/Ondrel/Velmora_damaged.ini");
}

} // namespace

// A settings file with lines the settings library cannot read loses them at
// the first write, so the program keeps the file aside before it writes.
// Its own process: only the first write of a run looks at the file.
class TestAppSettingsDamagedIni : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        QVERIFY(settings().isPortable());
    }

    void unreadableFileIsKeptAsideBeforeTheFirstWrite()
    {
        TestSupport::DebugTrace trace;
        const QByteArray damaged = "[General]\nVolume=5\nStationVolume true\n[Fonts\nAppFont=Serif\n";
        QVERIFY(writeFile(sharedFile(), damaged));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("does not read cleanly; kept as .*Velmora_damaged\\.ini"));
        settings().SetVolume(7);
        QVERIFY(settings().flush());
        QCOMPARE(readFile(keptFile()), damaged);
        QVERIFY(isOwnerOnly(keptFile()));
        QCOMPARE(iniValue(sharedFile(), "Volume").toInt(), 7);

        settings().SetVolume(8);
        QVERIFY(settings().flush());
        QCOMPARE(readFile(keptFile()), damaged);
        QVERIFY(!QFileInfo::exists(portableProgramFolder() + QStringLiteral("/Ondrel/Velmora_damaged2.ini")));
    }
};

VELMORA_TEST_MAIN(TestAppSettingsDamagedIni)
#include "test_appsettings_damagedini.moc"
