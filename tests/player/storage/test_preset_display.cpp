/*
 * Checks the texts, colours, flags and lists that a station record gives out for display, by
 * setting a few values and comparing one getter with a written-out result. Most tests build their
 * own record through the helpers withStreams() and described(), so they do not depend on each
 * other's records. What they do share is the loaded language, the settings file in the test's home
 * and the default QLocale. A test that changes one of these relies on cleanup(), a scope guard or
 * its own restore step to put it back before the next test runs.
 */
#include "player/storage/clangmanager.h"
#include "player/storage/preset.h"
#include "player/storage/treestationitem.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QLocale>
#include <QScopeGuard>

// QTest::addColumn() and QFETCH store values by meta type, so the list type has to be declared at
// global scope before urlLists_data() uses it.
Q_DECLARE_METATYPE(QList<Preset::StreamPtr>)

namespace {

// The defaults give a stream that is not current and has no bitrate, so a test names only the
// values it depends on.
Preset::StreamPtr stream(const QString& url, bool current = false, const QString& bitrate = QString())
{
    auto s = Preset::StreamPtr::create();
    s->setUrl(url);
    s->setCurrent(current);
    s->setBitrate(bitrate);
    return s;
}

// Streams go in by list order, which urlLists() and bitrateListJoinsEveryStream() count on. Which
// one is current comes from the flag that stream() set.
Preset withStreams(const QList<Preset::StreamPtr>& streams)
{
    Preset preset;
    for (const Preset::StreamPtr& s : streams)
        preset.addStream(s, false);
    return preset;
}

// The tooltip tests repeat these texts and the count of 12 in their expected strings, so a change
// here has to be made there too. Only the comment varies between tests.
Preset described(const QString& comment)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Jazz FM"));
    preset.setCountry(QStringLiteral("Germany"));
    preset.setGenre(QStringLiteral("Jazz"));
    preset.setPlayCount(12);
    preset.setComment(comment);
    return preset;
}

