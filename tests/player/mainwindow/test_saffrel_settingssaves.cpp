/*
 * Makes a save of the settings fail and checks that the main window reports it in its status bar,
 * with the path of the file. Each row saves once with success, then changes the volume and flushes
 * while the folder is held unwritable. The window is created before or after that failure; since
 * the settings are one shared instance, an early failure has to last until a window can show it.
 */
#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <QStatusBar>

#include <memory>

// A settings file that cannot be saved is told in the status bar, also when
// its save failed before the window was there.
class TestSaffrelSettingsSaves : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowTesting::useInstalledProgram(); }

    void aFailedSaveShowsInTheStatusBar_data()
    {
        QTest::addColumn<bool>("beforeTheWindow");
        QTest::newRow("while the window runs") << false;
        QTest::newRow("before the window was there") << true;
    }

    void aFailedSaveShowsInTheStatusBar()
    {
        QFETCH(bool, beforeTheWindow);
        AppSettings& settings = AppSettings::instance();
        settings.SetVolume(31);
        QVERIFY(settings.flush());
        TestSupport::ModalBoxHelper boxes;
        std::unique_ptr<Saffrel> window;
        if (!beforeTheWindow)
            window = std::make_unique<Saffrel>();
        {
            const TestSupport::UnwritableFolder unwritable(QFileInfo(settings.settingsFilePath()).path());
            // Both values differ from the 31 saved above, so the flush has a change to write.
            settings.SetVolume(beforeTheWindow ? 32 : 33);
            QVERIFY(!settings.flush());
        }
        if (beforeTheWindow)
            window = std::make_unique<Saffrel>();
        const QString path = QDir::toNativeSeparators(settings.settingsFilePath());
        QTRY_VERIFY2(window->statusBar->currentMessage().startsWith(QStringLiteral("The settings could not be saved")),
                     qPrintable(window->statusBar->currentMessage()));
        QVERIFY(window->statusBar->currentMessage().contains(path));
        // The guard went with its block, so the folder takes writes again and the next row starts
        // from saved settings.
        QVERIFY(settings.flush());
    }
};

VELMORA_TEST_MAIN(TestSaffrelSettingsSaves)
#include "test_saffrel_settingssaves.moc"
