/*
 * Runs Video through its two inputs and its one output. readFeed() turns the entries of an Atom
 * feed into videos, fromJson() fills a single video from a JSON object, and toJson() writes a list
 * as an object whose "entry" array holds the videos. The written text is parsed again with
 * QT_EXT::parseJson(), so the checks look at values and not at spacing or escapes. A last test
 * covers the characters that isValidId() accepts.
 */
#include "player/storage/video.h"
#include "qtextlib/json.h"
#include "tests/support/testmain.h"

#include <QByteArray>

namespace {

using VideoList = QList<QSharedPointer<Video>>;

// One entry of the video site's search feed, as its Atom document has it.
QByteArray entry(const QByteArray& id, const QByteArray& permission, const QByteArray& title)
{
    return "<entry><id>tag:feed,2008:video:" + id + "</id>"
           "<link rel='alternate' type='text/html' href='http://site.test/watch?v=" + id
           + "&amp;feature=youtube_gdata'/>"
             "<link rel='self' type='application/atom+xml' href='http://site.test/self/" + id + "'/>"
             "<yt:accessControl action='comment' permission='denied'/>"
             "<yt:accessControl action='embed' permission='" + permission + "'/>"
             "<media:group><media:title type='plain'>" + title + "</media:title>"
             "<media:thumbnail url='http://img.test/" + id + "/0.jpg'/>"
             "<media:thumbnail url='http://img.test/" + id + "/1.jpg'/>"
             "<yt:duration seconds='215'/></media:group></entry>";
}

// The feed has a title of its own, which lies outside the entries and must not end up in a video.
QByteArray feed(const QByteArray& entries)
{
    return "<?xml version='1.0' encoding='UTF-8'?>"
           "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
           "xmlns:yt='http://gdata.youtube.com/schemas/2007'><title>Results</title>" + entries + "</feed>";
}

QStringList videoUrls(const VideoList& videos)
{
    QStringList result;
    for (const QSharedPointer<Video>& video : videos)
        result << video->url();
    return result;
}

} // namespace

// The two text forms a video is read from: the video site's search feed
// and the JSON object of one video.
class TestVideo : public QObject
{
    Q_OBJECT
private slots:
    void eachFeedEntryBecomesAVideoInFeedOrder()
    {
        VideoList videos;
        Video::readFeed(feed(entry("aa1", "allowed", "First &amp; best") + entry("bb2", "denied", "Second")), videos);
        QCOMPARE(videoUrls(videos), QStringList({"http://site.test/watch?v=aa1", "http://site.test/watch?v=bb2"}));
        const Video& first = *videos.at(0);
        QCOMPARE(first.title(), QStringLiteral("First & best"));
        // Of the two thumbnails in the entry, the later one is kept.
        QCOMPARE(first.thumbnail(), QStringLiteral("http://img.test/aa1/1.jpg"));
        QCOMPARE(first.duration(), QStringLiteral("215"));
        QVERIFY(first.isEmbeddingAllowed());
        QVERIFY(!videos.at(1)->isEmbeddingAllowed());
        // The entry's own id element is not read.
        QVERIFY(first.isEmpty());
    }

    void entriesBeforeTheFeedAreNotReadAndAnXmlErrorKeepsWhatWasRead()
    {
        VideoList videos;
        // Puts an entry with an unfinished link tag where the closing tag was. The first entry is
        // complete by then; the parser fails after it.
        const QByteArray broken = feed(entry("aa1", "allowed", "One")).replace("</feed>", "<entry><link </feed>");
        Video::readFeed("<other>" + entry("zz0", "allowed", "Outside") + "</other>", videos);
        QVERIFY(videos.isEmpty());
        Video::readFeed(broken, videos);
        // Looks at the first video alone, because the test leaves open whether the half-read
        // second entry adds one. value(0) gives an empty text on an empty list, so the comparison
        // fails cleanly instead of stopping the program.
        QCOMPARE(videoUrls(videos).value(0), QStringLiteral("http://site.test/watch?v=aa1"));
    }

