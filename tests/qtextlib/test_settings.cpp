/*
 * Checks how Settings names, guards, writes and reads the INI file, and how it handles fonts,
 * window geometry, XML text and folders. Building a Settings object sets the application and
 * organisation names, and a plain QSettings() then leads to the matching file, so the tests can
 * look at it directly. init therefore builds a new object and clears the file before each test.
 * The last test moves the INI path and must stay last.
 */
#include "qtextlib/settings.h"
#include "tests/support/debugtrace.h"
#include "tests/support/filecontents.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <QFont>
#include <QSettings>

using QT_EXT::Settings;

namespace {

QFont storedFont()
{
    QFont font("Serif", 14);
    font.setBold(true);
    return font;
}

QString iniText()
{
    // QSettings writes with a delay; without the sync the file on disk could lack the latest
    // values.
    QSettings().sync();
    QFile file(QSettings().fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeSettingsFile(const QString& path)
{
    // Opening a file for writing does not create missing folders, so the parent path is made
    // first. The file itself stays empty.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Must come before the clear: it sets the names that decide which file QSettings() opens.
        // It also puts them back after a test that used another organisation.
        m_settings = std::make_unique<Settings>(nullptr, "Velmora", "Ondrel");
        QSettings().clear();
    }

    void onlyAFileThatDoesNotReadCleanlyIsKeptBeforeItIsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("kept");
        // A null array, unlike an empty one, means that no file is created at all.
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("clean") << QByteArray("[General]\nA=1\n; a comment\n") << false;
        // One bad line between two good ones is enough to count as damaged.
        QTest::newRow("line without equals sign") << QByteArray("A=1\nnot a setting\nB=2\n") << true;
        QTest::newRow("unclosed section") << QByteArray("A=1\n[Fonts\nB=2\n") << true;
    }

    void onlyAFileThatDoesNotReadCleanlyIsKeptBeforeItIsWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath("app.ini");
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // QSettings keeps a parsed file in memory within the process, so the check has to work
        // even when the file was already read.
        QSettings(path, QSettings::IniFormat).value("A"); // read earlier in the run
        // The copy must be made before the write below, which rewrites the file and would lose the
        // lines that could not be parsed.
        Settings::prepareIniWrite(path);
        QSettings(path, QSettings::IniFormat).setValue("C", 3);
        const QString copy = dir.filePath("app_damaged.ini");
        QCOMPARE(QFileInfo::exists(copy), kept);
        if (kept)
            QCOMPARE(TestSupport::fileContents(copy), content);
    }

    void aFileThatCannotBeWrittenIsReportedOnceARun()
    {
        QTemporaryDir dir;
        QSettings file(dir.filePath("app.ini"), QSettings::IniFormat);
        file.setValue("A", 1);
        // A write that works comes first, so that A=1 is on disk before the folder is locked.
        QVERIFY(Settings::finishIniWrite(file));
        TestSupport::LogCapture log;
        {
            // The inner block ends the lock before the file is read and the temporary folder is
            // removed.
            const TestSupport::UnwritableFolder unwritable(dir.path());
            for (int value = 2; value <= 3; ++value) {
                file.setValue("A", value);
                QVERIFY(!Settings::finishIniWrite(file));
            }
        }
        // Two writes failed, for the values 2 and 3, but only the first may be logged. The file
        // must still hold the 1.
        QCOMPARE(log.linesStartingWith("Settings::finishIniWrite cannot write").size(), 1);
        QVERIFY(TestSupport::fileContents(dir.filePath("app.ini")).contains("A=1"));
    }

    // An organisation of its own: its file was never written in this run.
    void savingKeepsAnUnreadableApplicationFileFirst()
    {
        TestSupport::DebugTrace trace;
        // The new names take effect at once, so the path below lies in the Damaged folder.
        Settings other(nullptr, "Velmora", "Damaged");
        const QString path = QSettings().fileName();
        // The last line has no equals sign, which makes the file count as unreadable.
        const QByteArray damaged = "[General]\nAppFont=Serif\nlost line\n";
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        // Has to be announced before the save that logs it. The test also fails if the message
        // never comes, so this checks the report as well.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("does not read cleanly; kept as .*Velmora_damaged\\.ini"));
        Settings::saveFont(storedFont(), 2);
        QCOMPARE(TestSupport::fileContents(QFileInfo(path).dir().filePath("Velmora_damaged.ini")), damaged);
        // The kept copy must not stop the save itself: the font still goes into the real file.
        QVERIFY(iniText().contains("SettingsFonts2="));
    }

