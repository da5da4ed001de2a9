/*
 * Plays local radio streams in the main window and checks which picture ends up in the cover
 * label. A title set on a radio makes its stream look the track up at /2.0/ on a local HTTP
 * server, whose reply names /cover.png on the same server. The stream keeps the full picture,
 * while the label gets one fitted to its size. The server and the radios live for the whole run,
 * so init() restores the address, the successful reply and the first radio's empty title before
 * each test; other changes have to be undone by the test that makes them.
 */
#include "bassqt/constants.h"
#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/lyricsdlg.h"
#include "player/dialogs/lyricspanel.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QImage>
#include <QPixmap>
#include <QUrlQuery>

#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

// The label is wider than high and the cover is square, so the height decides the fit: 600x600
// scales by 150/600 and shows as 150x150. A picture fitted to the width would show as 200x200 and
// be noticed.
const QSize kLabelSize(200, 150);
const QSize kCoverSize(600, 600);
// Long enough that the animation can be checked after half of it, 2000 ms, and still end well
// within the waits of the test.
const int kShortCoverArtLimitMs = 4000;

// All three image sizes name the same picture, so the tests do not depend on which size is picked.
// QString::arg() replaces every %1 in the text, so one argument fills all three addresses.
QByteArray trackInfoReply(const QString& base)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><lfm status=\"ok\"><track><name>B</name>"
                          "<artist><name>A</name></artist><album position=\"1\"><artist>A</artist>"
                          "<title>The Album</title><image size=\"small\">%1/cover.png</image>"
                          "<image size=\"medium\">%1/cover.png</image><image size=\"large\">%1/cover.png</image>"
                          "</album></track></lfm>")
        .arg(base)
        .toUtf8();
}

// A proper answer that says the track is unknown. It ends a look-up at once, unlike the silent
// route used for the time limit.
const QByteArray kNotFoundReply =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><lfm status=\"failed\"><error code=\"6\">Track not found</error></lfm>";

// A label without a picture returns a null pixmap of size 0x0, so callers can poll this before a
// cover has arrived.
QSize shownSize(const Saffrel& window)
{
    return window.lblCoverArt->pixmap(Qt::ReturnByValue).size();
}

} // namespace

