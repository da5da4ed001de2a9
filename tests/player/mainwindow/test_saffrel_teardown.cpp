/*
 * Builds and destroys main windows and looks at what remains: saved settings, the backup of the
 * settings file, temporary cache files and open radio connections. The window's destructor is the
 * step under test, so windows live in an inner block or on the heap and are gone before the checks
 * run. The settings file and the cache folder are shared by the tests, which therefore put the
 * files they rely on in place first.
 */
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSettings>

using namespace WindowTesting;

namespace {

QString iniFile()
{
    return StorageTest::settings().settingsFilePath();
}

QString backupFile()
{
    // Swaps the last four characters, so the settings path must end in a dot and three letters: a
    // name ending in .ini becomes the same name ending in .bak.
    QString path = iniFile();
    return path.replace(path.size() - 4, 4, QStringLiteral(".bak"));
}

void writeContents(const QString& path, const QByteArray& contents)
{
    // QFile creates no folders, so the logos folder of the cache has to exist before the open.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray readFile(const QString& path)
{
    // A file that can't be opened reads as empty, so callers check for existence separately.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What the window's end leaves behind, and what it stops.
class TestSaffrelTeardown : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(StreamTesting::openAudioLibrary()); }

    void windowStateIsSavedAndComesBackNextStart()
    {
        {
            Saffrel window;
            window.resize(800, 650);
        }
        // The first window is already destroyed here, so the keys it saves at its end are in the
        // file.
        const QStringList keys = StorageTest::iniKeys(iniFile());
        QVERIFY(keys.contains("SaffrelClass"));
        QVERIFY(keys.contains("WindowSaffrelClass"));
        Saffrel again;
        QCOMPARE(again.size(), QSize(800, 650));
    }

    // The copy holds passwords: it stays the owner's alone.
    void settingsCopyIsMadeOnlyWhenNoneExists_data()
    {
        QTest::addColumn<bool>("earlierCopy");
        QTest::newRow("no copy yet") << false;
        QTest::newRow("earlier copy") << true;
    }

    void settingsCopyIsMadeOnlyWhenNoneExists()
    {
        QFETCH(bool, earlierCopy);
        // Windows of earlier tests and rows may have left a copy, which would turn the first row
        // into the second.
        QFile::remove(backupFile());
        if (earlierCopy)
            writeContents(backupFile(), "[General]\nVolume=77\n");
        // 33 differs from the 77 of the earlier copy, so the value found in the backup tells which
        // of the two it is.
        StorageTest::settings().SetVolume(33);
        delete new Saffrel;
        QVERIFY(QFile::exists(backupFile()));
        if (earlierCopy) {
            QCOMPARE(readFile(backupFile()), QByteArray("[General]\nVolume=77\n"));
        } else {
            QCOMPARE(QSettings(backupFile(), QSettings::IniFormat).value("Volume").toInt(), 33);
            QCOMPARE(QFile::permissions(backupFile()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        }
    }

    void temporaryFilesOfTheCacheGo()
    {
        const QString cache = StorageTest::settings().cacheFolder();
        // Both a name starting with temp_ and an extension are needed for a file to go, in the
        // cache folder and in logos alike. The kept files each miss one of these or both.
        const QStringList gone = {cache + "/temp_cover.jpg", cache + "/logos/temp_1.png"};
        const QStringList kept = {cache + "/station.xml", cache + "/temp_noextension", cache + "/mytemp_1.txt"};
        for (const QString& path : gone + kept)
            writeContents(path, "x");
        delete new Saffrel;
        for (const QString& path : gone)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString& path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // The tag writer deletes each once it has written the job's file.
    void theCoversOfTagJobsSentStayForTheTagWriter()
    {
        const QString cache = StorageTest::settings().cacheFolder();
        const QString sent = cache + "/temp_7.jpg";
        const QString other = cache + "/temp_8.jpg";
        for (const QString& path : {sent, other})
            StorageTest::writeFile(path, "x");
        auto* window = new Saffrel;
        // The job names the first cover alone. Both files fit the pattern of temporary files, so
        // the job is what makes the difference when the window goes.
        window->sendTagJob(QStringLiteral("{\"File\":\"/music/a.mp3\",\"CoverArt\":\"%1\"}").arg(sent));
        delete window;
        QVERIFY(QFile::exists(sent));
        QVERIFY(!QFile::exists(other));
    }

    void playingStreamsStopWithoutAQuestion()
    {
        TestSupport::IcyTestServer radio;
        QVERIFY(StreamTesting::startRadio(radio));
        TestSupport::ModalBoxHelper boxes;
        auto* window = new Saffrel;
        const QString address = radio.url(QStringLiteral("/station")).toString();
        AppStream* stream = window->streamManager().createStream(address);
        QVERIFY(stream);
        QVERIFY(stream->ConnectURL(address, 0));
        QVERIFY(stream->IsPlaying());
        // The server notices connections through the event loop, so the count is polled here and
        // again after the window is deleted.
        QTRY_COMPARE(radio.openConnections(), 1);
        delete window;
        QTRY_COMPARE(radio.openConnections(), 0);
        QVERIFY(boxes.boxes().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestSaffrelTeardown)
#include "test_saffrel_teardown.moc"
