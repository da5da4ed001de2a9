/*
 * Tests the autostart entry, a .desktop file named after the program in Win::autostartFolder(), by
 * writing it, reading its text, asking for it and removing it. Names that could lead out of that
 * folder must be refused. The last test checks the quoting of the Exec line on its own, without
 * touching a file.
 */
#include "platform/win/autostart.h"
#include "tests/support/testmain.h"

#include <QFile>

class TestAutostart : public QObject
{
    Q_OBJECT
private slots:
    void writtenEntryStartsTheProgramWithItsArguments()
    {
        // The entry must not exist yet, or the check after writing would prove nothing. This test
        // leaves its entry in place, and the next uses another name.
        QVERIFY(!Win::hasAutostartEntry("Velmora"));
        QVERIFY(Win::writeAutostartEntry("Velmora", "/opt/velmora/velmora", {"/tray"}));
        QVERIFY(Win::hasAutostartEntry("Velmora"));

        QFile file(Win::autostartFolder() + "/Velmora.desktop");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(file.readAll());
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nType=Application\n"));
        QVERIFY(entry.contains("\nExec=\"/opt/velmora/velmora\" \"/tray\"\n"));
    }

    void removingTheEntryUndoesIt()
    {
        QVERIFY(Win::writeAutostartEntry("Removed", "/usr/bin/true", {}));
        QVERIFY(Win::removeAutostartEntry("Removed"));
        QVERIFY(!Win::hasAutostartEntry("Removed"));
        QVERIFY(!QFile::exists(Win::autostartFolder() + "/Removed.desktop"));
        // Removing an entry that is already gone counts as success, so callers need not ask first.
        QVERIFY(Win::removeAutostartEntry("Removed"));
    }

    void namesThatAreNoPlainFileNameAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("path") << "../outside";
    }

    void namesThatAreNoPlainFileNameAreRefused()
    {
        QFETCH(QString, name);
        QVERIFY(!Win::writeAutostartEntry(name, "/usr/bin/true", {}));
        QVERIFY(!Win::hasAutostartEntry(name));
        // With ".desktop" added, the name "../outside" would land one level above the autostart
        // folder, which is where this looks.
        QVERIFY(!QFile::exists(Win::autostartFolder() + "/../outside.desktop"));
    }

    void execLineQuotesEveryWord_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("blank in path") << "/opt/my player/velmora" << QStringList{} << "\"/opt/my player/velmora\"";
        // A single % begins a field code that the launcher replaces, so it is doubled to stay
        // text.
        QTest::newRow("field code stays text") << "/p" << QStringList{"%f"} << "\"/p\" \"%%f\"";
        // Escaped twice, once for the quotes and once for the .desktop string: a"b$c is stored as
        // a\\"b\\$c.
        QTest::newRow("quote and dollar") << "/p" << QStringList{"a\"b$c"} << "\"/p\" \"a\\\\\"b\\\\$c\"";
        // Both rounds double a backslash, so the one in a\b is stored as four.
        QTest::newRow("backslash") << "/p" << QStringList{"a\\b"} << "\"/p\" \"a\\\\\\\\b\"";
        QTest::newRow("two arguments") << "/p" << QStringList{"/a", "b c"} << "\"/p\" \"/a\" \"b c\"";
    }

    void execLineQuotesEveryWord()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QCOMPARE(Win::desktopExecLine(program, arguments), line);
    }
};

VELMORA_TEST_MAIN(TestAutostart)
#include "test_autostart.moc"
