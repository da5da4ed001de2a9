/*
 * Checks which address radioTimeTune() asks for, with one local server playing both look-up sites.
 * Both service addresses in the shared settings file point at it, so the path of the request tells
 * which look-up was chosen: by id under /2.0/json/, by name under /search/. The call returns the
 * request id, or 0 when nothing is asked; the answer comes later through signal_httpReady with the
 * same id.
 */
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QWindow>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

// The directory client's look-ups of a station on TuneIn and RadioTime,
// answered through signal_httpReady with their request ids.
class TestBrontalRadioAPITuneIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_site.start());
        // Taken without the trailing slash, so that a path beginning with one can follow directly.
        const QString site = m_site.url().toString(QUrl::StripTrailingSlash);
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/TuneIn"), site);
        StorageTest::writeIni(StorageTest::sharedFile(), QStringLiteral("Services/RadioTime"), site);
        m_site.route("/2.0/json/TuneJson.aspx", HttpRoute::text("{\"Url\":\"x\"}"));
        m_site.route("/search/", HttpRoute::text("<html>search</html>"));
    }

    void init() { m_site.clearRequests(); }

    void theStationIsLookedUpByIdOrName_data()
    {
        QTest::addColumn<QString>("radioTimeId");
        QTest::addColumn<bool>("searchIfMissing");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reply");
        QTest::newRow("an id") << "42" << true << "/2.0/json/TuneJson.aspx?StationId=42" << "{\"Url\":\"x\"}";
        // The id 0 counts as no id. In the query R&B FM becomes R%26B%20FM, since a bare & would
        // begin a new parameter.
        QTest::newRow("id 0 searches") << "0" << true << "/search/?query=R%26B%20FM" << "<html>search</html>";
        QTest::newRow("no id searches") << "" << true << "/search/?query=R%26B%20FM" << "<html>search</html>";
        QTest::newRow("no id, no search") << "" << false << "" << "";
    }

    void theStationIsLookedUpByIdOrName()
    {
        QFETCH(QString, radioTimeId);
        QFETCH(bool, searchIfMissing);
        QFETCH(QString, target);
        QFETCH(QString, reply);
        Preset preset;
        preset.setStationName(QStringLiteral("R&B FM"));
        preset.setRadioTimeId(radioTimeId);
        BrontalRadioAPI api;
        QList<QPair<int, QString>> replies;
        connect(&api, &BrontalRadioAPI::signal_httpReady, this,
                [&](const QT_EXT::QHttpExt::httpInfo* record) { replies << qMakePair(record->id, record->text); });
        const int id = api.radioTimeTune(preset, searchIfMissing);
        // An empty target stands for no request, so there is no reply to wait for.
        if (target.isEmpty()) {
            QCOMPARE(id, 0);
            return;
        }
        QVERIFY(id != 0);
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 30000);
        QCOMPARE(replies.first(), qMakePair(id, reply));
        QCOMPARE(QString::fromUtf8(m_site.lastRequest().target), target);
    }

    void ctrlHeldSearchesWhateverTheId()
    {
        Preset preset;
        preset.setStationName(QStringLiteral("Jazz"));
        preset.setRadioTimeId(QStringLiteral("42"));
        // QTest sends key events to a window, so one is shown just for holding Ctrl down.
        QWindow window;
        window.show();
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        BrontalRadioAPI api;
        // With Ctrl down the id 42 is ignored: without leave to search nothing is asked, and with
        // it the name is searched for.
        const int withoutSearch = api.radioTimeTune(preset, false);
        const int id = api.radioTimeTune(preset, true);
        // Released before the checks, because a failing check returns at once and would leave Ctrl
        // down.
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        // The later tests of the class run with Ctrl up.
        QCOMPARE(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
        QCOMPARE(withoutSearch, 0);
        QVERIFY(id != 0);
        QVERIFY(m_site.waitForRequests(1));
        QCOMPARE(m_site.lastRequest().target, QByteArray("/search/?query=Jazz"));
    }

    void onlyWebAddressesAreAskedFor()
    {
        BrontalRadioAPI api;
        // The file and dravik schemes are refused with 0, whereas the http address below gets a
        // request id.
        QCOMPARE(api.httpGet(QStringLiteral("file:///etc/passwd")), 0);
        QCOMPARE(api.httpGet(QStringLiteral("dravik://play")), 0);
        QVERIFY(api.httpGet(m_site.url(QStringLiteral("/search/")).toString()) != 0);
    }

private:
    LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestBrontalRadioAPITuneIn)
#include "test_brontalradioapi_tunein.moc"
