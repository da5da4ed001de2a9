/*
 * Builds ProgramStart from argument lists and checks what it reads from them: a switch, an address
 * or file to play, a language file or a request for help. The last test runs the uninstall against
 * a real data folder and answers its question. The tests are table-driven: each _data method
 * supplies the rows for the test of the same name.
 */
#include "player/mainwindow/programstart.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QUrl>

namespace {

const QString kQuestion = QStringLiteral("Do you wish to delete your data and settings?");

} // namespace

// The start switches as main reads them, and the uninstall question of an
// installed copy.
class TestProgramStart : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. The settings must not be portable, or the uninstall test would
    // not be dealing with the data of an installed copy.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
        QVERIFY(!StorageTest::settings().isPortable());
    }

    void firstArgumentSelectsOneSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("uninstall");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("langFile");

        QTest::newRow("none") << QStringList{"velmora"} << false << "Velmora" << "";
        QTest::newRow("uninstall in capitals") << QStringList{"velmora", "/UNINSTALL"} << true << "Velmora" << "";
        // Only the argument right after the program name counts: "/play" stands there, so the
        // "/uninstall" behind it is not read.
        QTest::newRow("uninstall second") << QStringList{"velmora", "/play", "/uninstall"} << false << "Velmora" << "";
        // The language name is lowercased and given an extension: "GERMAN" becomes "german.lng".
        QTest::newRow("language") << QStringList{"velmora", "/lang=GERMAN"} << false << "Velmora" << "german.lng";
        QTest::newRow("scheduled") << QStringList{"velmora", "/Scheduled"} << false << "scheduled" << "";
        // One argument can hold two switches, but only one takes effect: with uninstall chosen,
        // the message stays "Velmora" instead of "scheduled".
        QTest::newRow("uninstall wins") << QStringList{"velmora", "/uninstall/scheduled"} << true << "Velmora" << "";
        // The order within the argument does not decide: the language wins although "/scheduled"
        // comes first.
        QTest::newRow("language before scheduled")
            << QStringList{"velmora", "/scheduled/lang=french"} << false << "Velmora" << "french.lng";
    }

    void firstArgumentSelectsOneSwitch()
    {
        QFETCH(QStringList, arguments);
        const ProgramStart start(arguments);
        QTEST(start.isUninstall(), "uninstall");
        QTEST(start.startMessage(), "message");
        QTEST(start.langFile(), "langFile");
    }

    // An address or an existing file plays; it is never read for a switch.
    void anAddressOrAFileIsNoSwitch_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("playItem");
        QTest::addColumn<bool>("uninstall");
        // The file has to be on disk before the rows run, because only an existing file is taken
        // as something to play.
        const QString file = QDir::homePath() + QStringLiteral("/list.m3u");
        QVERIFY(StorageTest::writeFile(file));
        QTest::newRow("address holding a switch") << "http://127.0.0.1/uninstall" << "http://127.0.0.1/uninstall"
                                                  << false;
        QTest::newRow("mms address") << "mms://127.0.0.1/lang=x" << "mms://127.0.0.1/lang=x" << false;
        QTest::newRow("existing file") << file << file << false;
        // A file address comes back as the plain local path, not as the address that was passed
        // in.
        QTest::newRow("file address") << QUrl::fromLocalFile(file).toString() << file << false;
        // The counter-example: neither an address nor an existing file, so it is read as a switch
        // and there is nothing to play.
        QTest::newRow("switch") << "/uninstall" << "" << true;
    }

    void anAddressOrAFileIsNoSwitch()
    {
        QFETCH(QString, argument);
        const ProgramStart start({QStringLiteral("velmora"), argument});
        QTEST(start.playItem(), "playItem");
        QTEST(start.isUninstall(), "uninstall");
        QCOMPARE(start.startMessage(), QStringLiteral("Velmora"));
    }

    void helpIsAskedForFirst_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::newRow("long") << QStringList{"velmora", "--help"} << true;
        QTest::newRow("short") << QStringList{"velmora", "-h"} << true;
        // Help counts only as the first argument; behind "/play" it is ignored.
        QTest::newRow("second") << QStringList{"velmora", "/play", "--help"} << false;
        QTest::newRow("none") << QStringList{"velmora"} << false;
    }

    void helpIsAskedForFirst()
    {
        QFETCH(QStringList, arguments);
        QTEST(ProgramStart::isHelpRequest(arguments), "help");
    }

    void uninstallDeletesTheDataFolderOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void uninstallDeletesTheDataFolderOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        const QString folder = StorageTest::settings().dataFolder();
        // The subfolder makes sure that the folder exists and is not empty, so the "yes" row
        // passes only if the whole tree is removed.
        QVERIFY(QDir().mkpath(folder + "/Cache"));
        StorageTest::settings().SetVolume(40);

        TestSupport::ModalBoxHelper boxes;
        // The answer is set up first, because uninstall() does not return until its question is
        // answered.
        boxes.answer(QMessageBox::StandardButton(answer));
        ProgramStart::uninstall();

        QCOMPARE(boxes.texts(), QStringList{kQuestion});
        QCOMPARE(!QFileInfo::exists(folder), deleted);
    }
};

VELMORA_TEST_MAIN(TestProgramStart)
#include "test_programstart.moc"
