/*
 * Drives the station forms of the main window against a local HTTP server and compares what
 * arrived there, down to the order and encoding of the fields. The setup routes the form pages and
 * points the report address and the like and share settings at test addresses, so it must run
 * before a form is sent. A test then starts an action, lets ModalBoxHelper answer or record the
 * dialogs, and reads the last request from the shared server. Requests are cleared between tests,
 * while settings stay until they are written again.
 */
#include "player/panes/stationproperties.h"
#include "player/services/brontalradioapi.h"
#include "player/services/stationforms.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

using namespace WindowTesting;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace WebFormsTest {

// Already percent-encoded, as it stands in a body: it decodes to "Velmora 1.80 (Norway)". The
// country matches the one initTestCase sets, so the two have to change together.
const QString kSourceField = "source=Velmora%201.80%20%28Norway%29";

// Writes straight to the settings file under the "Services" group, past the setters of
// AppSettings. Call it before the window or address that depends on the value is made.
void setService(const QString& key, const QString& value)
{
    StorageTest::writeIni(AppSettings::instance().settingsFilePath(), "Services/" + key, value);
}

QByteArray field(const QString& name, const QString& value)
{
    // The value alone is encoded, the name goes in as it is: field("comments", "Great #1") gives
    // comments=Great%20%231.
    return (name + "=").toUtf8() + QUrl::toPercentEncoding(value);
}

} // namespace WebFormsTest

using namespace WebFormsTest;

