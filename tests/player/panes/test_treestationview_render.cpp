/*
 * Renders station lists in a TreeStationView and checks the resulting document, page numbers and
 * page scripts. Most tests append stations, pass the render call to loadPage and then read the DOM
 * through the main frame; a few read the view's HTML strings directly. Each test makes its own
 * view, but AppSettings is one shared instance, so a setting a test depends on is written before
 * its view is constructed. Where no new page may appear, a spy on loadStarted takes the place of
 * loadPage.
 */
#include "player/panes/treestationview.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QImage>

using namespace StationViewTesting;

namespace {

// Stations named "n0000" on, in list order.
void fillNumbered(TreeStationView& view, int count)
{
    // Only the name is padded: i = 7 gives the id "id7" and the name "n0007". Sorting the names as
    // text therefore keeps the order in which the stations were added, up to 9999.
    for (int i = 0; i < count; ++i)
        view.appendStation(station(QStringLiteral("id%1").arg(i), QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'))));
}

// Gives the station ids in document order by cutting the fixed prefix off each logo's id, so
// "idStationLogo_id400" becomes "id400". The list's size stands for the number of rows only while
// each row has one image of this class.
QStringList shownIds(TreeStationView& view)
{
    QStringList ids;
    const QWebElementCollection logos = view.page()->mainFrame()->findAllElements("img.clsCoverArt2");
    for (const QWebElement& logo : logos)
        ids << logo.attribute("id").mid(QStringLiteral("idStationLogo_").size());
    return ids;
}

// Serialises the document as it stands now, so it also contains what page scripts have changed.
QString pageText(TreeStationView& view)
{
    return view.page()->mainFrame()->toHtml();
}

} // namespace

// Whole pages of the HTML station list.
class TestTreeStationViewRender : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row. The page counts expected
    // below, such as 3 pages for 450 stations, rest on this value.
    void init() { AppSettings::instance().SetMaxStationsPerPage(200); }

    void anEmptyListShowsNothingFound()
    {
        TreeStationView view;
        // An empty list still has to render a page 1, otherwise there would be no body to hold the
        // message.
        QVERIFY(loadPage(view, [&view] { view.showPage(1, true); }));
        QCOMPARE(view.page()->mainFrame()->documentElement().findFirst("body").toPlainText().trimmed(),
                 QString("Nothing found"));
    }

    void aRowsResourcePictureLoadsAndThePageScriptsRun()
    {
        TreeStationView view;
        fillNumbered(view, 1);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        QWebFrame* frame = view.page()->mainFrame();
        // Pictures arrive after the page itself, so the width is polled. It stays 0 for a picture
        // that cannot be loaded, so a positive value proves the resource was found.
        QTRY_VERIFY_WITH_TIMEOUT(
            frame->evaluateJavaScript("document.getElementById('idStationLogo_id0').naturalWidth").toInt() > 0, 5000);
        // Calls a function of the page's own script. InlineStyle reads only the element's style
        // attribute, so the check passes on what is written there and not on a style sheet rule.
        frame->evaluateJavaScript("mainTableMouseOver('idPlayRow_id0')");
        QCOMPARE(element(view, "#idPlayRow_id0").styleProperty("display", QWebElement::InlineStyle), QString("inline"));
    }

    // A place the flags do not know by that name, or a logo the directory
    // does not have, once showed a broken picture in the row.
    void aRowShowsOnlyPicturesThatLoad_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("flag");
        // A loopback address keeps the failing request on this machine.
        const QString missingLogo = QStringLiteral("http://127.0.0.1:9/images/logos/s1.jpg");
        QTest::newRow("USA with a state") << "USA" << QString() << true;
        QTest::newRow("United States with a state") << "United States" << QString() << true;
        QTest::newRow("a state as the country") << "California" << QString() << true;
        QTest::newRow("city and state") << "Los Angeles, California" << QString() << true;
        // The state is California in every row, this one included, so a known state does not bring
        // a flag when the country is unknown.
        QTest::newRow("a place without a flag") << "Atlantis" << QString() << false;
        QTest::newRow("a logo the directory lacks") << "USA" << missingLogo << true;
    }
    void aRowShowsOnlyPicturesThatLoad()
    {
        QFETCH(QString, country);
        QFETCH(QString, logo);
        QFETCH(bool, flag);
        TreeStationView view;
        Preset::PresetPtr preset = station(QStringLiteral("s1"), QStringLiteral("State Radio"), country);
        preset->setCountryState(QStringLiteral("California"));
        preset->setLogoUrl(logo);
        view.appendStation(preset);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        QWebFrame* frame = view.page()->mainFrame();
        // The width is 0 while a picture is loading and after it has failed. A selector that finds
        // nothing makes the script throw, which also ends as 0, so the polls below simply go on
        // until their timeout.
        const auto width = [frame](const QString& selector) {
            return frame->evaluateJavaScript(QStringLiteral("document.querySelector('%1').naturalWidth").arg(selector)).toInt();
        };
        // Holds for every row, also for the one whose logo address gives nothing: some other
        // picture must have taken its place.
        QTRY_VERIFY_WITH_TIMEOUT(width(QStringLiteral("#idStationLogo_s1")) > 0, 10000);
        const QString flagImage = QStringLiteral("#idStationCountry_s1 img");
        if (flag) {
            QTRY_VERIFY_WITH_TIMEOUT(width(flagImage) > 0, 10000);
        } else {
            // The image element must still exist but be hidden: a missing element would give an
            // empty string here, not "none". The computed style counts whether a rule or a script
            // did the hiding.
            QTRY_COMPARE_WITH_TIMEOUT(frame->findFirstElement(flagImage).styleProperty("display", QWebElement::ComputedStyle),
                                      QString("none"), 10000);
        }
    }

