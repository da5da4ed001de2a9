/*
 * Runs the cover art and artist lookups of a BassQt stream against a local HTTP server that takes
 * the place of the Last.fm service. The service addresses are static settings shared by all
 * streams, so init points them at the server before each test and cleanup puts them back. Within a
 * test, CoverArtEvents records the signals of one stream; the test starts a lookup, waits for a
 * recorded event or a request at the server, and then checks the state of the stream.
 */
#include "bassqt/bassqt.h"
#include "bassqt/constants.h"
#include "bassqt/lastfm.h"
#include "tests/bassqt/streamsong.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <memory>

using BASS::BassQt;
using BASS::CoverArt;
using BASS::LastFM;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

// The fetch events and statuses a window gets from one stream.
struct CoverArtEvents
{
    explicit CoverArtEvents(BassQt& stream)
    {
        QObject::connect(&stream, &BassQt::sig_coverArtReady, &receiver,
                         [this, &stream](BassQt* from, CoverArt::coverArtType type) {
                             // The flag can only fall from true to false, so one signal naming
                             // another sender stays visible at the end. It also stays true when no
                             // signal came, which is why the tests check types or statuses as
                             // well.
                             fromTheStream = fromTheStream && from == &stream;
                             types << int(type);
                         });
        QObject::connect(&stream, &BassQt::sig_coverArtStatusChanged, &receiver,
                         [this, &stream](BassQt* from, CoverArt::status status) {
                             fromTheStream = fromTheStream && from == &stream;
                             statuses << int(status);
                         });
    }

    // Context object of both connections: when it is destroyed Qt drops them, so the lambdas
    // cannot run with a dangling this. The tests declare the recorder after the stream, so it goes
    // first.
    QObject receiver;
    QList<int> types;
    QList<int> statuses;
    bool fromTheStream = true;
};

} // namespace

class TestStreamCoverArt : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->start());
        m_base = m_server->url(QString()).toString();
        // Must be read before setServices replaces the values, or cleanup would restore the
        // address of a stopped server.
        m_defaults = CoverArt::services();
        CoverArt::setServices({m_base, QStringLiteral("key")});
        LastFM::setServiceUrls(m_base, m_base);
    }
    void cleanup()
    {
        CoverArt::setServices(m_defaults);
        LastFM::setServiceUrls(BASS::kLastFmServiceUrl, BASS::kLastFmSiteUrl);
        m_server.reset();
    }

    void aKnownPictureOfTheCurrentSongComesNamedWithTheStream()
    {
        m_server->route("/cover.png", HttpRoute::text(MediaFixtures::png(QSize(4, 4)), "image/png"));
        BassQt stream;
        CoverArtEvents events(stream);
        stream.GetSong() = streamSong(QStringLiteral("Band"), QStringLiteral("Tune"));
        stream.GetSong().SetCoverArt(m_base + QStringLiteral("/cover.png"));
        stream.DownloadCoverArt(CoverArt::SOURCE_LASTFM);
        QTRY_VERIFY_WITH_TIMEOUT(events.types.contains(CoverArt::COVER_ART_FILE_END), 10000);
        QVERIFY(events.fromTheStream);
        QVERIFY(!stream.GetCoverArt()->GetAlbumInfo()->GetCoverImage().isNull());
        QCOMPARE(m_server->lastRequest().path(), QByteArray("/cover.png"));
    }

    void theChosenSourceIsAsked()
    {
        BassQt stream;
        CoverArtEvents events(stream);
        stream.DownloadCoverArt(streamSong(QStringLiteral("Band"), QStringLiteral("Tune")), CoverArt::SOURCE_LASTFM);
        // No route is registered here; the test needs just the request to arrive, not a useful
        // reply.
        QVERIFY(m_server->waitForRequests(1));
        QVERIFY(m_server->lastRequest().target.contains("method=track.getinfo"));
        QVERIFY(events.statuses.contains(CoverArt::STATUS_SEARCHING_COVER_ART));
        QVERIFY(events.fromTheStream);
    }

    void artistInformationIsPendingUntilItsPageArrives()
    {
        HttpRoute slow = HttpRoute::text("<div id=\"wiki\">Band text</div>", "text/html");
        // The 30 byte body goes out in 8 pieces of 4 bytes or less, 50 ms apart, so the page is
        // still under way while the pending checks below run.
        slow.pieceSize = 4;
        slow.pieceDelayMs = 50;
        m_server->route("/music/band/+wiki", slow);
        BassQt stream;
        CoverArtEvents events(stream);
        stream.GetSong() = streamSong(QStringLiteral("Band"), QStringLiteral("Tune"));
        QVERIFY(!stream.IsArtistInfoPending());
        stream.DownloadCoverArt(CoverArt::SOURCE_LASTFM, true);
        QVERIFY(stream.IsArtistInfoPending());
        QVERIFY(stream.IsArtistInfoPending(streamSong(QStringLiteral("Band"), QStringLiteral("Tune"))));
        // Same title but another artist is not pending: the artist decides.
        QVERIFY(!stream.IsArtistInfoPending(streamSong(QStringLiteral("Other"), QStringLiteral("Tune"))));
        QTRY_VERIFY_WITH_TIMEOUT(events.types.contains(CoverArt::COVER_ART_ARTIST_INFO_END), 10000);
        QVERIFY(!stream.IsArtistInfoPending());
        QVERIFY(stream.GetCoverArt()->GetArtistInfo().contains(QStringLiteral("Band text")));
    }

    void aStopOfTheChannelStopsTheFetcher()
    {
        HttpRoute slow = HttpRoute::text("<div id=\"wiki\">text</div>", "text/html");
        slow.pieceSize = 2;
        slow.pieceDelayMs = 100;
        m_server->route("/music/band/+wiki", slow);
        QVERIFY(BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        BassQt stream;
        QVERIFY(stream.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), 0, true));
        // The song is passed in and never set on the stream, so the pending checks have to name it
        // too.
        stream.DownloadArtistInfo(streamSong(QStringLiteral("Band"), QStringLiteral("Tune")));
        QVERIFY(stream.IsArtistInfoPending(streamSong(QStringLiteral("Band"), QStringLiteral("Tune"))));
        QVERIFY(stream.Stop(0));
        // Checked without returning to the event loop: Stop itself must end the pending state,
        // long before the 13 slow pieces could have arrived.
        QVERIFY(!stream.IsArtistInfoPending(streamSong(QStringLiteral("Band"), QStringLiteral("Tune"))));
        BASS::CBass::Free();
    }

private:
    std::unique_ptr<LocalHttpServer> m_server;
    QString m_base;
    CoverArt::Services m_defaults;
};

VELMORA_TEST_MAIN(TestStreamCoverArt)
#include "test_streamcoverart.moc"
