/*
 * Checks a view that joins similar artists, track pages and album covers: its layout, its headers
 * and its loading of artist names. initTestCase() points the Last.fm addresses at a loopback
 * server, which the loading tests give a reply before they ask. Requests are cleared before each
 * test, but routes stay until replaced. Each test makes its own AlbumsView, so only the server is
 * shared.
 */
#include "bassqt/lastfm.h"
#include "player/dialogs/panelheader.h"
#include "player/panes/albumsview.h"
#include "player/panes/treeartisttracks.h"
#include "player/panes/treewidgetview.h"
#include "player/storage/appsettings.h"
#include "qtextlib/pictureflow.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The slash in the name is encoded as %2F, so the name stays one path segment.
const QByteArray kSimilarPath = "/2.0/artist/AC%2FDC/similar.txt";

QStringList similarItems(const AlbumsView& view)
{
    QStringList items;
    for (int row = 0; row < view.similarList()->count(); ++row)
        items << view.similarList()->item(row)->text();
    return items;
}

// The page must be a TreeWidgetView, as the result of the cast is used directly.
QString headerOf(QWidget* page)
{
    return qobject_cast<TreeWidgetView*>(page)->headerText();
}

// Two short lines, two names with an entity and with commas, then 41 more.
QByteArray fortyFiveSimilarLines()
{
    // The first two lines have too few fields and must be skipped. Only the first two commas of a
    // line separate fields; the one in "Earth, Wind & Fire" belongs to the name.
    QByteArray reply = "onlyone\n0.9,two fields\n1.0,m1,AC&amp;DC\n0.95,m2,Earth, Wind & Fire\n";
    for (int i = 10; i < 51; ++i)
        reply += "0.5,m" + QByteArray::number(i) + ",Name " + QByteArray::number(i) + "\n";
    return reply;
}

} // namespace

