/*
 * Builds a small presets list in a temporary folder, opens the editor on it and works its buttons
 * and rows as a user would. Moving a row changes only the dialog at first and marks it modified;
 * the OK button carries the order over to the list and its file. The tests therefore compare the
 * rows, the list in memory and a second list loaded from the file. The sort setting is shared by
 * the whole application and is reset before each test.
 */
#include "player/dialogs/presetsdlg.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "tests/support/testmain.h"

#include <QDataStream>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The station identifier is derived from the name, so stations within one test need different
// names to be told apart. aDragCarriesTheFirstStation computes the expected identifier in the same
// way.
Preset namedStation(const QString& name)
{
    Preset preset;
    preset.setStationName(name);
    PresetStream stream;
    stream.setUrl(QStringLiteral("http://127.0.0.1:9/") + name);
    preset.addStreamCopy(stream, true);
    preset.setStationId(makeStationId(name));
    return preset;
}

// The station names in position order, with empty slots left out. A gap between two stations does
// not show in the result, so tests that care about exact slots check the positions as well.
QStringList presetNames(Presets& list)
{
    Presets::PresetList presets;
    list.listByPosition(presets);
    QStringList names;
    for (const Preset::PresetPtr& preset : qAsConst(presets)) {
        if (!preset->isEmpty(true))
            names << preset->stationName();
    }
    return names;
}

// Five slots of a presets file in the folder: the stations first.
void fillPresetsDlgList(Presets& list, const QTemporaryDir& folder, const QList<Preset>& stations)
{
    list.setFileName(folder.filePath("presets.xml"));
    // Stations fill existing slots instead of adding new ones: with three stations the count stays
    // 5 and two slots remain empty. A failed QVERIFY in this helper leaves only the helper, and
    // the calling test runs on, though it is marked as failed.
    list.createEmpty(5);
    for (const Preset& station : stations)
        QVERIFY(list.setAt(-1, station) >= 0);
}

// Finds the list by its object name, so renaming the widget in the dialog makes this return null.
QListWidget* presetRows(const PresetsDlg& dialog)
{
    return dialog.findChild<QListWidget*>(QStringLiteral("listPresets"));
}

} // namespace

// The quick presets editor on its own, without a window and so without
// station tool bars: the moved rows are the new order.
class TestPresetsDlg : public QObject
{
    Q_OBJECT
private slots:
    // Sorting switches off the move buttons, so a value left over from
    // sortedMenusHaveNoOrderToMove would break the tests that click them.
    void init() { AppSettings::instance().SetSortQuickPresetMenu(false); }

    void rowsShowTheShortcutAndSkipEmptyPresets()
    {
        QTemporaryDir folder;
        Presets list;
        fillPresetsDlgList(list, folder, {namedStation("Jazz FM"), namedStation("Blues FM")});
        // The slot's shortcut: an assigned station does not bring one.
        list.presetAt(0)->setShortcut(3);
        PresetsDlg dialog(list);
        dialog.show();
        QListWidget* rows = presetRows(dialog);
        // Five slots but two rows: the three empty slots are not offered for ordering.
        QCOMPARE(rows->count(), 2);
        QCOMPARE(rows->item(0)->text(), QString("3. Jazz FM"));
        QCOMPARE(rows->item(1)->text(), QString("Blues FM"));
        QCOMPARE(rows->iconSize(), QSize(48, 48));
        QCOMPARE(rows->item(0)->sizeHint(), QSize(48, 48));
        const QString iconPath = list.presetAt(0)->sourceIconPath();
        // Icons cannot be compared directly, so both are rendered at 48 pixels and compared as
        // images.
        QCOMPARE(rows->item(0)->icon().pixmap(48).toImage(), QIcon(iconPath).pixmap(48).toImage());
    }

