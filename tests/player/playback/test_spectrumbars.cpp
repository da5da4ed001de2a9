/*
 * Drives the spectrum settings dialog through its named child widgets and compares what it hands
 * back with the records stored beforehand. Before each test, init() deletes the settings file and
 * stores two records that differ in all compared fields, so a value that lands in the wrong record
 * shows up. A test then builds the dialog, edits its widgets or lets a queued timer answer the
 * colour dialog, and reads the results with mainWindowSettings() and miniPlayerSettings(). The
 * settings object is shared, so a test may rely on init() but not on what ran before it.
 */
#include "player/playback/spectrumbars.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using StorageTest::settings;

namespace {

// Answers the next colour dialog: picks the colour, or cancels when it is invalid.
void answerColorDialog(const QColor& color)
{
    // The colour dialog blocks its opener in an event loop of its own, so the answer is queued
    // beforehand and runs once that loop turns.
    QTimer::singleShot(0, [color] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // When another modal widget or none is active, the answer queues itself again. There is no
        // retry limit, so the caller has to open a colour dialog afterwards.
        if (!dialog) {
            answerColorDialog(color);
            return;
        }
        if (!color.isValid()) {
            dialog->reject();
            return;
        }
        // The order matters: accept() takes the current colour as the chosen one.
        dialog->setCurrentColor(color);
        dialog->accept();
    });
}

// The answer must be queued before the click, as the click returns only after the colour dialog
// has closed. An invalid colour stands for Cancel.
void pickBarColor(SpectrumBars& dialog, const QColor& color)
{
    answerColorDialog(color);
    dialog.findChild<QPushButton*>(QStringLiteral("btFgColor"))->click();
}

// 20 bars and width 30 lie inside the form's ranges of 6 to 32 and 10 to 40, so the dialog shows
// them unchanged.
SpectrumSettings storedMain()
{
    SpectrumSettings record;
    record.bars = 20;
    record.width = 30;
    record.height = 45;
    record.barColor = QColor(1, 2, 3);
    record.recordingBarColor = QColor(4, 5, 6);
    record.useRecordingColor = true;
    return record;
}

SpectrumSettings storedMini()
{
    SpectrumSettings record;
    record.bars = 12;
    record.width = 15;
    record.height = 40;
    record.barColor = QColor(7, 8, 9);
    record.recordingBarColor = QColor(10, 11, 12);
    record.useRecordingColor = false;
    return record;
}

// A failing QCOMPARE leaves only this helper: the test is marked as failed, but the caller runs
// on.
void compareRecords(const SpectrumSettings& actual, const SpectrumSettings& expected)
{
    QCOMPARE(actual.bars, expected.bars);
    QCOMPARE(actual.width, expected.width);
    QCOMPARE(actual.height, expected.height);
    QCOMPARE(actual.barColor, expected.barColor);
    QCOMPARE(actual.recordingBarColor, expected.recordingBarColor);
    QCOMPARE(actual.useRecordingColor, expected.useRecordingColor);
}

// Gives null when the dialog has no spin box of that object name; the callers use the result
// unchecked.
QSpinBox* spinBox(SpectrumBars& dialog, const char* name)
{
    return dialog.findChild<QSpinBox*>(QLatin1String(name));
}

} // namespace