// The albums view: its places and headers, the hosted lists and the similar
// artists it loads itself.
class TestAlbumsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Its first use sets the built-in addresses.
        AppSettings::instance();
        // Has to follow the first use of the settings, or the built-in addresses would replace
        // these.
        BASS::LastFM::setServiceUrls(m_server.url(QString()).toString(), m_server.url(QString()).toString());
    }

    void init() { m_server.clearRequests(); }

    void similarLeftTracksInTheMiddleAlbumsAtTheBottom()
    {
        AlbumsView view;
        view.resize(800, 600);
        view.show();
        QCOMPARE(view.leftWidget(), view.similarList()->parentWidget());
        QCOMPARE(view.bottomWidget(), view.albumFlow()->parentWidget());
        QVERIFY(qobject_cast<QStackedWidget*>(view.centerWidget()));
        // The frame's places: the left one ends at its width, the bottom
        // one's height is taken from the center.
        QCOMPARE(view.leftWidget()->geometry().right(), 150);
        QCOMPARE(view.bottomHeight(), 160);
        // right() and bottom() give the last pixel inside a rectangle, so a strict comparison
        // means that the places don't overlap.
        QVERIFY(view.leftWidget()->geometry().right() < view.centerWidget()->geometry().left());
        QVERIFY(view.centerWidget()->geometry().bottom() < view.bottomWidget()->geometry().top());
        QVERIFY(view.similarList()->isSortingEnabled());
        for (QWidget* page : QList<QWidget*>({view.leftWidget(), view.bottomWidget(), view.currentPage()})) {
            const auto* frame = qobject_cast<TreeWidgetView*>(page);
            // isVisible() is true only if the parents are shown too, so the view has to be shown
            // first.
            QVERIFY(frame && frame->header() && frame->header()->isVisible());
        }
    }

    void theHeadersNameWhatTheyShow()
    {
        AlbumsView view;
        QCOMPARE(headerOf(view.leftWidget()), QString("Similar artists"));
        QCOMPARE(headerOf(view.bottomWidget()), QString("Albums (Albums)"));
        QCOMPARE(view.currentPage()->headerText(), QString("Top tracks"));
        view.showPlaylist();
        // Changing to the playlist doesn't name it: the header stays empty until
        // updateTracksHeader() or setTracksHeader() fills it.
        QCOMPARE(view.currentPage()->headerText(), QString());
        view.updateTracksHeader();
        QCOMPARE(view.currentPage()->headerText(), QString("Playlist"));
        view.setTracksHeader("Road trip");
        QCOMPARE(view.currentPage()->headerText(), QString("Road trip"));
        view.showTopTracks();
        QCOMPARE(view.currentPage()->headerText(), QString("Top tracks"));
        view.setAlbumsHeader("Daft Punk");
        QCOMPARE(headerOf(view.bottomWidget()), QString("Albums (Daft Punk)"));
        view.setSimilarToolTip("Like AC/DC");
        QCOMPARE(qobject_cast<TreeWidgetView*>(view.leftWidget())->header()->toolTip(), QString("Like AC/DC"));
    }

    void theTrackListsAreThoseOfTheirPages()
    {
        AlbumsView view;
        TreeArtistTracks* top = view.topTracks();
        TreeArtistTracks* playlist = view.playlistTracks();
        QVERIFY(top && playlist && top != playlist);
        for (const TreeArtistTracks* list : {top, playlist}) {
            QVERIFY(list->hasOwnMenu());
            QVERIFY(!list->hasPlayButton());
        }
        QCOMPARE(view.currentTracks(), top);
        view.showPlaylist();
        QCOMPARE(view.currentTracks(), playlist);
    }

    void givenNamesAreDecodedAndSorted()
    {
        AlbumsView view;
        view.showDownloading();
        QCOMPARE(similarItems(view), QStringList({"Downloading..."}));
        // The given names must replace the "Downloading..." entry, not join it.
        view.setSimilarArtists({"Zed", "AC&amp;DC", "Mia"});
        QCOMPARE(similarItems(view), QStringList({"AC&DC", "Mia", "Zed"}));
    }

    void loadingTakesAtMostThirtyNamesFromLinesOfThreeFields()
    {
        HttpRoute slow = HttpRoute::text(fortyFiveSimilarLines());
        // The reply of 723 bytes goes out in 12 pieces, 50 ms apart, so the load lasts about half
        // a second and the 5 ms timer can look at the list meanwhile.
        slow.pieceSize = 64;
        slow.pieceDelayMs = 50;
        m_server.route(kSimilarPath, slow);
        AlbumsView view;
        QStringList whileLoading;
        QTimer watch;
        // Runs while loadSimilarArtists() waits, so that call must keep handling events. Only the
        // first look after the request has reached the server is kept.
        connect(&watch, &QTimer::timeout, &view, [&] {
            if (m_server.requestCount() > 0 && whileLoading.isEmpty())
                whileLoading = similarItems(view);
        });
        watch.start(5);
        view.loadSimilarArtists("AC/DC");
        watch.stop();
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.lastRequest().target, kSimilarPath);
        QCOMPARE(whileLoading, QStringList({"Loading similar artists..."}));
        QStringList expected = {"AC&DC", "Earth, Wind & Fire"};
        // Two names are listed above, so 28 of the numbered ones, 10 to 37, fill up the thirty;
        // the other 13 are left out.
        for (int i = 10; i < 38; ++i)
            expected << QString("Name %1").arg(i);
        expected.sort();
        QCOMPARE(similarItems(view), expected);
    }

    void aFailedLoadLeavesTheListEmpty()
    {
        // Replaces the slow reply that an earlier test may have left on this path.
        m_server.route(kSimilarPath, HttpRoute::withStatus(404));
        ModalBoxHelper boxes;
        AlbumsView view;
        // Gives the list an entry first, so that a count of 0 shows that the failed load removed
        // it.
        view.setSimilarArtists({"Old"});
        view.loadSimilarArtists("AC/DC");
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(view.similarList()->count(), 0);
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestAlbumsView)
#include "test_albumsview.moc"
