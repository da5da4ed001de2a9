/*
 * Checks DeviceInfo, which holds the index, texts and flags of a BASS device. A library record can
 * be passed to the constructor, assigned, or filled in place through LibraryRecord() and then
 * assigned back. The index is not part of that record, so it is set separately and survives an
 * assignment.
 */
#include "bassqt/deviceinfo.h"
#include "tests/support/testmain.h"

using BASS::DeviceInfo;

class TestDeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void startsWithoutIndexNameOrFlags()
    {
        const DeviceInfo device;
        QCOMPARE(device.GetIndex(), -1);
        QVERIFY(device.GetName().isEmpty());
        QVERIFY(device.GetDriver().isEmpty());
        QCOMPARE(device.GetFlags(), DWORD(0));
    }

    void takesTheTextsAndFlagsOfALibraryRecord()
    {
        const BASS_DEVICEINFO info {"Speakers", "alsa", BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT};
        const DeviceInfo device(info);
        QCOMPARE(device.GetName(), QString("Speakers"));
        QCOMPARE(device.GetDriver(), QString("alsa"));
        QCOMPARE(device.GetFlags(), DWORD(BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT));
        QCOMPARE(device.GetIndex(), -1);
    }

    void aNullTextPointerLeavesTheTextAsItWas()
    {
        DeviceInfo device(BASS_DEVICEINFO {"Speakers", "alsa", 0});
        device.SetIndex(3);
        // The null driver keeps "alsa", while the flags are replaced even so.
        device = BASS_DEVICEINFO {"Headphones", nullptr, BASS_DEVICE_INIT};
        QCOMPARE(device.GetName(), QString("Headphones"));
        QCOMPARE(device.GetDriver(), QString("alsa"));
        QCOMPARE(device.GetFlags(), DWORD(BASS_DEVICE_INIT));
        QCOMPARE(device.GetIndex(), 3);
    }

    void aCopyLeavesTheLibraryRecordBehind()
    {
        DeviceInfo device;
        *device.LibraryRecord() = BASS_DEVICEINFO {"Speakers", "alsa", 1};
        // Turns the record's bare text pointers into strings of the object's own.
        device = *device.LibraryRecord();
        device.SetIndex(2);
        DeviceInfo copy(device);
        QCOMPARE(copy.GetName(), QString("Speakers"));
        QCOMPARE(copy.GetIndex(), 2);
        // The copy has its own texts, so it does not take over pointers to memory it does not own.
        QCOMPARE(copy.LibraryRecord()->name, static_cast<const char*>(nullptr));
        copy.Clear();
        QCOMPARE(copy.GetIndex(), -1);
        QVERIFY(copy.GetName().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestDeviceInfo)
#include "test_deviceinfo.moc"
