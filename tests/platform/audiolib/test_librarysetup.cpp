/*
 * Checks the library's global functions on device 0, the one without sound: setup, device list,
 * options, error codes, plugins and release. All tests share one initialised library, set up
 * before the first and freed after the last, so a test that changes global state puts it back.
 * Most checks come in pairs, a call that must fail and then the error code it left, which has to
 * be read before another library call replaces it.
 */
#include "platform/audiolib/bass.h"
#include "tests/support/testmain.h"

#include <thread>

class TestLibrarySetup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void cleanupTestCase() { BASS_Free(); }

    void secondInitOfADeviceIsAlready()
    {
        QVERIFY(!BASS_Init(0, 44100, 0, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
        QCOMPARE(BASS_GetDevice(), DWORD(0));
    }

    void deviceListStartsWithNoSound()
    {
        BASS_DEVICEINFO info {};
        QVERIFY(BASS_GetDeviceInfo(0, &info));
        QCOMPARE(QByteArray(info.name), QByteArray("No sound"));
        QVERIFY(info.driver);
        // Device 0 carries the INIT flag here because initTestCase() has initialised it.
        QCOMPARE(info.flags & (BASS_DEVICE_ENABLED | BASS_DEVICE_INIT), DWORD(BASS_DEVICE_ENABLED | BASS_DEVICE_INIT));
        // Counts from 1, as device 0 was read above, up to the first number that is refused; that
        // refusal leaves the error code checked below. The limit of 256 ends the loop if no number
        // is ever refused.
        DWORD count = 1;
        while (count < 256 && BASS_GetDeviceInfo(count, &info))
            ++count;
        QVERIFY(count < 256);
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    }

    void unknownDeviceIsRejected()
    {
        QVERIFY(!BASS_Init(4000, 44100, 0, nullptr, nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
        QVERIFY(!BASS_SetDevice(4000));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    }

    void outputInformationOfNoSound()
    {
        BASS_INFO info {};
        QVERIFY(BASS_GetInfo(&info));
        QCOMPARE(info.freq, DWORD(44100));
        QVERIFY(BASS_SetVolume(0.5f));
        QCOMPARE(BASS_GetVolume(), 0.5f);
        QVERIFY(!BASS_SetVolume(1.5f));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
        QVERIFY(BASS_SetVolume(1.0f));
        QVERIFY(BASS_Stop());
        QVERIFY(BASS_Start());
        QVERIFY(BASS_GetCPU() >= 0.0f);
    }

    void configOptionsKeepTheirValues_data()
    {
        QTest::addColumn<DWORD>("option");
        QTest::addColumn<DWORD>("value");
        QTest::addColumn<DWORD>("stored");
        QTest::newRow("stream volume") << DWORD(BASS_CONFIG_GVOL_STREAM) << DWORD(5050) << DWORD(5050);
        // A value above the range is accepted but stored as the maximum: 20000 reads back as
        // 10000.
        QTest::newRow("stream volume above range") << DWORD(BASS_CONFIG_GVOL_STREAM) << DWORD(20000) << DWORD(10000);
        QTest::newRow("float dsp") << DWORD(BASS_CONFIG_FLOATDSP) << DWORD(1) << DWORD(1);
        QTest::newRow("net timeout") << DWORD(BASS_CONFIG_NET_TIMEOUT) << DWORD(30000) << DWORD(30000);
        QTest::newRow("net buffer") << DWORD(BASS_CONFIG_NET_BUFFER) << DWORD(3000) << DWORD(3000);
        QTest::newRow("prebuffer") << DWORD(BASS_CONFIG_NET_PREBUF) << DWORD(0) << DWORD(0);
        QTest::newRow("playlist") << DWORD(BASS_CONFIG_NET_PLAYLIST) << DWORD(2) << DWORD(2);
        QTest::newRow("wma prebuffer") << DWORD(BASS_CONFIG_WMA_PREBUF) << DWORD(1) << DWORD(1);
    }

    void configOptionsKeepTheirValues()
    {
        QFETCH(DWORD, option);
        QFETCH(DWORD, value);
        QFETCH(DWORD, stored);
        const DWORD before = BASS_GetConfig(option);
        QVERIFY(BASS_SetConfig(option, value));
        QCOMPARE(BASS_GetConfig(option), stored);
        // Options belong to the whole library, so the old value goes back for the tests that
        // follow.
        BASS_SetConfig(option, before);
    }

    void unknownOptionsAreIllegalTypes()
    {
        QVERIFY(!BASS_SetConfig(4711, 1));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
        // Failure is all bits set, because 0 is a proper value, as the prebuffer row shows.
        QCOMPARE(BASS_GetConfig(4711), DWORD(-1));
        // The option exists but holds a number, so the setter for pointers refuses it.
        QVERIFY(!BASS_SetConfigPtr(BASS_CONFIG_NET_TIMEOUT, "x"));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
    }

    void textOptionsAreCopied()
    {
        QByteArray agent = "Velmora";
        QVERIFY(BASS_SetConfigPtr(BASS_CONFIG_NET_AGENT, agent.constData()));
        // Overwrites the caller's buffer after the call; had the library kept the pointer, the
        // agent would now read as a row of x.
        agent.fill('x');
        QCOMPARE(QByteArray(static_cast<const char*>(BASS_GetConfigPtr(BASS_CONFIG_NET_AGENT))), QByteArray("Velmora"));
        QVERIFY(BASS_SetConfigPtr(BASS_CONFIG_NET_PROXY, "127.0.0.1:3128"));
        QCOMPARE(QByteArray(static_cast<const char*>(BASS_GetConfigPtr(BASS_CONFIG_NET_PROXY))), QByteArray("127.0.0.1:3128"));
        QVERIFY(BASS_SetConfigPtr(BASS_CONFIG_NET_PROXY, nullptr));
        QVERIFY(!BASS_GetConfigPtr(BASS_CONFIG_NET_PROXY));
    }

    void errorCodesBelongToTheirThread()
    {
        QVERIFY(!BASS_ChannelPlay(12345, FALSE));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        // Starts with a value other than the expected code, so a thread that never wrote it would
        // fail the check.
        int other = -2;
        std::thread([&other] {
            BASS_SetConfig(4711, 0);
            other = BASS_ErrorGetCode();
        }).join();
        QCOMPARE(other, BASS_ERROR_ILLTYPE);
        // The other thread's failure has not replaced the code this thread got from
        // BASS_ChannelPlay().
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }

    // The word is 0x01010101, one byte for each part; printing it in hexadecimal drops the leading
    // zero.
    void versionWordReadsAsDottedText() { QCOMPARE(QString::number(BASS_GetVersion(), 16), QString("1010101")); }

    void codecPluginsLoadByName()
    {
        const HPLUGIN wma = BASS_PluginLoad("basswma.dll", 0);
        QVERIFY(wma);
        QVERIFY(!BASS_PluginLoad("basswma.dll", 0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
        const BASS_PLUGININFO* info = BASS_PluginGetInfo(wma);
        QVERIFY(info);
        QCOMPARE(info->formats[0].ctype, DWORD(BASS_CTYPE_STREAM_WMA));
        QVERIFY(!BASS_PluginLoad("bass_unknown.dll", 0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
        QVERIFY(BASS_PluginFree(wma));
        // Freeing the plugin ends its handle, so its information is gone too.
        QVERIFY(!BASS_PluginGetInfo(wma));
    }

    void freedLibraryRefusesStreamsUntilInitialisedAgain()
    {
        QVERIFY(BASS_Free());
        QVERIFY(!BASS_StreamCreateFile(FALSE, "/nonexistent.mp3", 0, 0, 0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
        QVERIFY(!BASS_Free());
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
        // Sets the library up again, so that it ends this test in the state it began with.
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    }
};

VELMORA_TEST_MAIN(TestLibrarySetup)
#include "test_librarysetup.moc"
