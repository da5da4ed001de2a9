/*
 * Drives a LyricsPanel by emitting its anchorClicked signal, as a click on a link would, against a
 * local HTTP server that plays the lyrics service. A look-up goes from the link to a request, then
 * to the XML answer, the text shown and the words stored in the stream's song. The tests follow
 * that path and its breaks: invalid addresses, server errors, and streams or songs that change or
 * vanish before the answer. The server is shared by all tests, so init resets its requests and its
 * route each time.
 */
#include "bassqt/baseradioapi.h"
#include "player/dialogs/lyricspanel.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::UrlCatcher;

namespace {

const QByteArray kSearchPath = "/lyricssearch.aspx";

// Joins the same prefix and command that the panel writes into its own href, so the result equals
// the address of a real click.
QUrl panelLink(const QString& command)
{
    return QUrl(kInternalLinkAddress + command);
}

// Without the third argument the song has no stored lyrics, which is the state in which the panel
// offers its link.
std::unique_ptr<AppStream> songStream(const QString& artist, const QString& title, const QString& lyrics = QString())
{
    auto stream = std::make_unique<AppStream>();
    stream->GetSong().SetArtist(artist);
    stream->GetSong().SetTitle(title);
    stream->GetSong().SetLyrics(lyrics);
    return stream;
}

// Writes to the shared settings file. The next look-up must already use the new value; the test
// with an invalid address depends on that.
void setService(const char* key, const QString& url)
{
    StorageTest::writeIni(StorageTest::sharedFile(), QString::fromLatin1(key), url);
}

} // namespace

