/*
 * Checks the static volume, mute and device functions of CBass against what the BASS library
 * itself reports. Volume and mute state belong to the process and carry over from one test to the
 * next, so the order of the slots matters and each volume test first sets the value it needs. The
 * library counts the volume from 0 to 10000, CBass in percent.
 */
#include "tests/bassqt/engineprobe.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using BASS::DeviceInfo;

namespace {

DWORD libraryVolume()
{
    return CBass::GetConfig(BASS_CONFIG_GVOL_STREAM);
}

} // namespace

class TestDevicesVolume : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(CBass::InitLibrary(0, nullptr, 0, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { CBass::Free(); }

    // Runs first: the mute state belongs to the process.
    void anUnmuteBeforeAnyMuteChangesNothing()
    {
        // No multiple of 100, nor a likely default, is needed here: any value shows whether an
        // unmute without a saved volume overwrites it.
        CBass::SetConfig(BASS_CONFIG_GVOL_STREAM, 4200);
        QVERIFY(!CBass::IsMuted());
        CBass::SetMute(false);
        QCOMPARE(libraryVolume(), DWORD(4200));
        QCOMPARE(CBass::GetMuteState(), 1);
    }

    void globalVolumeInPercent_data()
    {
        QTest::addColumn<DWORD>("stored");
        QTest::addColumn<int>("percent");
        QTest::addColumn<DWORD>("afterwards");
        // Reading rounds up to a full percent and also writes the result back: 5050 gives 51, and
        // the library then holds 5100.
        QTest::newRow("between steps") << DWORD(5050) << 51 << DWORD(5100);
        QTest::newRow("on a step") << DWORD(5000) << 50 << DWORD(5000);
        // Rounding up keeps a very low volume from being reported as silence.
        QTest::newRow("just above a step") << DWORD(1) << 1 << DWORD(100);
        QTest::newRow("silent") << DWORD(0) << 0 << DWORD(0);
        QTest::newRow("full") << DWORD(10000) << 100 << DWORD(10000);
    }

    void globalVolumeInPercent()
    {
        QFETCH(DWORD, stored);
        CBass::SetConfig(BASS_CONFIG_GVOL_STREAM, stored);
        QTEST(CBass::GetGlobalStreamVolume(), "percent");
        QTEST(libraryVolume(), "afterwards");
    }

    void setVolumeScalesByAHundred()
    {
        CBass::SetVolume(37);
        QCOMPARE(libraryVolume(), DWORD(3700));
        QCOMPARE(CBass::GetGlobalStreamVolume(), 37);
    }

    void muteSavesTheVolumeAndUnmuteRestoresIt()
    {
        CBass::SetVolume(80);
        CBass::SetMute(true);
        QCOMPARE(libraryVolume(), DWORD(0));
        QCOMPARE(CBass::GetMuteState(), 2);
        // A second mute keeps the volume of the first.
        CBass::SetMute(true);
        // Had the second mute saved the volume again, it would have stored 0, and this call would
        // leave the output silent.
        CBass::SetMute(false);
        QCOMPARE(libraryVolume(), DWORD(8000));
        QCOMPARE(CBass::GetMuteState(), 1);

        // The saved volume stays and comes back at the next unmute.
        CBass::SetVolume(20);
        CBass::SetMute(false);
        QCOMPARE(libraryVolume(), DWORD(8000));

        CBass::ToggleMute();
        QVERIFY(CBass::IsMuted());
        QCOMPARE(libraryVolume(), DWORD(0));
        CBass::ToggleMute();
        QVERIFY(!CBass::IsMuted());
        QCOMPARE(libraryVolume(), DWORD(8000));
    }

    void outputDevicesInTheLibrarysOrder()
    {
        QList<DeviceInfo> devices;
        CBass::GetOutputDevices(devices);
        QVERIFY(!devices.isEmpty());
        for (int i = 0; i < devices.size(); ++i) {
            BASS_DEVICEINFO info {};
            QVERIFY(BASS_GetDeviceInfo(DWORD(i), &info));
            QCOMPARE(devices.at(i).GetIndex(), i);
            QCOMPARE(devices.at(i).GetName(), QString::fromLocal8Bit(info.name));
            QCOMPARE(devices.at(i).GetFlags(), info.flags);
        }
        BASS_DEVICEINFO past {};
        // The index after the last one is refused, so the list has left out no device at its end.
        QVERIFY(!BASS_GetDeviceInfo(DWORD(devices.size()), &past));
        QCOMPARE(devices.first().GetName(), QString("No sound"));
        // Set because initTestCase() has initialised device 0.
        QVERIFY(devices.first().GetFlags() & BASS_DEVICE_INIT);
    }

    void theOutputIsReachedThroughTheEngine()
    {
        EngineProbe engine;
        QCOMPARE(engine.GetDevice(), DWORD(0));
        QVERIFY(engine.SetDevice(0));
        BASS_INFO info {};
        QVERIFY(engine.GetInfo(&info));
        QCOMPARE(info.freq, DWORD(44100));
        QVERIFY(engine.Update(10));
        QVERIFY(engine.GetCPU() >= 0.0f);
        QCOMPARE(engine.GetVersion(), DWORD(BASS_VERSION_WORD));
        CBass::SetWaveVolume(0.5f);
        QCOMPARE(CBass::GetVolume(), 0.5f);
        // Put back to full, because this volume also outlives the engine object.
        CBass::SetWaveVolume(1.0f);
        QVERIFY(engine.StopOutput());
        QVERIFY(engine.StartOutput());
    }

    void inputDeviceLookUpsNeedANameAndAnIndex()
    {
        QCOMPARE(CBass::FindInputDevice(QString()), -1);
        QCOMPARE(CBass::GetInputDeviceName(-1), QString());
        QCOMPARE(CBass::FindInputDevice("No input of this name"), -1);
        QList<DeviceInfo> inputs;
        CBass::GetInputDevices(inputs);
        // A machine may have no inputs at all; the loop then checks nothing, and the line after it
        // asks for index 0.
        for (int i = 0; i < inputs.size(); ++i) {
            QCOMPARE(inputs.at(i).GetIndex(), i);
            QCOMPARE(CBass::GetInputDeviceName(i), inputs.at(i).GetName());
        }
        // One past the last index must give an empty name, just as -1 does.
        QCOMPARE(CBass::GetInputDeviceName(inputs.size()), QString());
    }
};

VELMORA_TEST_MAIN(TestDevicesVolume)
#include "test_devicesvolume.moc"
