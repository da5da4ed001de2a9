/*
 * Checks the dialog in which the folders for music and video recordings are chosen. Each test
 * starts without a settings file, stores the folders it needs, opens the dialog and works its
 * lines and buttons by object name. Results are read from three places: the dialog, the settings
 * file on disk and the list of addresses the dialog asked to open. Together the tests fix which
 * actions write the settings: OK does for lines that are not empty, while Cancel and the open
 * buttons do not.
 */
#include "player/playback/changerecordingfolderdlg.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using StorageTest::iniValue;
using StorageTest::settings;
using TestSupport::ModalBoxHelper;

namespace {

// The names under which the settings file keeps the two folders; the tests read the file with them
// directly.
const QString kMusicKey = QStringLiteral("Music Recordings");
const QString kVideoKey = QStringLiteral("Video Recordings");

// The name must be the object name of a line in the dialog: findChild gives null for an unknown
// one, and the callers use the result at once.
QLineEdit* line(ChangeRecordingFolderDlg& dialog, const QString& name)
{
    return dialog.findChild<QLineEdit*>(name);
}

void click(ChangeRecordingFolderDlg& dialog, const QString& name)
{
    dialog.findChild<QPushButton*>(name)->click();
}

void clickOk(ChangeRecordingFolderDlg& dialog)
{
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// Succeeds for a folder that already exists too, so a test may ask for the same name twice.
QString homeFolder(const QString& name)
{
    const QString folder = QDir::homePath() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

// Reads the file itself and not the settings object, so a test sees what was really written. An
// invalid value means that the key is absent.
QVariant stored(const QString& key)
{
    return iniValue(settings().settingsFilePath(), key);
}

} // namespace

class TestChangeRecordingFolderDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
        // The expected folders lie in the home folder, so the whole run stops here if the settings
        // turn out to be portable.
        QVERIFY(!settings().isPortable());
    }

    // Without the file no folder is stored, which the tests that expect a missing key rely on. The
    // opened addresses are cleared because the catcher lives as long as the test object.
    void init()
    {
        StorageTest::removeFile(settings().settingsFilePath());
        m_urls.opened.clear();
    }

    void theLinesShowTheFoldersInUse()
    {
        const QString music = homeFolder("Radio Music");
        // Only the music folder is stored, so the two lines show both cases: a stored folder and
        // the default for one that is not set.
        settings().SetMusicRecordingsFolder(music);
        ChangeRecordingFolderDlg dialog(false);
        QCOMPARE(dialog.windowTitle(), QString("Recording Folders"));
        QCOMPARE(dialog.findChild<QLabel*>("lblMusicFolder")->text(), QString("Music Folder"));
        QCOMPARE(dialog.findChild<QLabel*>("lblVideoFolder")->text(), QString("Video Folder"));
        QCOMPARE(dialog.font().pointSize(), 9);
        QCOMPARE(line(dialog, "teMusicFolder")->text(), QDir::toNativeSeparators(music));
        QCOMPARE(line(dialog, "teVideoFolder")->text(), QDir::homePath() + "/Videos/Velmora");
    }

    void withDefaultsTheLinesShowTheDefaultFoldersCreated()
    {
        // The stored folder differs from the default, so the line shows that passing true passes
        // over the setting. Removing the default folder first proves that making the dialog
        // creates it.
        settings().SetMusicRecordingsFolder(homeFolder("Elsewhere"));
        const QString music = QDir::homePath() + "/Music/Velmora";
        QDir(music).removeRecursively();
        ChangeRecordingFolderDlg dialog(true);
        QCOMPARE(line(dialog, "teMusicFolder")->text(), music);
        QCOMPARE(line(dialog, "teVideoFolder")->text(), QDir::homePath() + "/Videos/Velmora");
        QVERIFY(QFileInfo(music).isDir());
    }

    void browseFillsTheLineWithTheChosenFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<QString>("title");
        QTest::newRow("music") << "btBrowseMusicFolder" << "teMusicFolder" << "Recording Folder";
        QTest::newRow("video") << "btBrowseVideoFolder" << "teVideoFolder" << "Video Folder";
    }
    void browseFillsTheLineWithTheChosenFolder()
    {
        QFETCH(QString, button);
        QFETCH(QString, lineName);
        QFETCH(QString, title);
        const QString start = homeFolder("Start");
        const QString chosen = homeFolder("Chosen");
        ChangeRecordingFolderDlg dialog(false);
        dialog.show();
        line(dialog, lineName)->setText(start);
        ModalBoxHelper boxes;
        // The answer has to be prepared before the click, because the click returns only after the
        // file dialog has closed.
        boxes.answerFileDialog(chosen);
        click(dialog, button);
        QCOMPARE(line(dialog, lineName)->text(), QDir::toNativeSeparators(chosen));
        QCOMPARE(dialog.focusWidget(), line(dialog, lineName));
        const ModalBoxHelper::FileDialog asked = boxes.fileDialogs().value(0);
        QCOMPARE(asked.title, title);
        // The dialog opens at the folder in the line, not at the stored one, as only the line was
        // set here.
        QCOMPARE(asked.directory, start);
        QCOMPARE(asked.fileMode, QFileDialog::Directory);
        const auto options = QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks
                             | QFileDialog::DontUseNativeDialog;
        // Masking with the expected options lets the dialog carry further ones without failing the
        // test.
        QCOMPARE(asked.options & options, options);

        // An empty answer stands for a cancelled file dialog. The count of 2 shows that it did
        // open again, so the line was kept and not merely left untouched.
        boxes.answerFileDialog(QString());
        click(dialog, button);
        QCOMPARE(boxes.fileDialogs().size(), 2);
        QCOMPARE(line(dialog, lineName)->text(), QDir::toNativeSeparators(chosen));
    }

    void openShowsTheStoredFolderAndDropsTheChanges_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::newRow("music") << "btOpenMusicFolder" << kMusicKey;
        QTest::newRow("video") << "btOpenVideoFolder" << kVideoKey;
    }
    void openShowsTheStoredFolderAndDropsTheChanges()
    {
        QFETCH(QString, button);
        QFETCH(QString, key);
        const QString music = homeFolder("Stored Music");
        const QString video = homeFolder("Stored Video");
        settings().SetMusicRecordingsFolder(music);
        settings().SetVideoRecordingsFolder(video);
        ChangeRecordingFolderDlg dialog(false);
        dialog.show();
        // Both lines now differ from the stored folders, so the address opened below shows which
        // of the two the button uses.
        line(dialog, "teMusicFolder")->setText(homeFolder("Typed"));
        line(dialog, "teVideoFolder")->setText(homeFolder("Typed"));
        click(dialog, button);
        QCOMPARE(m_urls.opened.size(), 1);
        QCOMPARE(m_urls.opened.first().toLocalFile(), key == kMusicKey ? music : video);
        // The button also closes the dialog as rejected, and the file still holds the folders from
        // before the typing.
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(stored(kMusicKey).toString(), music);
        QCOMPARE(stored(kVideoKey).toString(), video);
    }

    void okStoresTheFoldersAsTyped()
    {
        ChangeRecordingFolderDlg dialog(false);
        dialog.show();
        // A relative folder is stored just as typed and is turned into a full path only when read:
        // the file holds "Recorded", while the getter gives that name inside the application's
        // folder.
        line(dialog, "teMusicFolder")->setText("Recorded");
        line(dialog, "teVideoFolder")->setText(QDir::homePath() + "/Clips");
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored(kMusicKey).toString(), QString("Recorded"));
        QCOMPARE(stored(kVideoKey).toString(), QDir::homePath() + "/Clips");
        QCOMPARE(settings().GetMusicRecordingsFolder(), settings().appFilePath("Recorded"));
    }

    void anEmptyLineKeepsItsSetting()
    {
        const QString music = homeFolder("Kept Music");
        settings().SetMusicRecordingsFolder(music);
        ChangeRecordingFolderDlg dialog(false);
        dialog.show();
        // The lines are emptied after the dialog has filled them, so OK meets empty lines. The
        // music folder keeps its stored value, and for video, which had none, no key is written.
        line(dialog, "teMusicFolder")->clear();
        line(dialog, "teVideoFolder")->clear();
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored(kMusicKey).toString(), music);
        QVERIFY(!stored(kVideoKey).isValid());
    }

    void cancelStoresNothing()
    {
        ChangeRecordingFolderDlg dialog(false);
        dialog.show();
        line(dialog, "teMusicFolder")->setText("Somewhere");
        dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Since init removed the file, a missing key proves that neither the typed text nor a
        // default was written.
        QVERIFY(!stored(kMusicKey).isValid());
    }

private:
    // Takes the file addresses that the dialog opens, so that a test can read the folder from the
    // list.
    TestSupport::UrlCatcher m_urls{{"file"}};
};

VELMORA_TEST_MAIN(TestChangeRecordingFolderDlg)
#include "test_changerecordingfolderdlg.moc"