// The cover art of the current stream's track in the cover label.
class TestSaffrelCoverArt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_second, "Second Radio"));
        QVERIFY(m_covers.start());
        m_covers.route("/cover.png", HttpRoute::text(MediaFixtures::png(kCoverSize), "image/png"));
        // Saved before the replacement below, so that cleanupTestCase() can put the services back.
        m_defaults = BASS::CoverArt::services();
        // The other cover services are pointed at an address on this machine, which keeps their
        // requests off the network. Only the Last.fm look-up is given a server that replies.
        BASS::CoverArt::setServices({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key")});
        AppSettings::instance().SetCoverArtProvider(BASS::CoverArt::SOURCE_LASTFM);
    }
    void cleanupTestCase()
    {
        BASS::CoverArt::setServices(m_defaults);
        BASS::LastFM::setServiceUrls(QString::fromLatin1(BASS::kLastFmServiceUrl),
                                     QString::fromLatin1(BASS::kLastFmSiteUrl));
        m_world.reset();
    }
    void init()
    {
        // The address contains the server's port, so this relies on initTestCase() having started
        // the server.
        BASS::LastFM::setServiceUrls(base(), base());
        // Tests replace this route with a failing or silent one. Setting it again here means they
        // need not restore it, even when they stop early.
        m_covers.route("/2.0/", HttpRoute::text(trackInfoReply(base()), "text/xml"));
        // The radio is shared, and several tests set "A - B". Clearing the title first makes that
        // a change again, which is what starts a look-up.
        m_radio.setTitle(QByteArray());
    }
    // The scaling test stores false in some rows. With true restored, the windows of the other
    // tests start out stretching, so those that expect a fitted cover clear coverArtStretch
    // themselves.
    void cleanup() { AppSettings::instance().SetScaleCoverArt(true); }

    void aPictureIsScaledDownOnlyWhenLargerBothWays_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QSize>("shown");
        // The limits come from the 200x150 label. 600x600 exceeds both sides and becomes 150x150;
        // 600x100 exceeds only the width and stays as it is; 50x40 is not enlarged. With
        // stretching on, the pixmap keeps its 600x600 and the label scales it while painting.
        QTest::newRow("larger both ways") << QSize(600, 600) << false << QSize(150, 150);
        QTest::newRow("larger one way") << QSize(600, 100) << false << QSize(600, 100);
        QTest::newRow("smaller") << QSize(50, 40) << false << QSize(50, 40);
        QTest::newRow("stretched by the label") << QSize(600, 600) << true << QSize(600, 600);
    }

    void aPictureIsScaledDownOnlyWhenLargerBothWays()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, stretch);
        QFETCH(QSize, shown);
        // The stored option holds from the window's start.
        AppSettings::instance().SetScaleCoverArt(stretch);
        Saffrel window;
        QCOMPARE(window.actionStretch_cover_art->isChecked(), stretch);
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        // The picture is fitted to the label's size at that time, so the label is resized before
        // the picture is handed over.
        window.lblCoverArt->resize(kLabelSize);
        QPixmap cover(picture);
        cover.fill(Qt::darkGreen);

        // Hands the picture straight to the window, so this test covers the scaling without any
        // look-up.
        window.showCoverPicture(stream, cover, true);

        QTRY_COMPARE_WITH_TIMEOUT(shownSize(window), shown, 30000);
        QCOMPARE(window.lblCoverArt->hasScaledContents(), stretch);
        QCOMPARE(window.lblCoverArt->stream(), stream);
        window.slot_stopAll();
    }

    void aFoundCoverShowsFittedToTheLabel()
    {
        Saffrel window;
        // Without this the label would hold the full 600x600 picture and stretch it, and the wait
        // for 150x150 would time out.
        window.coverArtStretch = false;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        window.lblCoverArt->resize(kLabelSize);

        m_radio.setTitle("A - B");

        QTRY_COMPARE_WITH_TIMEOUT(shownSize(window), QSize(150, 150), 20000);
        QVERIFY(!window.isCoverArtBusy());
        // The stream keeps the picture at full size; only the label's copy is scaled. A label of
        // another size can therefore be served from the original.
        QCOMPARE(stream->coverArtPixmap().size(), kCoverSize);
        QCOMPARE(stream->GetSong().GetAlbum(), QStringLiteral("The Album"));
        QCOMPARE(window.lblCoverArt->toolTipCaption(), QStringLiteral("A - B"));
        window.slot_stopAll();
    }

    // The reply is parsed, the picture decoded and scaled on workers: the
    // window only sets the finished picture.
    void aTitleChangeWithALargeCoverKeepsTheWindowResponsive()
    {
        Saffrel window;
        // The start-up, which builds the panes, is not what is measured.
        window.slot_selectFavs();
        window.coverArtStretch = false;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        window.lblCoverArt->resize(kLabelSize);
        // Each run serves another colour, so the picture left by the run before cannot satisfy the
        // wait. All three also differ from a label that is still empty.
        const QList<QColor> colours {Qt::red, Qt::blue, Qt::darkYellow};
        int run = 0;
        const qint64 stall = TestSupport::longestStallOfRuns(colours.size(), [&] {
            // Read before run is incremented in the title below. The first run thus takes red with
            // the title "A - B1", the second blue with "A - B2", and each title counts as a new
            // track.
            const QColor colour = colours.at(run);
            m_covers.route("/cover.png", HttpRoute::text(MediaFixtures::png(kCoverSize, colour), "image/png"));
            m_radio.setTitle(QStringLiteral("A - B%1").arg(++run).toUtf8());
            // Size and colour are checked together. The point (75, 75) is the middle of the fitted
            // 150x150 picture, away from any edge softened by the scaling.
            QTRY_VERIFY_WITH_TIMEOUT(shownSize(window) == QSize(150, 150)
                                         && window.lblCoverArt->pixmap(Qt::ReturnByValue).toImage().pixelColor(75, 75)
                                             == colour,
                                     20000);
        });
        // init() does not set this route, so the usual cover is put back here, before the check
        // that could end the test.
        m_covers.route("/cover.png", HttpRoute::text(MediaFixtures::png(kCoverSize), "image/png"));
        // The measured stall is passed as the failure message, since the bare condition would not
        // show how far over the limit it was.
        QVERIFY2(stall < 50, qPrintable(QString::number(stall)));
        window.slot_stopAll();
    }

    void nothingFoundShowsTheNoCoverPictureAndGivesTheTrackTheLogo()
    {
        m_covers.route("/2.0/", HttpRoute::text(kNotFoundReply, "text/xml"));
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        window.lblCoverArt->resize(kLabelSize);
        // The station's logo: the stream's start shows it (again on each
        // start event), so the test takes whatever the label shows.
        QTRY_VERIFY_WITH_TIMEOUT(!window.lblLogo->pixmap(Qt::ReturnByValue).isNull(), 10000);

        m_radio.setTitle("A - B");
        // The new title clears the label; the no-cover picture comes back
        // only when the look-up has given up.
        QTRY_COMPARE_WITH_TIMEOUT(stream->GetSong().GetArtist(), QStringLiteral("A"), 10000);
        // The file name of the track info tells that the fallback to the logo is finished. The
        // comparisons after it need no further waiting.
        QTRY_COMPARE_WITH_TIMEOUT(stream->trackInfo().GetFile(), QStringLiteral("logo.jpg"), 20000);
        QCOMPARE(window.lblCoverArt->pixmap(Qt::ReturnByValue).toImage(), window.noCoverPixmap().toImage());
        QVERIFY(!window.isCoverArtBusy());
        const QPixmap logo = window.lblLogo->pixmap(Qt::ReturnByValue);
        QCOMPARE(stream->trackInfo().GetCoverArt().size(), logo.size());
        // If the logo and the no-cover picture had the same size, the size comparison above could
        // not tell them apart.
        QVERIFY(stream->trackInfo().GetCoverArt().size() != window.noCoverPixmap().size());
        // The logo goes into the track info only. The stream's own cover stays null, so the logo
        // is not mistaken for a cover that was found.
        QVERIFY(stream->coverArtPixmap().isNull());
        window.slot_stopAll();
    }

    // Twenty seconds in the program; the test sets a shorter limit. The
    // animation must still run halfway into it.
    void aLookUpThatNeverAnswersEndsItsAnimationAtTheTimeLimit()
    {
        // With -1 the route leaves the look-up unanswered throughout the test, so nothing but the
        // time limit can end it.
        HttpRoute silent;
        silent.silentRequests = -1;
        m_covers.route("/2.0/", silent);
        Saffrel window;
        // Checks the program's own limit before the next line replaces it, as the rest of the test
        // runs with the short one.
        QCOMPARE(window.coverArtTimeLimit(), 20000);
        window.setCoverArtTimeLimit(kShortCoverArtLimitMs);
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);

        m_radio.setTitle("A - B");
        QTRY_VERIFY_WITH_TIMEOUT(window.isCoverArtBusy(), 10000);
        QCOMPARE(window.lblCoverArt->movie() != nullptr, true);
        // Half of the 4000 ms limit. An animation that stopped early would be caught by the check
        // after this wait.
        QTest::qWait(kShortCoverArtLimitMs / 2);
        QVERIFY(window.isCoverArtBusy());

        QTRY_VERIFY_WITH_TIMEOUT(!window.isCoverArtBusy(), 10000);
        // After the time limit the label is left empty, unlike the not-found case, where it shows
        // the no-cover picture.
        QVERIFY(window.lblCoverArt->pixmap(Qt::ReturnByValue).isNull());
        window.slot_stopAll();
    }

    void aStreamThatIsNotCurrentKeepsItsCoverUntilItIs()
    {
        Saffrel window;
        window.coverArtStretch = false;
        // The stream connected last becomes the current one, so the second radio has to be played
        // first.
        AppStream* other = play(window, m_second);
        AppStream* current = play(window, m_radio);
        QVERIFY(other && current);
        QCOMPARE(window.currentStream(), current);
        window.lblCoverArt->resize(kLabelSize);
        // Emptied so that a cover wrongly shown for the other stream would be seen in the check
        // after the download.
        window.lblCoverArt->clear();

        BASS::Song song;
        song.SetArtist(QStringLiteral("A"));
        song.SetTitle(QStringLiteral("B"));
        // Asks the stream directly instead of changing its radio's title, so only this stream has
        // a look-up to finish.
        other->DownloadCoverArt(song, BASS::CoverArt::SOURCE_LASTFM);

        QTRY_COMPARE_WITH_TIMEOUT(other->coverArtPixmap().size(), kCoverSize, 20000);
        QVERIFY(window.lblCoverArt->pixmap(Qt::ReturnByValue).isNull());

        // No new title is set here. The label has to take the cover that the stream already holds
        // and fit it at this point.
        window.setCurrentStream(other, true);
        QTRY_COMPARE_WITH_TIMEOUT(shownSize(window), QSize(150, 150), 30000);
        window.slot_stopAll();
    }

    // Both streams' look-ups find nothing at the same time: each asks
    // once more for its own song, whatever the other one asked.
    void eachStreamRetriesItsOwnLookUp()
    {
        m_covers.route("/2.0/", HttpRoute::text(kNotFoundReply, "text/xml"));
        Saffrel window;
        AppStream* other = play(window, m_second);
        AppStream* current = play(window, m_radio);
        QVERIFY(other && current);
        // Requests made while the streams were starting must not be counted.
        m_covers.clearRequests();

        m_second.setTitle("C - D");
        m_radio.setTitle("A - B");

        // Two streams with one look-up and one retry each make four. The sum alone would also
        // accept three and one, so the two counts are compared separately afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(lookUpsOf("A") + lookUpsOf("C"), 4, 20000);
        QCOMPARE(lookUpsOf("A"), 2);
        QCOMPARE(lookUpsOf("C"), 2);
        window.slot_stopAll();
        // init() clears only the first radio's title, so the second one is cleared here.
        m_second.setTitle(QByteArray());
    }

    // A look-up of the song's lyrics empties the lyrics window until it ends.
    void theLyricsLookUpEmptiesTheLyricsWindowUntilItEnds()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        window.slot_Lyrics();
        const LyricsPanel* panel = window.lyricsDialog()->findChild<LyricsPanel*>();
        // The panel has to hold some text beforehand, otherwise the emptying below would prove
        // nothing.
        QVERIFY(panel && !panel->toPlainText().isEmpty());
        // The test emits the stream's signals itself, so no lyrics service is involved. The start
        // signal must empty the panel; the end signal must make it show the lyrics stored in the
        // song in between.
        emit stream->sig_coverArtReady(stream, BASS::CoverArt::COVER_ART_LYRICS_START);
        QCOMPARE(panel->toPlainText(), QString());
        stream->GetSong().SetLyrics(QStringLiteral("Words of the song"));
        emit stream->sig_coverArtReady(stream, BASS::CoverArt::COVER_ART_LYRICS_END);
        QCOMPARE(panel->toPlainText(), QStringLiteral("Words of the song"));
        window.lyricsDialog()->close();
        window.slot_stopAll();
    }

