/*
 * Checks the text that CBass sends to a messenger window when the current song is published,
 * cleared or reset. A CopyDataSink plays the window and keeps the records it receives, while a
 * PlayingEngine supplies station, song and address. The engine is never handed the sink and can
 * only find it by its window class, so the sink must exist before the call that is to send. Each
 * payload is one string: a fixed head, the format with its numbered fields, the text for each
 * field and an end mark.
 */
#include "bassqt/basscpp.h"
#include "platform/win/copydatasink.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using Win::CopyDataSink;

namespace {

// The sink is created under this class name, which is the only link between it and the engine.
const QString kWindowClass = QStringLiteral("MsnMsgrUIManager");
// The doubled backslashes put a backslash and the digit 0 into the text, two plain characters and
// no NUL, so the string does not end early. The format in this head is "{0}", a single field whose
// text follows.
const QString kBase = QStringLiteral("\\0Music\\01\\0{0}\\0");
// The same head with an empty field text and the usual end mark.
const QString kClear = QStringLiteral("\\0Music\\01\\0{0}\\0\\0\\0");

// An engine playing Radio One with a song and an address.
class PlayingEngine : public CBass
{
public:
    // No channel is opened here. PublishNowPlaying works without one, while the setters send only
    // when a channel is open, so in most tests just the explicit call produces a record.
    PlayingEngine()
    {
        GetStation().SetName(QStringLiteral("Radio One"));
        GetSong().SetArtist(QStringLiteral("ABBA"));
        GetSong().SetTitle(QStringLiteral("Waterloo"));
        m_url = QStringLiteral("http://radio.example/one");
    }
};

} // namespace

