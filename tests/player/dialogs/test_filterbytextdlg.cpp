/*
 * Checks the station name filter: which names match, when the rows appear, how a running search is
 * cut short and what OK and Cancel give back. The tests hand the dialog a list of presets, type
 * into its edit field and read the result rows as plain strings. Rows change on a timer tick and
 * not on the keystroke, so most checks poll with the QTRY macros. Two members of the dialog steer
 * the timing: isSearching() tells when a search is over, and slot_filterTimerUpdate() runs a tick
 * by hand.
 */
#include "player/dialogs/filterbytextdlg.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace FilterByTextTest {

// Only the station name is set, as the tests compare nothing else of a preset.
QList<Preset::PresetPtr> stationsNamed(const QStringList& names)
{
    QList<Preset::PresetPtr> stations;
    for (const QString& name : names) {
        Preset::PresetPtr station(new Preset);
        station->setStationName(name);
        stations << station;
    }
    return stations;
}

QStringList rowTexts(const FilterByTextDlg& dialog)
{
    const auto* rows = dialog.findChild<QListWidget*>("listResults");
    QStringList texts;
    for (int i = 0; i < rows->count(); ++i)
        texts << rows->item(i)->text();
    return texts;
}

QLineEdit* textEdit(const FilterByTextDlg& dialog)
{
    return dialog.findChild<QLineEdit*>("leText");
}

} // namespace FilterByTextTest

using namespace FilterByTextTest;

// The name filter shows the listed names that hold the typed text.
class TestFilterByTextDlg : public QObject
{
    Q_OBJECT
private slots:
    void theFormHasItsControls()
    {
        FilterByTextDlg dialog;
        QCOMPARE(dialog.objectName(), QString("FilterByTextDlgClass"));
        QCOMPARE(dialog.windowTitle(), QString("Filter"));
        QCOMPARE(dialog.size(), QSize(285, 300));
        for (const char* name : {"lblName", "leText", "listResults", "buttonBox"})
            QVERIFY2(dialog.findChild<QWidget*>(name), name);
    }

    void theNamesHoldingTheTextShowAfterTheNextTick_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("searched");
        QTest::newRow("two letters") << "ro" << QStringList({"Euro Hits", "Rock Radio"}) << true;
        QTest::newRow("other case") << "RO" << QStringList({"Euro Hits", "Rock Radio"}) << true;
        QTest::newRow("in list order") << "ad" << QStringList({"Radio One", "Rock Radio"}) << true;
        // A single letter starts no search, yet the old rows must still go: the list ends empty
        // and "Searching..." is not seen.
        QTest::newRow("one letter") << "r" << QStringList() << false;
        QTest::newRow("end of a name") << "zz" << QStringList({"Jazz"}) << true;
        QTest::newRow("no name") << "xy" << QStringList() << true;
    }
    void theNamesHoldingTheTextShowAfterTheNextTick()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(bool, searched);
        // The dialog gets the address of this list, so the list is declared first and outlives it.
        const QList<Preset::PresetPtr> stations = stationsNamed({"Radio One", "Euro Hits", "Jazz", "Rock Radio"});
        FilterByTextDlg dialog;
        dialog.setList(&stations);
        dialog.show();
        // Rows unlike every case's, so the case's own tick shows.
        QTest::keyClicks(textEdit(dialog), "eur");
        QTRY_COMPARE(rowTexts(dialog), QStringList{"Euro Hits"});
        auto* results = dialog.findChild<QListWidget*>("listResults");
        bool sawSearching = false;
        // Connected only after the "eur" search, so that search can't set the flag. The
        // placeholder row is gone again by the time the results stand, so it has to be caught as
        // it is inserted.
        connect(results->model(), &QAbstractItemModel::rowsInserted, &dialog,
                [&] { sawSearching = sawSearching || results->item(0)->text() == "Searching..."; });
        textEdit(dialog)->clear();
        QTest::keyClicks(textEdit(dialog), typed);
        // Right after typing, the rows of the earlier search must still stand; a search started by
        // the keystroke itself would fail here.
        QCOMPARE(rowTexts(dialog), QStringList{"Euro Hits"});
        QTRY_COMPARE(rowTexts(dialog), rows);
        QTRY_VERIFY(!dialog.isSearching());
        QCOMPARE(sawSearching, searched);
        // A null override cursor means that each one set during the search was also restored.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A text typed while a long search runs ends it; the next tick
    // searches the new text.
    void typingDuringASearchEndsIt()
    {
        QStringList names;
        for (int i = 0; i < 20000; ++i)
            names << QString("Station %1").arg(i);
        // The one name without "station" in it, and the last in the list, so only a search for the
        // new text can show it.
        names << "Jazz";
        const QList<Preset::PresetPtr> stations = stationsNamed(names);
        FilterByTextDlg dialog;
        dialog.setList(&stations);
        auto* results = dialog.findChild<QListWidget*>("listResults");
        // The lambda holds the connection by reference, as connect() returns it only after the
        // lambda is made. It runs inside the insertion of a row, so the text changes in the middle
        // of the search. Disconnecting first keeps it to one change.
        QMetaObject::Connection typing = connect(results->model(), &QAbstractItemModel::rowsInserted, &dialog, [&] {
            if (results->item(0)->text() == "Station 0") {
                disconnect(typing);
                textEdit(dialog)->setText("jazz");
            }
        });
        textEdit(dialog)->setText("station");
        dialog.slot_filterTimerUpdate();
        QTRY_VERIFY(!dialog.isSearching());
        // The search stops after the row during which the text changed: "Station 0" stays and
        // "Station 1" never joins it. The new text waits for the next tick.
        QCOMPARE(rowTexts(dialog), QStringList{"Station 0"});
        QVERIFY(!QApplication::overrideCursor());
        dialog.slot_filterTimerUpdate();
        QTRY_COMPARE(rowTexts(dialog), QStringList{"Jazz"});
    }

    void okGivesTheTypedTextAndCancelNone_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << "ro";
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "";
    }
    void okGivesTheTypedTextAndCancelNone()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        const QList<Preset::PresetPtr> stations = stationsNamed({"Radio One"});
        FilterByTextDlg dialog;
        dialog.setList(&stations);
        QTimer::singleShot(0, &dialog, [&] {
            // The button is clicked straight after the typing, with no wait for a tick, so OK must
            // give the text whether or not it has been searched.
            QTest::keyClicks(textEdit(dialog), "ro");
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::StandardButton(button))->click();
        });
        const int result = dialog.exec();
        // A rejected dialog counts as an empty text here, so the Cancel row tests the result code
        // and not what text() holds.
        QCOMPARE(result == QDialog::Accepted ? dialog.text() : QString(), text);
    }
};

VELMORA_TEST_MAIN(TestFilterByTextDlg)
#include "test_filterbytextdlg.moc"