    void namesAndIniFormatGoToTheUsersConfigFolder()
    {
        QCOMPARE(QCoreApplication::organizationName(), QString("Ondrel"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Velmora"));
        QCOMPARE(QSettings().fileName(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Ondrel/Velmora.ini");
    }

    void fontDefaultsWhenNothingIsStored_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("1") << 1 << 9;
        QTest::newRow("2 dialog font") << 2 << 9;
        // Number 3 is the one tested here with a default of 8 points instead of 9.
        QTest::newRow("3") << 3 << 8;
        QTest::newRow("7") << 7 << 9;
    }

    void fontDefaultsWhenNothingIsStored()
    {
        QFETCH(int, number);
        QFETCH(int, pointSize);
        QFont font("Serif", 20);
        // Italic shows that the defaults replace only family and size and leave the font's other
        // traits alone.
        font.setItalic(true);
        Settings::loadFont(font, number);
        QCOMPARE(font.family(), QString("Segoe UI"));
        QCOMPARE(font.pointSize(), pointSize);
        QVERIFY(font.italic());
    }

    void fontRoundTripsUnderItsNumberedKey()
    {
        Settings::saveFont(storedFont(), 2);
        QVERIFY(iniText().contains("SettingsFonts2="));
        QFont font;
        Settings::loadFont(font, 2);
        QCOMPARE(font, storedFont());
    }

    void fontZeroFallsBackToTheApplicationFont()
    {
        QFont font("Serif", 20);
        // Number 0 has no default of its own. With no application font stored the font stays as it
        // came in, and loadAppFont returns false.
        Settings::loadFont(font, 0);
        QCOMPARE(font, QFont("Serif", 20));
        QVERIFY(!Settings::loadAppFont(font));

        Settings::saveAppFont(storedFont());
        QVERIFY(iniText().contains("AppFont="));
        Settings::loadFont(font, 0);
        QCOMPARE(font, storedFont());
    }

    void windowGeometryRoundTripsUnderWindowKey()
    {
        QWidget window;
        window.setObjectName("MainWindow");
        window.setGeometry(40, 50, 300, 200);
        Settings::saveWindow(&window);
        // The key is "Window" followed by the object name, so windows need distinct names to keep
        // separate geometries.
        QVERIFY(iniText().contains("WindowMainWindow="));

        QWidget again;
        again.setObjectName("MainWindow");
        Settings::restoreWindow(&again);
        // Only the size is compared, as the position may depend on the platform's window handling.
        QCOMPARE(again.geometry().size(), QSize(300, 200));
    }

    void unnamedWidgetUsesKeyWindow()
    {
        QWidget window;
        window.resize(123, 45);
        Settings::saveWindow(&window);
        // Without an object name nothing follows the prefix, so unnamed widgets share this one
        // key.
        QVERIFY(QSettings().contains("Window"));
    }

    void nothingStoredLeavesGeometryUnchanged()
    {
        QWidget window;
        window.setObjectName("Fresh");
        window.resize(222, 111);
        Settings::restoreWindow(&window);
        QCOMPARE(window.size(), QSize(222, 111));
    }

    void escapeXmlReplacesFiveCharacters()
    {
        QString text = "a&b<c>'d\"e";
        Settings::escapeXml(text);
        // The ampersands of the new entities must not be escaped again: < becomes &lt;, not
        // &amp;lt;.
        QCOMPARE(text, QString("a&amp;b&lt;c&gt;&apos;d&quot;e"));
    }

    void dataFolderIsUnderHomeUnlessPortable()
    {
        QVERIFY(!m_settings->isPortable());
        QCOMPARE(m_settings->dataFolder(), QDir::homePath() + "/Velmora");
        QCOMPARE(m_settings->dataFilePath("x.ini"), QDir::homePath() + "/Velmora/x.ini");
    }

    void removePathDeletesTheTreeButNotWhatLinksPointTo()
    {
        const QString root = QDir::homePath() + "/remove";
        const QString outside = QDir::homePath() + "/outside/keep.txt";
        writeSettingsFile(root + "/tree/sub/a.txt");
        // Folder listings leave out dot files unless asked for them, and one left behind would
        // keep the tree from being removed.
        writeSettingsFile(root + "/tree/.hidden");
        writeSettingsFile(outside);
        // The link leads to a folder, so a removal that followed it would delete keep.txt outside
        // the tree.
        QVERIFY(QFile::link(QFileInfo(outside).path(), root + "/tree/link"));

        Settings::removePath(root + "/tree", false);
        QVERIFY(!QFileInfo::exists(root + "/tree"));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(QFileInfo::exists(root)); // the empty parent stays
    }

    void removePathFolderOnlyRemovesAnEmptyFolder()
    {
        const QString full = QDir::homePath() + "/full";
        writeSettingsFile(full + "/a.txt");
        // With true the call removes the folder only when it is empty, so the file inside keeps
        // both in place.
        Settings::removePath(full, true);
        QVERIFY(QFileInfo::exists(full + "/a.txt"));
        QVERIFY(QFile::remove(full + "/a.txt"));
        Settings::removePath(full, true);
        QVERIFY(!QFileInfo::exists(full));
    }

    // Last: the INI path it sets holds for the rest of the process.
    void besideProgramKeepsTheIniInTheProgramFolder()
    {
        const QString folder = QDir::homePath() + "/program";
        TestSupport::TempHome::setProgramFolder(folder);
        // The last argument puts the INI beside the program: the path now starts at the program
        // folder instead of the user's config folder, with organisation and name following as
        // before.
        Settings beside(nullptr, "Corvane", "Ondrel", true);
        QCOMPARE(QSettings().fileName(), folder + "/Ondrel/Corvane.ini");
        QCOMPARE(Settings::programFilePath("a.txt"), folder + "/a.txt");
        TestSupport::TempHome::resetProgramFolder();
    }

private:
    // Rebuilt by init for each test; on reassignment the new object is built before the old one is
    // destroyed.
    std::unique_ptr<Settings> m_settings;
};

VELMORA_TEST_MAIN(TestSettings)
#include "test_settings.moc"
