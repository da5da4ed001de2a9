/*
 * Tests the parts of the settings store that touch the disk in a portable installation: cleaned
 * names, delayed writes and their flush, the replaced settings file, the backup and recursive
 * deletion. The functions share settings() and one settings file, and Qt Test runs them in the
 * order of declaration, so a value set by one is still there for the next. A test that needs a
 * known volume therefore sets it itself. The program folder has to be chosen first, because it
 * decides where the settings file lies.
 */
#include "player/storage/controlkeystate.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <sys/stat.h>

using namespace StorageTest;

// The file helpers of the settings store: name cleaning, deletion, backup.
class TestAppSettingsFiles : public QObject
{
    Q_OBJECT
private slots:
    // A failed check in here makes Qt Test skip the test functions, so none of them runs against a
    // store that is not portable. The Ctrl key is watched from here on, before the first test that
    // presses it.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        QVERIFY(settings().isPortable());
        ControlKeyState::watch();
    }

    void validFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        // The tab is dropped, while slash, colon and percent each become a dash: nine characters
        // go in and eight come out.
        QTest::newRow("tab, slash, colon, percent") << "a\tb/c:d%e" << "ab-c-d-e" << "ab-c-d-e";
        // Ten characters give ten dashes: neighbours are replaced one for one, not merged into a
        // single dash.
        QTest::newRow("all replaced") << "<>:\"/\\|?*%" << "----------" << "----------";
        QTest::newRow("line breaks") << "one\r\ntwo" << "onetwo" << "onetwo";
        // The one row where the two cleaners differ: a folder name loses the at sign, a file name
        // keeps it.
        QTest::newRow("at") << "me@home" << "me@home" << "mehome";
        // A lone dot or a pair of dots would name the current or the parent folder. Both become
        // one dash instead of being trimmed away to nothing, as the dots around a longer name are.
        QTest::newRow("dot") << "." << "-" << "-";
        QTest::newRow("parent") << ".." << "-" << "-";
        QTest::newRow("dots and blanks around") << " .name. " << "name" << "name";
        QTest::newRow("inner dots stay") << "a..b" << "a..b" << "a..b";
        // An empty name stays empty, with no dash put in its place, so callers still have to deal
        // with an empty result.
        QTest::newRow("empty") << "" << "" << "";
    }
    void validFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QString cleaned = name;
        AppSettings::validFileName(cleaned);
        QCOMPARE(cleaned, file);
        // The cleaners change their argument in place, so the second one needs the raw name again.
        // Without this line it would be given text that is already clean.
        cleaned = name;
        AppSettings::validFolderName(cleaned);
        QCOMPARE(cleaned, folder);
    }

    // The two calls differ only in their second argument, yet the same path is expected: the
    // answer to the first call holds for the second. Their order is therefore part of the test.
    void flagPathKeepsItsFirstAnswer()
    {
        const QString resource = QStringLiteral("qrc:/Flags/Resources/Flags/Norway.gif");
        QCOMPARE(settings().flagPath(QStringLiteral("Norway"), true), resource);
        QCOMPARE(settings().flagPath(QStringLiteral("Norway"), false), resource);
    }

    // With false as argument a held Ctrl key is enough; with true the key does not count and the
    // account stored in the settings file decides.
    void adminModeFollowsCtrlAndTheAccountName()
    {
        const QString shared = settings().settingsFilePath();
        QVERIFY(!settings().isAdminMode(false));
        writeIni(shared, "username", "Kai");
        QWidget widget;
        QTest::keyPress(&widget, Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(settings().isAdminMode(false));
        QVERIFY(!settings().isAdminMode(true));
        QTest::keyRelease(&widget, Qt::Key_Control, Qt::NoModifier);
        QVERIFY(!settings().isAdminMode(false));
        writeIni(shared, "username", "xquelmarx");
        QVERIFY(settings().isAdminMode(true));
        // The name is emptied first, so that the user id alone has to give the answer.
        writeIni(shared, "username", "");
        writeIni(shared, "userid", "dostrin-7");
        QVERIFY(settings().isAdminMode(true));
        // The settings file outlives this test, and the next one expects isAdminMode(true) to be
        // false.
        writeIni(shared, "userid", "");
    }

    // Only the Ctrl key itself, held down: the modifiers a shortcut or a
    // click carried stay with the platform after them, and would switch
    // the administrator on (and the caches off) for whatever runs next.
    void onlyAHeldCtrlKeyMakesTheAdministrator_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("admin");
        QTest::newRow("Ctrl held") << "press" << true;
        QTest::newRow("Ctrl let go") << "press and release" << false;
        QTest::newRow("a Ctrl shortcut typed") << "shortcut" << false;
        QTest::newRow("a Ctrl+click") << "click" << false;
    }
    void onlyAHeldCtrlKeyMakesTheAdministrator()
    {
        QFETCH(QString, input);
        QFETCH(bool, admin);
        QWidget widget;
        // The click row aims at the point (10, 10), so the widget needs a size that contains it
        // and has to be on the screen before input is sent.
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The prefix and the suffix are tested apart, so "press and release" meets both conditions
        // and runs both steps in order, while "press" meets the first alone.
        if (input.startsWith(QLatin1String("press")))
            QTest::keyPress(&widget, Qt::Key_Control, Qt::ControlModifier);
        if (input.endsWith(QLatin1String("release")))
            QTest::keyRelease(&widget, Qt::Key_Control, Qt::NoModifier);
        if (input == QLatin1String("shortcut"))
            QTest::keyClick(&widget, Qt::Key_S, Qt::ControlModifier);
        if (input == QLatin1String("click"))
            QTest::mouseClick(&widget, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));

        QCOMPARE(settings().isAdminMode(false), admin);
        QVERIFY(!settings().isAdminMode(true));
        // The "press" row still holds Ctrl at this point. Without the release the next row would
        // start with the key down.
        QTest::keyRelease(&widget, Qt::Key_Control, Qt::NoModifier);
    }

    // Reads answer from memory at once; the file follows behind, each key
    // as last written, by the time a flush returns.
    void writesReachTheDiskByTheFlush()
    {
        const QString path = settings().settingsFilePath();
        // Volume is set twice with another key in between, so the file has to end up with 3, the
        // later value, and still carry the 7 of the other key.
        settings().SetVolume(2);
        settings().SetScheduleDelaySecs(7);
        settings().SetVolume(3);
        QCOMPARE(settings().GetVolume(), 3);
        QCOMPARE(settings().GetScheduleDelaySecs(), 7);
        QVERIFY(settings().flush());
        const QByteArray after = readFile(path);
        QVERIFY(after.contains("Volume=3"));
        QVERIFY(after.contains("ScheduleDelaySecs=7"));
    }

    // The store looks at its files only when told: whatever this program
    // does to a file by other means tells it. An empty text removes the
    // file.
    void aFileChangedBehindTheStoreIsReadAgainWhenTold_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("volume");
        QTest::newRow("replaced") << QByteArray("[General]\nVolume=41\n") << 41;
        // With the file gone the getter falls back to 20, the default volume. The values 9, 20 and
        // 41 all differ, so the result tells whether memory, default or file answered.
        QTest::newRow("removed") << QByteArray() << 20;
    }

    void aFileChangedBehindTheStoreIsReadAgainWhenTold()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, volume);
        settings().SetVolume(9);
        // Flushing first leaves no change waiting that could be mixed up with the contents put
        // there by hand.
        QVERIFY(settings().flush());
        const QString path = settings().settingsFilePath();
        if (contents.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            QVERIFY(TestSupport::writeFile(path, contents));
        // The file now says 41 or is missing, yet the remembered 9 is still the answer until the
        // next line tells the store.
        QCOMPARE(settings().GetVolume(), 9);
        settings().settingsFilesReplaced();
        QCOMPARE(settings().GetVolume(), volume);
    }

    void backupIsMadeOnceOwnerOnly()
    {
        settings().SetVolume(1);
        const QString backup = portableProgramFolder() + QStringLiteral("/Ondrel/Velmora.bak");
        // The test has not flushed the volume of 1, so the backup must take in a change that may
        // not have reached the settings file yet.
        settings().backupSettingsFile();
        QCOMPARE(iniValue(backup, "Volume").toInt(), 1);
        QVERIFY(isOwnerOnly(backup));
        // A backup that exists is not renewed: it still says 1 after the volume became 2. For the
        // same reason a backup left by an earlier test would break the first check.
        settings().SetVolume(2);
        settings().backupSettingsFile();
        QCOMPARE(iniValue(backup, "Volume").toInt(), 1);
    }

    // A new file takes the old one's name: a crash while writing leaves the
    // old settings whole.
    void settingsAreReplacedThroughARename()
    {
        settings().SetVolume(3);
        // This flush makes sure that there is a file for the first stat call.
        QVERIFY(settings().flush());
        struct stat before = {};
        QCOMPARE(::stat(QFile::encodeName(settings().settingsFilePath()).constData(), &before), 0);
        settings().SetVolume(4);
        QVERIFY(settings().flush());
        struct stat after = {};
        QCOMPARE(::stat(QFile::encodeName(settings().settingsFilePath()).constData(), &after), 0);
        // Writing into the old file would keep its inode number. A different number shows that
        // another file now has the name. That file brings its own permissions, hence the owner
        // check after the replacement.
        QVERIFY(before.st_ino != after.st_ino);
        QVERIFY(isOwnerOnly(settings().settingsFilePath()));
        const QDir folder = QFileInfo(settings().settingsFilePath()).dir();
        // The pattern asks for at least one character after "Velmora.ini", so it finds leftovers
        // of the writing but not the settings file itself.
        QVERIFY(folder.entryList({QStringLiteral("Velmora.ini?*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    void aSettingsFileThatCannotBeWrittenIsReportedOnce()
    {
        // Puts a known 5 on the disk while writing still works, to compare with after the
        // failures.
        settings().SetVolume(5);
        QVERIFY(settings().flush());
        TestSupport::LogCapture log;
        {
            // The folder is unwritable just for this block. The last flush of the test counts on
            // being able to write again.
            const TestSupport::UnwritableFolder unwritable(QFileInfo(settings().settingsFilePath()).path());
            settings().SetVolume(6);
            QVERIFY(!settings().flush());
            settings().SetVolume(7);
            QVERIFY(!settings().flush());
        }
        // Two flushes failed, but one line is logged.
        QCOMPARE(log.linesStartingWith("SettingsStore cannot save").size(), 1);
        QCOMPARE(settings().GetVolume(), 7);
        // The old file stays whole; the kept change follows at the next save.
        QVERIFY(readFile(settings().settingsFilePath()).contains("Volume=5"));
        // No setter ran since the failure, so the 7 that arrives in the file is the change the
        // store kept.
        QVERIFY(settings().flush());
        QVERIFY(readFile(settings().settingsFilePath()).contains("Volume=7"));
    }

    void deletionRemovesTheTreeAndEmptyParents()
    {
        const QString parent = QDir::homePath() + QStringLiteral("/parent");
        const QString tree = parent + QStringLiteral("/tree");
        QVERIFY(writeFile(tree + QStringLiteral("/a/b/file.txt")));
        QVERIFY(writeFile(tree + QStringLiteral("/top.txt")));
        // This file keeps the home folder from being empty. The parent folder has nothing left
        // once the tree is gone and goes too, and the climb has to end at home.
        QVERIFY(writeFile(QDir::homePath() + QStringLiteral("/keep.txt")));
        AppSettings::deleteRecursively(tree, false);
        QVERIFY(!QFileInfo::exists(tree));
        QVERIFY(!QFileInfo::exists(parent));
        QVERIFY(QFileInfo::exists(QDir::homePath()));
    }

    void deletionRemovesLinksWithoutFollowingThem()
    {
        const QString outside = QDir::homePath() + QStringLiteral("/outside");
        QVERIFY(writeFile(outside + QStringLiteral("/precious.txt")));
        const QString tree = QDir::homePath() + QStringLiteral("/linked");
        QDir().mkpath(tree);
        // Following this link would delete precious.txt, which lies outside the tree.
        QVERIFY(QFile::link(outside, tree + QStringLiteral("/folder link")));
        QVERIFY(QFile::link(outside + QStringLiteral("/precious.txt"), tree + QStringLiteral("/file link")));
        AppSettings::deleteRecursively(tree, false);
        QVERIFY(!QFileInfo::exists(tree));
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));

        // Here the path passed in is itself a link: the link goes and its target stays.
        const QString link = QDir::homePath() + QStringLiteral("/top link");
        QVERIFY(QFile::link(outside, link));
        AppSettings::deleteRecursively(link, false);
        // QFileInfo::exists() looks at the target of a link, which is still there, so the link
        // itself has to be asked for.
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));
    }

    void deletionRefusesHomeProgramFolderAndWhatHoldsThem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("home") << QDir::homePath();
        QTest::newRow("home with slash") << QDir::homePath() + QStringLiteral("/");
        QTest::newRow("program folder") << portableProgramFolder();
        // This path leaves the program folder and enters it again, so comparing the plain text of
        // the paths would not recognise it.
        QTest::newRow("program folder spelled oddly") << portableProgramFolder() + QStringLiteral("/../Velmora");
        QTest::newRow("parent of home") << QFileInfo(QDir::homePath()).path();
        QTest::newRow("root") << QStringLiteral("/");
    }
    void deletionRefusesHomeProgramFolderAndWhatHoldsThem()
    {
        QFETCH(QString, path);
        // Both folders get a file, and both files are checked for each path, whichever folder the
        // row names.
        QVERIFY(writeFile(QDir::homePath() + QStringLiteral("/keep.txt")));
        QVERIFY(writeFile(portableProgramFolder() + QStringLiteral("/keep.txt")));
        AppSettings::deleteRecursively(path, false);
        AppSettings::deleteRecursively(path, true);
        QVERIFY(QFileInfo::exists(QDir::homePath() + QStringLiteral("/keep.txt")));
        QVERIFY(QFileInfo::exists(portableProgramFolder() + QStringLiteral("/keep.txt")));
    }

    // With true as second argument a folder goes only when it is empty. The same call is made
    // twice, and the file inside is all that differs.
    void onlyEmptyFolderIsRemoved()
    {
        const QString folder = QDir::homePath() + QStringLiteral("/maybe");
        QVERIFY(writeFile(folder + QStringLiteral("/file")));
        AppSettings::deleteRecursively(folder, true);
        QVERIFY(QFileInfo::exists(folder));
        QFile::remove(folder + QStringLiteral("/file"));
        AppSettings::deleteRecursively(folder, true);
        QVERIFY(!QFileInfo::exists(folder));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a source file and not in
// a header; its generated code has to be compiled along with the class.
VELMORA_TEST_MAIN(TestAppSettingsFiles)
#include "test_appsettings_files.moc"