// Both translation tests write this same file with their own content just before loading it, so
// neither depends on what the other left behind.
const QString kGermanFile = QStringLiteral("German.lng");

} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data runs
// first and supplies the rows for the slot of the same name without that ending, so the two must
// be renamed together.
class TestPresetDisplay : public QObject
{
    Q_OBJECT
private slots:
    // Logos and flags come from a data folder inside the test's home.
    void initTestCase() { TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder()); }

    // Qt Test calls this after each test function and after each data row, failed ones included.
    // Without it the German words loaded by toolTipWordsAreTranslated() would still be there when
    // the next test expects "Country" and "Played".
    void cleanup() { CLangManager::instance().load(QString()); }

    // Stored dates read exactly as the locale's parser of the stored form
    // reads them, whatever shape the text has.
    void storedDatesReadAsTheStoredFormIsParsed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("the stored form") << "2025-06-07 08:09:10";
        QTest::newRow("midnight on a leap day") << "2024-02-29 00:00:00";
        QTest::newRow("the last second of a year") << "1999-12-31 23:59:59";
        QTest::newRow("no leap day") << "2023-02-29 10:00:00";
        QTest::newRow("month 13") << "2025-13-07 08:09:10";
        // QTime counts hours from 0 to 23, so this time of day does not exist although it has the
        // right shape.
        QTest::newRow("hour 24") << "2025-06-07 24:00:00";
        QTest::newRow("single digits") << "2025-6-7 8:9:10";
        QTest::newRow("ISO form") << "2025-06-07T08:09:10";
        QTest::newRow("text date") << "Sat Jun 7 08:09:10 2025";
        // QChar::isDigit() is true for these digits too, so a check of the shape that uses it
        // alone could accept what the C locale reads differently.
        QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٥-06-07 08:09:10");
        // The year is still four characters wide, and QString::toInt() would read "+025" as 25. A
        // parser that cuts the text by position has to treat the sign as QLocale does.
        QTest::newRow("a sign") << "+025-06-07 08:09:10";
        QTest::newRow("empty") << "";
    }
    void storedDatesReadAsTheStoredFormIsParsed()
    {
        QFETCH(QString, text);
        // The expectation is computed instead of written out, so a row that QLocale refuses, such
        // as 2023-02-29, expects an invalid date from the preset as well.
        const QDateTime expected = QLocale::c().toDateTime(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        Preset preset;
        preset.setLastPlayedText(text);
        preset.setDateAddedText(text);
        QCOMPARE(preset.lastPlayed(), expected);
        QCOMPARE(preset.dateAdded(), expected);
        QCOMPARE(preset.lastPlayed().isValid(), expected.isValid());
        // Equality of QDateTime compares the moment, and two values with different time specs can
        // be the same moment. The spec therefore needs its own check.
        QCOMPARE(preset.lastPlayed().timeSpec(), expected.timeSpec());
    }

    // The rows sit on both sides of each limit. From 1000 on the text is the count divided by 1000
    // and rounded down, so 1999 gives 1 and shows "1k". The colour changes at 1000 and again at
    // 5000, so 4999 and 5000 differ in both text and colour.
    void playCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("0") << 0 << "0"
                           << "lightgray";
        QTest::newRow("999") << 999 << "999"
                             << "lightgray";
        QTest::newRow("1000") << 1000 << "1k"
                              << "deepskyblue";
        QTest::newRow("1999") << 1999 << "1k"
                              << "deepskyblue";
        QTest::newRow("4999") << 4999 << "4k"
                              << "deepskyblue";
        QTest::newRow("5000") << 5000 << "5k"
                              << "firebrick";
    }
    void playCounts()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(QString, color);
        Preset preset;
        preset.setPlayCount(count);
        QCOMPARE(preset.playCountText(), text);
        QString foreground;
        QString background;
        // Both colours come back through the reference arguments. The background is white in each
        // row, whatever the count.
        preset.playCountColors(foreground, background);
        QCOMPARE(foreground, color);
        QCOMPARE(background, QStringLiteral("white"));
    }

    // Brown reaches up to and including 64, DarkGoldenRod covers 65 to 127, and ForestGreen starts
    // at 128. A stream without a bitrate is coloured like a low one.
    void bitrateColors_data()
    {
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<QString>("color");
        QTest::newRow("none") << "" << "Brown";
        QTest::newRow("64") << "64" << "Brown";
        QTest::newRow("65") << "65" << "DarkGoldenRod";
        QTest::newRow("127") << "127" << "DarkGoldenRod";
        QTest::newRow("128") << "128" << "ForestGreen";
    }
    void bitrateColors()
    {
        QFETCH(QString, bitrate);
        QFETCH(QString, color);
        const Preset preset = withStreams({stream("http://a", true, bitrate)});
        QString foreground;
        // Starting from black shows that the call really writes the background and does not just
        // leave the caller's value.
        QString background = QStringLiteral("black");
        preset.bitrateColors(foreground, background);
        QCOMPARE(foreground, color);
        QCOMPARE(background, QStringLiteral("white"));
    }

    void streamTypeColors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("color");
        QTest::newRow("MP3") << 1 << "ForestGreen";
        QTest::newRow("WMA") << 2 << "Brown";
        QTest::newRow("AAC") << 3 << "DodgerBlue";
        QTest::newRow("OGG") << 4 << "DarkKhaki";
        // Codes 6 and 0 have no colour of their own, so the foreground passed in must come back
        // unchanged.
        QTest::newRow("FLAC keeps the colour") << 6 << "kept";
        QTest::newRow("unknown keeps the colour") << 0 << "kept";
    }
    void streamTypeColors()
    {
        QFETCH(int, code);
        QFETCH(QString, color);
        const Preset preset = withStreams({stream("http://a", true)});
        // The preset is const, but that does not reach the stream behind the shared pointer, so
        // its type can still be set here.
        preset.currentStream()->setStreamTypeCode(code);
        // "kept" is no colour name, so finding it afterwards proves that the foreground was not
        // written. A caller must therefore put a usable default there before the call; the
        // background is set to white for each code.
        QString foreground = QStringLiteral("kept");
        QString background;
        preset.streamTypeColors(foreground, background);
        QCOMPARE(foreground, color);
        QCOMPARE(background, QStringLiteral("white"));
    }

    void urlLists_data()
    {
        QTest::addColumn<QList<Preset::StreamPtr>>("streams");
        QTest::addColumn<QString>("list");
        // "ab" is not part of the text "a" built so far, so it is added and the result is "a,ab".
        QTest::newRow("longer one after") << QList<Preset::StreamPtr>{stream("a", true), stream("ab")} << "a,ab";
        // The same URLs the other way round: "a" already occurs inside "ab", so it is left out.
        // The check is for contained text, not for equal entries.
        QTest::newRow("contained one left out") << QList<Preset::StreamPtr>{stream("ab", true), stream("a")} << "ab";
        // The current stream moves to the front and the others keep their order, so x, y, z with y
        // current becomes "y,x,z".
        QTest::newRow("current one first")
            << QList<Preset::StreamPtr>{stream("x"), stream("y", true), stream("z")} << "y,x,z";
        QTest::newRow("none flagged") << QList<Preset::StreamPtr>{stream("x"), stream("y")} << "x,y";
        QTest::newRow("no streams") << QList<Preset::StreamPtr>{} << "";
    }
    void urlLists()
    {
        QFETCH(QList<Preset::StreamPtr>, streams);
        QFETCH(QString, list);
        QCOMPARE(withStreams(streams).urlList(), list);
    }

    void websiteStreamsShowAsWebsite()
    {
        const Preset preset = withStreams({stream("http://page", true), stream("http://b")});
        // The type MP4 replaces the URL by "Website" in the joined list and in the text of the
        // current URL. The second stream has no type set and keeps its URL.
        preset.currentStream()->setStreamType(QStringLiteral("MP4"));
        QCOMPARE(preset.urlList(), QStringLiteral("Website,http://b"));
        QCOMPARE(preset.currentUrlText(), QStringLiteral("Website"));
    }

    // MP4 and Website show the same word, but only the type Website makes the station
    // browser-only. The shown text is therefore no substitute for isBrowserOnly().
    void theCurrentStreamTypeShowsAsTheListsShowIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("browserOnly");
        QTest::newRow("mp3") << "MP3" << "MP3" << false;
        QTest::newRow("mp4") << "MP4" << "Website" << false;
        QTest::newRow("website") << "Website" << "Website" << true;
    }
    void theCurrentStreamTypeShowsAsTheListsShowIt()
    {
        QFETCH(QString, type);
        QFETCH(QString, shown);
        QFETCH(bool, browserOnly);
        // The current stream is the second one, so a getter that simply took the first stream
        // would find no type and fail.
        const Preset preset = withStreams({stream("http://a"), stream("http://b", true)});
        preset.currentStream()->setStreamType(type);
        QCOMPARE(preset.currentStreamType(), shown);
        QCOMPARE(preset.isBrowserOnly(), browserOnly);
        // Without any stream the type is an empty text, so callers need not check for a current
        // stream first.
        QCOMPARE(Preset().currentStreamType(), QString());
    }

    void theListFlagsStartClearAndInitClearsThem()
    {
        Preset preset = withStreams({stream("http://a", true)});
        QVERIFY(!preset.isHidden());
        QVERIFY(!preset.isBrowserOnly());
        preset.setHidden(true);
        preset.setBrowserOnly(true);
        // The hidden flag travels with a copy, while init() below resets both flags on the record
        // itself.
        QVERIFY(Preset(preset).isHidden());
        QVERIFY(preset.isBrowserOnly());
        preset.init();
        QVERIFY(!preset.isHidden());
        QVERIFY(!preset.isBrowserOnly());
    }

    void bitrateListJoinsEveryStream()
    {
        // The middle stream has no bitrate and still takes a place, giving "128,,64", so positions
        // match the streams. Unlike in urlList(), the current stream is not moved to the front.
        const Preset preset = withStreams({stream("a", false, "128"), stream("b", true, ""), stream("c", false, "64")});
        QCOMPARE(preset.bitrateList(), QStringLiteral("128,,64"));
    }

    void plainToolTip_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("tip");
        QTest::newRow("with comment") << "Smooth" << "Jazz FM\nGermany\nJazz\nPlayed 12 times\nSmooth";
        // The line feed after the play count is written even when no comment follows it, so the
        // plain tip then ends with it.
        QTest::newRow("ends with a line feed") << "" << "Jazz FM\nGermany\nJazz\nPlayed 12 times\n";
    }
    void plainToolTip()
    {
        QFETCH(QString, comment);
        QFETCH(QString, tip);
        QCOMPARE(described(comment).toolTipHtml(false), tip);
    }

    void htmlToolTipShowsTheFlagAndEscapesStationTexts()
    {
        Preset preset = described(QStringLiteral("<script>x</script> & \"more\""));
        preset.setStationName(QStringLiteral("Jazz <b>FM</b>"));
        const QString tip = preset.toolTipHtml(true);
        // The flag is embedded as PNG data ahead of the first line break. Only its beginning is
        // compared, since the encoded bytes are not what this test is about.
        QVERIFY2(tip.startsWith(QStringLiteral("<img src=\"data:image/png;base64,")), qPrintable(tip));
        // Station name and comment are escaped while the tip's own tags stay: "<b>FM</b>" in the
        // name becomes "&lt;b&gt;FM&lt;/b&gt;", and the quotes in the comment become "&quot;".
        QVERIFY(tip.endsWith(QStringLiteral("<br><b>Jazz &lt;b&gt;FM&lt;/b&gt;</b><br><b>Country</b>: Germany<br>"
                                            "<b>Genre</b>: Jazz<br><b>Played</b>: 12<br><b>Comment</b>: "
                                            "&lt;script&gt;x&lt;/script&gt; &amp; &quot;more&quot;")));
    }

    void htmlToolTipOfAnUnknownCountryWithoutComment()
    {
        Preset preset = described(QString());
        preset.setCountry(QStringLiteral("Atlantis"));
        // With no flag for the country the tip starts at the line break instead of an image. An
        // empty comment drops its whole line here, unlike the trailing line feed of the plain
        // form.
        QCOMPARE(preset.toolTipHtml(true), QStringLiteral("<br><b>Jazz FM</b><br><b>Country</b>: Atlantis<br>"
                                                          "<b>Genre</b>: Jazz<br><b>Played</b>: 12"));
    }

    void toolTipWordsAreTranslated()
    {
        // Each line holds the English word, a bar and its translation. "times" is needed by the
        // plain tip only, and the labels for country, genre and comment by the HTML tip only.
        // "Germany" has no entry and stays as it is.
        CLangManager::instance().load(StorageTest::writeHomeFile(
            kGermanFile, "Played|Gespielt\ntimes|mal\nCountry|Land\nGenre|Stil\nComment|Kommentar\n"));
        QCOMPARE(described(QStringLiteral("gut")).toolTipHtml(false),
                 QStringLiteral("Jazz FM\nGermany\nJazz\nGespielt 12 mal\ngut"));
        Preset preset = described(QStringLiteral("gut"));
        // An empty country keeps its translated label with nothing behind it, and no flag is
        // shown.
        preset.setCountry(QString());
        QCOMPARE(preset.toolTipHtml(true), QStringLiteral("<br><b>Jazz FM</b><br><b>Land</b>: <br><b>Stil</b>: Jazz<br>"
                                                          "<b>Gespielt</b>: 12<br><b>Kommentar</b>: gut"));
    }

    // Station texts holding "%1" must not take the place of other texts.
    void placeholdersInStationTextsStayAsTheyAre()
    {
        Preset preset = described(QStringLiteral("100%1"));
        // With chained QString::arg() calls a "%2" brought in by the country could be filled by
        // the next argument, and the genre would appear in its place.
        preset.setCountry(QStringLiteral("%2"));
        QVERIFY(preset.toolTipHtml(true).contains(QStringLiteral("<b>Country</b>: %2<br><b>Genre</b>: Jazz")));
        QVERIFY(preset.toolTipHtml(false).endsWith(QStringLiteral("%2\nJazz\nPlayed 12 times\n100%1")));
    }

    void countryTextInTheInterfaceLanguage()
    {
        // The line starting with a semicolon holds no bar and no translation, and the entry after
        // it must still be found.
        CLangManager::instance().load(StorageTest::writeHomeFile(kGermanFile, "; Countries\nGermany|Deutschland\n"));
        Preset preset;
        preset.setCountry(QStringLiteral("Germany"));
        QCOMPARE(preset.countryText(), QStringLiteral("Deutschland"));
        preset.setCountryState(QStringLiteral("Berlin"));
        // The state follows the translated country after a comma. "Berlin" has no entry in the
        // file and is shown unchanged.
        QCOMPARE(preset.countryText(), QStringLiteral("Deutschland, Berlin"));
    }

    // The limit counts the characters of the comment only. Six characters cut to five give
    // "abcde...", which is eight long, while a comment of exactly five gets no dots.
    void shortenedComments_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("shown");
        QTest::newRow("longer") << "abcdef"
                                << "abcde...";
        QTest::newRow("exactly") << "abcde"
                                 << "abcde";
        QTest::newRow("empty") << "" << "";
    }
    void shortenedComments()
    {
        QFETCH(QString, comment);
        QFETCH(QString, shown);
        Preset preset;
        preset.setComment(comment);
        QCOMPARE(preset.commentLeft(5), shown);
    }

    void genresAndTags()
    {
        Preset preset;
        preset.setGenre(QStringLiteral("Rock, Pop"));
        preset.setTags(QStringLiteral("pop, Indie"));
        // Genres come first, then the tags that are not among them. "pop" is dropped because "Pop"
        // is already there, so letter case does not count in this comparison.
        QCOMPARE(preset.genreAndTags(), QStringLiteral("Rock, Pop, Indie"));
        QCOMPARE(preset.genreList(), QStringList({"Rock", "Pop"}));
        QCOMPARE(preset.tagList(), QStringList({"pop", "Indie"}));
        QCOMPARE(preset.firstGenre(), QStringLiteral("Rock"));

        preset.setGenre(QString());
        QCOMPARE(preset.genreAndTags(), QStringLiteral("pop, Indie"));
        preset.setGenre(QStringLiteral(" Jazz ,Blues, , Soul"));
        QCOMPARE(preset.firstGenre(), QStringLiteral("Jazz"));
        // The list splits at a comma followed by a blank, drops empty parts and does not trim. "
        // Jazz ,Blues, , Soul" splits into " Jazz ,Blues", an empty part and "Soul". firstGenre()
        // instead cuts at the first comma and trims, giving "Jazz".
        QCOMPARE(preset.genreList(), QStringList({" Jazz ,Blues", "Soul"}));
        preset.setGenre(QStringLiteral("Jazz"));
        QCOMPARE(preset.firstGenre(), QStringLiteral("Jazz"));
    }

    // A source is special as soon as one of the four marks holds. Three of them are read from the
    // URL, and the external one is set by hand, so it works even without a stream.
    void sourceKinds_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("lastFM");
        QTest::addColumn<bool>("live365");
        QTest::addColumn<bool>("shoutcast");
        QTest::addColumn<bool>("special");
        QTest::newRow("no stream") << QString() << false << false << false << false << false;
        QTest::newRow("no stream, external") << QString() << true << false << false << false << true;
        QTest::newRow("Last.fm") << "lastfm://globaltags/jazz" << false << true << false << false << true;
        QTest::newRow("Live365") << "http://www.live365.com/play/123" << false << false << true << false << true;
        QTest::newRow("Shoutcast") << "http://yp.shoutcast.com/sbin/tunein-station.pls?id=9" << false << false
                                   << false << true << true;
        QTest::newRow("letter case counts") << "LASTFM://x" << false << false << false << false << false;
        QTest::newRow("ordinary") << "http://stream.example/jazz" << false << false << false << false << false;
    }
    void sourceKinds()
    {
        QFETCH(QString, url);
        QFETCH(bool, external);
        QFETCH(bool, lastFM);
        QFETCH(bool, live365);
        QFETCH(bool, shoutcast);
        QFETCH(bool, special);
        Preset preset;
        // The rows without a URL test a preset that was never given one, not one that was given an
        // empty text.
        if (!url.isEmpty())
            preset.setCurrentUrl(url);
        preset.setExternal(external);
        QCOMPARE(preset.isLastFM(), lastFM);
        QCOMPARE(preset.isLive365(), live365);
        QCOMPARE(preset.isShoutcast(), shoutcast);
        QCOMPARE(preset.isSpecialSource(), special);
    }

    // The tune-in host in use marks a Shoutcast station, in the station
    // record and in its list row alike.
    void aShoutcastStationIsOneOfTheTuneInHostInUse_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("shoutcast");
        const QString userHost = QStringLiteral("http://tunein.example.net/");
        const QString builtInStation = QStringLiteral("http://yp.shoutcast.com/sbin/tunein-station.pls?id=9");
        const QString userStation = userHost + QStringLiteral("sbin/tunein-station.pls?id=9");
        QTest::newRow("built-in host") << QString() << builtInStation << true;
        QTest::newRow("host the user set") << userHost << userStation << true;
        // The setting may lack the closing slash and must still match a URL in which a slash
        // follows the host.
        QTest::newRow("host the user set, without its slash") << "http://tunein.example.net" << userStation << true;
        // Only the host in use counts, so setting another one stops the built-in address from
        // marking a station.
        QTest::newRow("built-in host while another is set") << userHost << builtInStation << false;
    }
    void aShoutcastStationIsOneOfTheTuneInHostInUse()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        QFETCH(bool, shoutcast);
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/ShoutcastTuneIn"), host);
        // The file was written without going through the settings object, so it is told about the
        // change after the write and before the first question about the host.
        StorageTest::settings().settingsFilesReplaced();
        // A failed QCOMPARE returns from the function at once. The guard restores the setting on
        // that path too, so the host does not leak into later tests.
        const auto builtIn = qScopeGuard([] {
            StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/ShoutcastTuneIn"), QString());
            StorageTest::settings().settingsFilesReplaced();
        });
        const Preset::PresetPtr preset = Preset::PresetPtr::create();
        preset->setCurrentUrl(url);
        QCOMPARE(preset->isShoutcast(), shoutcast);
        QCOMPARE(preset->isSpecialSource(), shoutcast);
        TreeStationItem row;
        row.setStation(preset);
        QCOMPARE(row.isShoutcast(), shoutcast);
    }

    void stateAndListTexts()
    {
        Preset preset;
        // A new record has the index -1, and its key is simply that number as text.
        QCOMPARE(preset.indexKey(), QStringLiteral("-1"));
        preset.setIndex(3);
        QCOMPARE(preset.indexKey(), QStringLiteral("3"));
        // The active states are no unbroken range. The second loop tries the gaps 2 and 5 as well
        // as both ends, so a plain comparison with a lower limit would fail.
        for (int state : {1, 3, 4, 6}) {
            preset.setConnectionState(state);
            QVERIFY(preset.isStateActive());
        }
        for (int state : {0, 2, 5, 7}) {
            preset.setConnectionState(state);
            QVERIFY(!preset.isStateActive());
        }
    }

    void datesAsTexts()
    {
        Preset preset;
        // With true the getter returns the stored form, with false the form for display. An unset
        // date gives an empty text in both.
        QVERIFY(preset.dateAddedText(true).isEmpty());
        QVERIFY(preset.dateAddedText(false).isEmpty());
        preset.setDateAddedText(QStringLiteral("2020-05-01 08:09:10"));
        QCOMPARE(preset.dateAdded(), QDateTime(QDate(2020, 5, 1), QTime(8, 9, 10)));
        QCOMPARE(preset.dateAddedText(true), QStringLiteral("2020-05-01 08:09:10"));
        // The short month name depends on the default locale, so the expectation is built with
        // that locale; the check below fixes only the two-digit day.
        QCOMPARE(preset.dateAddedText(false), QLocale().toString(preset.dateAdded(), QStringLiteral("dd-MMM-yyyy")));
        QVERIFY(preset.dateAddedText(false).startsWith(QStringLiteral("01-")));

        preset.setLastPlayedText(QStringLiteral("1999-12-31 23:59:58"));
        QCOMPARE(preset.lastPlayedText(true), QStringLiteral("1999-12-31 23:59:58"));
        // The field holds a valid date at this point, so a null date afterwards shows that
        // unreadable text clears the old value instead of keeping it.
        preset.setLastPlayedText(QStringLiteral("31.12.1999"));
        QVERIFY(preset.lastPlayed().isNull());
        QVERIFY(preset.lastPlayedText(true).isEmpty());
    }

    void storageDatesDoNotFollowTheLocale()
    {
        // This copies the default locale, so it has to come before setDefault(). Arabic for Egypt
        // writes dates with other digits, which would show up in the stored text if it followed
        // the locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        Preset preset;
        preset.setDateAddedText(QStringLiteral("2020-05-01 08:09:10"));
        const QString text = preset.dateAddedText(true);
        // The old locale is put back before the comparison, because a failed QCOMPARE returns at
        // once and would leave the Arabic default for later tests.
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("2020-05-01 08:09:10"));
    }
};

VELMORA_TEST_MAIN(TestPresetDisplay)
#include "test_preset_display.moc"