    void anEntryWithoutEmbedControlIsNotAllowed()
    {
        VideoList videos;
        // The control element has no yt prefix here and still counts, so it is matched by its
        // local name. The second entry has no such element and must come out as not allowed.
        Video::readFeed(feed("<entry><link rel='alternate' type='text/html' href='http://site.test/watch?v=x'/>"
                             "<accessControl action='embed' permission='allowed'/></entry>"
                             "<entry><link rel='alternate' type='text/html' href='http://site.test/watch?v=y'/></entry>"),
                        videos);
        QCOMPARE(videos.size(), 2);
        QVERIFY(videos.at(0)->isEmbeddingAllowed());
        QVERIFY(!videos.at(1)->isEmbeddingAllowed());
    }

    void aJsonObjectSetsTheFieldsItNames_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("fields"); // id, title, url, thumbnail, duration
        QTest::newRow("every member, entities replaced")
            << R"({"id":"v1","title":"Rock &amp; Roll &#39;live&#39;","url":"http://v.test/watch?v=v1",)"
               R"("thumbnail":"http://img.test/v1.jpg","duration":"61","Other":"x"})"
            << QStringList({"v1", "Rock & Roll 'live'", "http://v.test/watch?v=v1", "http://img.test/v1.jpg", "61"});
        // ID and Title are not taken for id and title, so the old values stay. The id is the
        // exception: it is emptied when the text does not name it, even when the text is an array
        // and no object.
        QTest::newRow("names are compared with case")
            << R"({"ID":"v1","Title":"T"})" << QStringList({"", "old title", "old url", "old thumb", "old length"});
        QTest::newRow("no object") << "[1,2]" << QStringList({"", "old title", "old url", "old thumb", "old length"});
        QTest::newRow("numbers as text") << R"({"id":"v2","duration":125})"
                                         << QStringList({"v2", "old title", "old url", "old thumb", "125"});
    }

    void aJsonObjectSetsTheFieldsItNames()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, fields);
        // Fills the video beforehand, so a field that fromJson() leaves alone can be told from one
        // it sets or clears.
        DownloadVideo old;
        old.id = QStringLiteral("old id");
        old.title = QStringLiteral("old title");
        old.url = QStringLiteral("old url");
        old.thumbnail = QStringLiteral("old thumb");
        old.duration = QStringLiteral("old length");
        Video video;
        video.setRecord(old);
        video.fromJson(json);
        QCOMPARE(QStringList({video.videoId(), video.title(), video.url(), video.thumbnail(), video.duration()}),
                 fields);
        // data() gives back the text that was passed in, unchanged, also when it held no object.
        QCOMPARE(video.data(), json);
    }

    // The video player reads the list back as JSON: a title with quotes,
    // "|" or a line break stays one value.
    void aListBecomesTheEntryArrayTheVideoPlayerReads()
    {
        VideoList videos;
        // The doubled backslashes leave JSON escapes in the text: the first title holds escaped
        // quotes and a bar, the second an escaped line break. fromJson() resolves them, so
        // toJson() has to escape them anew.
        for (const char* json : {"{\"id\":\"a1\",\"title\":\"Say \\\"hi\\\" | bye\",\"url\":\"u1\","
                                 "\"thumbnail\":\"t1\",\"duration\":\"61\"}",
                                 "{\"id\":\"b2\",\"title\":\"Two\\nlines\"}"}) {
            videos << QSharedPointer<Video>::create();
            videos.last()->fromJson(QString::fromUtf8(json));
        }
        QString text;
        Video::toJson(videos, text, 0, false);
        const QVariantList entries = QT_EXT::parseJson(text).toMap().value(QStringLiteral("entry")).toList();
        // The array must be the sole member of the outer object.
        QCOMPARE(QStringList(QT_EXT::parseJson(text).toMap().keys()), QStringList({"entry"}));
        QCOMPARE(entries.size(), 2);
        const QVariantMap first = entries.at(0).toMap();
        // QVariantMap sorts its keys, so this list is alphabetical whatever order toJson() writes
        // the members in.
        QCOMPARE(QStringList(first.keys()), QStringList({"duration", "id", "thumbnail", "title", "url"}));
        QCOMPARE(first.value("title").toString(), QStringLiteral("Say \"hi\" | bye"));
        QCOMPARE(first.value("duration").toString(), QStringLiteral("61"));
        QCOMPARE(entries.at(1).toMap().value("title").toString(), QStringLiteral("Two\nlines"));
    }

    void theListTakesAtMostMaxVideosFromEitherEnd_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("entries");
        // Reverse starts at the end of the list and then counts, giving v3 and v2. Cutting to two
        // first and turning the result round would give v2 and v1.
        QTest::newRow("last two, last first") << QStringList({"v1", "v2", "v3"}) << 2 << true
                                              << QStringList({"v3", "v2"});
        QTest::newRow("no limit, in order") << QStringList({"v1", "v2"}) << 0 << false << QStringList({"v1", "v2"});
        // Zero and negative limits both mean the whole list; the direction still applies.
        QTest::newRow("negative is no limit") << QStringList({"v1", "v2"}) << -1 << true << QStringList({"v2", "v1"});
        QTest::newRow("max past the end") << QStringList({"v1", "v2"}) << 5 << false << QStringList({"v1", "v2"});
        QTest::newRow("first one") << QStringList({"v1", "v2", "v3"}) << 1 << false << QStringList({"v1"});
    }

    void theListTakesAtMostMaxVideosFromEitherEnd()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, max);
        QFETCH(bool, reverse);
        QFETCH(QStringList, entries);
        VideoList videos;
        for (const QString& id : ids) {
            videos << QSharedPointer<Video>::create();
            // arg() replaces both places marked %1 with the id, so the title of v1 is "T v1" and
            // the check below can tell whether an id and a title were mixed up between videos.
            videos.last()->fromJson(QStringLiteral(R"({"id":"%1","title":"T %1"})").arg(id));
        }
        QString text;
        Video::toJson(videos, text, max, reverse);
        QStringList written;
        for (const QVariant& entry : QT_EXT::parseJson(text).toMap().value(QStringLiteral("entry")).toList()) {
            const QVariantMap members = entry.toMap();
            // The videos were given an id and a title and nothing else, yet the five members are
            // written for each entry.
            QCOMPARE(QStringList(members.keys()), QStringList({"duration", "id", "thumbnail", "title", "url"}));
            QCOMPARE(members.value("title").toString(), "T " + members.value("id").toString());
            written << members.value("id").toString();
        }
        QCOMPARE(written, entries);
    }

    void anEmptyListLeavesTheTextAsItWas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // The text of an earlier call stays in place and is not replaced by an empty array, so a
        // caller that reuses its string still holds the old list.
        QTest::newRow("earlier list") << QStringLiteral(R"({"entry":[]})");
    }

    void anEmptyListLeavesTheTextAsItWas()
    {
        QFETCH(QString, text);
        QString kept = text;
        Video::toJson({}, kept, 2, true);
        QCOMPARE(kept, text);
        // QString treats null and empty as equal in a comparison, so the null state needs a check
        // of its own.
        QCOMPARE(kept.isNull(), text.isNull());
    }

    void onlyIdsOfLettersDigitsDashAndUnderscoreAreTaken_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("site id") << "dQw4w9WgXcQ" << true;
        // Five characters pass as well as the eleven of the row above, so the length is not fixed.
        QTest::newRow("dash and underscore") << "a-b_c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << "../x" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("query") << "a&b=c" << false;
        QTest::newRow("blank") << "a b" << false;
        // In a regular expression, $ also matches before a final line break, so a pattern that
        // ends in it would let this id through.
        QTest::newRow("line break") << "ab\n" << false;
    }

    void onlyIdsOfLettersDigitsDashAndUnderscoreAreTaken()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(Video::isValidId(id), valid);
    }
};

VELMORA_TEST_MAIN(TestVideo)
#include "test_video.moc"