// The forms about stations as the maker's sites receive them, the thanks
// after they were taken, and the share pages.
class TestSaffrelWebForms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        AppSettings::instance().SetAppCountry("Norway");
        QVERIFY(m_server.start());
        for (const QByteArray path : {"/add_failed_station_post.php", "/add_new_station_post.php", "/likestation.aspx"})
            m_server.route(path, HttpRoute::text("ok"));
        // The same page under another base path answers 500, so a test can make a like fail just
        // by changing the base address.
        m_server.route("/broken/likestation.aspx", HttpRoute::withStatus(500));
        BrontalRadioAPI::setStationReportUrl(m_server.url().toString());
        setService("LikeService", m_server.url().toString());
        // One share address ends in a slash and the other does not; the share test expects a
        // single slash after the host from both.
        setService("FacebookShare", "https://facebook.test");
        setService("TwitterShare", "https://twitter.test/");
    }
    // Qt Test runs this before each test function. The checks for a request count of 0 rely on it,
    // since the server outlives the single test.
    void init() { m_server.clearRequests(); }

    void aReportWithoutWebsiteSendsAnEmptyWebsite()
    {
        Saffrel window;
        // The name holds spaces and an ampersand to show the encoding: a bare "&" would end the
        // name field early, so Rock%20%26%20Roll is expected.
        Preset station = PlayingTesting::station("Rock & Roll", {"http://127.0.0.1:9/rock"});
        station.setCountry("Norway");
        ModalBoxHelper boxes;
        window.reportFailedStation(&station);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Report sent. Thank you."});
        const auto request = m_server.lastRequest();
        QCOMPARE(request.path(), QByteArray("/add_failed_station_post.php"));
        // The whole body is compared, which also fixes the alphabetical order of the fields. The
        // website key is still sent, with nothing after its "=".
        QCOMPARE(request.body, "country=Norway&db_only=false&name=Rock%20%26%20Roll&" + kSourceField.toUtf8()
                                   + "&url=http%3A%2F%2F127.0.0.1%3A9%2Frock&website=");
    }

    // The handler fills in the form and presses OK while slot_suggestNewStation runs. It then
    // copies the form's preset to "edited", which the expected body is built from.
    void aSuggestionSendsTheEditedStation()
    {
        Saffrel window;
        Preset edited;
        ModalBoxHelper boxes;
        boxes.onDialog("StationPropertiesClass", [&edited](QDialog* dialog) {
            // The cast is unchecked, so it depends on the name given to onDialog picking out this
            // form.
            auto* editor = static_cast<StationProperties*>(dialog);
            Preset station = PlayingTesting::station("Suggested", {"http://127.0.0.1:9/s"});
            station.setWebsite("http://site.test");
            station.setComment("Great #1");
            editor->setPreset(&station);
            // The entry is looked up by its stored data, not its position, so reordering the list
            // does not change the choice.
            editor->cbStreamTypes->setCurrentIndex(editor->cbStreamTypes->findData(1));
            editor->buttonBox->button(QDialogButtonBox::Ok)->click();
            edited = editor->preset();
            // A refused form must not leave the test waiting.
            if (dialog->isVisible())
                dialog->reject();
        });
        window.slot_suggestNewStation();
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Suggestion sent - Thank you."});
        QCOMPARE(edited.stationName(), QString("Suggested"));
        // Country, state and genre were not set by the test, so they are taken from what the form
        // returned. Fixed text would tie the test to the form's defaults.
        const QByteArray expected = field("comments", "Great #1") + "&" + field("country", edited.country()) + "&"
                                    + field("country_state", edited.countryState()) + "&db_only=false&"
                                    + field("genre", edited.genre()) + "&name=Suggested&" + kSourceField.toUtf8()
                                    + "&url=http%3A%2F%2F127.0.0.1%3A9%2Fs&website=http%3A%2F%2Fsite.test";
        QCOMPARE(m_server.lastRequest().path(), QByteArray("/add_new_station_post.php"));
        QCOMPARE(m_server.lastRequest().body, expected);
    }

    void aCancelledSuggestionSendsNothing()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        boxes.onDialog("StationPropertiesClass", [](QDialog* dialog) { dialog->reject(); });
        window.slot_suggestNewStation();
        // A post would reach the server some time after the slot returns, so the test gives it 200
        // ms before counting.
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(boxes.texts().isEmpty());
    }

    void aLikeSendsTheStationIdAndThanksAfterward()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        window.likeStation("S1");
        // Checked straight after the call: the thanks may not appear before the server has
        // answered.
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Station liked. Thank you."});
        QCOMPARE(m_server.lastRequest().path(), QByteArray("/likestation.aspx"));
        QCOMPARE(m_server.lastRequest().body, QByteArray("station_id=S1"));
    }

    void aFailedPostShowsItsErrorNotTheThanks()
    {
        // The window adds its page to this base, which leads to /broken/likestation.aspx and its
        // status 500.
        setService("LikeService", m_server.url("/broken").toString());
        Saffrel window;
        ModalBoxHelper boxes;
        window.likeStation("S1");
        QVERIFY(boxes.waitForBoxes(1));
        // The wording of the error is left open; the test asks that it does not thank the user and
        // that the box is marked critical.
        QVERIFY(!boxes.texts().first().contains("Thank you"));
        QCOMPARE(boxes.boxes().first().icon, QMessageBox::Critical);
        // Put back by hand, because init clears requests but not settings.
        setService("LikeService", m_server.url().toString());
    }

    void theShareAddressesCarryTheEncodedText()
    {
        const QString text = "I'm listening to A & B #1";
        // The setting's trailing "/" is not doubled.
        const QString sharePage = m_server.url("/facebook_sharer_vl.php?t=").toString()
                                  + QString::fromLatin1(QUrl::toPercentEncoding(text));
        // The text is encoded twice, once as the "t" value of the share page and again with that
        // whole page as the "u" value. Its "&" becomes %26 and then %2526.
        QCOMPARE(StationForms::facebookShareUrl(text), "https://facebook.test/sharer/sharer.php?u="
                                                           + QString::fromLatin1(QUrl::toPercentEncoding(sharePage)));
        QCOMPARE(StationForms::twitterShareUrl(text), "https://twitter.test/intent/tweet?text="
                                                          + QString::fromLatin1(QUrl::toPercentEncoding(text)));
    }

    void sharingWithoutAStreamOpensNothing()
    {
        Saffrel window;
        TestSupport::UrlCatcher catcher({"https"});
        ModalBoxHelper boxes;
        window.slot_shareTwitter();
        window.slot_shareFacebook();
        window.slot_shareLike();
        // Three slots are called but two boxes are expected, so one of them gives up without a
        // message.
        QCOMPARE(boxes.texts(), (QStringList{"Nothing playing", "Nothing playing"}));
        QVERIFY(catcher.opened.isEmpty());
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
    }

private:
    // Lives as long as the test object, because the addresses stored by initTestCase point to it
    // in the tests that follow.
    LocalHttpServer m_server;
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the class.
VELMORA_TEST_MAIN(TestSaffrelWebForms)
#include "test_saffrel_webforms.moc"
