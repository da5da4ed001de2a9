/*
 * Types into a LineEditFilter and follows the text through its AutoCompleter and a
 * StationSuggestor to a local HTTP server, whose reply fills the popup list. The server builds its
 * answer from the typed text, so the tests know the entries in advance and can count the requests
 * that arrive. Requests start after a delay from the last key, which is why many tests wait for a
 * time or for a request before they check. The server serves the whole class, while box and
 * suggestor are made anew for each test.
 */
#include "qtextlib/autocompleter.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "qtextlib/suggestor.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QUrlQuery>

using QT_EXT::AutoCompleter;
using QT_EXT::LineEditFilter;
using namespace TestSupport;

namespace {

// Suggests station names from the test server: one per line of its reply.
class StationSuggestor : public QT_EXT::Suggestor
{
public:
    explicit StationSuggestor(const QUrl& service)
        : m_service(service)
    {
    }

    // The text is handed over as the value of "q", the name under which typedText finds it again
    // on the server's side.
    QString suggestionUrl(const QString& text) override { return queryUrl(m_service.toString(), "q", text); }

    QStringList parseSuggestions(const QByteArray& reply) override
    {
        // The line feed at the end of the reply would otherwise add an empty entry, and an empty
        // reply would give one empty entry instead of none.
        return QString::fromUtf8(reply).split('\n', Qt::SkipEmptyParts);
    }

private:
    QUrl m_service;
};

// Latin-1 is enough for the query, because other characters arrive percent-encoded as ASCII;
// decoding them fully gives back what was typed.
QString typedText(const HttpRequest& request)
{
    return QUrlQuery(QString::fromLatin1(request.query())).queryItemValue("q", QUrl::FullyDecoded);
}

// "<text> FM" and "<text> Radio"; nothing for texts starting with "zz".
HttpRoute suggestionRoute()
{
    HttpRoute route;
    route.handler = [](const HttpRequest& request) {
        const QString text = typedText(request);
        // Gives the tests a successful reply without suggestions, as opposed to a failed request.
        if (text.startsWith("zz"))
            return HttpRoute::text("");
        return HttpRoute::text((text + " FM\n" + text + " Radio\n").toUtf8());
    };
    return route;
}

} // namespace

