/*
 * Loads videos by id into the player page and checks the outcome from three sides: the colour at
 * the centre of the page, the signals of VideoPlayerBrowser, and the getters of the player widget.
 * Tests build their own PlayerPageFixture, tell its site what to answer, open the page and then
 * call loadPlayer. Signal spies are attached before the call they observe, so no early signal is
 * missed. Loading and playing go on in the event loop, so results are polled or waited for, mostly
 * up to kPlayTimeoutMs.
 */
#include "tests/support/compressedbody.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"
#include "tests/videoplayer/playerpagefixture.h"
#include "tests/videoplayer/testpage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using TestSupport::VideoFixtures;
using TestSupport::waitFor;

// Lets a Format travel inside a QVariant, which addColumn and QFETCH need for a column of this
// type.
Q_DECLARE_METATYPE(VideoFixtures::Format)

namespace {

// Far below the 256 MB the page unpacks to.
const qint64 kMostPageGrowth = 96 * 1024 * 1024;

// The wide margins leave room for lossy coding and colour conversion: (230,20,15) still counts as
// red, while (220,0,220) does not.
bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isBlue(const QColor& c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

// Takes the first argument of each recorded signal in the order of emission, so last() is the
// newest state.
QList<int> statesOf(const QSignalSpy& spy)
{
    QList<int> states;
    for (const QList<QVariant>& arguments : spy)
        states.append(arguments.at(0).toInt());
    return states;
}

QString colourText(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

// The player page with its embedded player: what it shows, what it
// reports through the bridge, and what the window's calls do to it.
class TestPlayerPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // An empty path means the fixture could not be had. Failing here makes QtTest skip the
        // test functions, so the reason is given once.
        for (auto format : {VideoFixtures::Mp4, VideoFixtures::WebM, VideoFixtures::Flv})
            QVERIFY2(!VideoFixtures::path(format).isEmpty(), qPrintable(TestSupport::MediaFixtures::lastError()));
    }

    // The fixture is red for its first second, blue for its second.
    void eachFormatShowsItsFramesInTurn_data()
    {
        QTest::addColumn<VideoFixtures::Format>("format");
        QTest::newRow("MP4") << VideoFixtures::Mp4;
        QTest::newRow("WebM") << VideoFixtures::WebM;
        QTest::newRow("FLV") << VideoFixtures::Flv;
    }

    void eachFormatShowsItsFramesInTurn()
    {
        QFETCH(VideoFixtures::Format, format);
        PlayerPageFixture page;
        page.site.addVideo("abc", format, "Colours");
        QVERIFY(page.open());
        page.view.loadPlayer("abc");
        QColor seen;
        // The predicate keeps each sample in seen, so a timeout reports the last colour that was
        // on the page.
        QVERIFY2(waitFor([&] { return isRed(seen = page.centre()); }, PlayerPageFixture::kPlayTimeoutMs), qPrintable(colourText(seen)));
        // Blue is awaited only after red was seen; a player that showed nothing but the second
        // half would already fail above.
        QVERIFY2(waitFor([&] { return isBlue(seen = page.centre()); }, PlayerPageFixture::kPlayTimeoutMs), qPrintable(colourText(seen)));
    }

    void aLoadedVideoReportsItsAddressInformationAndStates()
    {
        PlayerPageFixture page;
        // The quotes test the JSON sent with signal_videoChanged: left unescaped they would break
        // it, fromJson would give an empty object, and the id would compare as "".
        page.site.addVideo("abc", VideoFixtures::Mp4, "A \"quoted\" title");
        QVERIFY(page.open());
        QSignalSpy url(&page.view, &VideoPlayerBrowser::signal_videoChangedUrl);
        QSignalSpy video(&page.view, &VideoPlayerBrowser::signal_videoChanged);
        QSignalSpy states(&page.view, &VideoPlayerBrowser::signal_statusChange);
        page.view.loadPlayer("abc");

        QTRY_COMPARE_WITH_TIMEOUT(url.count(), 1, PlayerPageFixture::kPlayTimeoutMs);
        QCOMPARE(url.at(0).at(0).toString(), page.site.watchUrl("abc"));
        QTRY_COMPARE_WITH_TIMEOUT(video.count(), 1, PlayerPageFixture::kPlayTimeoutMs);
        const QJsonObject information = QJsonDocument::fromJson(video.at(0).at(0).toString().toUtf8()).object();
        QCOMPARE(information.value("id").toString(), QString("abc"));
        QCOMPARE(information.value("url").toString(), page.site.watchUrl("abc"));
        QCOMPARE(information.value("title").toString(), QString("A \"quoted\" title"));
        QCOMPARE(information.value("thumbnail").toString(), page.site.thumbnailUrl("abc"));
        // The duration has to be a JSON string. For the number 2, toString() would return an empty
        // string.
        QCOMPARE(information.value("duration").toString(), QString("2"));

        // Playing is searched for in the whole history, since the state may have moved on between
        // two polls. It also makes sure the list is not empty before last() is called on it.
        QTRY_VERIFY_WITH_TIMEOUT(statesOf(states).contains(VideoPlayerBrowser::Playing), PlayerPageFixture::kPlayTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(statesOf(states).last(), int(VideoPlayerBrowser::Ended), PlayerPageFixture::kPlayTimeoutMs);
        QCOMPARE(page.view.playerState(), int(VideoPlayerBrowser::Ended));
    }

    void aRefusedVideoReportsItsError_data()
    {
        // status is the HTTP answer set for the video, error the code expected as first argument
        // of signal_Error.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error");
        QTest::newRow("gone") << 404 << int(VideoPlayerBrowser::NotFound);
        QTest::newRow("private") << 403 << int(VideoPlayerBrowser::NotAllowed);
    }

    void aRefusedVideoReportsItsError()
    {
        QFETCH(int, status);
        QFETCH(int, error);
        PlayerPageFixture page;
        page.site.addRefusedVideo("refused", status);
        QVERIFY(page.open());
        QSignalSpy errors(&page.view, &VideoPlayerBrowser::signal_Error);
        page.view.loadPlayer("refused");
        // wait() notices only signals emitted after it is called, so the error has to come through
        // the event loop and not from inside loadPlayer.
        QVERIFY(errors.wait(PlayerPageFixture::kPlayTimeoutMs));
        QCOMPARE(errors.at(0).at(0).toInt(), error);
        QCOMPARE(errors.at(0).at(1).toString(), VideoPlayerBrowser::errorText(error));
    }

    // A watch page that unpacks past the limit of a page is stopped as it
    // grows: the video is not found, and the memory never holds the page.
    void aWatchPagePastItsLimitIsNotFound()
    {
        PlayerPageFixture page;
        // One MiB of spaces repeated 256 times: little to send, 268,435,456 bytes once unpacked.
        page.site.route("/watch?v=bomb", TestSupport::CompressedBody::route(QByteArray(1024 * 1024, ' '), 256,
                                                                              TestSupport::CompressedBody::Gzip, "text/html"));
        QVERIFY(page.open());
        QSignalSpy errors(&page.view, &VideoPlayerBrowser::signal_Error);
        // Made after open() and just before the load, so that the page's own start-up is kept out
        // of the growth.
        const TestSupport::PeakMemory memory;
        page.view.loadPlayer("bomb");
        QVERIFY(errors.wait(PlayerPageFixture::kPlayTimeoutMs));
        QCOMPARE(errors.at(0).at(0).toInt(), int(VideoPlayerBrowser::NotFound));
        QVERIFY2(memory.growthBytes() < kMostPageGrowth, qPrintable(QString::number(memory.growthBytes())));
    }

    void aStalledStreamBuffersAndStillStops()
    {
        PlayerPageFixture page;
        page.site.addStallingVideo("stalls", VideoFixtures::Mp4, "Stalls");
        QVERIFY(page.open());
        QSignalSpy states(&page.view, &VideoPlayerBrowser::signal_statusChange);
        page.view.loadPlayer("stalls");
        QTRY_COMPARE_WITH_TIMEOUT(page.view.playerState(), int(VideoPlayerBrowser::Buffering), PlayerPageFixture::kPlayTimeoutMs);
        // Buffering was reached first, so the stop meets a stream that is still waiting for data.
        // The state must follow within the default five seconds of QTRY_COMPARE.
        page.view.stopPlayer();
        QTRY_COMPARE(page.view.playerState(), int(VideoPlayerBrowser::NotStarted));
        // A stop must not be reported as a video that played to its end.
        QVERIFY(!statesOf(states).contains(VideoPlayerBrowser::Ended));
    }

    // Texts reach the player as they are, and its address keeps them in
    // its query; asking for their title starts nothing.
    void textsReachThePlayerAsTheyAre_data()
    {
        QTest::addColumn<QString>("text");
        // Pasted into a script unescaped, the first two would close the string and call
        // stopPlayer, the third would close the script element, and the line feed would break the
        // string literal. The last one holds the characters that split an address.
        QTest::newRow("single quote") << "a');stopPlayer('";
        QTest::newRow("double quote") << "a\");stopPlayer(\"";
        QTest::newRow("end of script") << "a</script><script>stopPlayer()</script>";
        QTest::newRow("line feed") << "a\nb";
        QTest::newRow("query") << "a&v=b#c";
    }

    void textsReachThePlayerAsTheyAre()
    {
        QFETCH(QString, text);
        PlayerPageFixture page;
        QVERIFY(page.open());
        QSignalSpy url(&page.view, &VideoPlayerBrowser::signal_videoChangedUrl);
        QSignalSpy states(&page.view, &VideoPlayerBrowser::signal_statusChange);
        QSignalSpy errors(&page.view, &VideoPlayerBrowser::signal_Error);
        page.view.loadPlayer(text);
        QTRY_COMPARE(page.player()->videoId(), text);
        QCOMPARE(url.count(), 1);
        // Without encoding, "a&v=b#c" would come back as "a": the ampersand ends the value and the
        // hash starts the fragment.
        QCOMPARE(QUrlQuery(QUrl(url.at(0).at(0).toString())).queryItemValue("v", QUrl::FullyDecoded), text);
        // The site has no video under these ids, so the load ends in an error. Waiting for it here
        // lets the count at the end show that the title request added none.
        QVERIFY(errors.wait(PlayerPageFixture::kPlayTimeoutMs));
        page.view.requestVideoTitle(text);
        // A marker sent after the title request; the checks below wait until it has run.
        page.view.runJavaScript("window.afterTitle = true");
        QTRY_VERIFY(TestPage::evaluate(&page.view, "window.afterTitle").toBool());
        QCOMPARE(page.player()->videoId(), text);
        QVERIFY(states.isEmpty());
        QCOMPARE(errors.count(), 1);
    }

    // What each call does to the playing player, read back from it.
    void theCallsChangeThePlayer_data()
    {
        QTest::addColumn<QString>("call");
        // The value picks the branch in the test and the row name is only a label, so a new row
        // needs a branch of its own.
        QTest::newRow("volume") << "volume";
        QTest::newRow("mute twice") << "mute";
        QTest::newRow("pause") << "pause";
        QTest::newRow("resize") << "resize";
    }

    void theCallsChangeThePlayer()
    {
        QFETCH(QString, call);
        PlayerPageFixture page(QSize(400, 300));
        page.site.addVideo("abc", VideoFixtures::Mp4, "Calls");
        QVERIFY(page.open());
        page.view.loadPlayer("abc");
        // The calls are meant for a running player, so none is made before Playing is reported.
        QTRY_COMPARE_WITH_TIMEOUT(page.view.playerState(), int(VideoPlayerBrowser::Playing), PlayerPageFixture::kPlayTimeoutMs);
        MpvPlayerWidget* player = page.player();
        if (call == "volume") {
            QSignalSpy volume(&page.view, &VideoPlayerBrowser::signal_volumeChanged);
            page.view.setVolume(40);
            QVERIFY(volume.wait());
            QCOMPARE(volume.at(0).at(0).toInt(), 40);
            QCOMPARE(player->volume(), 40);
        } else if (call == "mute") {
            // The call carries no value, so both directions are checked. Without the wait in
            // between, the second toggle could undo the first unseen.
            page.view.toggleMute();
            QTRY_VERIFY(player->isMuted());
            page.view.toggleMute();
            QTRY_VERIFY(!player->isMuted());
        } else if (call == "pause") {
            page.view.pausePlayer();
            QTRY_VERIFY(player->isPaused());
            QTRY_COMPARE(page.view.playerState(), int(VideoPlayerBrowser::Paused));
        } else if (call == "resize") {
            page.view.resizePlayer(QSize(320, 240));
            QTRY_COMPARE(player->size(), QSize(320, 240));
        }
    }
};

// A Q_OBJECT class declared in a .cpp file needs moc's output in the same translation unit, hence
// the include at the end.
VELMORA_TEST_MAIN(TestPlayerPage)
#include "test_playerpage.moc"
