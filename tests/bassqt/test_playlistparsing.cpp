/*
 * Checks how BassQt turns the text of PLS, M3U, ASX and SMIL playlists into lists of addresses,
 * and which addresses it takes for playlists. The methods ending in _data fill a table of inputs
 * and expected results, and Qt Test runs the slot of the matching name once for each row. The
 * format tables go through parsed(), which gives the parser a new BassQt and a list that is not
 * empty. The ASX limit and the one-argument forms are tested on a BassQt directly, the latter
 * because their result stays in the object.
 */
#include "bassqt/bassqt.h"
#include "tests/support/testmain.h"

using BASS::BassQt;

namespace {

// Builds a PLS text with entries numbered from 1, so numberedPLS(2) holds File1 and File2 and ends
// with NumberOfEntries=2.
QString numberedPLS(int entries)
{
    QString text = QStringLiteral("[playlist]\n");
    // A single arg() call replaces all the %1 marks in the text, so key, address and title of an
    // entry share one number.
    for (int i = 1; i <= entries; ++i)
        text += QStringLiteral("File%1=http://127.0.0.1/%1\nTitle%1=Entry %1\nLength%1=-1\n").arg(i);
    return text + QStringLiteral("NumberOfEntries=%1\nVersion=2\n").arg(entries);
}

// The addresses numberedPLS() writes, in the same order. Both have to change together, as tests
// compare one with the other.
QStringList numberedAddresses(int count)
{
    QStringList addresses;
    for (int i = 1; i <= count; ++i)
        addresses << QStringLiteral("http://127.0.0.1/%1").arg(i);
    return addresses;
}

// Appends the whole list again on each turn, so {a, b} taken twice gives a, b, a, b.
QStringList repeatedList(const QStringList& list, int times)
{
    QStringList all;
    for (int i = 0; i < times; ++i)
        all += list;
    return all;
}

// What a parser finds in the text, in a list that held something before.
using Parser = void (BassQt::*)(const QString&, QStringList&);
// The parsers are overloaded. The Parser type picks the form with an output list when a test
// passes just &BassQt::ParsePLS.
QStringList parsed(Parser parse, const QString& text)
{
    BassQt stream;
    // This entry tells replacing from appending: a parser that only appends would return it in
    // front of its own addresses.
    QStringList urls {QStringLiteral("left over")};
    (stream.*parse)(text, urls);
    return urls;
}

} // namespace

