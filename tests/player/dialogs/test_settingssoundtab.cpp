/*
 * Checks the sound settings page and the device model behind its list, mostly with three made-up
 * devices so that the result does not depend on the machine. The page tests store a value, let
 * loadSettings() fill the controls, change something and read the ini file after saveSettings().
 * The model tests talk to SoundDevicesModel directly through the usual item roles. In the made-up
 * list the row and the device number are the same, and a stored -1 means that no device was
 * chosen, which ticks the system's default.
 */
#include "player/dialogs/listviewdevices.h"
#include "player/dialogs/settingssoundtab.h"
#include "player/dialogs/sounddevicesmodel.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

using namespace StorageTest;

namespace {

// Builds a device the way BASS would report it, through the assignment from its C record.
BASS::DeviceInfo device(const QString& name, int index, DWORD flags)
{
    BASS_DEVICEINFO record {};
    // Kept in a named variable because record.name only points at its bytes; a temporary would be
    // gone before the assignment reads it.
    const QByteArray text = name.toUtf8();
    record.name = text.constData();
    record.driver = "";
    record.flags = flags;
    BASS::DeviceInfo info;
    info = record;
    // The BASS record has no field for the device number, so it is set separately.
    info.SetIndex(index);
    return info;
}

// Row 2 is the system's default device.
QList<BASS::DeviceInfo> threeDevices()
{
    return {device("No sound", 0, BASS_DEVICE_ENABLED), device("A", 1, BASS_DEVICE_ENABLED),
            device("B", 2, BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT)};
}

// Collects every ticked row and not just the first, so that an old tick left behind shows up as a
// second entry.
QList<int> tickedRows(const QAbstractItemModel& model)
{
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            rows << row;
    }
    return rows;
}

// Passes Checked even for a row that is already ticked, and the tests expect such a second call to
// untick it. The model therefore acts on the click as a toggle and does not simply take over the
// value.
void click(QAbstractItemModel& model, int row)
{
    QVERIFY(model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole));
}

QVariant storedSoundValue(const QString& key)
{
    return iniValue(settings().settingsFilePath(), key);
}

} // namespace

