/*
 * Checks how the main window treats WM_COPYDATA records, by letting a WindowPeer send them to its
 * handle. Record 100 carries a station as UTF-16 fields split by bars, 1 announces another copy
 * and 2 ends the program. The parsing rules are tested without a window, by calling
 * presetFromStationRecord on the same kind of bytes. The playing world and the local radio server
 * are set up once and shared, while a test that needs a window or peer makes its own.
 */
#include "platform/win/windowmessages.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetstream.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"
#include "tests/support/windowpeer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>

using namespace PlayingTesting;
using TestSupport::WindowPeer;

namespace {

// Serves to find the window under test and also to register the peer's window as another copy.
const QString kMessageWindowClass = QStringLiteral("QWidget");

// A record's data as another program sends it: UTF-16 text, hex for the peer.
QByteArray utf16(const QString& text)
{
    // size() counts 16-bit units, so the byte count is twice that, and no terminator is included.
    // "TX" gives four bytes, 54005800 in hex.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QString hexOf(const QString& text)
{
    return QString::fromLatin1(utf16(text).toHex());
}

QString handleText(Win::WindowHandle handle)
{
    // The peer takes its commands as text, so the handle travels as a decimal number.
    return QString::number(quint64(handle));
}

} // namespace

// The WM_COPYDATA records other programs of the user send to the main window.
class TestSaffrelWindowMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Built here and not in the constructor, so that a world that fails to open is reported by
        // the test run.
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    void cleanupTestCase() { m_world.reset(); }

    void aStationRecordFromAnotherProgramConnectsItsStation()
    {
        Saffrel window;
        // Built now, not in the turns the connect is watched in.
        WindowTesting::openPanes(window);
        const Win::WindowHandle handle = Win::findWindow(kMessageWindowClass);
        QVERIFY(handle != 0);
        const QString first = m_radio.url(QStringLiteral("/first")).toString();
        const QString second = m_radio.url(QStringLiteral("/second")).toString();
        // The fields are name, genre, location, logo and then one or more streams. "No Name" must
        // end up as an empty station name. Both addresses go into a single arg() call, so a
        // percent sign in the first cannot be taken for a placeholder.
        const QString record = QStringLiteral("No Name|Rock|Austin, TX|http://127.0.0.1:9/logo.png|%1|%2").arg(first, second);
        WindowPeer peer;
        QVERIFY(peer.start());
        QCOMPARE(peer.command({"send", handleText(handle), "100", hexOf(record)}), QStringList {"1"});

        // The connect may be over by the time this looks, and the stream has then moved from
        // connecting to current. Either place counts.
        QTRY_VERIFY(window.streamManager().connectingStream() || window.currentStream());
        AppStream* stream = window.streamManager().connectingStream();
        if (!stream)
            stream = window.currentStream();
        const BASS::Station& station = stream->GetStation();
        QCOMPARE(station.GetName(), QString());
        QCOMPARE(station.GetGenre(), QStringLiteral("Rock"));
        // The engine's station keeps no city: the location table checks it.
        QCOMPARE(station.GetCountry(), QStringLiteral("USA"));
        QCOMPARE(station.GetCountryState(), QStringLiteral("TX"));
        QCOMPARE(station.GetURL(), first);
        // Both addresses are kept as streams of one station, and the first is the one in use.
        QCOMPARE(station.GetStreams().size(), 2);
        QVERIFY(waitForPlaying(stream));
        // Stopped while the window still exists, after playing was reached.
        stream->stopStream(false);
    }