private:
    QString base() const { return m_covers.url(QString()).toString(); }
    // The track look-ups of the artist that reached the service.
    int lookUpsOf(const QString& artist) const
    {
        int count = 0;
        for (const TestSupport::HttpRequest& request : m_covers.requests()) {
            // The artist is read from the parsed query. Requests for the picture carry no artist
            // and so are not counted.
            if (QUrlQuery(QString::fromUtf8(request.query())).queryItemValue(QStringLiteral("artist")) == artist)
                ++count;
        }
        return count;
    }
    // Connects a station for the radio and returns its stream once it plays, or null when
    // connecting or playing fails, so callers check the result before use. The port in the station
    // name keeps the two radios apart.
    AppStream* play(Saffrel& window, const IcyTestServer& server)
    {
        const QString url = server.url(QStringLiteral("/")).toString();
        const Preset preset = station(QStringLiteral("Radio %1").arg(server.url().port()), {url});
        AppStream* stream = window.connectStation(preset);
        return stream && waitForPlaying(stream) ? stream : nullptr;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    IcyTestServer m_second;
    LocalHttpServer m_covers;
    BASS::CoverArt::Services m_defaults;
};

VELMORA_TEST_MAIN(TestSaffrelCoverArt)
#include "test_saffrel_coverart.moc"