class TestPlaylistParsing : public QObject
{
    Q_OBJECT
private slots:
    // The column names are looked up as strings at run time, so they must match the names that
    // QFETCH and QTEST use in pls().
    void pls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("entries with titles and lengths")
            << numberedPLS(2) << QStringList {"http://127.0.0.1/1", "http://127.0.0.1/2"};
        // Keys match in any case, and blanks around the equals sign or at the line end do not
        // become part of the address.
        QTest::newRow("line breaks CR LF and blanks")
            << "[Playlist]\r\nfile1 = http://127.0.0.1/a \r\ntitle1 = A\r\nFILE2=http://127.0.0.1/b\r\n"
            << QStringList {"http://127.0.0.1/a", "http://127.0.0.1/b"};
        QTest::newRow("percent-encoded address") << "[playlist]\nFile1=http://127.0.0.1/my%20radio%3F\n"
                                                 << QStringList {"http://127.0.0.1/my radio?"};
        // Reading starts at File1, so a lone File2 is not found. The expected empty list also
        // shows that the old entry was removed.
        QTest::newRow("no File1: nothing") << "[playlist]\nFile2=http://127.0.0.1/2\n" << QStringList();
        QTest::newRow("a gap ends the entries")
            << "[playlist]\nFile1=http://127.0.0.1/1\nFile3=http://127.0.0.1/3\n" << QStringList {"http://127.0.0.1/1"};
        // Eleven entries go in, and File11 is the one left out.
        QTest::newRow("at most ten") << numberedPLS(11) << numberedAddresses(10);
        // NumberOfEntries is enough to mark the text as PLS when the section line is absent.
        QTest::newRow("without the section, after the entry count")
            << "NumberOfEntries=1\nFile1=http://127.0.0.1/1" << QStringList {"http://127.0.0.1/1"};
        QTest::newRow("no marker: nothing") << "File1=http://127.0.0.1/1\n" << QStringList();
        // Unlike a gap in the numbers, a File1 key with an empty value does not stop the reading,
        // so File2 is still found.
        QTest::newRow("an empty entry is no address")
            << "[playlist]\nFile1=\nFile2=icy://127.0.0.1/2\n" << QStringList {"icy://127.0.0.1/2"};
        // Refused entries do not end the list either: File3 is reached after a bare path and a
        // file address.
        QTest::newRow("local files are never taken")
            << "[playlist]\nFile1=/home/user/.ssh/id_rsa\nFile2=file:///etc/passwd\nFile3=https://127.0.0.1/3\n"
            << QStringList {"https://127.0.0.1/3"};
    }
    void pls()
    {
        QFETCH(QString, text);
        QTEST(parsed(&BassQt::ParsePLS, text), "urls");
    }

    void m3u_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        const QStringList both {"http://127.0.0.1/a", "http://127.0.0.1/b"};
        QTest::newRow("header and CR LF lines") << "#EXTM3U\r\nhttp://127.0.0.1/a\r\nhttp://127.0.0.1/b\r\n" << both;
        QTest::newRow("header, no final line break") << "#EXTM3U\nhttp://127.0.0.1/a\nhttp://127.0.0.1/b" << both;
        // The #EXTINF lines are passed over, and the address below each one is kept.
        QTest::newRow("extended entries")
            << "#EXTM3U\n#EXTINF:-1,Station A\nhttp://127.0.0.1/a\n#EXTINF:-1,Station B\nhttp://127.0.0.1/b\n" << both;
        QTest::newRow("plain lines") << "http://127.0.0.1/a\nhttp://127.0.0.1/b\n" << both;
        QTest::newRow("plain lines, no final line break") << "http://127.0.0.1/a\nhttp://127.0.0.1/b" << both;
        // Without a header or any line break the text is not read as a list, while two lines
        // lacking just the final break are.
        QTest::newRow("one line without a line break") << "http://127.0.0.1/a" << QStringList();
        QTest::newRow("relative paths are skipped") << "music/song.mp3\nhttp://127.0.0.1/a\n"
                                                    << QStringList {"http://127.0.0.1/a"};
        QTest::newRow("local files are never taken")
            << "#EXTM3U\nfile:///etc/passwd\nsmb://host/share/x.mp3\nmms://127.0.0.1/a\n"
            << QStringList {"mms://127.0.0.1/a"};
        // Here the addresses come from quoted "file" values, with or without a blank after the
        // colon, although there is neither header nor line break.
        QTest::newRow("player configuration") << "{\"file\": \"http://127.0.0.1/a\", \"file\":\"rtsp://127.0.0.1/b\"}"
                                              << QStringList {"http://127.0.0.1/a", "rtsp://127.0.0.1/b"};
    }
    void m3u()
    {
        QFETCH(QString, text);
        QTEST(parsed(&BassQt::ParseM3U, text), "urls");
    }

    void asx_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        const QString a = QStringLiteral("http://127.0.0.1/a");
        const QString b = QStringLiteral("http://127.0.0.1/b");
        // A first pass over the text gives a and b, then the second entry adds its b again, which
        // makes a, b, b.
        QTest::newRow("two entries: all, then each after the first")
            << "<asx version=\"3.0\">\n<entry>\n<ref href=\"http://127.0.0.1/a\"/>\n</entry>\n"
               "<entry>\n<ref href = \"http://127.0.0.1/b\"/>\n</entry>\n</asx>\n"
            << QStringList {a, b, b};
        // The clientskip="no" on the entry does not drop its references; the attribute on the http
        // reference does.
        QTest::newRow("a client-skip reference over http is dropped, over mms kept")
            << "<asx>\n<entry clientskip=\"no\">\n<ref href=\"http://127.0.0.1/ad\" clientskip/>\n"
               "<ref href=\"mms://127.0.0.1/ad\" clientskip/>\n</entry>\n</asx>"
            << QStringList {"mms://127.0.0.1/ad"};
        // Without any entry element the single address is expected ten times. The address inside
        // the comment must not appear among them.
        QTest::newRow("a comment line is skipped")
            << "<asx>\n<!-- <ref href=\"http://127.0.0.1/old\"/> -->\n<ref href=\"http://127.0.0.1/a\"/>\n</asx>"
            << repeatedList({a}, 10);
        // An mms address counts even in a param value, where no href introduces it.
        QTest::newRow("entry references and bare mms addresses")
            << "<asx><entry>\n<entryref href=\"http://127.0.0.1/a\"/>\n<param value=\"mms://127.0.0.1/b\"/>\n"
               "</entry></asx>"
            << QStringList {a, "mms://127.0.0.1/b"};
        QTest::newRow("percent-encoded reference") << "<asx><entry>\n<ref href=\"http://127.0.0.1/my%20radio\"/>\n"
                                                      "</entry></asx>"
                                                   << QStringList {"http://127.0.0.1/my radio"};
        // The drive letter in the second reference looks like a URL scheme, but it must not let
        // the path through.
        QTest::newRow("local files are never taken")
            << "<asx><entry>\n<ref href=\"file:///etc/passwd\"/>\n<ref href=\"C:\\music\\a.wma\"/>\n</entry></asx>"
            << QStringList();
    }
    void asx()
    {
        QFETCH(QString, text);
        QTEST(parsed(&BassQt::ParseASX, text), "urls");
    }

    void asxStopsAtSixtyFourAddresses()
    {
        QString text = QStringLiteral("<asx>\n");
        // Counting starts at 0, so the 64 addresses kept end in 0 to 63, and the last check
        // expects 63.
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("<ref href=\"http://127.0.0.1/%1\"/>\n").arg(i);
        BassQt stream;
        QStringList urls;
        stream.ParseASX(text + QStringLiteral("</asx>"), urls);
        QCOMPARE(urls.size(), 64);
        QCOMPARE(urls.last(), QStringLiteral("http://127.0.0.1/63"));
    }

    void smil_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("the first media source")
            << "<smil><body><media src=\"http://127.0.0.1/a%20b\"/><media src=\"http://127.0.0.1/c\"/></body></smil>"
            << QStringList {"http://127.0.0.1/a b"};
        // With no media source the list is not touched, so the entry put in by parsed() is still
        // there.
        QTest::newRow("no media source leaves the list") << "<smil><body/></smil>" << QStringList {"left over"};
        // A source that is found but refused differs from none at all: the list is emptied.
        QTest::newRow("a local file is never taken") << "<smil><media src=\"/etc/passwd\"/></smil>" << QStringList();
    }
    void smil()
    {
        QFETCH(QString, text);
        QTEST(parsed(&BassQt::ParseSMIL, text), "urls");
    }

    // One object serves all the steps, so each check also shows that a parser replaced the result
    // of the one before it.
    void theShortFormsFillTheStreamsOwnList()
    {
        BassQt stream;
        stream.ParsePLS(numberedPLS(2));
        QCOMPARE(stream.GetPlaylistURLs(), numberedAddresses(2));
        stream.ParseM3U(QStringLiteral("http://127.0.0.1/3\n"));
        QCOMPARE(stream.GetPlaylistURLs(), QStringList {"http://127.0.0.1/3"});
        stream.ParseASX(QStringLiteral("<asx><entry>\n<ref href=\"http://127.0.0.1/4\"/>\n</entry></asx>"));
        QCOMPARE(stream.GetPlaylistURLs(), QStringList {"http://127.0.0.1/4"});
        stream.ParseSMIL(QStringLiteral("<media src=\"http://127.0.0.1/5\"/>"));
        QCOMPARE(stream.GetPlaylistURLs(), QStringList {"http://127.0.0.1/5"});
        // The list still holds the SMIL address at this point, so an empty list afterwards is the
        // work of Reset().
        stream.Reset();
        QVERIFY(stream.GetPlaylistURLs().isEmpty());
    }

    void playlistAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("playlist");
        QTest::newRow("pls in any case") << "http://127.0.0.1/radio.PLS" << true;
        // A query after the extension does not hide it.
        QTest::newRow("m3u") << "http://127.0.0.1/listen.m3u?x=1" << true;
        QTest::newRow("asx") << "http://127.0.0.1/a.asx" << true;
        QTest::newRow("wax") << "http://127.0.0.1/a.wax" << true;
        QTest::newRow("php anywhere after the start") << "http://127.0.0.1/tune.php?id=3" << true;
        // Something has to stand before the extension; at the very start of the text it does not
        // count.
        QTest::newRow("only the extension") << ".pls" << false;
        QTest::newRow("a stream") << "http://127.0.0.1/stream.mp3" << false;
    }
    void playlistAddresses()
    {
        QFETCH(QString, url);
        QTEST(BassQt::IsPlaylistURL(url), "playlist");
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// and not in a header.
VELMORA_TEST_MAIN(TestPlaylistParsing)
#include "test_playlistparsing.moc"