    void theLocationGivesCityCountryAndState_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("state");
        // With two parts the second may be a state or a country: "TX" becomes the state and
        // implies USA, while "France" is the country and leaves the state empty.
        QTest::newRow("city and state") << "Austin, TX" << "Austin" << "USA" << "TX";
        QTest::newRow("city and country") << "Paris, France" << "Paris" << "France" << "";
        // Spaces around the parts are trimmed and a fourth part is ignored.
        QTest::newRow("city, country and state") << " Springfield , USA, IL, more" << "Springfield" << "USA" << "IL";
        QTest::newRow("no comma") << "Italy" << "" << "Italy" << "";
        // A comma at the very start does not split the text: the whole of ",Rome", comma included,
        // becomes the country.
        QTest::newRow("a comma first") << ",Rome" << "" << ",Rome" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }

    void theLocationGivesCityCountryAndState()
    {
        QFETCH(QString, location);
        Preset preset;
        QVERIFY(Saffrel::presetFromStationRecord(utf16(QStringLiteral("Name|Jazz|%1|logo|http://a/").arg(location)),
                                                 preset));
        // QTEST compares with the data column of that name, so the names here must match those in
        // the _data function.
        QTEST(preset.city(), "city");
        QTEST(preset.country(), "country");
        QTEST(preset.countryState(), "state");
        QCOMPARE(preset.stationName(), QStringLiteral("Name"));
        QCOMPARE(preset.genre(), QStringLiteral("Jazz"));
    }

    void theFieldsAreTakenAsTheyCome_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("streams");
        // Four fields come before the first stream, so a record needs at least five. One more bar
        // is enough, as the next row shows: it gives one stream with an empty address.
        QTest::newRow("four fields") << "a|b|c|d" << false << QStringList();
        QTest::newRow("an empty stream field") << "a|b|c|d|" << true << QStringList {""};
        QTest::newRow("three streams") << "a|b|c|d|u1|u2|u3" << true << QStringList {"u1", "u2", "u3"};
        // A terminating zero that the sender counted in is not cut off; it stays as the last
        // character of the last address.
        QTest::newRow("a counted terminator") << QStringLiteral("a|b|c|d|u1|u2") + QChar(0) << true
                                               << QStringList {"u1", QStringLiteral("u2") + QChar(0)};
        // One hundred streams are the most that is accepted, so this list is tried as it is and
        // then with one more.
        QStringList hundred;
        for (int i = 0; i < 100; ++i)
            hundred << QStringLiteral("http://127.0.0.1:9/%1").arg(i);
        QTest::newRow("a hundred streams") << "a|b|c|d|" + hundred.join('|') << true << hundred;
        // Refused at once, with a line in the log, instead of freezing the window.
        QTest::newRow("a hundred and one streams") << "a|b|c|d|" + hundred.join('|') + "|u" << false << QStringList();
        QTest::newRow("64,000 empty fields") << "a|b|c|d" + QString(64000, '|') << false << QStringList();
        // Has a single stream, so it is the length that gets it refused: 40,008 characters make
        // 80,016 bytes.
        QTest::newRow("a url of 40,000 characters") << "a|b|c|d|" + QString(40000, 'u') << false << QStringList();
        // 512 * 1024 bars of two bytes each make one mebibyte, and the leading "a|b|c|d" adds 14
        // bytes.
        QTest::newRow("a mebibyte of empty fields") << "a|b|c|d" + QString(512 * 1024, '|') << false << QStringList();
    }

    void theFieldsAreTakenAsTheyCome()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, streams);
        QFETCH(bool, taken);
        Preset preset;
        TestSupport::LogCapture log;
        QCOMPARE(Saffrel::presetFromStationRecord(utf16(text), preset), taken);
        const bool refused = log.indexOf(QStringLiteral("Saffrel::presetFromStationRecord refused")) >= 0;
        // "a|b|c|d" is 7 characters long and is turned down without a log line, being merely too
        // short. The other rejected rows are longer and must leave the "refused" line.
        QCOMPARE(refused, !taken && text.size() > 7);
        QStringList urls;
        for (const Preset::StreamPtr& stream : preset.streams())
            urls << stream->url();
        QCOMPARE(urls, streams);
        // The first stream is expected to be current; with no streams there is nothing to ask for.
        if (!streams.isEmpty())
            QCOMPARE(preset.currentStream()->url(), streams.first());
    }

    void aShortRecordFromAnotherProgramConnectsNothing()
    {
        Saffrel window;
        WindowPeer peer;
        QVERIFY(peer.start());
        // The address stands in the fourth field, which is the logo, so the record has no stream
        // at all.
        const QString record = QStringLiteral("Name|Rock|Austin, TX|%1").arg(m_radio.url(QStringLiteral("/")).toString());
        // The peer gets "1" here as well, so that answer does not tell whether a station was
        // taken.
        QCOMPARE(peer.command({"send", handleText(Win::findWindow(kMessageWindowClass)), "100", hexOf(record)}),
                 QStringList {"1"});
        // A connect could begin a little after the send returns, so the window gets time before
        // both places are checked.
        QTest::qWait(200);
        QVERIFY(!window.streamManager().connectingStream());
        QVERIFY(!window.currentStream());
    }

    // Together with the start-up's announcement this closes a later copy.
    void anotherCopysAnnouncementIsAnsweredWithTwo()
    {
        Saffrel window;
        WindowPeer peer;
        QVERIFY(peer.start());
        // The peer opens a window with the same class and title and returns its handle, which is
        // passed below as the sender, so that the answer has somewhere to go.
        const QString copy = peer.command({"register", kMessageWindowClass, AppSettings::appTitle()}).value(0);
        QCOMPARE(peer.command({"send", handleText(Win::findWindow(kMessageWindowClass)), "1", "", copy}),
                 QStringList {"1"});
        QStringList record;
        QVERIFY(peer.waitForLine(QStringLiteral("record"), 5000, &record));
        // The second item of the line is the record's number. It is the same 2 that ends a program
        // in the next test.
        QCOMPARE(record.value(1), QStringLiteral("2"));
    }

    // The end of the program is seen as the end of a local event loop. The loop must return 0; the
    // guard timer ends it with 1 if nothing has happened after five seconds.
    void recordTwoEndsTheProgramHalfASecondLater()
    {
        Saffrel window;
        WindowPeer peer;
        QVERIFY(peer.start());
        QElapsedTimer clock;
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
        // Queued so that the record is sent once the loop is running; a quit that came before
        // exec() would not end the loop.
        QTimer::singleShot(0, [&] {
            clock.start();
            peer.command({"send", handleText(Win::findWindow(kMessageWindowClass)), "2", ""});
        });
        QCOMPARE(loop.exec(), 0);
        // Slightly under half a second, to allow for a timer that fires a little early.
        QVERIFY(clock.elapsed() >= 450);
    }

private:
    // Emptied in cleanupTestCase, while the radio server below still exists.
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelWindowMessages)
#include "test_saffrel_windowmessages.moc"