    // A logo the directory sends is the row's picture, not the generic one.
    void aLogoTheDirectorySendsIsShown()
    {
        TestSupport::LocalHttpServer directory;
        QVERIFY(directory.start());
        // The width of 40 is the mark by which the check below recognises this picture.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        picture.save(&buffer, "PNG");
        // The path ends in .jpg while the body is PNG, declared as image/png.
        directory.route("/images/logos/s1.jpg", TestSupport::HttpRoute::text(png, "image/png"));
        const QString logo = directory.url(QStringLiteral("/images/logos/s1.jpg")).toString();
        TreeStationView view;
        Preset::PresetPtr preset = station(QStringLiteral("s1"), QStringLiteral("Logo Radio"), QStringLiteral("USA"));
        preset->setLogoUrl(logo);
        view.appendStation(preset);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        QWebFrame* frame = view.page()->mainFrame();
        // The width is awaited before src is compared, because the attribute alone does not tell
        // whether the picture ever arrived.
        QTRY_VERIFY_WITH_TIMEOUT(
            frame->evaluateJavaScript("document.getElementById('idStationLogo_s1').naturalWidth").toInt() == 40, 10000);
        QCOMPARE(element(view, "#idStationLogo_s1").attribute("src"), logo);
    }

    void aFilterThatMatchesNothingLeavesThePage()
    {
        TreeStationView view;
        fillNumbered(view, 3);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        // The call returns true although nothing matches, so its result does not say whether any
        // station is left to show.
        QVERIFY(view.applyFilter("nothing like it", 2));
        // The spy is made after the first load, so a count of 0 means that even the forced call
        // below started nothing.
        QSignalSpy loads(&view, &QWebView::loadStarted);
        view.showPage(1, true);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(shownIds(view).size(), 3);
    }