// The Sound page: default volume and the output device for the next run.
class TestSettingsSoundTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(portableProgramFolder()); }
    void cleanup() { removeFile(settings().settingsFilePath()); }

    void theTickedDeviceIsStoredAndOnlyARealChangeAsksForARestart_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("restart");
        // Row 2 is ticked only because it is the system's default. Saving keeps -1 and not 2, so
        // the choice stays open.
        QTest::newRow("default untouched") << -1 << QList<int>{} << QList<int>{2} << -1 << false;
        QTest::newRow("another device") << -1 << QList<int>{1} << QList<int>{1} << 1 << true;
        // Without any tick the page saves -1, which is what was stored already, so no restart is
        // needed.
        QTest::newRow("the ticked row unticked") << -1 << QList<int>{2} << QList<int>{} << -1 << false;
        // Clicking 1 and then 2 ends on the default device again. That saves -1, the same as at
        // the start, so the detour does not count as a change.
        QTest::newRow("there and back") << -1 << QList<int>{1, 2} << QList<int>{2} << -1 << false;
        QTest::newRow("a chosen device untouched") << 1 << QList<int>{} << QList<int>{1} << 1 << false;
        // Here the same click does matter: 1 was stored and -1 is saved.
        QTest::newRow("a chosen device unticked") << 1 << QList<int>{1} << QList<int>{} << -1 << true;
        QTest::newRow("no sound chosen") << -1 << QList<int>{0} << QList<int>{0} << 0 << true;
        // Device 7 is not in the list, so no row is ticked and -1 is saved. Losing the device this
        // way does not ask for a restart, while picking a new one in the next row does.
        QTest::newRow("a removed device") << 7 << QList<int>{} << QList<int>{} << -1 << false;
        QTest::newRow("a removed device replaced") << 7 << QList<int>{1} << QList<int>{1} << 1 << true;
    }

    void theTickedDeviceIsStoredAndOnlyARealChangeAsksForARestart()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, ticked);
        QFETCH(int, saved);
        QFETCH(bool, restart);
        settings().SetSoundDevice(stored);
        SettingsSoundTab tab;
        tab.loadSettings();
        auto* view = tab.findChild<ListViewDevices*>("lvDevices");
        // Has to come after loadSettings(), so that the made-up list is the one being clicked. The
        // stored number is passed again because it decides which row starts out ticked.
        view->setDevices(threeDevices(), stored);
        for (int row : clicks)
            click(*view->model(), row);
        QCOMPARE(tickedRows(*view->model()), ticked);
        tab.saveSettings();
        QCOMPARE(storedSoundValue("SoundDevice").toInt(), saved);
        // Asked only after saving, as the page compares the outcome and not the single clicks.
        QCOMPARE(tab.isRestartRequired(), restart);
    }

    void aClickTicksOnlyTheClickedRow()
    {
        SoundDevicesModel model(threeDevices(), -1);
        QCOMPARE(tickedRows(model), QList<int>{2});
        // The model gives the real number of the ticked default device, 2. Storing it as -1, as
        // the page tests above expect, is not part of this call.
        QCOMPARE(model.checkedDevice(), 2);
        click(model, 0);
        QCOMPARE(tickedRows(model), QList<int>{0});
        click(model, 1);
        QCOMPARE(tickedRows(model), QList<int>{1});
        click(model, 1);
        QCOMPARE(tickedRows(model), QList<int>{});
        QCOMPARE(model.checkedDevice(), -1);
        // Other roles are not the tick.
        QVERIFY(!model.setData(model.index(0, 0), "x", Qt::EditRole));
        // An invalid index must be refused without changing any row.
        QVERIFY(!model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(tickedRows(model), QList<int>{});
    }

    void rowsShowNameTickAndTooltip()
    {
        SoundDevicesModel model(threeDevices(), 1);
        // The index stays usable to the end of the test, since a click changes data but adds or
        // removes no rows.
        const QModelIndex a = model.index(1, 0);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(a.data().toString(), QString("A"));
        // The tooltip spells out the tick, so it has to change along with it; the last check of
        // this test clicks the row and reads it again.
        QCOMPARE(a.data(Qt::ToolTipRole).toString(), QString("A - Checked"));
        QCOMPARE(model.index(2, 0).data(Qt::ToolTipRole).toString(), QString("B - Unchecked"));
        QVERIFY(model.flags(a).testFlag(Qt::ItemIsUserCheckable));
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        // The model is a flat list: three rows end at index 2, and no row has a parent.
        QVERIFY(!model.index(3, 0).isValid());
        QVERIFY(!model.parent(a).isValid());
        click(model, 1);
        QCOMPARE(a.data(Qt::ToolTipRole).toString(), QString("A - Unchecked"));
    }

    // This constructor takes only the chosen device and lists what BASS finds on the machine.
    // Device 0 of BASS is "no sound", so there is a row even without any sound hardware.
    void theRealListStartsWithNoSound()
    {
        SoundDevicesModel model(0);
        QVERIFY(model.rowCount() >= 1);
        QCOMPARE(model.index(0, 0).data().toString(), QString("No sound"));
        // value() with a fallback of -1 gives a plain mismatch if nothing is ticked, where first()
        // on an empty list would be an error.
        QCOMPARE(tickedRows(model).value(0, -1), 0);
    }

    void theVolumeLabelFollowsTheSlider_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("text");
        QTest::newRow("forty") << 40 << "Default volume (40%)";
        // At 0 the percentage is left out of the label altogether.
        QTest::newRow("silent keeps the plain text") << 0 << "Default volume";
        QTest::newRow("full") << 100 << "Default volume (100%)";
    }

    void theVolumeLabelFollowsTheSlider()
    {
        QFETCH(int, volume);
        QFETCH(QString, text);
        settings().SetVolume(volume);
        SettingsSoundTab tab;
        tab.loadSettings();
        QCOMPARE(tab.findChild<QLabel*>("lblDefVolume")->text(), text);
        auto* slider = tab.findChild<QSlider*>("sldVolume");
        QCOMPARE(slider->value(), volume);
        // Moving the slider must update the label at once, before anything is saved. In the silent
        // row this also takes the label from the plain text to one with a percentage.
        slider->setValue(55);
        QCOMPARE(tab.findChild<QLabel*>("lblDefVolume")->text(), QString("Default volume (55%)"));
        tab.saveSettings();
        QCOMPARE(storedSoundValue("Volume").toInt(), 55);
    }

    // Nothing is stored here, so the slider shows the default.
    void theVolumeDefaultsToTwenty()
    {
        SettingsSoundTab tab;
        tab.loadSettings();
        QCOMPARE(tab.findChild<QSlider*>("sldVolume")->value(), 20);
        QCOMPARE(tab.findChild<QSlider*>("sldVolume")->maximum(), 100);
    }

    void thirtyTwoBitPlaybackIsHiddenAndStoredAsZeroOrOne_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("saved");
        QTest::newRow("never saved") << QVariant() << false << 0;
        // A stored -1 counts as off and is replaced by 0 on saving.
        QTest::newRow("minus one") << QVariant(-1) << false << 0;
        QTest::newRow("on") << QVariant(1) << true << 1;
        QTest::newRow("off") << QVariant(0) << false << 0;
    }

    void thirtyTwoBitPlaybackIsHiddenAndStoredAsZeroOrOne()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, ticked);
        QFETCH(int, saved);
        // An invalid QVariant stands for a key that was never written, so the setter must not be
        // called at all.
        if (stored.isValid())
            settings().SetPlayback32Bit(stored.toInt());
        SettingsSoundTab tab;
        tab.loadSettings();
        // Needed for the visibility check below: in a tab that is not shown, isVisible() is false
        // for every child and would prove nothing.
        tab.show();
        auto* box = tab.findChild<QCheckBox*>("chk32bitPlayback");
        QCOMPARE(box->isChecked(), ticked);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->toolTip(), QString("Increased quality but may not work with all sound cards"));
        tab.saveSettings();
        QCOMPARE(storedSoundValue("Playback32Bit").toInt(), saved);
    }
};

VELMORA_TEST_MAIN(TestSettingsSoundTab)
#include "test_settingssoundtab.moc"
