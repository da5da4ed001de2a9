#include "tests/player/mainwindow/velmoraprocess.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

using namespace VelmoraLog;

namespace {

QString installedIni()
{
    return StorageTest::defaultDataFolder() + QStringLiteral("/Ondrel/Velmora.ini");
}

// What the program under test left in its settings file.
QVariant programsValue(const QString& key)
{
    return QSettings(installedIni(), QSettings::IniFormat).value(key);
}

} // namespace

// The switches of the first argument, given to the real program.
class TestStartSwitches : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        QFile::remove(installedIni());
    }

    // A portable copy keeps its data beside itself: it asks nothing (a
    // question would hold the program until the time-out) and deletes nothing.
    void uninstallOfAPortableCopyEndsAtOnce()
    {
        const QString folder = StorageTest::portableProgramFolder();
        QDir().mkpath(folder);
        QFile marker(folder + "/marker.txt");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();

        VelmoraProcess program({"/UNINSTALL"}, VELMORA_PROGRAM, folder);
        QCOMPARE(program.waitForExit(), 0);
        QVERIFY(!program.output().contains(kShown));
        QVERIFY(QFile::exists(marker.fileName()));
    }

    void onlyTheFirstArgumentIsASwitch()
    {
        QFile marker(StorageTest::defaultDataFolder() + "/marker.txt");
        QDir().mkpath(StorageTest::defaultDataFolder());
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();

        VelmoraProcess program({"/play", "/uninstall"});
        QVERIFY(program.waitForOutput(kShown));
        QCOMPARE(program.terminate(), 0);
        QVERIFY(QFile::exists(marker.fileName()));
    }

    void languageSwitchIsStoredInLowerCaseBeforeTheWindow()
    {
        VelmoraProcess program({"/lang=GERMAN"});
        QVERIFY(program.waitForOutput(kShown));
        // The program's settings store puts it on disk behind the start.
        QTRY_COMPARE(programsValue("LangFile").toString(), QString("german.lng"));
        QCOMPARE(program.terminate(), 0);
    }

    // As at the end of the session: the window's state is saved and the
    // cache's temporary files go.
    void terminationTakesTheWindowDownInOrder()
    {
        const QString temporary = StorageTest::defaultDataFolder() + "/Cache/temp_cover.jpg";
        QDir().mkpath(QFileInfo(temporary).path());
        QFile file(temporary);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        VelmoraProcess program({});
        QVERIFY(program.waitForOutput(kShown));
        QCOMPARE(program.terminate(), 0);
        QVERIFY(programsValue("WindowSaffrelClass").isValid());
        QVERIFY(!QFile::exists(temporary));
    }

    void helpPrintsTheSwitchesWithoutAWindow()
    {
        VelmoraProcess program({"--help"});
        QCOMPARE(program.waitForExit(), 0);
        const QString output = program.output();
        QVERIFY2(output.contains("/uninstall") && output.contains("/lang=<name>"), qPrintable(output));
        QVERIFY(!output.contains(kShown));
    }

    // The address has the path of a switch; the program starts as usual
    // and deletes nothing.
    void anAddressIsPlayedAndNeverTakenForASwitch()
    {
        QFile marker(StorageTest::defaultDataFolder() + "/marker.txt");
        QDir().mkpath(StorageTest::defaultDataFolder());
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        // Without the shipped databases a box would hold the start-up.
        WindowTesting::installDatabaseTemplates();

        VelmoraProcess program({"http://127.0.0.1:9/uninstall"});
        QVERIFY(program.waitForOutput("ConnectURL: http://127.0.0.1:9/uninstall", 30000));
        QCOMPARE(program.terminate(), 0);
        QVERIFY(QFile::exists(marker.fileName()));
    }

    void aSecondStartHandsItsAddressToTheRunningCopy()
    {
        VelmoraProcess first({});
        QVERIFY(first.waitForOutput(kShown));
        VelmoraProcess second({"http://127.0.0.1:9/second"});
        QCOMPARE(second.waitForExit(), 0);
        QVERIFY(first.waitForOutput("ConnectURL: http://127.0.0.1:9/second"));
        QVERIFY(!second.output().contains(kShown));
        QCOMPARE(first.terminate(), 0);
    }

    void languageSwitchForARunningCopyStoresNothing()
    {
        VelmoraProcess first({});
        QVERIFY(first.waitForOutput(kShown));
        VelmoraProcess second({"/lang=GERMAN"});
        QCOMPARE(second.waitForExit(), 0);
        QVERIFY(first.waitForOutput(kRestored));
        QVERIFY(programsValue("LangFile").isNull());
        QCOMPARE(first.terminate(), 0);
    }
};

VELMORA_TEST_MAIN(TestStartSwitches)
#include "test_startswitches.moc"