    void sortedMenusHaveNoOrderToMove_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::newRow("sorted") << true;
        QTest::newRow("ordered") << false;
    }
    void sortedMenusHaveNoOrderToMove()
    {
        QFETCH(bool, sorted);
        // Set before the dialog is created. The presets list can stay empty, since only the state
        // of the buttons is examined.
        AppSettings::instance().SetSortQuickPresetMenu(sorted);
        Presets list;
        PresetsDlg dialog(list);
        QCOMPARE(dialog.findChild<QPushButton*>("btUp")->isEnabled(), !sorted);
        QCOMPARE(dialog.findChild<QPushButton*>("btDown")->isEnabled(), !sorted);
    }

    void aMoveOffTheEndDoesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::newRow("first up") << 0 << "btUp";
        // The list has two rows, so row 1 is the last one.
        QTest::newRow("last down") << 1 << "btDown";
    }
    void aMoveOffTheEndDoesNothing()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QTemporaryDir folder;
        Presets list;
        fillPresetsDlgList(list, folder, {namedStation("Alpha"), namedStation("Beta")});
        PresetsDlg dialog(list);
        dialog.show();
        presetRows(dialog)->setCurrentRow(row);
        dialog.findChild<QPushButton*>(button)->click();
        // A move that cannot happen must not count as an edit either, and the row stays selected.
        QVERIFY(!dialog.isModified());
        QCOMPARE(presetRows(dialog)->item(0)->text(), QString("Alpha"));
        QCOMPARE(presetRows(dialog)->currentRow(), row);
    }

    // The empty slots follow the ordered presets, so the list keeps them.
    void aMovedRowIsTheNewOrderAtOk_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("order");
        // Row 0 changes places with row 1, so Alpha, Beta, Gamma becomes Beta, Alpha, Gamma. In
        // the next case row 2 changes places with row 1.
        QTest::newRow("first down") << 0 << "btDown" << QStringList({"Beta", "Alpha", "Gamma"});
        QTest::newRow("last up") << 2 << "btUp" << QStringList({"Alpha", "Gamma", "Beta"});
    }
    void aMovedRowIsTheNewOrderAtOk()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QStringList, order);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Presets list;
        fillPresetsDlgList(list, folder, {namedStation("Alpha"), namedStation("Beta"), namedStation("Gamma")});
        PresetsDlg dialog(list);
        dialog.show();
        QListWidget* rows = presetRows(dialog);
        QCOMPARE(rows->count(), 3);
        // The buttons act on the current row, so it has to be chosen before the click.
        rows->setCurrentRow(row);
        dialog.findChild<QPushButton*>(button)->click();
        QVERIFY(dialog.isModified());
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        // isModified answers for the move before OK is pressed; isChanged is checked once OK has
        // taken the new order over.
        QVERIFY(dialog.isChanged());
        QCOMPARE(presetNames(list), order);
        // A separate list loaded from the same file shows that the order was saved and not merely
        // changed in memory.
        Presets reread;
        reread.setFileName(list.filePath());
        reread.load(true);
        QCOMPARE(presetNames(reread), order);
        // presetNames skips empty slots, so each position is checked too: the stations must fill
        // slots 0 to 2 without a gap.
        for (int position = 0; position < order.size(); ++position)
            QCOMPARE(reread.presetAt(position)->stationName(), order.at(position));
        // The empty slots stay, after the ordered presets.
        QCOMPARE(list.count(), 5);
        // With three stations, positions 0 to 2 must be filled and 3 and 4 empty.
        for (int position = 0; position < 5; ++position)
            QCOMPARE(list.presetAt(position)->isEmpty(true), position >= order.size());
    }

    // A drag of several rows carries the first row's station alone.
    void aDragCarriesTheFirstStation()
    {
        QTemporaryDir folder;
        Presets list;
        fillPresetsDlgList(list, folder, {namedStation("Alpha"), namedStation("Beta"), namedStation("Gamma")});
        PresetsDlg dialog(list);
        dialog.show();
        QListWidget* rows = presetRows(dialog);
        QAbstractItemModel* model = rows->model();
        // mimeData hands a new object to the caller, who must delete it; the scoped pointer does
        // so even when a check below returns early.
        QScopedPointer<QMimeData> data(model->mimeData({model->index(1, 0), model->index(2, 0)}));
        QVERIFY(data);
        QDataStream in(data->data("text/station_id"));
        QStringList ids;
        // Reads to the end of the data instead of taking one value, so a second identifier,
        // Gamma's here, would be noticed.
        while (!in.atEnd()) {
            QString id;
            in >> id;
            ids << id;
        }
        QCOMPARE(ids, QStringList({makeStationId("Beta")}));

        // The inserted row has no station behind it and pushes Alpha down to row 1. The first
        // dragged row decides alone, so the drag carries nothing although Alpha is part of it.
        rows->insertItem(0, QStringLiteral("no record"));
        QScopedPointer<QMimeData> none(model->mimeData({model->index(0, 0), model->index(1, 0)}));
        QVERIFY(!none);
    }
};

VELMORA_TEST_MAIN(TestPresetsDlg)
#include "test_presetsdlg.moc"
