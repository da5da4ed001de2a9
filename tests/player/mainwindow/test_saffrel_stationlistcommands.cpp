/*
 * Runs station commands against a main window and checks their effect on streams and on the forms
 * sent to a web service. Most start in a station list's context menu: the list reaches the window
 * through the global main window pointer, so that has to be set before an entry is chosen. Two
 * local radios make playing real, and a local HTTP server records the posted forms. Streams,
 * requests and messages arrive later than the call that causes them, so the tests wait for them
 * with a time limit.
 */
#include "player/panes/stationproperties.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::PopupMenuHelper;

namespace {

// A model-based list over one record, as the panes show their stations.
class WindowStationList
{
public:
    // Name and grouping are set before the tree is initialised, and the stations are handed over
    // last.
    explicit WindowStationList(const Preset& preset)
        : m_preset(preset)
    {
        m_view.setObjectName("TreeStationsWindowCommands");
        m_view.setGroupingAllowed(false);
        m_view.initTree();
        // The list points at the member preset, so the view shows the same object that preset()
        // returns, and a change made through either is seen by both.
        m_stations << &m_preset;
        m_view.setStationList(&m_stations);
    }

    TreeStations& view() { return m_view; }
    Preset& preset() { return m_preset; }

    // The menu's texts, after choosing the entry.
    QStringList choose(const QString& entry)
    {
        // The menu is opened inside run, which picks the given entry. With an empty entry the menu
        // is merely opened, which is enough to have it built.
        PopupMenuHelper menu;
        menu.run([&] { m_view.stationMenu(&m_preset, QPoint(5, 5)); }, entry);
        return menu.texts();
    }

private:
    // The view is declared last and therefore destroyed first, while the preset and the list it
    // points to still exist.
    Preset m_preset;
    QList<Preset*> m_stations;
    TreeStations m_view;
};

// The window the lists reach while the test runs, as main makes it.
class ListingProgramWindow
{
public:
    // The member window is complete before this body runs and is still alive while the
    // destructor's body resets the pointer, so the pointer never refers to a half-made or
    // destroyed window.
    ListingProgramWindow() { setMainWindow(&window); }
    ~ListingProgramWindow() { setMainWindow(nullptr); }
    // A copy's destructor would reset the global pointer while the first object's window is still
    // in use.
    ListingProgramWindow(const ListingProgramWindow&) = delete;
    ListingProgramWindow& operator=(const ListingProgramWindow&) = delete;

    Saffrel window;
};

// Waits for the wanted state, open or closed, since streams start and stop in the background.
// False means that the state was not reached within 10 seconds.
bool isStationStreamOpen(Saffrel& window, const QString& stationId, bool open)
{
    return TestSupport::waitFor([&] { return window.isStationOpen(stationId) == open; }, 10000);
}

} // namespace