class TestSpectrumBars : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first init(), so the program folder is set before the tests touch the
    // settings.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder()); }

    // Runs before each test function and each data row. The file goes first, then the two records
    // are written.
    void init()
    {
        StorageTest::removeFile(settings().settingsFilePath());
        settings().SetSpectrumSettings(storedMain());
        settings().SetSpectrumSettingsMP(storedMini());
    }

    void onlyBarsWidthAndColourAreOffered()
    {
        SpectrumBars dialog;
        // isVisible() needs a shown window; without this line the first loop would fail.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Spectrum Bars"));
        for (const char* name : {"sbBars", "sbWidth", "btFgColor", "lblFgColor", "cbWindows", "buttonBox"})
            QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
        // isHidden() is true only for a child hidden itself, not for one whose window is merely
        // closed, so this proves that the dialog hides these widgets.
        for (const char* name : {"sbHeight", "label_3", "btFgColorRec", "lblFgColorRec", "chkUseRecColor"})
            QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name))->isHidden(), name);
        QCOMPARE(spinBox(dialog, "sbBars")->minimum(), 6);
        QCOMPARE(spinBox(dialog, "sbBars")->maximum(), 32);
        QCOMPARE(spinBox(dialog, "sbWidth")->minimum(), 10);
        QCOMPARE(spinBox(dialog, "sbWidth")->maximum(), 40);
        // 20 is the main window's count, not the mini player's 12: the dialog opens on the main
        // window's record.
        QCOMPARE(spinBox(dialog, "sbBars")->value(), 20);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblFgColor"))->palette().color(QPalette::Window),
                 QColor(1, 2, 3));
    }

    // The height and the recording colour have no visible widget, yet must survive the round trip:
    // 45 goes in and 45 comes out.
    void okWithoutChangesGivesBackTheRecordsAsRead()
    {
        SpectrumBars dialog;
        SpectrumSettings main;
        SpectrumSettings mini;
        dialog.mainWindowSettings(main);
        dialog.miniPlayerSettings(mini);
        compareRecords(main, storedMain());
        compareRecords(mini, storedMini());
    }

    void storedBarCountsOutsideTheRangeComeBackClamped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        // 40 lies above the spin box's maximum of 32, 2 below its minimum of 6.
        QTest::newRow("40") << 40 << 32;
        QTest::newRow("2") << 2 << 6;
    }

    void storedBarCountsOutsideTheRangeComeBackClamped()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        SpectrumSettings record = storedMain();
        record.bars = stored;
        // Has to be stored before the dialog is built, which starts from the stored record.
        settings().SetSpectrumSettings(record);
        SpectrumBars dialog;
        QCOMPARE(spinBox(dialog, "sbBars")->value(), shown);
        SpectrumSettings main;
        dialog.mainWindowSettings(main);
        QCOMPARE(main.bars, shown);
    }

    void theFormsNumbersAndAPickedColourReachTheMainWindowRecord()
    {
        SpectrumBars dialog;
        spinBox(dialog, "sbBars")->setValue(16);
        spinBox(dialog, "sbWidth")->setValue(12);
        pickBarColor(dialog, QColor(100, 110, 120));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblFgColor"))->palette().color(QPalette::Window),
                 QColor(100, 110, 120));
        SpectrumSettings main;
        SpectrumSettings mini;
        dialog.mainWindowSettings(main);
        dialog.miniPlayerSettings(mini);
        QCOMPARE(main.bars, 16);
        QCOMPARE(main.width, 12);
        QCOMPARE(main.barColor, QColor(100, 110, 120));
        // Edits belong to the window chosen in the form, here the main window, so the mini
        // player's record stays as stored.
        compareRecords(mini, storedMini());
    }

    void aCancelledColourChoiceKeepsTheColour()
    {
        SpectrumBars dialog;
        pickBarColor(dialog, QColor());
        SpectrumSettings main;
        dialog.mainWindowSettings(main);
        QCOMPARE(main.barColor, QColor(1, 2, 3));
    }

    void aColourPickedInACancelledDialogIsNotStored()
    {
        SpectrumBars dialog;
        pickBarColor(dialog, QColor(100, 110, 120));
        // Queued before exec(), which returns only when the dialog closes. The colour has been
        // picked by then, so there is an edit to throw away.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // Read from the settings and not from the dialog: cancelling must leave both stored
        // records alone.
        compareRecords(settings().GetSpectrumSettings(), storedMain());
        compareRecords(settings().GetSpectrumSettingsMP(), storedMini());
    }

    void switchingToTheMiniPlayerKeepsTheMainWindowsEdits()
    {
        SpectrumBars dialog;
        spinBox(dialog, "sbBars")->setValue(24);
        // The form now loads the mini player's 12 bars into the same spin box, so the main
        // window's 24 must have been kept aside first.
        dialog.slot_cbWindowsIndexChanged(QStringLiteral("Mini Player"));
        QCOMPARE(spinBox(dialog, "sbBars")->value(), 12);
        QCOMPARE(spinBox(dialog, "sbHeight")->maximum(), 50);
        // The same widget now edits the other record: in the end the main window has 24 bars and
        // the mini player 8.
        spinBox(dialog, "sbBars")->setValue(8);
        SpectrumSettings main;
        SpectrumSettings mini;
        dialog.mainWindowSettings(main);
        dialog.miniPlayerSettings(mini);
        QCOMPARE(main.bars, 24);
        QCOMPARE(mini.bars, 8);
        QCOMPARE(mini.barColor, QColor(7, 8, 9));
    }
};

// The Q_OBJECT class is declared in this source file, so its moc output is included after it.
VELMORA_TEST_MAIN(TestSpectrumBars)
#include "test_spectrumbars.moc"