// The lyrics of the current song: the stored ones, or the look-up at the
// lyrics search service behind the "Show lyrics" link, and the web search.
class TestLyricsPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registered so that QSignalSpy can record the reply pointer carried by the finished
        // signal.
        qRegisterMetaType<QNetworkReply*>();
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        // The settings' first use sets the service addresses: the test's come after.
        AppSettings::instance();
        // The server is started before its address goes into the settings on the next line.
        QVERIFY(m_service.start());
        setService("Services/LyricsSearch", m_service.url().toString());
        // Names under .test are reserved and lead to no real host; the web search is caught before
        // a browser sees it.
        setService("Services/LyricsWebSearch", QStringLiteral("http://search.test"));
    }

    void init()
    {
        // Qt Test calls init before each data row as well, so every request count below starts
        // from zero.
        m_service.clearRequests();
        // This answer holds no words, and it replaces whatever route the test before has left.
        m_service.route(kSearchPath, HttpRoute::text("<Results></Results>", "text/xml"));
    }

    void thePanelIsAReadOnlyViewWithItsOwnFontSize_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("normal") << false << 9;
        QTest::newRow("small") << true << 8;
    }
    void thePanelIsAReadOnlyViewWithItsOwnFontSize()
    {
        QFETCH(bool, small);
        QFETCH(int, pointSize);
        QWidget parent;
        // Declared after its parent, the panel is destroyed first and removes itself from the
        // parent, so it isn't deleted twice.
        LyricsPanel panel(&parent, small);
        QCOMPARE(panel.objectName(), QStringLiteral("textLyrics"));
        QVERIFY(panel.isReadOnly());
        QVERIFY(panel.tabChangesFocus());
        QVERIFY(!panel.openLinks());
        QVERIFY(!panel.openExternalLinks());
        panel.ensurePolished();
        QCOMPARE(panel.font().pointSize(), pointSize);
        // A parent's font normally passes down to its children. The panel must keep its 9 or 8
        // points when the parent goes to 20.
        QFont larger = parent.font();
        larger.setPointSize(20);
        parent.setFont(larger);
        QCOMPARE(panel.font().pointSize(), pointSize);
    }

    void theSongsLyricsOrTheLinkAreShown()
    {
        LyricsPanel panel;
        auto withLyrics = songStream("Nina", "Sinnerman", "<b>Oh sinnerman</b><br>where you gonna run");
        panel.setStream(withLyrics.get());
        // Stored lyrics are HTML: the bold tags vanish and the <br> becomes a line break.
        QCOMPARE(panel.toPlainText(), QStringLiteral("Oh sinnerman\nwhere you gonna run"));
        QCOMPARE(panel.stream(), withLyrics.get());

        auto without = songStream("Daft Punk", "One More Time");
        panel.setStream(without.get());
        QCOMPARE(panel.toPlainText(), QStringLiteral("Show lyrics"));
        QVERIFY(panel.toHtml().contains(QStringLiteral("href=\"") + kInternalLinkAddress + "show_lyrics\""));
        // Giving the panel a song only offers the link; a request is sent on the click and not
        // before.
        QCOMPARE(m_service.requestCount(), 0);
    }

    void clearLeavesNoStreamAndNoTips()
    {
        LyricsPanel panel;
        auto stream = songStream("Nina", "Sinnerman", "words");
        panel.setStream(stream.get());
        panel.setToolTip("tip");
        panel.setStatusTip("status");
        panel.clear();
        QVERIFY(panel.toPlainText().isEmpty());
        QVERIFY(!panel.stream());
        QVERIFY(panel.toolTip().isEmpty());
        QVERIFY(panel.statusTip().isEmpty());
        // With no stream left the click must be ignored: no "Loading..." and no request.
        emit panel.anchorClicked(panelLink("show_lyrics"));
        QVERIFY(panel.toPlainText().isEmpty());
        QCOMPARE(m_service.requestCount(), 0);
    }

    // The service is asked with the song's names in lower case, without
    // their bracketed parts, fully percent-encoded.
    void theLookUpAsksWithTheCleanedNames_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("searchArtist");
        QTest::addColumn<QString>("searchTitle");
        QTest::addColumn<QByteArray>("query");
        // "[Live]" and "(Remix)" are cut, then the rest is trimmed and put in lower case, which
        // leaves "one more time".
        QTest::newRow("brackets then parentheses cut")
            << "Daft Punk" << "One More Time [Live] (Remix)" << "daft punk" << "one more time"
            << QByteArray("artist=daft%20punk&song=one%20more%20time");
        // Cutting at a parenthesis in first place would leave an empty title, so this one stays
        // and only the space at the end goes.
        QTest::newRow("a title beginning with a parenthesis only trimmed")
            << "Daft Punk" << "(Intro) One " << "daft punk" << "(intro) one"
            << QByteArray("artist=daft%20punk&song=%28intro%29%20one");
        // Sent raw, the & would begin a new parameter and the # would end the query.
        QTest::newRow("query marks encoded") << "A&B" << "#1 + more?" << "a&b" << "#1 + more?"
                                             << QByteArray("artist=a%26b&song=%231%20%2B%20more%3F");
        // The é is the two bytes C3 A9 in UTF-8, hence %C3%A9, and it survives the change to lower
        // case.
        QTest::newRow("letters beyond ASCII in UTF-8") << "Beyoncé" << "Halo" << "beyoncé" << "halo"
                                                       << QByteArray("artist=beyonc%C3%A9&song=halo");
    }
    void theLookUpAsksWithTheCleanedNames()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, searchArtist);
        QFETCH(QString, searchTitle);
        QFETCH(QByteArray, query);
        LyricsPanel panel;
        auto stream = songStream(artist, title);
        panel.setStream(stream.get());
        emit panel.anchorClicked(panelLink("show_lyrics"));
        // The notice is set while the click is handled, before the event loop has run and any
        // answer could arrive.
        QCOMPARE(panel.toPlainText(), QStringLiteral("Loading..."));
        QVERIFY(m_service.waitForRequests(1));
        const TestSupport::HttpRequest request = m_service.lastRequest();
        QCOMPARE(request.path(), kSearchPath);
        // The key is made from the cleaned names before encoding, joined with nothing between
        // them, as in "daft punkone more time". The cast to uint makes it print without a minus
        // sign.
        const uint key = uint(BASS::BaseRadioAPI::requestKey(searchArtist + searchTitle));
        QCOMPARE(request.query(), query + "&d=brontalradio&l=" + QByteArray::number(key));
    }

    void aLookUpThatCannotStartShowsTheError()
    {
        // The bracket opens an IPv6 host and is never closed, so the address is invalid and
        // nothing can be sent.
        setService("Services/LyricsSearch", QStringLiteral("http://[bad"));
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", "One More Time");
        panel.setStream(stream.get());
        emit panel.anchorClicked(panelLink("show_lyrics"));
        // Put back before the checks, because a failing check returns at once and would leave the
        // bad address to the tests that follow.
        setService("Services/LyricsSearch", m_service.url().toString());
        QVERIFY2(panel.toPlainText().startsWith(QStringLiteral("Invalid URL")), qPrintable(panel.toPlainText()));
        QCOMPARE(m_service.requestCount(), 0);
    }

    // Words found are shown under the song's name and kept with the song;
    // anything else offers the web search and keeps nothing.
    void theAnswerIsShownAndFoundWordsAreKept_data()
    {
        // An empty stored text marks the rows in which no words are found.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const QString nothingFound = QStringLiteral("Daft Punk - One More Time\n\nNothing found\nShow lyrics");
        // The stored form is HTML: the name in bold, an empty line, then the words with each line
        // break turned into <br>.
        QTest::newRow("results") << "One More Time" << 200
                                 << QByteArray("<Results><Lyrics>line 1\nline 2</Lyrics></Results>")
                                 << "<b>Daft Punk - One More Time</b><br><br>line 1<br>line 2"
                                 << "Daft Punk - One More Time\n\nline 1\nline 2";
        // A second form of answer with another root and element. The pair \r\n gives a single
        // <br>, and the & decoded from the XML is escaped again for storing.
        QTest::newRow("lyrics body") << "One More Time" << 200
                                     << QByteArray("<x><lyrics_body>la &amp; la\r\nli</lyrics_body></x>")
                                     << "<b>Daft Punk - One More Time</b><br><br>la &amp; la<br>li"
                                     << "Daft Punk - One More Time\n\nla & la\nli";
        // Decoded from the XML, the words hold a complete link tag. It must be escaped along with
        // the title, so that the reader sees its characters and gets nothing to click.
        QTest::newRow("texts stay text")
            << "<3 & more" << 200
            << QByteArray("<Results><Lyrics>&lt;a href='http://x.test'&gt;go&lt;/a&gt;</Lyrics></Results>")
            << "<b>Daft Punk - &lt;3 &amp; more</b><br><br>&lt;a href='http://x.test'&gt;go&lt;/a&gt;"
            << "Daft Punk - <3 & more\n\n<a href='http://x.test'>go</a>";
        QTest::newRow("another answer") << "One More Time" << 200 << QByteArray("<html>busy</html>") << QString()
                                        << nothingFound;
        QTest::newRow("empty words") << "One More Time" << 200 << QByteArray("<Results><Lyrics></Lyrics></Results>")
                                     << QString() << nothingFound;
        // The body holds words, but with status 500 they are neither shown nor kept; the error
        // text stands above the usual notice.
        QTest::newRow("server error") << "One More Time" << 500 << QByteArray("<Results><Lyrics>x</Lyrics></Results>")
                                      << QString()
                                      << "Daft Punk - One More Time\n\n"
                                             + QT_EXT::QHttpExt::networkErrorText(
                                                 QNetworkReply::InternalServerError)
                                             + "\nNothing found\nShow lyrics";
    }
    void theAnswerIsShownAndFoundWordsAreKept()
    {
        QFETCH(QString, title);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        HttpRoute route = HttpRoute::text(answer, "text/xml");
        route.status = status;
        m_service.route(kSearchPath, route);
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", title);
        panel.setStream(stream.get());
        // The look-ups go through this shared manager, so its finished signal tells that the
        // answer is in. The spy has to exist before the click.
        QSignalSpy answered(QT_EXT::Settings::networkAccessManager(), &QNetworkAccessManager::finished);
        emit panel.anchorClicked(panelLink("show_lyrics"));
        QVERIFY(answered.wait(10000));
        QCOMPARE(panel.toPlainText(), shown);
        QCOMPARE(stream->GetSong().GetLyrics(), stored);
        // The web search link is present exactly when no words were stored.
        QCOMPARE(panel.toHtml().contains(kInternalLinkAddress + "show_lyrics_external"), stored.isEmpty());
        QVERIFY(!panel.toHtml().contains(QStringLiteral("href=\"http://x.test")));

        // Shown again, the words kept need no request.
        panel.setStream(stream.get());
        // Only kept words look the same when shown again; without them the panel would not repeat
        // the text about the failed search.
        if (!stored.isEmpty())
            QCOMPARE(panel.toPlainText(), shown);
        // Still the one request of the click: setting the stream again must not start another.
        QCOMPARE(m_service.requestCount(), 1);
    }

    // Tags and the saved lyrics file take the stored words as typed.
    void theKeptWordsReadAsTypedInTheirTextForm()
    {
        m_service.route(kSearchPath, HttpRoute::text("<Results><Lyrics>you &amp; me</Lyrics></Results>"));
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", "<3 & more");
        panel.setStream(stream.get());
        QSignalSpy answered(QT_EXT::Settings::networkAccessManager(), &QNetworkAccessManager::finished);
        emit panel.anchorClicked(panelLink("show_lyrics"));
        QVERIFY(answered.wait(10000));
        // The stored HTML holds "you &amp; me". The text form undoes the entities and turns the
        // tags into the heading and its line breaks.
        QCOMPARE(stream->GetSong().GetLyricsText(true), QStringLiteral("Daft Punk - <3 & more\n\nyou & me"));
    }

    void anAnswerForAStreamLeftChangesNothing()
    {
        m_service.route(kSearchPath, HttpRoute::text("<Results><Lyrics>late words</Lyrics></Results>"));
        LyricsPanel panel;
        auto first = songStream("Daft Punk", "One More Time");
        auto second = songStream("Nina", "Sinnerman", "Oh sinnerman");
        panel.setStream(first.get());
        QSignalSpy answered(QT_EXT::Settings::networkAccessManager(), &QNetworkAccessManager::finished);
        emit panel.anchorClicked(panelLink("show_lyrics"));
        // No event loop runs between the click and this line, so the stream has certainly changed
        // before the answer is handled.
        panel.setStream(second.get());
        QVERIFY(answered.wait(10000));
        QCOMPARE(panel.toPlainText(), QStringLiteral("Oh sinnerman"));
        // Late words are dropped altogether, not quietly stored in the song that asked for them.
        QVERIFY(first->GetSong().GetLyrics().isEmpty());
        QCOMPARE(second->GetSong().GetLyrics(), QStringLiteral("Oh sinnerman"));
    }

    // The next song began on the stream: the words of the one before are
    // neither shown nor kept with it.
    void anAnswerForASongEndedChangesNothing()
    {
        m_service.route(kSearchPath, HttpRoute::text("<Results><Lyrics>late words</Lyrics></Results>"));
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", "One More Time");
        panel.setStream(stream.get());
        QSignalSpy answered(QT_EXT::Settings::networkAccessManager(), &QNetworkAccessManager::finished);
        emit panel.anchorClicked(panelLink("show_lyrics"));
        // The stream object stays the same and only the title changes, so comparing stream
        // pointers would not be enough to reject the answer.
        stream->GetSong().SetTitle(QStringLiteral("Aerodynamic"));
        panel.setStream(stream.get());
        QVERIFY(answered.wait(10000));
        QCOMPARE(panel.toPlainText(), QStringLiteral("Show lyrics"));
        QVERIFY(stream->GetSong().GetLyrics().isEmpty());
    }

    // A stream closed while its look-up runs counts as no stream.
    void aStreamDeletedDuringTheLookUpIsNoStream()
    {
        m_service.route(kSearchPath, HttpRoute::text("<Results><Lyrics>late words</Lyrics></Results>"));
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", "One More Time");
        panel.setStream(stream.get());
        QSignalSpy answered(QT_EXT::Settings::networkAccessManager(), &QNetworkAccessManager::finished);
        emit panel.anchorClicked(panelLink("show_lyrics"));
        stream.reset();
        // The panel must notice the deletion by itself, since nobody has called clear or
        // setStream.
        QVERIFY(!panel.stream());
        QVERIFY(answered.wait(10000));
        // The answer has come but finds no stream, so nothing replaces the notice.
        QCOMPARE(panel.toPlainText(), QStringLiteral("Loading..."));
        emit panel.anchorClicked(panelLink("show_lyrics"));
        emit panel.anchorClicked(panelLink("show_lyrics_external"));
        QCOMPARE(panel.toPlainText(), QStringLiteral("Loading..."));
        // Neither of the two later clicks sent anything; the one request is from before the
        // deletion.
        QCOMPARE(m_service.requestCount(), 1);
    }

    void twoClicksSendTwoRequestsAndShowBothAnswers()
    {
        // The route keeps a copy of the handler after this test returns, so the counter is shared
        // and not a local caught by reference. Being atomic, it may be counted on another thread.
        auto served = std::make_shared<std::atomic<int>>(0);
        HttpRoute route;
        route.handler = [served](const TestSupport::HttpRequest&) {
            // Counted up before use, so the answers read "answer 1" and "answer 2".
            return HttpRoute::text("<Results><Lyrics>answer " + QByteArray::number(++*served) + "</Lyrics></Results>");
        };
        m_service.route(kSearchPath, route);
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", "One More Time");
        panel.setStream(stream.get());
        QStringList shown;
        // Each text is recorded as it changes, because the second answer can replace the first
        // before the panel is looked at again.
        connect(&panel, &QTextEdit::textChanged, this, [&] { shown << panel.toPlainText(); });
        emit panel.anchorClicked(panelLink("show_lyrics"));
        emit panel.anchorClicked(panelLink("show_lyrics"));
        for (int answer = 1; answer <= 2; ++answer) {
            const QString text = QStringLiteral("Daft Punk - One More Time\n\nanswer %1").arg(answer);
            // Looks for the text anywhere in the record, so the two answers may arrive in either
            // order.
            QTRY_VERIFY2_WITH_TIMEOUT(shown.contains(text), qPrintable(shown.join('|')), 10000);
        }
        QCOMPARE(m_service.requestCount(), 2);
    }

    void theWebSearchOpensInTheBrowserWithoutALookUp()
    {
        // Takes over both schemes, so an opened address ends up in its list.
        UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", "One More Time #1+");
        panel.setStream(stream.get());
        emit panel.anchorClicked(panelLink("show_lyrics_external"));
        QCOMPARE(browser.opened.size(), 1);
        // Unlike the look-up, the web search keeps the capitals of the names. The "#1+" becomes
        // %231%2B, so the # starts no fragment and the + isn't read as a space.
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://search.test/search?q=lyrics%20-%20Daft%20Punk%20-%20One%20More%20Time"
                                "%20%231%2B"));
        QCOMPARE(m_service.requestCount(), 0);
    }

    void otherAddressesDoNothing_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("another host") << QUrl("http://elsewhere.test/show_lyrics");
        QTest::newRow("another command") << panelLink("play_1");
        // The internal address is there but not at the start; a mere search for it within the URL
        // would wrongly accept this one.
        QTest::newRow("the command elsewhere in the path")
            << QUrl("http://elsewhere.test/?" + kInternalLinkAddress + "show_lyrics");
    }
    void otherAddressesDoNothing()
    {
        QFETCH(QUrl, url);
        UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        LyricsPanel panel;
        auto stream = songStream("Daft Punk", "One More Time");
        panel.setStream(stream.get());
        emit panel.anchorClicked(url);
        QCOMPARE(panel.toPlainText(), QStringLiteral("Show lyrics"));
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(m_service.requestCount(), 0);
    }

private:
    // One server serves the whole class: started in initTestCase, it keeps the address written to
    // the settings there.
    LocalHttpServer m_service;
};

VELMORA_TEST_MAIN(TestLyricsPanel)
#include "test_lyricspanel.moc"
