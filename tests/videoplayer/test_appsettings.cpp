/*
 * Checks AppSettings against a real INI file below a test program folder: values written with
 * plain QSettings are read through AppSettings, and a stored volume is read back both ways. The
 * folder is set once for all tests, while the file is removed before each test and each data row,
 * so every case starts without stored keys.
 */
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"
#include "videoplayer/appsettings.h"

#include <QSettings>

// Corvane's settings file beside the program, and the keys' defaults.
class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_folder = QDir::homePath() + QStringLiteral("/program");
        TestSupport::TempHome::setProgramFolder(m_folder);
    }

    // On a first run there is no file; remove() then only returns false, which does not matter
    // here.
    void init() { QFile::remove(iniPath()); }

    void theKeysHaveTheirDefaultsOrTheFilesValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("videoSite");
        QTest::addColumn<QString>("playerPage");
        QTest::addColumn<int>("volume");
        // An empty key means that nothing is written, which leaves the defaults; -1 stands for a
        // volume never stored.
        QTest::newRow("fresh file") << "" << QVariant() << "https://www.youtube.com"
                                    << "qrc:/videoplayer/pages/ytplayer_simple.html" << -1;
        QTest::newRow("a video site") << "Services/VideoSite" << QVariant("http://127.0.0.1:9")
                                      << "http://127.0.0.1:9" << "qrc:/videoplayer/pages/ytplayer_simple.html" << -1;
        // The missing slash is put in between: "/p" and the page's name become
        // "/p/ytplayer_simple.html".
        QTest::newRow("a pages folder without its slash")
            << "Services/Pages" << QVariant("http://127.0.0.1:9/p") << "https://www.youtube.com"
            << "http://127.0.0.1:9/p/ytplayer_simple.html" << -1;
        // 0 is a real volume and must not be taken for an unset one.
        QTest::newRow("a volume") << "AppVolume" << QVariant(0) << "https://www.youtube.com"
                                  << "qrc:/videoplayer/pages/ytplayer_simple.html" << 0;
        // A plain conversion of "loud" to int would give 0, which means silence; the result has to
        // be -1.
        QTest::newRow("a volume that is no number") << "AppVolume" << QVariant("loud") << "https://www.youtube.com"
                                                    << "qrc:/videoplayer/pages/ytplayer_simple.html" << -1;
    }

    void theKeysHaveTheirDefaultsOrTheFilesValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, videoSite);
        QFETCH(QString, playerPage);
        QFETCH(int, volume);
        if (!key.isEmpty()) {
            // Synced and closed before the settings under test are created, so these read the
            // value from the file.
            QSettings file(iniPath(), QSettings::IniFormat);
            file.setValue(key, stored);
            file.sync();
        }
        AppSettings settings;
        QCOMPARE(settings.videoSiteUrl(), videoSite);
        QCOMPARE(settings.playerPageUrl().toString(), playerPage);
        QCOMPARE(settings.volume(), volume);
    }

    void aVolumeIsStoredInTheFileBesideTheProgram()
    {
        // This object is gone at the end of the statement, so the later reads cannot get the value
        // from its memory.
        AppSettings().setVolume(55);
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("AppVolume")).toInt(), 55);
        QCOMPARE(AppSettings().volume(), 55);
    }

private:
    QString iniPath() const { return m_folder + QStringLiteral("/Ondrel/Corvane.ini"); }

    QString m_folder;
};

VELMORA_TEST_MAIN(TestAppSettings)
#include "test_appsettings.moc"
