/*
 * Checks how a pane frame shares its area between title bar, top, side, bottom and center widgets,
 * and what it does with splitters, activation and page loads. Qt Test runs the private slots as
 * cases and calls a slot ending in _data first to supply the rows that QFETCH reads by column
 * name. The cases build their own frames and compare exact pixel rectangles or recorded status
 * texts. Splitter state outlives a frame and is found again by splitter name, so the splitter
 * cases make several frames one after another.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/panelheader.h"
#include "player/panes/treebaseframe.h"
#include "player/panes/treestationframe.h"
#include "player/panes/treewidgetview.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QSplitter>
#include <QWebFrame>

#include <memory>

namespace {

const QSize kFrameSize(400, 300);

} // namespace

// The pane frame: where its places go, center widgets that take turns, the
// saved splitter, the first activation and the load status.
class TestTreeBaseFrame : public QObject
{
    Q_OBJECT
private slots:
    // A QRect made from two points includes both corners, so a right edge of 400 means a width of
    // 401, while 299 is the last row of the 300 high frame.
    void thePlacesGetTheirRectangles_data()
    {
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QRect>("center");
        QTest::addColumn<QRect>("side");
        QTest::newRow("center alone") << QStringList() << QRect(QPoint(0, 0), QPoint(400, 299)) << QRect();
        QTest::newRow("below title bar and top") << QStringList {"header", "top"}
                                                 << QRect(QPoint(0, 67), QPoint(400, 299)) << QRect();
        // The test gives no width here, and the left widget gets columns 0 to 100. Column 101
        // stays free and the center starts at 102.
        QTest::newRow("left of width 0") << QStringList {"left"} << QRect(QPoint(102, 0), QPoint(400, 299))
                                         << QRect(QPoint(0, 0), QPoint(100, 299));
        // Here two columns, 199 and 200, stay free between the center and the right widget.
        QTest::newRow("right of width 0") << QStringList {"right"} << QRect(QPoint(0, 0), QPoint(198, 299))
                                          << QRect(QPoint(201, 0), QPoint(399, 299));
        // Row 145 separates the two areas. The bottom widget ends on the last row, 299, even with
        // a bottom margin of 5.
        QTest::newRow("bottom of height 0 and a margin")
            << QStringList {"bottom", "margin"} << QRect(QPoint(0, 0), QPoint(400, 144))
            << QRect(QPoint(0, 146), QPoint(400, 299));
    }
    void thePlacesGetTheirRectangles()
    {
        QFETCH(QStringList, places);
        QFETCH(QRect, center);
        QFETCH(QRect, side);
        // The second argument decides whether the frame has a title bar at all; it is not added
        // later like the other places.
        TreeBaseFrame frame(nullptr, places.contains("header"));
        auto* centerWidget = new QWidget(&frame);
        auto* sideWidget = new QWidget(&frame);
        frame.setCenterWidget(centerWidget);
        if (places.contains("top"))
            frame.setTopWidget(new QWidget(&frame));
        if (places.contains("left"))
            frame.setLeftWidget(sideWidget);
        if (places.contains("right"))
            frame.setRightWidget(sideWidget);
        if (places.contains("bottom"))
            frame.setBottomWidget(sideWidget);
        if (places.contains("margin"))
            frame.setBottomMargin(5);
        // Qt holds back the resize event of a hidden widget until it is shown. The show() call
        // delivers it at once, so the geometry can be read without waiting.
        frame.resize(kFrameSize);
        frame.show();
        QCOMPARE(centerWidget->geometry(), center);
        // Rows that use no side widget carry a default QRect, which is invalid, and skip this
        // comparison.
        if (side.isValid())
            QCOMPARE(sideWidget->geometry(), side);
        if (places.contains("header"))
            QCOMPARE(frame.header()->geometry(), QRect(QPoint(0, 0), QPoint(399, 17)));
    }

    // Panes make their views at their first use, after the frame was laid
    // out: the view takes its place at once, below the title bar, not the
    // frame's corner at its own size (a strip beside it in a large window).
    void aWidgetPutInAfterTheLayoutTakesItsPlaceAtOnce()
    {
        TreeBaseFrame frame(nullptr, true);
        frame.resize(1200, 700);
        frame.show();
        auto* late = new QWidget(&frame);
        // The size differs from the place on purpose: 800 x 600 can only become the expected
        // rectangle if the frame itself resizes the widget.
        late->resize(800, 600);
        frame.setCenterWidget(late);
        QCOMPARE(late->geometry(), QRect(QPoint(0, 18), QPoint(1200, 699)));
        auto* top = new QWidget(&frame);
        // Adding the top widget must also move the center that is already there. The top covers
        // rows 17 to 47, so the center goes from row 18 down to row 49.
        frame.setTopWidget(top, 30);
        QCOMPARE(top->geometry(), QRect(QPoint(0, 17), QPoint(1199, 47)));
        QCOMPARE(late->geometry().top(), top->geometry().bottom() + 2);
    }

    void aSecondCenterWidgetTakesTheSamePlaceAndIsListedOnce()
    {
        TreeBaseFrame frame(nullptr, false);
        auto* first = new QWidget(&frame);
        auto* second = new QWidget(&frame);
        // A left width of 50 puts the center at column 52, the same distance of 2 as between 100
        // and 102 in the rows above.
        frame.setLeftWidget(new QWidget(&frame), 50);
        frame.setCenterWidget(first);
        frame.setCenterWidget(second);
        frame.resize(kFrameSize);
        frame.show();
        QVERIFY(first->isHidden());
        QVERIFY(second->isVisible());
        // The hidden widget has the geometry too, so it is already in place when its turn comes.
        QCOMPARE(first->geometry(), second->geometry());
        QCOMPARE(second->geometry().left(), 52);
        // Bringing back a known widget only changes which one is shown. The list keeps its first
        // order, with no second entry for the same pointer.
        frame.setCenterWidget(first);
        QCOMPARE(frame.centerWidgets(), QList<QWidget*>({first, second}));
        QCOMPARE(frame.centerWidget(), first);
        QVERIFY(second->isHidden());
    }

    void theTitleBarTextIsEmptyWithoutOne()
    {
        TreeBaseFrame titled(nullptr, true);
        titled.setHeaderText("Stations");
        QCOMPARE(titled.headerText(), QString("Stations"));
        TreeBaseFrame plain(nullptr, false);
        // Setting a text without a title bar is allowed: it is dropped, and reading it back gives
        // an empty string.
        plain.setHeaderText("Stations");
        QVERIFY(!plain.header());
        QCOMPARE(plain.headerText(), QString());
    }

    void theTitledFramesGetTheirTitleAndSheet_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("themed");
        QTest::newRow("station frame") << "station" << "Stations" << false;
        QTest::newRow("widget view") << "widget" << "" << true;
    }
    void theTitledFramesGetTheirTitleAndSheet()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(bool, themed);
        std::unique_ptr<TreeBaseFrame> frame;
        if (kind == "station")
            frame = std::make_unique<TreeStationFrame>();
        else
            frame = std::make_unique<TreeWidgetView>();
        QVERIFY(frame->header());
        QCOMPARE(frame->headerText(), title);
        const QString sheet = AppSettings::instance().styleSheet(StyleSheetFrame);
        // An empty sheet could let the themed comparison below pass without proving that a sheet
        // was set.
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(frame->styleSheet(),
                 themed ? scopedStyleSheet(sheet, QStringLiteral("QFrame"), frame->objectName()) : QString());
    }

    void aSavedSplitterStateWinsAndIsSharedByName_data()
    {
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<bool>("restored");
        QTest::newRow("same name") << "SharedSplitter" << true;
        QTest::newRow("other name") << "OtherSplitter" << false;
    }
    void aSavedSplitterStateWinsAndIsSharedByName()
    {
        QFETCH(QString, secondName);
        QFETCH(bool, restored);
        QList<int> saved;
        {
            // The block ends the first frame's life before the second is made, so the second can
            // take its sizes only from what was stored under the name.
            TreeBaseFrame first(nullptr, false);
            first.createSplitter("SharedSplitter", Qt::Horizontal);
            // addWidget() makes the splitter the parent of the label, which is then deleted with
            // it.
            first.splitter()->addWidget(new QLabel("a"));
            first.splitter()->addWidget(new QLabel("b"));
            first.resize(kFrameSize);
            first.show();
            first.splitter()->setSizes({100, 298});
            // QSplitter may adjust the sizes it is given, so the real ones are read back for the
            // later comparison.
            saved = first.splitter()->sizes();
            QCOMPARE(first.leftWidget(), first.splitter()->widget(0));
            QCOMPARE(first.rightWidget(), first.splitter()->widget(1));
        }
        TreeBaseFrame second(nullptr, false);
        second.createSplitter(secondName, Qt::Horizontal);
        // A frame keeps its first splitter: the second call changes neither the object nor its
        // name.
        second.createSplitter("Ignored", Qt::Vertical);
        QCOMPARE(second.splitter()->objectName(), secondName);
        second.splitter()->addWidget(new QLabel("a"));
        second.splitter()->addWidget(new QLabel("b"));
        second.resize(kFrameSize);
        second.show();
        // These sizes are the reverse of the stored ones and act as a default. With the same name
        // 100 and 298 stay, so the first is smaller; with the other name 298 and 100 apply.
        second.setSplitterSizes({298, 100});
        const QList<int> shown = second.splitter()->sizes();
        QCOMPARE(shown == saved, restored);
        QCOMPARE(shown.first() < shown.last(), restored);
    }

    void aFrameNeverLaidOutKeepsTheSavedSplitterState()
    {
        auto makeFrame = [](TreeBaseFrame& frame) {
            frame.createSplitter("UnshownSplitter", Qt::Horizontal);
            frame.splitter()->addWidget(new QLabel("a"));
            frame.splitter()->addWidget(new QLabel("b"));
        };
        QList<int> saved;
        {
            TreeBaseFrame shown(nullptr, false);
            makeFrame(shown);
            shown.resize(kFrameSize);
            shown.show();
            shown.splitter()->setSizes({100, 298});
            saved = shown.splitter()->sizes();
        }
        {
            // This frame is destroyed without ever being shown. Its splitter has no real sizes,
            // and they must not replace the state left by the frame before it.
            TreeBaseFrame hidden(nullptr, false);
            makeFrame(hidden);
        }
        TreeBaseFrame next(nullptr, false);
        makeFrame(next);
        next.resize(kFrameSize);
        next.show();
        next.setSplitterSizes({298, 100});
        QCOMPARE(next.splitter()->sizes(), saved);
    }

    void theFirstActivationPassesTheViewsStatusMessagesOn()
    {
        // The window is handed to nobody, yet the texts arrive in it. Declared first, it is
        // destroyed after the frame.
        RecordingWindow window;
        TreeBaseFrame frame(nullptr, false);
        auto* view = new AppWebBrowser(&frame);
        frame.setCenterWidget(view);
        // Sent before initPane(), this text must be missing from the list compared at the end,
        // which shows that activation makes the connection.
        emit view->page()->statusBarMessage("before");
        frame.initPane();
        QVERIFY(frame.isInitialized());
        emit view->page()->statusBarMessage("after");
        QCOMPARE(window.statusTexts, QStringList({"after"}));
    }

    void aPageLoadShowsLoadingUntilItsEnd()
    {
        RecordingWindow window;
        TreeBaseFrame frame(nullptr, false);
        auto* view = new AppWebBrowser(&frame);
        frame.setCenterWidget(view);
        // initPane() is not called in this case, so the test connects the load signals itself.
        connect(view, &QT_EXT::WebBrowser::signal_PageLoadStarted, &frame, &TreeBaseFrame::slot_PageLoadStarted);
        connect(view, &QT_EXT::WebBrowser::signal_PageLoadFinished, &frame, &TreeBaseFrame::slot_PageLoadFinished);
        view->setHtml("<html><body>x</body></html>");
        // The load ends in the event loop, which QTRY_VERIFY keeps running until the condition
        // holds or its time is up.
        QTRY_VERIFY(view->isPageLoaded());
        QVERIFY(window.statusTexts.contains("Loading..."));
        // Texts and timeouts are parallel lists. A timeout of 0 sets no time limit in Qt's status
        // bar, so the text goes away through the restore counted below.
        QCOMPARE(window.statusTimeouts.at(window.statusTexts.indexOf("Loading...")), 0);
        QVERIFY(window.statusTextRestored >= 1);
    }

    void aLoadTheProgramStartsAnnouncesNoStart()
    {
        AppWebBrowser view;
        QSignalSpy started(&view, &QT_EXT::WebBrowser::signal_PageLoadStarted);
        QSignalSpy finished(&view, &QT_EXT::WebBrowser::signal_PageLoadFinished);
        // This covers one load only: the first setHtml() finishes without a start signal, the
        // second, without this call, announces its start again.
        view.setLoading();
        view.setHtml("<html><body>x</body></html>");
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(started.count(), 0);
        view.setHtml("<html><body>y</body></html>");
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(started.count(), 1);
    }
};

VELMORA_TEST_MAIN(TestTreeBaseFrame)
#include "test_treebaseframe.moc"