// The station commands of the model-based lists carried out by the window.
class TestSaffrelStationListCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // The second radio gives the stream test an address different from the first one.
        QVERIFY(startRadio(m_other, "Velmora Other Radio"));
    }
    void cleanupTestCase() { m_world.reset(); }

    // The first menu entry depends on the station's state: "Play - List Radio" at first and "Stop
    // - List Radio" once the stream is open. value(0) gives an empty string for an empty menu, so
    // the comparison fails instead of reading past the end.
    void playAndStopFromTheStationMenu()
    {
        ListingProgramWindow program;
        Saffrel& window = program.window;
        TestSupport::ModalBoxHelper boxes;
        WindowStationList list(station("List Radio", {url(m_radio)}));
        const QString id = list.preset().stationId();
        QCOMPARE(list.choose("Play - List Radio").value(0), QString("Play - List Radio"));
        QVERIFY(isStationStreamOpen(window, id, true));
        QCOMPARE(list.choose("Stop - List Radio").value(0), QString("Stop - List Radio"));
        QVERIFY(isStationStreamOpen(window, id, false));
    }

    void aChosenStreamBecomesCurrentAndPlays()
    {
        ListingProgramWindow program;
        Saffrel& window = program.window;
        TestSupport::ModalBoxHelper boxes;
        WindowStationList list(station("Two Streams", {url(m_radio), url(m_other)}));
        list.preset().streams().at(1)->setStreamTypeCode(3);
        // Opening the menu without a choice comes first, as the streams' submenu is read right
        // after it.
        list.choose(QString());
        const QList<QAction*> entries = list.view().streamsMenu()->actions();
        // Checked before the second entry is used by index.
        QCOMPARE(entries.size(), 2);
        entries.at(1)->trigger();
        QCOMPARE(list.preset().currentUrl(), url(m_other));
        QVERIFY(isStationStreamOpen(window, list.preset().stationId(), true));
        // The current stream may still be null while the station connects, so it is tested before
        // its id is read, on every try.
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream() && window.currentStream()->GetStationID()
                                     == list.preset().stationId(), 10000);
    }

    // The user is thanked once the service took the form.
    void theFormsGoToTheMakersService_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("report") << "Report a problem" << QByteArray("/add_failed_station_post.php")
                                << QByteArray("db_only=false&name=Failing%20Radio&source=")
                                << "Report sent. Thank you.";
        QTest::newRow("like") << "Like the station" << QByteArray("/likestation.aspx")
                              << QByteArray("station_id=") << "Station liked. Thank you.";
    }
    void theFormsGoToTheMakersService()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ListingProgramWindow program;
        TestSupport::ModalBoxHelper boxes;
        // Known, so that no address look-up leaves the machine.
        AppSettings::instance().SetAppCountry("Spain");
        TestSupport::LocalHttpServer service;
        service.route(path, TestSupport::HttpRoute::text("ok"));
        QVERIFY(service.start());
        // Both service addresses are set after the server has started, because its port is part of
        // them. The report goes by the address set here, the like by the one in the settings file.
        BrontalRadioAPI::setStationReportUrl(service.url(QStringLiteral("/")).toString());
        StorageTest::writeIni(AppSettings::instance().settingsFilePath(), "Services/LikeService",
                              service.url().toString());
        WindowStationList list(station("Failing Radio", {url(m_radio)}));
        list.choose(entry);
        // Waiting for one request makes the access to the first recorded request below valid.
        QVERIFY(service.waitForRequests(1));
        QTRY_COMPARE(boxes.texts(), QStringList{message});
        const TestSupport::HttpRequest request = service.requests().at(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), path);
        QVERIFY2(request.body.contains(body), request.body.constData());
        // A like has to name the station by its id, while a report has to carry the country.
        // "(Spain)" appears in the form as "%28Spain%29", with its brackets percent-encoded.
        QVERIFY(request.body.contains(entry == "Like the station" ? list.preset().stationId().toUtf8() : "%28Spain%29"));
    }

    void aSuggestionSendsTheEditedStation_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    // The editor is filled in the same way in both rows and differs only in the button pressed, so
    // a missing request after Cancel is due to the button and not to an incomplete form.
    void aSuggestionSendsTheEditedStation()
    {
        QFETCH(bool, accept);
        ListingProgramWindow program;
        TestSupport::ModalBoxHelper boxes;
        AppSettings::instance().SetAppCountry("Spain");
        TestSupport::LocalHttpServer service;
        service.route("/add_new_station_post.php", TestSupport::HttpRoute::text("ok"));
        QVERIFY(service.start());
        BrontalRadioAPI::setStationReportUrl(service.url(QStringLiteral("/")).toString());
        boxes.onDialog("StationPropertiesClass", [accept](QDialog* dialog) {
            auto* editor = static_cast<StationProperties*>(dialog);
            editor->teStationName->setText("Brand New Radio");
            editor->teWebsite->setText("http://127.0.0.1:9/site");
            editor->cbStreamTypes->setCurrentIndex(editor->cbStreamTypes->findData(1));
            // The real button is clicked and not accept() called, so the editor's own checks on
            // the form take part.
            QAbstractButton* button =
                editor->buttonBox->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            button->click();
            // A form the editor refuses must not hold the test up.
            if (dialog->isVisible())
                dialog->reject();
        });
        WindowStationList list(station("Any Radio", {url(m_radio)}));
        program.window.slot_suggestNewStation();
        // After Cancel nothing may have been sent, and there is no request to look at.
        if (!accept) {
            QCOMPARE(service.requests().size(), 0);
            return;
        }
        QVERIFY(service.waitForRequests(1));
        QTRY_VERIFY(boxes.texts().contains("Suggestion sent - Thank you."));
        const QByteArray body = service.requests().at(0).body;
        QVERIFY2(body.contains("name=Brand%20New%20Radio"), body.constData());
        QVERIFY2(body.contains("website=http%3A%2F%2F127.0.0.1%3A9%2Fsite"), body.constData());
        QVERIFY2(body.contains("db_only=false"), body.constData());
    }

private:
    // Stations need the address as text. Building it in one place also lets the tests compare it
    // directly with currentUrl.
    static QString url(const IcyTestServer& server) { return server.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    IcyTestServer m_other;
};

VELMORA_TEST_MAIN(TestSaffrelStationListCommands)
#include "test_saffrel_stationlistcommands.moc"