    void pagesHoldTheirShareOfRowsAndCountTheStations()
    {
        TreeStationView view;
        fillNumbered(view, 450);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        QCOMPARE(view.pageCount(view.stationCount()), 3);
        // With 200 rows a page the 450 stations split into 200, 200 and 50. Page 3 starts at index
        // 2 * 200 = 400 and ends at 449. No force is needed, as another page is showing.
        QVERIFY(loadPage(view, [&view] { view.showPage(3, false); }));
        const QStringList ids = shownIds(view);
        QCOMPARE(ids.size(), 50);
        QCOMPARE(ids.first(), QString("id400"));
        QCOMPARE(ids.last(), QString("id449"));
        // The heading counts the whole list, not the 50 rows on this page.
        QVERIFY(pageText(view).contains("450 Stations Found"));
    }

    void pagesThatAreNotThereOrAlreadyShownGiveNoNewPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("force");
        // With 450 stations the pages run from 1 to 3, so 0 and 4 are refused even when forced.
        // Page 2 is already showing and is refused because force is false.
        QTest::newRow("page 0") << 0 << true;
        QTest::newRow("past the end") << 4 << true;
        QTest::newRow("same page") << 2 << false;
    }
    void pagesThatAreNotThereOrAlreadyShownGiveNoNewPage()
    {
        QFETCH(int, page);
        QFETCH(bool, force);
        TreeStationView view;
        fillNumbered(view, 450);
        QVERIFY(loadPage(view, [&view] { view.showPage(2, true); }));
        QSignalSpy loads(&view, &QWebView::loadStarted);
        view.showPage(page, force);
        QCOMPARE(loads.count(), 0);
        // A refused page number is not moved to the nearest valid one; the current page stays.
        QCOMPARE(view.currentPage(), 2);
    }

    void afterRemovalsTheLastPageThatStillExistsShows()
    {
        TreeStationView view;
        fillNumbered(view, 450);
        QVERIFY(loadPage(view, [&view] { view.showPage(3, true); }));
        // Empties page 3 exactly: 400 stations remain, which fill two pages. The reload must then
        // fall back from page 3 to page 2, whose last row is index 399.
        for (int i = 400; i < 450; ++i)
            view.removeStation(QStringLiteral("id%1").arg(i), false);
        QVERIFY(loadPage(view, [&view] { view.reloadPage(); }));
        QCOMPARE(view.currentPage(), 2);
        QCOMPARE(shownIds(view).last(), QString("id399"));
    }

    void browserOnlyStationsAreSkippedNotMovedOn()
    {
        AppSettings::instance().SetShowBrowserOnlyStations(false);
        TreeStationView view;
        fillNumbered(view, 250);
        // All three lie within the first 200 positions. Page 1 therefore shows 200 - 3 = 197 rows
        // and still ends at id199; it is not filled up with stations from page 2.
        for (int i : {0, 5, 9})
            view.idMap().value(QStringLiteral("id%1").arg(i))->setBrowserOnly(true);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        const QStringList ids = shownIds(view);
        QCOMPARE(ids.size(), 197);
        QVERIFY(!ids.contains("id5"));
        QCOMPARE(ids.last(), QString("id199"));
    }

    void theHeaderCellsCarryTheirIdsSortArrowAndTitles()
    {
        // The sort settings are stored under the view's object name, so the name set below must
        // match this key for the arrow to appear.
        AppSettings::instance().SetStationSortInfo("TreeStationView_header", 2, 2);
        TreeStationView view;
        view.setObjectName("TreeStationView_header");
        fillNumbered(view, 2);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        for (const QString id : {"idHeaderFilter_81364085", "idHeaderFilter_3576347288", "idHeaderFilter_79445701",
                                 "idHeaderFilter_8467"})
            QVERIFY2(!element(view, "#" + id).isNull(), qPrintable(id));
        const QWebElementCollection arrows = view.page()->mainFrame()->findAllElements("img.clsSortImage");
        // Exactly one arrow in the page: only the sorted column carries it.
        QCOMPARE(arrows.count(), 1);
        QVERIFY(arrows.at(0).attribute("src").endsWith("bullet_arrow_down.png"));
        QVERIFY(!element(view, "a[title=\"Click here to filter by Genre\"]").isNull());
    }

    void fontsAndBordersFollowTheViewAndTheColours_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("bodyFamily");
        QTest::addColumn<QString>("border");
        // This dialog font is replaced by Arial in the body rule, while the table rule keeps the
        // family as set. Any other family here goes into both rules unchanged. The background
        // decides between the dotted and the solid border.
        QTest::newRow("dialog font, white") << "MS Shell Dlg 2" << "#ffffff" << "Arial" << "1px dotted #D8D8D8";
        QTest::newRow("other font, dark") << "DejaVu Sans" << "#202020" << "DejaVu Sans" << "1px solid #666666";
    }
    void fontsAndBordersFollowTheViewAndTheColours()
    {
        QFETCH(QString, family);
        QFETCH(QString, background);
        QFETCH(QString, bodyFamily);
        QFETCH(QString, border);
        TreeStationView view;
        QFont font = view.font();
        font.setFamily(family);
        view.setFont(font);
        StationListColors colors = view.colors();
        colors.list.background = QColor(background);
        view.setColors(colors, false);
        fillNumbered(view, 1);
        // No load is awaited, since only the template text is examined.
        view.showStations(false);
        QString html;
        view.pageTemplate(html);
        QVERIFY(html.contains(QStringLiteral("font-family: %1; font-size:").arg(bodyFamily)));
        QVERIFY(html.contains(QStringLiteral("table.stations { border-collapse: collapse; font-family: %1;").arg(family)));
        QVERIFY(html.contains("border-bottom: " + border));
    }

    void aPageLinkIsTitledWithTheFirstLettersOfItsStations()
    {
        TreeStationView view;
        // Six rows a page put alpha to fox on page 1 and golf alone on page 2, whose title then
        // names the same letter twice. Page 3 does not exist and has an empty title.
        view.setRowsPerPage(6, false);
        for (const QString name : {"alpha", "bravo", "charlie", "delta", "echo", "fox", "golf"})
            view.appendStation(station(name, name));
        QCOMPARE(view.pageTitle(1), QString("A - F"));
        QCOMPARE(view.pageTitle(2), QString("G - G"));
        QCOMPARE(view.pageTitle(3), QString());
    }

    void aPageTitleWithPercentSignsKeepsThemInThePagingBar()
    {
        AppSettings::instance().SetStationSortInfo("TreeStationView_genre", 4, 1);
        TreeStationView view;
        view.setObjectName("TreeStationView_genre");
        view.setRowsPerPage(1, false);
        // The "%2" inside the genre looks like a marker of QString::arg. If the title were put
        // into a text that a later arg call fills, the genre would be changed.
        view.appendStation(station("p1", "One", "", "100%2 Hits"));
        view.appendStation(station("p2", "Two", "", "Zouk"));
        // pagesHtml replaces the placeholder inside the string it is given, so the bare
        // placeholder is enough of a page.
        QString page = view.pagingPlaceholder();
        view.pagesHtml(page, 2, 1);
        QVERIFY(page.contains("title=\"100%2 Hits - 100%2 Hits\" class=\"clsSelPage\">[1]</a>"));
    }

    void aFontChangeRendersThePageAgain()
    {
        TreeStationView view;
        fillNumbered(view, 2);
        QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
        QFont font = view.font();
        // Starting from the view's own size makes sure the new one differs from what was rendered.
        // Setting the font must start the load by itself, as nothing else asks for a page.
        font.setPointSize(font.pointSize() + 3);
        QVERIFY(loadPage(view, [&view, &font] { view.setFont(font); }));
        QVERIFY(pageText(view).contains(QStringLiteral("font-size: %1pt").arg(font.pointSize())));
    }
};

// Q_OBJECT in a .cpp file needs its moc output included after the class, hence the include at the
// very end.
VELMORA_TEST_MAIN(TestTreeStationViewRender)
#include "test_treestationview_render.moc"
