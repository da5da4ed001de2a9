/*
 * Drives the recording settings page through its child widgets, which are found by object name,
 * and checks what ends up in the settings file. Each test builds its own page, reads or changes
 * the controls, and then either calls saveSettings() or presses a button that stores by itself.
 * Results are read back from the ini file by key, so a pass means the value was really written and
 * not just held in memory. The program folder is set once before the tests, and the file is
 * removed after each one.
 */
#include "player/dialogs/mp3encodingpage.h"
#include "player/dialogs/settingsrecordingtab.h"
#include "tests/player/dialogs/settingscontrols.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace SettingsControls;
using namespace StorageTest;

namespace {

// A key that was never written has to come back as an invalid QVariant. The tests below rely on
// that to tell "nothing stored" from a stored 0, false or empty text.
QVariant storedRecordingValue(const QString& key)
{
    return iniValue(settings().settingsFilePath(), key);
}

using RecordingPage = SettingsControls::TabPage<SettingsRecordingTab>;

} // namespace

// The Recording page without a window: what it shows and stores.
class TestSettingsRecordingTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }
    // Qt Test calls this after each data row as well as after each plain test. Without it the
    // "cancelled" row of the format test would still find the three keys written by the "accepted"
    // row before it.
    void cleanup() { removeFile(settings().settingsFilePath()); }

    // Nothing is stored beforehand, so the controls show their defaults. Saving must write these
    // out even though the user changed nothing.
    void theDefaultsShowAndOkStoresThem()
    {
        RecordingPage page;
        QCOMPARE(page.find<QSpinBox>("sbCleanUpOldRecordingsDays")->value(), 0);
        QCOMPARE(page.find<QSpinBox>("sbCleanUpSmallRecordingsSecs")->value(), 20);
        QVERIFY(page.find<QCheckBox>("chkSaveAudioTags")->isChecked());
        QCOMPARE(page.find<QComboBox>("cbStreamType")->currentText(), QString("MP3"));
        // isVisible() is true only when all ancestors are shown too, so this also needs the page
        // helper to have shown the tab.
        auto* mp3 = page.tab->findChild<Mp3EncodingPage*>();
        QVERIFY(mp3->isVisible());
        QCOMPARE(page.find<QComboBox>("cbType")->currentText(), QString("CBR"));
        QCOMPARE(page.find<QComboBox>("cbBitrate")->currentText(), QString("128 kbps"));
        page.tab->saveSettings();
        QCOMPARE(storedRecordingValue("CleanUpOldRecordingsDays").toInt(), 0);
        QCOMPARE(storedRecordingValue("CleanUpSmallRecordingsSecs").toInt(), 20);
        // The page turns the two combo boxes into one argument string: CBR with 128 kbps becomes
        // "--cbr -b128".
        QCOMPARE(storedRecordingValue("Mp3Params").toString(), QString("--cbr -b128"));
        QCOMPARE(storedRecordingValue("SaveAudioTags").toBool(), true);
    }

    void storedValuesShowAndChangesAreStored_data()
    {
        QTest::addColumn<QString>("typedDays");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("typedSecs");
        QTest::addColumn<int>("secs");
        QTest::newRow("plain") << "7" << 7 << "45" << 45;
        // Too large a number is cut while typing, not clamped to the maximum: in "150" the last
        // digit is refused and 15 remains, in "999" the third 9 is refused and 99 remains.
        QTest::newRow("stops at 99") << "150" << 15 << "999" << 99;
    }

    void storedValuesShowAndChangesAreStored()
    {
        QFETCH(QString, typedDays);
        QFETCH(int, days);
        QFETCH(QString, typedSecs);
        QFETCH(int, secs);
        // All four values differ from the defaults checked above (0, 20, ticked, CBR), so a page
        // that ignored the stored settings would fail here.
        settings().SetCleanUpOldRecordingsDays(3);
        settings().SetCleanUpSmallRecordingsSecs(10);
        settings().SetSaveAudioTags(false);
        settings().SetMp3Params("--vbr-new -V4 -b0 -B0");
        RecordingPage page;
        QCOMPARE(page.find<QSpinBox>("sbCleanUpOldRecordingsDays")->value(), 3);
        QCOMPARE(page.find<QSpinBox>("sbCleanUpSmallRecordingsSecs")->value(), 10);
        QVERIFY(!page.find<QCheckBox>("chkSaveAudioTags")->isChecked());
        QCOMPARE(page.find<QComboBox>("cbType")->currentText(), QString("VBR"));
        typeInto(page.find<QSpinBox>("sbCleanUpOldRecordingsDays"), typedDays);
        typeInto(page.find<QSpinBox>("sbCleanUpSmallRecordingsSecs"), typedSecs);
        // The box starts unticked, so one click must store true.
        page.find<QCheckBox>("chkSaveAudioTags")->click();
        page.tab->saveSettings();
        QCOMPARE(storedRecordingValue("CleanUpOldRecordingsDays").toInt(), days);
        QCOMPARE(storedRecordingValue("CleanUpSmallRecordingsSecs").toInt(), secs);
        QCOMPARE(storedRecordingValue("SaveAudioTags").toBool(), true);
        // No encoder control was touched, so the string has to survive being read into the page
        // and written out again unchanged, with its zero bit rates.
        QCOMPARE(storedRecordingValue("Mp3Params").toString(), QString("--vbr-new -V4 -b0 -B0"));
    }

    // Without a window there is no clean-up to start; the days are kept.
    void deleteNowStoresItsDaysAtOnceUnlessZero_data()
    {
        QTest::addColumn<int>("days");
        // The column is a QVariant so that a row can expect the key to be missing altogether,
        // which an int could not express.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("zero does nothing") << 0 << QVariant();
        QTest::newRow("five") << 5 << QVariant(5);
    }

    // saveSettings() is never called here; the click alone has to write the value.
    void deleteNowStoresItsDaysAtOnceUnlessZero()
    {
        QFETCH(int, days);
        QFETCH(QVariant, stored);
        RecordingPage page;
        auto* button = page.find<QPushButton>("btCleanUpNow");
        // Taken before the click, since no clean-up starts and the button must read the same
        // afterwards.
        const QString text = button->text();
        page.find<QSpinBox>("sbCleanUpOldRecordingsDays")->setValue(days);
        button->click();
        QCOMPARE(storedRecordingValue("CleanUpOldRecordingsDays"), stored);
        QCOMPARE(button->text(), text);
    }

    void theRecordingFormatsAreStoredWhenAccepted_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    // Opens the format dialog from the page's button and either edits and accepts it or rejects
    // it.
    void theRecordingFormatsAreStoredWhenAccepted()
    {
        QFETCH(bool, accepted);
        RecordingPage page;
        TestSupport::DialogAnswers answers;
        if (accepted) {
            // The answer is set up before the click because the dialog opens and closes within it.
            // A failing check in the lambda returns from the lambda only: the test is marked as
            // failed, but its body carries on.
            answers.acceptAfter([](QDialog* dialog) {
                auto* format = dialog->findChild<QLineEdit*>("teFormat");
                QVERIFY(format);
                QCOMPARE(format->text(), QString("%StationName% - %Date%_%Time%"));
                format->setText("%StationName% %Time%");
            });
        } else {
            answers.reject();
        }
        page.find<QPushButton>("btRecordingFormat")->click();
        QCOMPARE(answers.seen(), QStringList{"RecordingFormatDlg"});
        if (accepted) {
            // Only the file name format was edited, yet accepting stores all three formats, the
            // untouched ones with their current values.
            QCOMPARE(storedRecordingValue("RecordingFormat").toString(), QString("%StationName% %Time%"));
            QCOMPARE(storedRecordingValue("RecordingDateFormat").toString(), QString("dd.MMM.yyyy"));
            QCOMPARE(storedRecordingValue("RecordingFolderFormat").toString(), settings().GetRecordingFolderFormat());
            // The comparison above would also pass for a missing key if the getter returned an
            // empty text, as an invalid QVariant converts to one. This check rules that out.
            QVERIFY(storedRecordingValue("RecordingFolderFormat").isValid());
        } else {
            // The key doubles as the failure message, so a failing run tells which of the three
            // was written.
            for (const char* key : {"RecordingFormat", "RecordingDateFormat", "RecordingFolderFormat"})
                QVERIFY2(!storedRecordingValue(key).isValid(), key);
        }
    }

    void labelsCarryTooltipsAndTheFormatButtonAnEllipsis()
    {
        RecordingPage page;
        QCOMPARE(page.find<QLabel>("lblCleanUpOldRecordings")->toolTip(),
                 QString("Delete recordings older than a set number of days"));
        QCOMPARE(page.find<QLabel>("lblCleanUpSmallRecordings")->toolTip(), QString("Delete short recordings"));
        QVERIFY(page.find<QPushButton>("btRecordingFormat")->text().endsWith("..."));
        QCOMPARE(page.find<QPushButton>("btCleanUpNow")->text(), QString("Delete now"));
    }
};

VELMORA_TEST_MAIN(TestSettingsRecordingTab)
#include "test_settingsrecordingtab.moc"