class TestAutoCompleter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.route("/suggest", suggestionRoute());
        HttpRoute slow = HttpRoute::text("slow one\n");
        // Small pieces with a pause stretch the reply, so that the requests are still running when
        // the test looks at the busy cursor.
        slow.pieceSize = 4;
        slow.pieceDelayMs = 200;
        m_server.route("/slow", slow);
    }

    void init()
    {
        // Requests of the previous test are dropped, so the counts in each test start at zero.
        m_server.clearRequests();
        m_suggestor = std::make_unique<StationSuggestor>(m_server.url("/suggest"));
        m_box = std::make_unique<LineEditFilter>();
        m_box->setSuggestor(m_suggestor.get());
        m_box->resize(240, 24);
        m_box->show();
        // Keyboard focus goes to a widget of the active window, so the box is made active before
        // it gets the focus.
        QApplication::setActiveWindow(m_box.get());
        m_box->setFocus();
    }

    void cleanup()
    {
        // The box was given a plain pointer to the suggestor, so it has to go first.
        m_box.reset();
        m_suggestor.reset();
        // The override cursor belongs to the whole application; one left over would spoil the
        // cursor checks of the next test.
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
    }

    void twoCharactersNeverAskTheThirdAsks600MsAfterTheLastKey()
    {
        QTest::keyClicks(m_box.get(), "ab");
        // Longer than the delay of 600 ms, so a request for two characters would have arrived by
        // now.
        QTest::qWait(900);
        QCOMPARE(m_server.requestCount(), 0);

        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(m_box.get(), 'c');
        QVERIFY(m_server.waitForRequests(1));
        // The clock starts just before the key; 30 ms below the nominal delay are allowed for
        // inexact timers.
        QVERIFY2(clock.elapsed() >= 570, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(typedText(m_server.lastRequest()), QString("abc"));
        // Waits for longer than another delay, to show that one key does not lead to a second
        // request.
        QTest::qWait(700);
        QCOMPARE(m_server.requestCount(), 1);
    }

    void theSuggestorIgnoresShortTexts()
    {
        // Goes past the box and its delay: the suggestor itself also turns down a text of two
        // characters.
        m_suggestor->requestSuggestions("ab");
        QTest::qWait(300);
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void suggestionsOpenUnderTheBoxAtItsWidth()
    {
        QListWidget* popup = openSuggestions("abc");
        // The offscreen platform puts a moved window up to its 2 pixel frame
        // margin off.
        const QPoint offset = popup->pos() - m_box->mapToGlobal(QPoint(0, m_box->height()));
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(popup->width(), m_box->width());
        // Two entries give two rows, plus 4 pixels.
        QCOMPARE(popup->height(), popup->sizeHintForRow(0) * 2 + 4);
        QCOMPARE(texts(popup), (QStringList{"abc FM", "abc Radio"}));
        // No entry is current at first, so Return searches for the typed text until the user picks
        // one.
        QVERIFY(!popup->currentItem());
        QVERIFY(popup->windowFlags() & Qt::Popup);
        // The opacity may be rounded by the platform, hence a tolerance instead of an exact
        // comparison.
        QVERIFY(qAbs(popup->windowOpacity() - 0.9) < 0.01);
        QCOMPARE(m_box->lineEdit()->text(), QString("abc"));
    }

    void searchAsYouTypeIsOffWithASuggestor()
    {
        QSignalSpy searches(m_box.get(), &LineEditFilter::signal_Search);
        openSuggestions("abc");
        QTest::qWait(1700);
        QCOMPARE(searches.count(), 0);
    }

    void escapePutsTheTypedTextBack()
    {
        QListWidget* popup = openSuggestions("abc");
        // Calls the completer directly with the second entry. The edit then shows the whole
        // suggestion with the part that was not typed selected: "abc" was typed, " Radio" is
        // selected.
        m_box->completer()->currentItemChanged(popup->item(1));
        QCOMPARE(m_box->lineEdit()->text(), QString("abc Radio"));
        QCOMPARE(m_box->lineEdit()->selectedText(), QString(" Radio"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QCOMPARE(m_box->lineEdit()->text(), QString("abc"));
    }

    void returnOnAnEntryAcceptsItAndSearchesForIt()
    {
        QListWidget* popup = openSuggestions("abc");
        QSignalSpy accepted(m_box->completer(), &AutoCompleter::suggestionAccepted);
        QSignalSpy searches(m_box.get(), &LineEditFilter::signal_Search);
        // With no current entry, the first Down goes to row 0 and not to row 1.
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->currentRow(), 0);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.first().first().toString(), QString("abc FM"));
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QString("abc FM"));
        QCOMPARE(m_box->lineEdit()->text(), QString("abc FM"));
        QVERIFY(!popup->isVisible());
    }

    void aClickOnAnEntryAcceptsIt()
    {
        QListWidget* popup = openSuggestions("abc");
        QSignalSpy searches(m_box.get(), &LineEditFilter::signal_Search);
        // visualItemRect gives coordinates of the viewport, so the click has to go there and not
        // to the list itself.
        const QPoint entry = popup->visualItemRect(popup->item(1)).center();
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, entry);
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QString("abc Radio"));
        QVERIFY(!popup->isVisible());
    }

    void returnWithoutAnEntrySearchesTheTypedText()
    {
        QListWidget* popup = openSuggestions("abc");
        QSignalSpy searches(m_box.get(), &LineEditFilter::signal_Search);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QString("abc"));
        QVERIFY(!popup->isVisible());
    }

    void otherKeysGoOnIntoTheEdit()
    {
        QListWidget* popup = openSuggestions("abc");
        // An open popup receives the keys, so the test sends the key there. It has to close the
        // list and still end up in the edit.
        QTest::keyClick(popup, 'd');
        QVERIFY(!popup->isVisible());
        QCOMPARE(m_box->lineEdit()->text(), QString("abcd"));
        // The count includes the request for "abc", so the second one is that for "abcd".
        QVERIFY(m_server.waitForRequests(2));
        QCOMPARE(typedText(m_server.lastRequest()), QString("abcd"));
    }

    void aPressOutsideTheListClosesItAndRestoresTheTypedText()
    {
        QListWidget* popup = openSuggestions("abc");
        // A different text in the edit shows that closing puts back the remembered text and does
        // not merely leave the edit alone.
        m_box->lineEdit()->setText("changed");
        const QPoint outside(-10, -10);
        // A popup also receives presses outside its area, with coordinates relative to itself;
        // negative ones lie above and to the left of it.
        QMouseEvent press(QEvent::MouseButtonPress, outside, popup->mapToGlobal(outside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(popup, &press);
        QVERIFY(!popup->isVisible());
        QCOMPARE(m_box->lineEdit()->text(), QString("abc"));
    }

    void anEmptyListLeavesThePopupAsItWas()
    {
        QListWidget* popup = openSuggestions("abc");
        // The first "z" replaces the selected "abc", so the text becomes "zzz": long enough to be
        // asked for, and answered with an empty list.
        m_box->lineEdit()->selectAll();
        QTest::keyClicks(m_box.get(), "zzz");
        QVERIFY(m_server.waitForRequests(2));
        // The busy cursor goes away when the reply is in; the short wait after it leaves time for
        // a late change to the popup.
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        QTest::qWait(100);
        QVERIFY(popup->isVisible());
        QCOMPARE(texts(popup), (QStringList{"abc FM", "abc Radio"}));
    }

    void aFailedRequestEndsLikeAnEmptyOne()
    {
        // Nothing listens on this port, so the connection fails. Even then ready has to be
        // emitted, with an empty list, and the busy cursor has to go.
        StationSuggestor missing(QUrl(QString("http://127.0.0.1:%1/suggest").arg(closedLoopbackPort())));
        QSignalSpy ready(&missing, &QT_EXT::Suggestor::ready);
        missing.requestSuggestions("abc");
        QVERIFY(ready.wait());
        QVERIFY(ready.first().first().toStringList().isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void clearingTheTextHidesThePopupAtTheNextExpiry()
    {
        QListWidget* popup = openSuggestions("abc");
        m_box->lineEdit()->selectAll();
        QTest::keyClick(m_box.get(), Qt::Key_Backspace);
        // Clearing the text does not close the list by itself; that happens when the delay runs
        // out.
        QVERIFY(popup->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 2000);
        // The one request is that for "abc"; the empty text must not cause another.
        QCOMPARE(m_server.requestCount(), 1);
    }

    void preventedSuggestionsComeBackOnFocusIn()
    {
        m_box->preventSuggest();
        // Three characters would normally be enough for a request, so none after 900 ms shows that
        // suggestions are held back.
        QTest::keyClicks(m_box.get(), "abc");
        QTest::qWait(900);
        QCOMPARE(m_server.requestCount(), 0);

        // The event is sent directly because the box may already have the focus, in which case
        // setFocus would not produce one.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(m_box.get(), &focusIn);
        QTest::keyClick(m_box.get(), 'd');
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(typedText(m_server.lastRequest()), QString("abcd"));
    }

    void theBusyCursorShowsOnceWhileRequestsRun()
    {
        StationSuggestor slow(m_server.url("/slow"));
        QSignalSpy ready(&slow, &QT_EXT::Suggestor::ready);
        slow.requestSuggestions("first");
        // The second request starts while the first is running. Override cursors form a stack, so
        // setting one per request without as many restores would leave one behind at the end.
        slow.requestSuggestions("second");
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 2, 10000);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void theTypedTextReachesTheServiceAsOneQueryValue_data()
    {
        QTest::addColumn<QString>("text");
        // Unencoded, "&" would split the text into two query items, which the item count below
        // would show.
        QTest::newRow("delimiters") << "a&b=c";
        QTest::newRow("plus and blank") << "rock + roll";
        QTest::newRow("hash and percent") << "100% #1";
        QTest::newRow("non-ascii") << QStringLiteral(u"Ra\u00e4dio \u20ac");
    }

    void theTypedTextReachesTheServiceAsOneQueryValue()
    {
        QFETCH(QString, text);
        m_suggestor->requestSuggestions(text);
        QVERIFY(m_server.waitForRequests(1));
        const HttpRequest request = m_server.lastRequest();
        QCOMPARE(request.path(), QByteArray("/suggest"));
        const QUrlQuery query(QString::fromLatin1(request.query()));
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(typedText(request), text);
        // A "+" is read as a blank by many servers, so both the plus and the blank have to be
        // percent-encoded.
        QVERIFY(!request.query().contains('+'));
    }

private:
    // Types the text, waits until the list is open and returns it. The list belongs to the
    // completer of the box, so the pointer is good until cleanup.
    QListWidget* openSuggestions(const QString& text)
    {
        QTest::keyClicks(m_box.get(), text);
        QListWidget* popup = m_box->completer()->popup();
        // QTRY_VERIFY returns without a value on failure, which this function could not do; the
        // lambda takes that return. A timeout is recorded as a failure, but the caller still goes
        // on with the popup.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000); }();
        return popup;
    }

    static QStringList texts(const QListWidget* list)
    {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    }

    // Members are destroyed in reverse order, so the box goes before the suggestor and the
    // suggestor before the server.
    LocalHttpServer m_server;
    std::unique_ptr<StationSuggestor> m_suggestor;
    std::unique_ptr<LineEditFilter> m_box;
};

VELMORA_TEST_MAIN(TestAutoCompleter)
#include "test_autocompleter.moc"