class TestMessengerText : public QObject
{
    Q_OBJECT
private slots:
    void theTemplateFillsTheOneField_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("station and track") << "Radio One" << "ABBA" << "Waterloo" << "Radio One: ABBA - Waterloo";
        QTest::newRow("no song: the track is empty") << "Radio One" << "" << "" << "Radio One: ";
        // The separator depends on the title alone: an empty artist leaves " - Intro", hence two
        // spaces after the colon, while the artist without a title in the last row gets no
        // separator.
        QTest::newRow("a title alone") << "Radio One" << "" << "Intro" << "Radio One:  - Intro";
        QTest::newRow("no station") << "" << "ABBA" << "Waterloo" << "Unknown Station: ABBA - Waterloo";
        // The name has 49 + 2 + 4 = 55 characters. The first 50 are the 49 letters and one space,
        // and trimming takes that space away.
        QTest::newRow("a long station name: 50 characters, trimmed")
            << QString(49, 'x') + "  tail" << "ABBA" << "" << QString(49, 'x') + ": ABBA";
    }

    void theTemplateFillsTheOneField()
    {
        QFETCH(QString, station);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        CopyDataSink messenger(kWindowClass);
        PlayingEngine engine;
        engine.GetStation().SetName(station);
        engine.GetSong().SetArtist(artist);
        engine.GetSong().SetTitle(title);
        engine.SetMessengerTemplate(QStringLiteral("%station%: %track%"));
        engine.PublishNowPlaying(false);
        QFETCH(QString, text);
        QCOMPARE(messenger.lastText(), kBase + text + "\\0\\0");
        QCOMPARE(messenger.received().last().dwData, quintptr(0x547));
    }

    void theRecordHoldsTheTextWithItsTerminatorAsUtf16()
    {
        CopyDataSink messenger(kWindowClass);
        PlayingEngine engine;
        engine.SetMessengerTemplate(QStringLiteral("%url%"));
        engine.PublishNowPlaying(false);
        const QString payload = kBase + "http://radio.example/one\\0\\0";
        // The size counts bytes: 17 characters of head, 24 of address and 4 of end mark make 45,
        // and with the terminator (45 + 1) * 2 = 92.
        QCOMPARE(messenger.received().last().data.size(), (payload.size() + 1) * 2);
        QCOMPARE(messenger.lastText(), payload);
    }

    void everyPlaceholderIsReplaced()
    {
        CopyDataSink messenger(kWindowClass);
        PlayingEngine engine;
        // A placeholder may occur more than once, and its case counts: %STATION% stays as it is.
        engine.SetMessengerTemplate(QStringLiteral("%track% on %station% (%station%, %url%) %STATION%"));
        engine.PublishNowPlaying(false);
        QCOMPARE(messenger.lastText(),
                 kBase + "ABBA - Waterloo on Radio One (Radio One, http://radio.example/one) %STATION%\\0\\0");
    }

    void aFormatWithFieldsGetsStationTrackAndAddress_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // The fields in the format decide how many texts follow: {1} brings the track as a text of
        // its own, and {2} adds the address.
        QTest::newRow("two fields: station and track")
            << "{0} - {1}" << "\\0Music\\01\\0{0} - {1}\\0Radio One\\0ABBA - Waterloo\\0\\0";
        QTest::newRow("three fields: the address too")
            << "{0}|{1}|{2}"
            << "\\0Music\\01\\0{0}|{1}|{2}\\0Radio One\\0ABBA - Waterloo\\0http://radio.example/one\\0\\0";
    }

    void aFormatWithFieldsGetsStationTrackAndAddress()
    {
        QFETCH(QString, format);
        CopyDataSink messenger(kWindowClass);
        PlayingEngine engine;
        engine.SetMessengerFormat(format);
        // The template is not used, but without one nothing is sent.
        engine.SetMessengerTemplate(QStringLiteral("unused but needed"));
        engine.PublishNowPlaying(false);
        QTEST(messenger.lastText(), "text");
    }

    void clearingSendsTheClearPayloadWhateverTheFormat()
    {
        CopyDataSink messenger(kWindowClass);
        PlayingEngine engine;
        engine.SetMessengerFormat(QStringLiteral("{0} - {1}"));
        engine.SetMessengerTemplate(QStringLiteral("%station%"));
        // The format set above has two fields, but the clear payload keeps its own single "{0}".
        engine.ClearMessenger();
        QCOMPARE(messenger.lastText(), kClear);
    }

    void resetClearsWhenTheOptionIsOn()
    {
        CopyDataSink messenger(kWindowClass);
        PlayingEngine engine;
        // Without a template Reset has nothing to clear. The setter below sends nothing either, as
        // no channel is open, so the single record counted later comes from the second Reset.
        engine.Reset();
        QVERIFY(messenger.received().isEmpty());
        engine.SetMessengerTemplate(QStringLiteral("%station%"));
        engine.Reset();
        QCOMPARE(messenger.received().size(), 1);
        QCOMPARE(messenger.lastText(), kClear);
    }

    void nothingIsSentWithoutOptionTemplateOrWindow()
    {
        PlayingEngine engine;
        engine.SetMessengerTemplate(QStringLiteral("%station%"));
        engine.PublishNowPlaying(false); // no window: nothing happens
        CopyDataSink messenger(kWindowClass);
        engine.SetMessengerNowPlaying(false);
        engine.PublishNowPlaying(false);
        QVERIFY(messenger.received().isEmpty());

        PlayingEngine withoutTemplate;
        // A format alone does not switch publishing on; the template is needed even where its text
        // would not be used.
        withoutTemplate.SetMessengerFormat(QStringLiteral("{0}"));
        withoutTemplate.PublishNowPlaying(false);
        QVERIFY(messenger.received().isEmpty());
    }

    void settingsPublishOnlyWhileAChannelIsOpen()
    {
        CopyDataSink messenger(kWindowClass);
        PlayingEngine engine;
        engine.SetMessengerTemplate(QStringLiteral("%station%"));
        engine.SetMessengerNowPlaying(true);
        QVERIFY(messenger.received().isEmpty());

        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        // A decoding channel is enough: it has to be open, not playing, for the setters to
        // publish.
        QVERIFY(engine.StreamCreate(44100, 2, BASS_STREAM_DECODE));
        engine.SetMessengerTemplate(QStringLiteral("%station%!"));
        // The changed template sends the first record and switching the option on the second. A
        // new format sends none, so the count stays at 2 until the next publish.
        QCOMPARE(messenger.lastText(), kBase + "Radio One!\\0\\0");
        engine.SetMessengerNowPlaying(true);
        QCOMPARE(messenger.received().size(), 2);
        engine.SetMessengerFormat(QStringLiteral("{0}"));
        QCOMPARE(messenger.received().size(), 2);
        // The channel belongs to the started device, so it is released before Free.
        engine.StreamFree();
        CBass::Free();
    }
};

VELMORA_TEST_MAIN(TestMessengerText)
#include "test_messengertext.moc"
