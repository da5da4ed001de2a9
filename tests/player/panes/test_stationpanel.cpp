/*
 * Builds station records in memory, shows them in a StationPanel and checks the resulting page
 * through its web elements. A test fills a Preset, then showAndWait hands it to the panel and
 * waits for the load, because the page cannot be queried for the station before that. Reads go
 * through frameOf and clicks through clickLink, which needs a panel that has been resized and
 * shown. The program's settings and schedule list outlive a test, so schedules are filed under
 * station ids that one test alone uses. A test with a _data slot runs once for each of its rows.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/labelclick.h"
#include "player/panes/stationpanel.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QFrame>
#include <QImage>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>

namespace {

// The bitrate is text without a unit, which the page adds: "64" shows as "(64 kbps)". The id keeps
// its case, and the test that chooses a stream relies on that for "hiGh7".
Preset::StreamPtr makeStream(const QString& id, const QString& url, const QString& bitrate)
{
    Preset::StreamPtr stream(new PresetStream);
    stream->setStreamId(id);
    stream->setUrl(url);
    stream->setBitrate(bitrate);
    return stream;
}

// Two streams, the second current: its row comes first.
void fillStation(Preset& station, const QString& firstStreamId = QStringLiteral("S1"))
{
    // The values are picked for what the page makes of them: "Jazz, Blues" and the tag "smooth"
    // become three search links. The .invalid host is reserved and never resolves, and the stream
    // addresses are loopback ones.
    station.setStationId(QStringLiteral("ST7"));
    station.setStationName(QStringLiteral("Harbour Radio"));
    station.setCountry(QStringLiteral("Germany"));
    station.setGenre(QStringLiteral("Jazz, Blues"));
    station.setTags(QStringLiteral("smooth"));
    station.setComment(QStringLiteral("Evening programme"));
    station.setWebsite(QStringLiteral("http://harbour.invalid/"));
    station.addStream(makeStream(firstStreamId, QStringLiteral("http://127.0.0.1:9/high"), "128"), false);
    // The last argument marks the current stream. S2 is added second yet made current, so a page
    // that merely kept the order of adding would fail the row checks.
    station.addStream(makeStream(QStringLiteral("S2"), QStringLiteral("http://127.0.0.1:9/low"), "64"), true);
}

// The station gets the id and a schedule under it: the program's schedule
// list outlives the test.
void scheduleStation(Preset& station, const QString& id)
{
    // Call this after fillStation, which would set the id back to ST7. The id must not be ST7
    // itself, or the schedule would also belong to the stations of the other tests.
    Dravik::Schedule schedule =
        ScheduleTesting::schedule("Harbour Radio", Dravik::Schedule::kDaily, QDate(2026, 3, 9), QTime(8, 0));
    schedule.preset.setStationId(id);
    ScheduleList::instance().addSchedule(schedule, false);
    station.setStationId(id);
}

QWebFrame* frameOf(StationPanel& panel)
{
    // The frame is fetched anew for each use. The call to view() also creates the view if the
    // panel has none yet.
    return panel.view()->page()->mainFrame();
}

// Returns once the station's page is loaded, so the caller can query elements at once. The station
// is passed as a plain pointer and must stay alive while the panel shows it.
void showAndWait(StationPanel& panel, Preset* station)
{
    // The view's earlier load has to be over before the spy is attached. Otherwise its
    // loadFinished could be taken for the station's, and the checks would read the old page.
    QTRY_VERIFY(panel.view()->isPageLoaded());
    QSignalSpy loaded(panel.view(), &QWebView::loadFinished);
    panel.setStation(station);
    QTRY_VERIFY(!loaded.isEmpty());
}

// Finds the rows by their play links, because a stream without such a link is no row. The address
// and bitrate are read two elements above the link, as the bitrate is not part of the link itself.
QStringList streamRowTexts(StationPanel& panel)
{
    QStringList rows;
    for (const QWebElement& link : frameOf(panel)->findAllElements(QStringLiteral("a[href^=\"dravik://play_\"]")))
        rows << link.parent().parent().toPlainText().trimmed();
    return rows;
}

// Clicks the link the way a user does, at its place on the shown page.
void clickLink(StationPanel& panel, const QString& selector)
{
    // A missing link ends the helper before the click, and the message names the selector that
    // found nothing.
    const QWebElement link = frameOf(panel)->findFirstElement(selector);
    QVERIFY2(!link.isNull(), qPrintable(selector));
    // The element's geometry is in page coordinates and the mouse event in view coordinates, so
    // the scroll position is taken off. With a link centre at y 700 and the page scrolled by 200,
    // the click goes to y 500.
    const QPoint point = link.geometry().center() - frameOf(panel)->scrollPosition();
    QTest::mouseClick(panel.view(), Qt::LeftButton, Qt::NoModifier, point);
}

} // namespace

// The station page beside the station lists: what it shows of a station,
// and what a click on it changes.
class TestStationPanel : public QObject
{
    Q_OBJECT
private slots:
    // Stations without a logo address ask the directory for one.
    void initTestCase() { AppSettings::instance().setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/")); }

    void thePageShowsTheStationAndItsStreamsCurrentFirst()
    {
        StationPanel panel;
        Preset station;
        fillStation(station);
        showAndWait(panel, &station);
        QCOMPARE(panel.station(), &station);
        QCOMPARE(frameOf(panel)->findFirstElement("b").toPlainText(), QString("Harbour Radio"));
        // S2 was added last but is current, so its low address leads and the 128 kbps stream
        // follows.
        QCOMPARE(streamRowTexts(panel),
                 QStringList({"http://127.0.0.1:9/low (64 kbps)", "http://127.0.0.1:9/high (128 kbps)"}));
        const QString text = frameOf(panel)->toPlainText();
        // The genre keeps its comma as text although its parts are separate links, and the tag
        // follows after a blank.
        QVERIFY(text.contains("Jazz, Blues smooth"));
        QVERIFY(text.contains("Evening programme"));
        QCOMPARE(frameOf(panel)->findFirstElement("a[href=\"http://harbour.invalid/\"]").toPlainText(),
                 QString("Website"));
        QVERIFY(!frameOf(panel)->findFirstElement("#idOnNow").isNull());
    }

    // The links of a favourite, in the page's order.
    void aFavouritesLinksFollowThePageOrder()
    {
        StationPanel panel;
        Preset station;
        fillStation(station);
        station.setFavorite(true);
        showAndWait(panel, &station);
        // A link that holds a picture is named by the picture's title, because toPlainText gives
        // no text for an image. The others are named by their own text.
        QStringList texts;
        for (const QWebElement& link : frameOf(panel)->findAllElements("a"))
            texts << (link.findFirst("img").isNull() ? link.toPlainText() : link.findFirst("img").attribute("title"));
        // The stream entries lack "(64 kbps)" here because the bitrate stands outside the link.
        // "Jazz, Blues" gives two entries, without the comma.
        QCOMPARE(texts, QStringList({"Germany", "Jazz", "Blues", "smooth", "http://127.0.0.1:9/low",
                                     "http://127.0.0.1:9/high", "Website", "On Now", "Edit", "Schedule", "Update",
                                     "Menu"}));
        QVERIFY(frameOf(panel)->findFirstElement("img[width=\"24px\"]").attribute("src").startsWith("qrc:"));
        QCOMPARE(frameOf(panel)->findFirstElement("i").toPlainText(), QString("Evening programme"));
        // The cell exists from the start but stays empty until an answer is asked for. Showing a
        // station alone must not put text there.
        QCOMPARE(frameOf(panel)->findFirstElement("#idOnNow").toInnerXml(), QString());
    }

    // Two entries with the current stream's id: both rows, current first.
    void aRepeatedCurrentIdGivesTwoRows()
    {
        StationPanel panel;
        Preset station;
        station.setStationName(QStringLiteral("Twice"));
        // The first S1 entry is the current one. The expected rows are /a, then /c: the second S1
        // entry, /b, shares the current id and gets no row of its own.
        station.addStream(makeStream(QStringLiteral("S1"), QStringLiteral("http://127.0.0.1:9/a"), "128"), true);
        station.addStream(makeStream(QStringLiteral("S1"), QStringLiteral("http://127.0.0.1:9/b"), "96"), false);
        station.addStream(makeStream(QStringLiteral("S3"), QStringLiteral("http://127.0.0.1:9/c"), "64"), false);
        showAndWait(panel, &station);
        QCOMPARE(streamRowTexts(panel),
                 QStringList({"http://127.0.0.1:9/a (128 kbps)", "http://127.0.0.1:9/c (64 kbps)"}));
    }

    void onlyAFavouriteOffersEditScheduleAndUpdate_data()
    {
        QTest::addColumn<bool>("favourite");
        QTest::newRow("favourite") << true;
        QTest::newRow("other station") << false;
    }
    void onlyAFavouriteOffersEditScheduleAndUpdate()
    {
        QFETCH(bool, favourite);
        StationPanel panel;
        Preset station;
        fillStation(station);
        station.setFavorite(favourite);
        showAndWait(panel, &station);
        // The selectors carry the id from fillStation, so they check both that the command is
        // there and that it names the shown station.
        for (const char* command : {"edit_", "schedule_", "update_"}) {
            const QString selector = QStringLiteral("a[href=\"dravik://%1/ST7\"]").arg(command);
            // One comparison covers both rows: the link must exist for a favourite and be absent
            // for the other station.
            QCOMPARE(frameOf(panel)->findFirstElement(selector).isNull(), !favourite);
        }
        // These two links do not depend on the favourite flag and are expected in both rows.
        for (const char* command : {"onnow_", "menu_"}) {
            const QString selector = QStringLiteral("a[href=\"dravik://%1/ST7\"]").arg(command);
            QVERIFY(!frameOf(panel)->findFirstElement(selector).isNull());
        }
    }

    void theMarkersShowMetadataAndSchedules_data()
    {
        QTest::addColumn<bool>("metadata");
        QTest::addColumn<bool>("scheduled");
        // The four rows cover each combination, because the two marks share a place on the page
        // and one could displace the other.
        QTest::newRow("neither") << false << false;
        QTest::newRow("metadata") << true << false;
        QTest::newRow("schedule only") << false << true;
        QTest::newRow("both") << true << true;
    }
    void theMarkersShowMetadataAndSchedules()
    {
        QFETCH(bool, metadata);
        QFETCH(bool, scheduled);
        StationPanel panel;
        Preset station;
        fillStation(station);
        // The current stream is S2, so the flag is set on the stream whose row comes first. S1
        // keeps its default.
        station.currentStream()->setMetadata(metadata);
        if (scheduled)
            scheduleStation(station, QStringLiteral("SCHEDULED1"));
        showAndWait(panel, &station);
        QWebFrame* frame = frameOf(panel);
        QCOMPARE(frame->findFirstElement("img[src$=\"metadata.png\"]").isNull(), !metadata);
        // The schedule link carries SCHEDULED1, which scheduleStation put in place of ST7. An
        // unscheduled station keeps ST7, so the selector finds nothing there.
        const QWebElement scheduleLink = frame->findFirstElement("a[href=\"dravik://editschedule_/SCHEDULED1\"]");
        QCOMPARE(scheduleLink.isNull(), !scheduled);
        // With a schedule but no metadata, the element around the schedule link must be the first
        // among its siblings. An empty cell left for the metadata mark would show up here as a
        // previous sibling.
        if (scheduled && !metadata)
            QVERIFY(scheduleLink.parent().previousSibling().isNull());
    }

    // Every picture the page names is one of the program's resources: no
    // marker shows as a broken picture.
    void everyPictureOfThePageIsThere()
    {
        StationPanel panel;
        Preset station;
        fillStation(station);
        station.currentStream()->setMetadata(true);
        station.setFavorite(true);
        // Runs after fillStation so that the new id stays. Without the schedule its mark would be
        // missing, and the count below would be 4.
        scheduleStation(station, QStringLiteral("PICTURES1"));
        showAndWait(panel, &station);
        const QWebElementCollection pictures = frameOf(panel)->findAllElements(QStringLiteral("img"));
        // The flag, a play button per stream, the metadata and schedule marks.
        QCOMPARE(pictures.count(), 5);
        for (const QWebElement& picture : pictures) {
            const QString source = picture.attribute(QStringLiteral("src"));
            // QImage reads resources by a path that starts with ":/", while the page uses the
            // "qrc:" form. Dropping three characters turns "qrc:/a.png" into ":/a.png"; a source
            // in another form is tried as it is.
            const QString resource = source.startsWith(QLatin1String("qrc:")) ? source.mid(3) : source;
            // An image that cannot be found or decoded is null, so a wrong name and an unreadable
            // picture both fail, with the source as the message.
            QVERIFY2(!QImage(resource).isNull(), qPrintable(source));
        }
    }

    void aStationWithoutStreamsShowsNoStreamRow()
    {
        StationPanel panel;
        Preset station;
        // Neither an id nor a current stream is set, so the page must also cope with a station
        // that has only a name.
        station.setStationName(QStringLiteral("Silent"));
        showAndWait(panel, &station);
        QCOMPARE(streamRowTexts(panel), QStringList());
        QCOMPARE(frameOf(panel)->findFirstElement("b").toPlainText(), QString("Silent"));
    }

    // Station records come from directories and imported files.
    void hostileStationTextsShowAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("comment");
        QTest::newRow("script") << "<script>document.title='taken'</script>"
                                << "<img src=x onerror=alert(1)>" << "</i><b>bold</b>";
        // The %1 and %2 have to appear unchanged. They would be replaced if the name were put into
        // a template before later QString::arg calls filled it.
        QTest::newRow("quotes") << "Rock \"n\" 'Roll' & more %1 %2" << "a\" onclick=\"x" << "\"'<>&";
        QTest::newRow("picture as name") << "<img src=x onerror=alert(1)>" << "R&B" << "plain";
    }
    void hostileStationTextsShowAsText()
    {
        QFETCH(QString, name);
        QFETCH(QString, genre);
        QFETCH(QString, comment);
        StationPanel panel;
        Preset station;
        fillStation(station);
        station.setStationName(name);
        station.setGenre(genre);
        // Tags would add search links of their own. Without them, and with no comma in the genres,
        // the genre is the one search text on the page.
        station.setTags(QString());
        station.setComment(comment);
        showAndWait(panel, &station);
        QWebFrame* frame = frameOf(panel);
        // toPlainText gives the text after the page is parsed. Equality with the input means that
        // the characters were escaped exactly once: twice would show "&amp;" where the name has
        // "&".
        QCOMPARE(frame->findFirstElement("b").toPlainText(), name);
        // The underscore belongs to the selector: "search_" leaves out links that begin with
        // "searchcountry_".
        QCOMPARE(frame->findFirstElement("a[href^=\"dravik://search_\"]").toPlainText(), genre);
        QCOMPARE(frame->findFirstElement("i").toPlainText(), comment);
        QVERIFY(frame->findAllElements("script").toList().isEmpty());
        // The page has pictures of its own, so the check asks for the attribute from the test data
        // and does not count images.
        QVERIFY(frame->findAllElements("img[onerror]").toList().isEmpty());
        QVERIFY(frame->findAllElements("[onclick]").toList().isEmpty());
        QVERIFY(panel.view()->title() != QString("taken"));
    }

    void onlyAWebAddressBecomesTheWebsiteLink_data()
    {
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("href");
        QTest::newRow("http") << "http://station.invalid/x" << "http://station.invalid/x";
        QTest::newRow("bare host") << "station.invalid" << "http://station.invalid";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
    }
    void onlyAWebAddressBecomesTheWebsiteLink()
    {
        QFETCH(QString, website);
        QFETCH(QString, href);
        StationPanel panel;
        Preset station;
        fillStation(station);
        station.setWebsite(website);
        showAndWait(panel, &station);
        // Stays a null element if no link has the text "Website". Its attribute is then an empty
        // string, which equals the empty href of the script and file rows.
        QWebElement link;
        for (const QWebElement& candidate : frameOf(panel)->findAllElements("a")) {
            if (candidate.toPlainText() == QLatin1String("Website"))
                link = candidate;
        }
        QCOMPARE(link.attribute("href"), href);
    }

    // The link's address comes back with its host in lower case.
    void choosingAnotherStreamMakesItCurrentAndTellsTheFrame_data()
    {
        QTest::addColumn<QString>("streamId");
        QTest::newRow("upper case") << "S1";
        // An id in mixed case fails if the panel merely changes the case of what the link returns:
        // neither "HIGH7" nor "high7" equals it.
        QTest::newRow("mixed case") << "hiGh7";
    }
    void choosingAnotherStreamMakesItCurrentAndTellsTheFrame()
    {
        QFETCH(QString, streamId);
        StationPanel panel;
        // The click is sent to a place in the view, so the panel needs a size and has to be shown
        // before the page is laid out.
        panel.resize(300, 600);
        panel.show();
        Preset station;
        fillStation(station, streamId);
        showAndWait(panel, &station);
        QList<Preset*> changed;
        connect(&panel, &StationPanel::signal_streamChanged, [&changed](Preset* record) { changed << record; });
        clickLink(panel, QStringLiteral("a[href=\"dravik://play_/%1\"]").arg(streamId));
        QTRY_COMPARE(changed, QList<Preset*>({&station}));
        // S2 was current before the click. The stream's own id is compared, so the case must be
        // the one given to fillStation.
        QCOMPARE(station.currentStream()->streamId(), streamId);
        // An empty address shows that the view did not navigate to the dravik link, and the name
        // below shows that the station page is still there.
        QCOMPARE(panel.view()->url(), QUrl());
        QCOMPARE(frameOf(panel)->findFirstElement("b").toPlainText(), QString("Harbour Radio"));
    }

    // Without a window the commands do nothing; no link may leave the page
    // or change the stream.
    void otherLinksKeepThePageAndTheStream_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::newRow("menu") << "a[href=\"dravik://menu_/ST7\"]";
        QTest::newRow("genre") << "a[href=\"dravik://search_/Jazz\"]";
        QTest::newRow("website") << "a[href=\"http://harbour.invalid/\"]";
    }
    void otherLinksKeepThePageAndTheStream()
    {
        QFETCH(QString, selector);
        StationPanel panel;
        panel.resize(300, 600);
        panel.show();
        Preset station;
        fillStation(station);
        showAndWait(panel, &station);
        QList<Preset*> changed;
        connect(&panel, &StationPanel::signal_streamChanged, [&changed](Preset* record) { changed << record; });
        // Set up before the click: the website row hands its http address out of the panel, and
        // the catcher takes it.
        TestSupport::UrlCatcher browser({QStringLiteral("http")});
        // Attached after showAndWait, so the station's own load is not counted and the 0 below
        // speaks for the click alone.
        QSignalSpy started(panel.view(), &QWebView::loadStarted);
        clickLink(panel, selector);
        // The signal comes for these links too, although the stream stays the same. Waiting for it
        // also makes sure that the click has been handled before the remaining checks.
        QTRY_COMPARE(changed, QList<Preset*>({&station}));
        QCOMPARE(started.count(), 0);
        QCOMPARE(station.currentStream()->streamId(), QString("S2"));
        QCOMPARE(frameOf(panel)->findFirstElement("b").toPlainText(), QString("Harbour Radio"));
    }

    void theViewIsMadeOnFirstUse()
    {
        StationPanel panel;
        // Has to come before the first call to view(), which creates the browser. The second call
        // must return the same one, still the only browser child.
        QVERIFY(panel.findChildren<AppWebBrowser*>().isEmpty());
        AppWebBrowser* view = panel.view();
        QVERIFY(view);
        QCOMPARE(panel.view(), view);
        QCOMPARE(panel.findChildren<AppWebBrowser*>(), QList<AppWebBrowser*>({view}));
        QVERIFY(!view->page()->settings()->testAttribute(QWebSettings::JavascriptEnabled));
    }

    void theStationListIsKept()
    {
        StationPanel panel;
        QWidget list;
        // Null until a list is set, so code that uses the list has to expect a panel without one.
        QCOMPARE(panel.stationList(), static_cast<QWidget*>(nullptr));
        panel.setStationList(&list);
        QCOMPARE(panel.stationList(), &list);
    }

    void theLogoIsCentredOnANarrowPanel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        // Up to 193 pixels the 64 pixel logo is centred: (193 - 64) / 2 gives 64 in whole numbers.
        // At 194 the left edge is 28, where centring would give 65.
        QTest::newRow("193") << 193 << 64;
        QTest::newRow("194") << 194 << 28;
    }
    void theLogoIsCentredOnANarrowPanel()
    {
        QFETCH(int, width);
        QFETCH(int, left);
        StationPanel panel;
        panel.resize(width, 300);
        panel.show();
        QTRY_COMPARE(panel.logoLabel()->geometry(), QRect(left, 6, 64, 64));
        QFrame* line = panel.findChild<QFrame*>(QStringLiteral("line_2"));
        QVERIFY(line);
        QCOMPARE(line->geometry(), QRect(0, 71, width, 3));
        // The view takes the height that is left under the line: it starts at 75, and 300 - 75 =
        // 225. The line itself ends at 74.
        QCOMPARE(panel.view()->geometry(), QRect(0, 75, width, 225));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp: its
// meta-object code has to be compiled into this same unit.
VELMORA_TEST_MAIN(TestStationPanel)
#include "test_stationpanel.moc"
