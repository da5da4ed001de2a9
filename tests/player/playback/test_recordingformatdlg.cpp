/*
 * Drives the recording format dialog through its own widgets, which small helpers find by object
 * name, and compares what the dialog shows and returns. A test fills the dialog with its setters,
 * clicks a button or activates a help link, then reads format(), dateFormat(), folderFormat() or
 * result(). The tests share the settings file, which is removed before each of them, and the
 * clipboard. OK closes the dialog only when the format is not empty, so tests that need it closed
 * set a format first.
 */
#include "player/playback/recordingformatdlg.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

using StorageTest::settings;
using TestSupport::ModalBoxHelper;

namespace {

// The lookup goes by type and object name and gives null when nothing matches, so these names must
// change together with the names in the form.
QLineEdit* formatLine(RecordingFormatDlg& dialog)
{
    return dialog.findChild<QLineEdit*>("teFormat");
}

QLineEdit* folderLine(RecordingFormatDlg& dialog)
{
    return dialog.findChild<QLineEdit*>("teFolder");
}

QComboBox* combo(RecordingFormatDlg& dialog, const char* name)
{
    return dialog.findChild<QComboBox*>(name);
}

QStringList itemTexts(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// findText() gives -1 for a text that is not in the list, and index -1 clears the selection, so
// the text must match an item exactly.
void chooseFolderType(RecordingFormatDlg& dialog, const QString& text)
{
    QComboBox* box = combo(dialog, "cbFolderTypes");
    box->setCurrentIndex(box->findText(text));
}

// The link targets of the help text, in order.
QStringList helpLinks(RecordingFormatDlg& dialog)
{
    const QString help = dialog.findChild<QLabel*>("lblHelp")->text();
    QStringList links;
    // The group captures what stands between the quotes of each href, so the list keeps the order
    // of the links in the text, and a position in it identifies a link.
    auto matches = QRegularExpression("href=\"([^\"]*)\"").globalMatch(help);
    while (matches.hasNext())
        links << matches.next().captured(1);
    return links;
}

// The next widgets that Tab reaches from the widget, disabled ones included.
QList<QWidget*> tabChain(QWidget* from, int count)
{
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends either on returning to the start or once enough
    // widgets are found.
    for (QWidget* next = from->nextInFocusChain(); next != from && chain.size() < count;
         next = next->nextInFocusChain()) {
        // StrongFocus and WheelFocus contain the TabFocus bit, so they count as well; labels and
        // other widgets that Tab passes over drop out here.
        if (next->focusPolicy() & Qt::TabFocus)
            chain << next;
    }
    return chain;
}

// click() runs the connected slots before it returns, so the result and visibility can be checked
// on the next line.
void clickFormatOk(RecordingFormatDlg& dialog)
{
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class TestRecordingFormatDlg : public QObject
{
    Q_OBJECT
private slots:
    // The program folder is set before the settings are asked whether they are portable. If the
    // check fails, Qt Test runs none of the test functions.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
        QVERIFY(!settings().isPortable());
    }

    // Qt Test calls this before every test function and every data row, so a format stored for one
    // row is not left in the file for the next.
    void init() { StorageTest::removeFile(settings().settingsFilePath()); }

    void theFormShowsItsTextsAndChoices()
    {
        RecordingFormatDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("Recording Format"));
        QCOMPARE(dialog.findChild<QLabel*>("lblFormat")->text(), QString("Format"));
        QCOMPARE(dialog.findChild<QLabel*>("lblFolderType")->text(), QString("Folder Options"));
        QCOMPARE(dialog.findChild<QLabel*>("lblDateFormat")->text(), QString("Date Format"));
        QVERIFY(dialog.findChild<QLabel*>("lblFormat")->font().bold());
        QCOMPARE(dialog.findChild<QPushButton*>("btTest")->text(), QString("Test"));
        // The order matters beyond looks: a date format that is not offered leaves the first item,
        // dd.MM.yyyy, selected.
        QCOMPARE(itemTexts(combo(dialog, "cbDateFormats")),
                 (QStringList{"dd.MM.yyyy", "MM.dd.yyyy", "dd.MMM.yyyy", "ddd.MMM.yyyy"}));
        QCOMPARE(itemTexts(combo(dialog, "cbFolderTypes")), (QStringList{"None", "Station Name", "Custom"}));
        QCOMPARE(dialog.size(), QSize(400, 310));

        const QString help = dialog.findChild<QLabel*>("lblHelp")->text();
        // The link order is relied on by helpLinksPasteAtTheCursor, whose rows pick a link by
        // position: 0 station name, 1 date, 2 time, 3 default format.
        QCOMPARE(help,
                 QString("<html>%StationName%=Station Name<a href=\"dravik://%StationName%\"> Add</a><br>"
                         "%Date%=Current Date<a href=\"dravik://%Date%\"> Add</a><br>"
                         "%Time%=Current Time<a href=\"dravik://%Time%\"> Add</a><br>"
                         "<a href=\"dravik://Default\"> Add Default format</a></html>"));
        // With external links on, QLabel would hand the address to the desktop instead of emitting
        // linkActivated, and the dialog could not paste anything.
        QVERIFY(!dialog.findChild<QLabel*>("lblHelp")->openExternalLinks());
    }

    void theFormatLineHasTheFocusAndTabRunsDownTheForm()
    {
        RecordingFormatDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // focusWidget() names the child that has the focus within this window, or would get it, so
        // the check does not need the window to be the active one.
        QCOMPARE(dialog.focusWidget(), formatLine(dialog));
        const QList<QWidget*> order = tabChain(formatLine(dialog), 5);
        // Only the first four stops are compared by identity. The order of buttons inside a button
        // box depends on the platform style, so the fifth stop just has to be somewhere in the
        // box.
        QCOMPARE(order.mid(0, 4), (QList<QWidget*>{combo(dialog, "cbFolderTypes"), folderLine(dialog),
                                                   combo(dialog, "cbDateFormats"),
                                                   dialog.findChild<QPushButton*>("btTest")}));
        // value(4) gives null when fewer than five stops were found, and isAncestorOf() then
        // returns false, so a short chain fails here without a crash.
        QVERIFY(dialog.findChild<QDialogButtonBox*>("buttonBox")->isAncestorOf(order.value(4)));
    }

    void theHelpIsNotCutAtTheSmallestSize()
    {
        RecordingFormatDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog is shown first so that its layout is active, then shrunk to the smallest size
        // that layout asks for; the help label must still get its full hinted height.
        dialog.resize(dialog.minimumSizeHint());
        QLabel* help = dialog.findChild<QLabel*>("lblHelp");
        QVERIFY(help->height() >= help->sizeHint().height());
        QVERIFY(help->minimumHeight() >= 64);
    }

    void dateFormatIsSelectedOnlyWhenOffered_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty stands for the default") << "" << "dd.MMM.yyyy";
        QTest::newRow("offered") << "MM.dd.yyyy" << "MM.dd.yyyy";
        QTest::newRow("unknown keeps the first item") << "yyyy-MM-dd" << "dd.MM.yyyy";
        // The text differs from the offered dd.MMM.yyyy only in letter case, yet it counts as
        // unknown, so the first item stays selected.
        QTest::newRow("letter case counts") << "DD.MMM.YYYY" << "dd.MM.yyyy";
    }
    void dateFormatIsSelectedOnlyWhenOffered()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        RecordingFormatDlg dialog;
        // OK refuses an empty format, so without this line the dialog would stay open and the
        // result would not be Accepted.
        dialog.setFormat("%StationName%");
        dialog.setDateFormat(stored);
        dialog.show();
        clickFormatOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.dateFormat(), shown);
    }

    // The two markers in braces match only in their exact spelling; other text that is not empty
    // becomes a custom folder name. An empty value does not come back as it was: it is returned as
    // {FOLDER_STATION_NAME}.
    void folderFormatPicksTheFolderType_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("folderText");
        QTest::addColumn<QString>("returned");
        QTest::newRow("none") << "{FOLDER_NONE}" << "None" << "" << "{FOLDER_NONE}";
        QTest::newRow("station name") << "{FOLDER_STATION_NAME}" << "Station Name" << ""
                                      << "{FOLDER_STATION_NAME}";
        QTest::newRow("empty is station name") << "" << "Station Name" << "" << "{FOLDER_STATION_NAME}";
        QTest::newRow("other letter case is a folder") << "{folder_none}" << "Custom" << "{folder_none}"
                                                       << "{folder_none}";
        QTest::newRow("a folder name") << "Late Shows" << "Custom" << "Late Shows" << "Late Shows";
    }
    void folderFormatPicksTheFolderType()
    {
        QFETCH(QString, stored);
        QFETCH(QString, type);
        QFETCH(QString, folderText);
        QFETCH(QString, returned);
        RecordingFormatDlg dialog;
        dialog.setFolderFormat(stored);
        QCOMPARE(combo(dialog, "cbFolderTypes")->currentText(), type);
        QCOMPARE(folderLine(dialog)->text(), folderText);
        QCOMPARE(folderLine(dialog)->isEnabled(), type == "Custom");
        QCOMPARE(dialog.folderFormat(), returned);
    }

    // folderFormat() goes by the chosen type and not by the text in the line. The disabled line
    // keeps "Mornings" while None is chosen, and returning to Custom brings it into use again.
    void aTypedFolderSurvivesASwitchToNone()
    {
        RecordingFormatDlg dialog;
        chooseFolderType(dialog, "Custom");
        QVERIFY(folderLine(dialog)->isEnabled());
        folderLine(dialog)->setText("Mornings");
        chooseFolderType(dialog, "None");
        QVERIFY(!folderLine(dialog)->isEnabled());
        QCOMPARE(dialog.folderFormat(), QString("{FOLDER_NONE}"));
        chooseFolderType(dialog, "Custom");
        QCOMPARE(folderLine(dialog)->text(), QString("Mornings"));
        QCOMPARE(dialog.folderFormat(), QString("Mornings"));
    }

    void testShowsTheNameWithPlaceholdersInAnyCase_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("sample");
        // Placeholders match in any letter case. With the clock at 10:30:59 the time becomes
        // 10.30, without its seconds, and the station is shown as the words "Station Name".
        QTest::newRow("station and time") << "%stationname%_%TIME%" << "dd.MM.yyyy" << "Station Name_10.30";
        QTest::newRow("date with the chosen format") << "%Date% %date%" << "MM.dd.yyyy" << "04.22.2012 04.22.2012";
        // Characters such as / and : pass through unchanged, so the sample shows the expanded text
        // and not a cleaned file name.
        QTest::newRow("no placeholder, no cleaning") << "a/b:c" << "dd.MM.yyyy" << "a/b:c";
    }
    void testShowsTheNameWithPlaceholdersInAnyCase()
    {
        QFETCH(QString, format);
        QFETCH(QString, dateFormat);
        QFETCH(QString, sample);
        RecordingFormatDlg dialog;
        // The fixed clock makes the sample exact; it must be set before the Test button is
        // clicked.
        dialog.setClock([] { return QDateTime(QDate(2012, 4, 22), QTime(10, 30, 59)); });
        dialog.setFormat(format);
        dialog.setDateFormat(dateFormat);
        dialog.show();
        // The helper exists before the click because a modal box keeps click() from returning
        // until it is closed.
        ModalBoxHelper boxes;
        dialog.findChild<QPushButton*>("btTest")->click();
        QCOMPARE(boxes.texts(), QStringList{sample});
        QCOMPARE(dialog.focusWidget(), formatLine(dialog));
        // The sample is made from the format without changing it: the line still holds the
        // placeholders afterwards.
        QCOMPARE(dialog.format(), format);
    }

    void helpLinksPasteAtTheCursor_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("station name") << 0 << "" << "%StationName%";
        QTest::newRow("date") << 1 << "" << "%Date%";
        QTest::newRow("time") << 2 << "" << "%Time%";
        QTest::newRow("default format") << 3 << "" << "%StationName% - %Date%_%Time%";
        // The last link pastes the recording format stored in the settings when there is one,
        // otherwise the built-in format of the row above.
        QTest::newRow("stored program format") << 3 << "%Time% %StationName%" << "%Time% %StationName%";
    }
    void helpLinksPasteAtTheCursor()
    {
        QFETCH(int, link);
        QFETCH(QString, stored);
        QFETCH(QString, pasted);
        // An empty value means that nothing is stored. The setting is written before the dialog is
        // created, so it is there whenever the dialog reads it.
        if (!stored.isEmpty())
            settings().SetRecordingFormat(stored);
        RecordingFormatDlg dialog;
        dialog.setFormat("Show - ");
        dialog.show();
        // Position 4 lies just after "Show", so link 0 turns "Show - " into "Show%StationName% -
        // ". This tells a paste at the cursor from one at the end.
        formatLine(dialog)->setCursorPosition(4);
        dialog.slot_helpLinkActivated(helpLinks(dialog).value(link));
        QCOMPARE(dialog.format(), "Show" + pasted + " - ");
        // The pasted text also remains on the clipboard, replacing what was there.
        QCOMPARE(QApplication::clipboard()->text(), pasted);
        QCOMPARE(dialog.focusWidget(), formatLine(dialog));
    }

    void defaultFormatIsAppendedAtTheEnd()
    {
        RecordingFormatDlg dialog;
        dialog.setFormat("Night ");
        // end(false) moves the cursor without marking text, so there is no selection that the
        // inserted format could replace.
        formatLine(dialog)->end(false);
        dialog.slot_helpLinkActivated("dravik://Default");
        QCOMPARE(dialog.format(), QString("Night %StationName% - %Date%_%Time%"));
    }

    void anEmptyFormatKeepsTheDialogOpen()
    {
        RecordingFormatDlg dialog;
        // Of the three empty values only the format stays empty; the folder type and date format
        // fall back to Station Name and dd.MMM.yyyy.
        dialog.setFormat(QString());
        dialog.setDateFormat(QString());
        dialog.setFolderFormat(QString());
        QCOMPARE(dialog.format(), QString());
        QCOMPARE(combo(dialog, "cbFolderTypes")->currentText(), QString("Station Name"));
        QCOMPARE(dialog.dateFormat(), QString("dd.MMM.yyyy"));
        dialog.show();
        clickFormatOk(dialog);
        QVERIFY(dialog.isVisible());
        // The first OK left the dialog usable, so filling the line and pressing OK again is enough
        // to accept it.
        formatLine(dialog)->setText("%Time%");
        clickFormatOk(dialog);
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void theGeometryOfADialogOnTheStackComesBack()
    {
        // The inner block destroys the first dialog before the settings are read, so its geometry
        // can reach the second one only through storage.
        const QRect placed(70, 80, 520, 440);
        {
            RecordingFormatDlg dialog;
            dialog.setFormat("%Time%");
            dialog.show();
            dialog.setGeometry(placed);
            clickFormatOk(dialog);
        }
        QVERIFY(AppSettings::instance().flush());
        // Reading through a separate QSettings object shows that the value has left AppSettings,
        // which the flush above makes sure of.
        QVERIFY(!QSettings().value("WindowRecordingFormatDlg").toByteArray().isEmpty());
        RecordingFormatDlg again;
        again.show();
        QCOMPARE(again.geometry(), placed);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its .moc file is included here, after the full
// class definition.
VELMORA_TEST_MAIN(TestRecordingFormatDlg)
#include "test_recordingformatdlg.moc"
