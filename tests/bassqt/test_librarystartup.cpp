/*
 * Checks how CBass turns its start-up arguments into library options. One test compares the list
 * that StartupConfig builds as plain text; the others call InitLibrary or the option setters and
 * read the result back with GetConfig or GetConfigPtr. The options belong to the process and not
 * to an object, so a test that depends on an earlier value sets it first. After each test cleanup
 * takes back the proxy and frees the device, since a second start of a device that still runs
 * fails.
 */
#include "bassqt/basscpp.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using TestSupport::MediaFixtures;

namespace {

using Settings = QList<CBass::ConfigSetting>;

// "option=value" or "option=text" for each setting, in order.
QStringList describe(const Settings& settings)
{
    QStringList lines;
    for (const CBass::ConfigSetting& setting : settings) {
        // The text pointer decides the form: with null the number is printed, as in "11=30000",
        // otherwise the text, as in "16=Velmora".
        lines << QStringLiteral("%1=%2").arg(setting.option).arg(setting.text ? QString(setting.text)
                                                                                 : QString::number(setting.value));
    }
    return lines;
}

QString textOption(DWORD option)
{
    // GetConfigPtr gives an untyped pointer, so this is right for text options only. A null
    // pointer becomes a null QString, which compares equal to an empty one.
    return QString::fromLatin1(static_cast<const char*>(CBass::GetConfigPtr(option)));
}

} // namespace

class TestLibraryStartup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Options can be set and read without a started device, so the proxy is taken back by hand
        // and not left to Free.
        CBass::SetConfigPtr(BASS_CONFIG_NET_PROXY, nullptr);
        CBass::Free();
    }

    void networkOptionsInTheirOrder_data()
    {
        QTest::addColumn<unsigned>("timeout");
        QTest::addColumn<bool>("playlists");
        QTest::addColumn<unsigned>("buffer");
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<QByteArray>("proxy");
        QTest::addColumn<QStringList>("settings");
        // The timeout goes in as seconds and comes out as milliseconds, 30 to 30000. The zero
        // buffer and the null texts add no entry, and playlists switched on give 21=2.
        QTest::newRow("program start") << 30u << true << 0u << QByteArray() << QByteArray()
                                       << QStringList {"11=30000", "15=0", "65793=1", "21=2"};
        // The list is compared with its order: proxy, buffer, timeout and agent come before the
        // three settings that stand in every row.
        QTest::newRow("everything given")
            << 5u << false << 3000u << QByteArray("Velmora") << QByteArray("proxy:8080")
            << QStringList {"17=proxy:8080", "12=3000", "11=5000", "16=Velmora", "15=0", "65793=1", "21=0"};
        // A zero timeout is left out, but playlists switched off are still written as 21=0.
        QTest::newRow("nothing given") << 0u << false << 0u << QByteArray() << QByteArray()
                                       << QStringList {"15=0", "65793=1", "21=0"};
    }

    void networkOptionsInTheirOrder()
    {
        QFETCH(unsigned, timeout);
        QFETCH(bool, playlists);
        QFETCH(unsigned, buffer);
        QFETCH(QByteArray, agent);
        QFETCH(QByteArray, proxy);
        // constData() never returns null, even for a null array, so the null has to be passed on
        // by hand to mean "not given".
        const auto pointer = [](const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); };
        QTEST(describe(CBass::StartupConfig(timeout, playlists, buffer, pointer(agent), pointer(proxy))), "settings");
    }

    void startUpSetsTheLibraryUp()
    {
        // A start that succeeds must not write to the error text, which this marker would show.
        QString error = "untouched";
        const QByteArray agent = "Velmora";
        QVERIFY(CBass::InitLibrary(0, &error, 7, true, 2500, agent.constData(), "127.0.0.1:3128"));
        QCOMPARE(error, QString("untouched"));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_FLOATDSP), DWORD(1));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_TIMEOUT), DWORD(7000));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_BUFFER), DWORD(2500));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_PREBUF), DWORD(0));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_WMA_PREBUF), DWORD(1));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_PLAYLIST), DWORD(2));
        QCOMPARE(textOption(BASS_CONFIG_NET_AGENT), QString("Velmora"));
        QCOMPARE(textOption(BASS_CONFIG_NET_PROXY), QString("127.0.0.1:3128"));
    }

    void zeroTimeoutAndBufferKeepTheLibrarysValues()
    {
        CBass::SetConfig(BASS_CONFIG_NET_TIMEOUT, 4321);
        CBass::SetConfig(BASS_CONFIG_NET_BUFFER, 1234);
        // Unlike the two options above, this one has no "keep" value: the start must overwrite 50
        // with 0.
        CBass::SetConfig(BASS_CONFIG_NET_PREBUF, 50);
        QVERIFY(CBass::InitLibrary(0, nullptr, 0, false, 0, nullptr, nullptr));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_TIMEOUT), DWORD(4321));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_BUFFER), DWORD(1234));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_PREBUF), DWORD(0));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_PLAYLIST), DWORD(0));
    }

    void aFailedStartStillSetsTheOptionsAndLeavesTheRestAlone()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 0, false, 0, nullptr, nullptr));
        const HSTREAM playing = BASS_StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wav).utf16(), 0, 0,
                                                      BASS_UNICODE);
        QVERIFY(playing);
        QVERIFY(BASS_ChannelPlay(playing, FALSE));

        QString error;
        // The device number is refused, yet the options given with it are read back below, 9
        // seconds as 9000. A failed start therefore still changes the configuration of the running
        // library.
        QVERIFY(!CBass::InitLibrary(99, &error, 9, true, 900, "Agent 9", nullptr));
        QCOMPARE(error, QString("Illegal device number"));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_TIMEOUT), DWORD(9000));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_BUFFER), DWORD(900));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_PLAYLIST), DWORD(2));
        QCOMPARE(textOption(BASS_CONFIG_NET_AGENT), QString("Agent 9"));
        QCOMPARE(BASS_ChannelIsActive(playing), DWORD(BASS_ACTIVE_PLAYING));

        // Starting the same device again fails without changing it either.
        QVERIFY(!CBass::InitLibrary(0, &error, 0, false, 0, nullptr, nullptr));
        QCOMPARE(error, QString("Already initialized/paused/etc"));
        QCOMPARE(BASS_ChannelIsActive(playing), DWORD(BASS_ACTIVE_PLAYING));
        BASS_StreamFree(playing);
    }

    void textOptionsNeedAPointer()
    {
        CBass::SetConfigPtr(BASS_CONFIG_NET_AGENT, "Velmora");
        // A number given for a text option would be taken as an address, so SetConfig has to
        // refuse it and keep the old text.
        QVERIFY(!CBass::SetConfig(BASS_CONFIG_NET_AGENT, 0x1234));
        QCOMPARE(textOption(BASS_CONFIG_NET_AGENT), QString("Velmora"));
        QVERIFY(CBass::SetConfig(BASS_CONFIG_NET_TIMEOUT, 3000));
        QCOMPARE(CBass::GetConfig(BASS_CONFIG_NET_TIMEOUT), DWORD(3000));
    }

    void versionTextReplacesZerosByDots()
    {
        QCOMPARE(CBass::GetVersionText(), QString("1.1.1.1"));
    }
};

VELMORA_TEST_MAIN(TestLibraryStartup)
#include "test_librarystartup.moc"
