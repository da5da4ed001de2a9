/*
 * Checks that links from an HTML station view work with the main window, both when clicked and
 * when dropped on a tool bar. Clicks go directly to the view's linkClicked, and drops are sent to
 * the window as synthetic drag events. A subclass of the window supplies the tool bar and the drag
 * source, which such events cannot provide. The view must hold the station before its link is
 * used, since the link carries only a command and a station id.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/treestationview.h"
#include "player/playback/appstream.h"
#include "player/storage/presets.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

#include <memory>

using namespace PlayingTesting;
using TestSupport::ModalBoxHelper;

namespace {

// The window with the tool bar and the drag's source a drop has chosen by
// the test.
class ViewDropWindow : public Saffrel
{
public:
    // Both overrides ignore the event and return what the test has set, so the position of the
    // drop does not matter. Until target and source are set they return null.
    QToolBar* stationDropToolBar(QDropEvent*) override { return target; }
    const QObject* dropSource(const QDropEvent*) const override { return source; }
    QToolBar* target = nullptr;
    const QObject* source = nullptr;
};

bool dropLink(Saffrel& window, const QString& link)
{
    // The data lives on the stack, which is enough because sendEvent delivers each event before it
    // returns. The enter event goes first, as in a real drag, and only the drop's acceptance is
    // reported.
    QMimeData data;
    data.setUrls({QUrl(link)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
    return event.isAccepted();
}

Preset::PresetPtr viewStation(const QString& id, const QString& url)
{
    auto preset = Preset::PresetPtr::create(station(QStringLiteral("View ") + id, {url}));
    // Replaces the preset's id with the given one, so that a link built from the same id finds it.
    preset->setStationId(id);
    return preset;
}

void clickViewLink(TreeStationView& view, const QString& command, const QString& id)
{
    bool accept = true;
    view.linkClicked(QUrl(WebBrowserPage::commandLink(command, id)), &accept);
}

} // namespace

// The HTML station views with the real window: their links play and stop
// stations and, dropped on a tool bar, become station buttons.
class TestSaffrelStationViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
    }
    void cleanupTestCase() { m_world.reset(); }

    void aViewStationLinkDroppedOnAToolBarBecomesAButton()
    {
        ModalBoxHelper boxes;
        // The answer is set before the drop, so that a question box cannot hold up the test.
        boxes.answer(QMessageBox::No);
        ViewDropWindow window;
        window.target = window.mainToolBar;
        TreeStationView view;
        view.appendStation(viewStation("vd1", QStringLiteral("http://127.0.0.1:9/vd1")));
        window.source = &view;
        // The bar already has actions of its own, so the check is for one more than before and not
        // for a fixed number.
        const int buttons = window.mainToolBar->actions().size();
        QVERIFY(dropLink(window, WebBrowserPage::commandLink("cmd6", "vd1")));
        QVERIFY(!Saffrel::toolbarPresets().find("vd1").isNull());
        QCOMPARE(window.mainToolBar->actions().size(), buttons + 1);
    }

    void anOutsideLinkFromAViewMakesNoButton()
    {
        ViewDropWindow window;
        window.target = window.mainToolBar;
        TreeStationView view;
        view.appendStation(viewStation("vd2", QStringLiteral("http://127.0.0.1:9/vd2")));
        window.source = &view;
        const int buttons = window.mainToolBar->actions().size();
        // The drag source is a view here too, so only the kind of link differs from the test
        // above: a plain web address instead of a station command. The result of the drop is left
        // out, as just the number of buttons matters.
        dropLink(window, QStringLiteral("http://127.0.0.1:9/page.jpg"));
        QCOMPARE(window.mainToolBar->actions().size(), buttons);
    }

    void thePlayLinkPlaysAndASecondClickStops()
    {
        // Declared before the window, so it is destroyed after it and the server is still there
        // while the window shuts its stream down.
        TestSupport::IcyTestServer radio;
        QVERIFY(startRadio(radio));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        Saffrel window;
        setMainWindow(&window);
        TreeStationView view;
        view.appendStation(viewStation("vp1", radio.url(QStringLiteral("/vp1")).toString()));
        clickViewLink(view, "cmd6", "vp1");
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream(), 10000);
        QVERIFY(waitForPlaying(window.currentStream()));
        QVERIFY(window.isStationOpen("vp1"));
        // Sends exactly the same link again. Whether it plays or stops depends on the station
        // being open, and closing may take a while, hence the wait.
        clickViewLink(view, "cmd6", "vp1");
        QTRY_VERIFY_WITH_TIMEOUT(!window.isStationOpen("vp1"), 10000);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
};

VELMORA_TEST_MAIN(TestSaffrelStationViews)
#include "test_saffrel_stationviews.moc"
