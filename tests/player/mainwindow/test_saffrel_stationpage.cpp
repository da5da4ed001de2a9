/*
 * Tests what the station page's links and the station editor do together with a real main window.
 * Links are handed straight to the page view's navigation slot, as if they had been clicked, and
 * the effect is read from the preset, the window's stream or the list beside the page. The page
 * has to be loaded before a station is set on it. A playing world and a local radio server are set
 * up once for the tests, while each test makes its own window.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/panes/stationpanel.h"
#include "player/panes/stationproperties.h"
#include "player/panes/treestations.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QNetworkRequest>
#include <QPushButton>
#include <QWebFrame>

#include <memory>


// The station page beside a list, run by the real window.
class TestSaffrelStationPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingTesting::PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(PlayingTesting::startRadio(m_radio));
    }
    void cleanupTestCase() { m_world.reset(); }

    void aPlayLinkPlaysThatStream()
    {
        Saffrel window;
        setMainWindow(&window);
        const QString address = m_radio.url(QStringLiteral("/")).toString();
        // Nothing in this test listens at the first address, so only the second stream can reach
        // the playing state. If the link's stream id were ignored and the first stream used, the
        // wait at the end would fail.
        Preset preset = PlayingTesting::station(QStringLiteral("Page Radio"), {QStringLiteral("http://127.0.0.1:9/other"), address});
        preset.streams().at(0)->setStreamId(QStringLiteral("FIRST"));
        preset.streams().at(1)->setStreamId(QStringLiteral("SECOND"));
        const QString streamId = QStringLiteral("SECOND");
        StationPanel panel;
        QTRY_VERIFY(panel.view()->isPageLoaded());
        panel.setStation(&preset);
        bool accept = true;
        const QUrl link(QStringLiteral("dravik://play_/") + streamId);
        panel.view()->slot_acceptNavigationRequest(panel.view()->page()->mainFrame(), QNetworkRequest(link),
                                                   QWebPage::NavigationTypeLinkClicked, accept);
        // The preset has to switch its stream before the slot returns, so this is checked without
        // waiting. The window's own stream may come later and is waited for.
        QCOMPARE(preset.currentStream()->streamId(), streamId);
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream(), 20000);
        QVERIFY(PlayingTesting::waitForPlaying(window.currentStream()));
    }

    // The editor's "Get Current Station" as the window wires it.
    void theEditorTakesTheStationPlaying_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("a station plays") << true;
        QTest::newRow("nothing plays") << false;
    }
    void theEditorTakesTheStationPlaying()
    {
        QFETCH(bool, playing);
        Saffrel window;
        setMainWindow(&window);
        const QString address = m_radio.url(QStringLiteral("/")).toString();
        // The station has to be playing before the button is clicked, because the dialog asks for
        // the current stream only at that moment.
        if (playing) {
            const Preset preset = PlayingTesting::station(QStringLiteral("Editor Radio"), {address});
            AppStream* stream = window.connectStation(preset);
            QVERIFY(stream && PlayingTesting::waitForPlaying(stream));
        }
        StationProperties dialog(nullptr, false);
        // The dialog is created by the test and not by the window, so the connection has to be
        // made here. The button's request reaches the window through it.
        connect(&dialog, &StationProperties::signal_GetCurrentStream, &window, &Saffrel::slot_GetCurrentStream);
        TestSupport::ModalBoxHelper boxes;
        dialog.btGetCurrent->click();
        QCOMPARE(boxes.texts(), playing ? QStringList() : QStringList{"No current station found"});
        // The name expected differs from the preset's "Editor Radio", so a dialog that merely
        // copied the preset's name would fail here.
        QCOMPARE(dialog.teStationName->text(), playing ? QString("Velmora Test Radio") : QString());
        QStringList urls;
        // Collects all entries of the box, so a surplus or duplicate address fails as well as a
        // missing one.
        for (int i = 0; i < dialog.cbURL->count(); ++i)
            urls << dialog.cbURL->itemText(i);
        QCOMPARE(urls, playing ? QStringList{address} : QStringList());
    }

    // The list beside the page selects the station and opens its menu.
    void theMenuLinkOpensTheListsMenu_data()
    {
        QTest::addColumn<QString>("stationId");
        QTest::addColumn<bool>("menu");
        QTest::newRow("listed") << "s2" << true;
        QTest::newRow("not listed") << "s9" << false;
    }
    void theMenuLinkOpensTheListsMenu()
    {
        QFETCH(QString, stationId);
        QFETCH(bool, menu);
        Saffrel window;
        setMainWindow(&window);
        PresetListTesting::PresetList list;
        list.add("s1", "Alpha", "Jazz");
        list.add("s2", "Beta", "Blues");
        TreeStations view;
        view.initTree();
        view.setStationList(&list.stations);
        Preset shown;
        shown.setStationId(stationId);
        // The name is "Beta" in both data rows, although s9 is not in the list. The entry must
        // thus be matched by id; a match by name would open the menu for the second row too.
        shown.setStationName(QStringLiteral("Beta"));
        StationPanel panel;
        panel.setStationList(&view);
        QTRY_VERIFY(panel.view()->isPageLoaded());
        panel.setStation(&shown);
        bool accept = true;
        TestSupport::PopupMenuHelper popup;
        // The click happens inside the helper's run, so the helper is already watching when a menu
        // opens. Its result says whether one did.
        const bool shownMenu = popup.run([&] {
            panel.view()->slot_acceptNavigationRequest(panel.view()->page()->mainFrame(),
                                                       QNetworkRequest(QUrl("dravik://menu_/" + stationId)),
                                                       QWebPage::NavigationTypeLinkClicked, accept);
        });
        QCOMPARE(shownMenu, menu);
        // A missing current preset is read as an empty id. For "s9" the link must therefore leave
        // the list with nothing selected, and for "s2" it must select that entry.
        QCOMPARE(view.currentPreset() ? view.currentPreset()->stationId() : QString(), menu ? stationId : QString());
    }

private:
    std::unique_ptr<PlayingTesting::PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelStationPage)
#include "test_saffrel_stationpage.moc"
