/*
 * Fills a discovery panel from track records and reads its page back: which tracks get a row, how
 * marking moves the bold name, and what a click on the play picture sends. FilledPanel owns the
 * records and hands the panel pointers to them, so a test that replaces the records has to fill
 * again before it marks. The rank is the key of a row and of the lookup; in the marking tests
 * records.at(n) has rank n + 1.
 */
#include "player/panes/trackspanel.h"
#include "tests/player/panes/trackviewtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

using namespace TrackViewTesting;

namespace {

LastFMTracks::Track discoveryTrack(int rank, const QString& name)
{
    LastFMTracks::Track track;
    track.rank = rank;
    track.name = name;
    track.smallImage = QStringLiteral("http://img.test/%1.png").arg(rank);
    return track;
}

// A shown panel filled with tracks of the positions, named "Artist N - Song N".
struct FilledPanel
{
    explicit FilledPanel(const QList<int>& ranks)
    {
        for (int rank : ranks)
            records << discoveryTrack(rank, QStringLiteral("Artist %1 - Song %1").arg(rank));
        filled = fill();
    }

    bool fill()
    {
        QList<LastFMTracks::Track*> list;
        // The loop takes references, because the address of a loop copy would dangle after its
        // turn. The records are declared before the panel and so outlive it.
        for (LastFMTracks::Track& record : records)
            list << &record;
        return loadPage(panel, [&] { panel.setTracks(list); });
    }

    QWebElement name(int rank) { return element(panel, QStringLiteral("#idTrackName_%1").arg(rank)); }

    QList<LastFMTracks::Track> records;
    TracksPanel panel;
    bool filled = false;
};

} // namespace

// The music-discovery list: a play picture and the name per track, the
// playing one in bold.
class TestTracksPanel : public QObject
{
    Q_OBJECT
private slots:
    void rowsShowThePlayPictureAndTheNameOfNumberedTracks()
    {
        // The track of rank 0 gets no row, and those around it keep the order of the list.
        FilledPanel shown({1, 2, 0, 3});
        QVERIFY(shown.filled);
        QCOMPARE(shown.panel.rowsPerPage(), 50);
        QCOMPARE(rowKeys(shown.panel), QStringList({"1", "2", "3"}));
        QCOMPARE(shown.name(2).toPlainText(), QStringLiteral("Artist 2 - Song 2"));
        QVERIFY(shown.name(2).findFirst("b").isNull());
        const QWebElement picture = element(shown.panel, "#idCoverArt_2");
        QCOMPARE(picture.attribute("width"), QStringLiteral("24px"));
        QCOMPARE(picture.attribute("height"), QStringLiteral("24px"));
        QCOMPARE(picture.attribute("src"), QStringLiteral("qrc:/Saffrel/Resources/play_large_over.png"));
        // No bookmark links in this list.
        QVERIFY(element(shown.panel, "a[id^=\"urlAddToWishList_\"]").isNull());
    }

    void aListOf60TracksShows50OnTheFirstPage()
    {
        QList<int> ranks;
        for (int rank = 1; rank <= 60; ++rank)
            ranks << rank;
        FilledPanel shown(ranks);
        QVERIFY(shown.filled);
        // The ten tracks beyond the page size get no row on this page.
        QCOMPARE(rowKeys(shown.panel).size(), 50);
        QCOMPARE(rowKeys(shown.panel).first(), QStringLiteral("1"));
    }

    void markingMovesTheBoldName()
    {
        FilledPanel shown({1, 2, 3, 4, 5});
        QVERIFY(shown.filled);
        shown.panel.markPlayingTrack(shown.records.at(2));
        QCOMPARE(shown.name(3).findFirst("b").toPlainText(), QStringLiteral("Artist 3 - Song 3"));
        shown.panel.markPlayingTrack(shown.records.at(4));
        QVERIFY(shown.name(3).findFirst("b").isNull());
        QCOMPARE(shown.name(3).toPlainText(), QStringLiteral("Artist 3 - Song 3"));
        QCOMPARE(shown.name(5).findFirst("b").toPlainText(), QStringLiteral("Artist 5 - Song 5"));
        // Marking the same track twice must leave it bold, although the old and the new mark are
        // one name here.
        shown.panel.markPlayingTrack(shown.records.at(4));
        QCOMPARE(shown.name(5).findFirst("b").toPlainText(), QStringLiteral("Artist 5 - Song 5"));

        shown.panel.unmarkTrack();
        QVERIFY(shown.name(5).findFirst("b").isNull());
        // The mark stays across a fill: the next mark clears its name.
        QVERIFY(shown.fill());
        shown.panel.markPlayingTrack(shown.records.at(0));
        QVERIFY(shown.name(5).findFirst("b").isNull());
        QVERIFY(!shown.name(1).findFirst("b").isNull());
    }

    void aNameWithQuotesAndMarkupIsMarkedAsText()
    {
        // Holds what could break a script string, both quotes and the backslash, and what could be
        // read as HTML, a bold tag.
        const QString name = QStringLiteral("O'Neil \\ <b>x</b> - \"Song\"");
        FilledPanel shown({1});
        shown.records = {discoveryTrack(1, name), discoveryTrack(2, QStringLiteral("Other - Song"))};
        QVERIFY(shown.fill());
        QCOMPARE(shown.name(1).toPlainText(), name);
        shown.panel.markPlayingTrack(shown.records.at(0));
        // One bold element is the mark itself; a second would be the tag in the name parsed as
        // markup.
        QCOMPARE(shown.name(1).findAll("b").count(), 1);
        QCOMPARE(shown.name(1).findFirst("b").toPlainText(), name);
        shown.panel.markPlayingTrack(shown.records.at(1));
        QVERIFY(shown.name(1).findFirst("b").isNull());
        QCOMPARE(shown.name(1).toPlainText(), name);
    }

    void thePlayPictureAsksToPlayItsTrack()
    {
        FilledPanel shown({1, 2, 3});
        QVERIFY(shown.filled);
        WishListTesting::Received<LastFMTracks::Track> activated(&shown.panel, &TracksPanel::signal_trackActivated);
        TestSupport::PopupMenuHelper menu;
        QVERIFY(!menu.run([&] {
            // The click goes to the parent of the picture, which carries the action. The wait
            // stays inside run, so a menu opening in the meantime would be noticed.
            element(shown.panel, "#idCoverArt_2").parent().evaluateJavaScript("this.click()");
            QTRY_COMPARE(activated.count(), 1);
        }));
        const LastFMTracks::Track* played = activated.records.first();
        QCOMPARE(played, shown.panel.findTrack(2));
        QCOMPARE(played->name, QStringLiteral("Artist 2 - Song 2"));
        // No track has rank 7, and the lookup answers with null.
        QVERIFY(!shown.panel.findTrack(7));
    }
};

VELMORA_TEST_MAIN(TestTracksPanel)
#include "test_trackspanel.moc"
