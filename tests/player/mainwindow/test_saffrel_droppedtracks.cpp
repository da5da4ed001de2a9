/*
 * Drops text with music-service links on the main window and follows the tracks through the
 * look-up, the track list dialog and into the Playlist pane. A local server answers the look-ups;
 * its address is written to the settings file once, before any window exists. The dialog is
 * operated by a handler that each test registers before the drop. The kept playlist is forgotten
 * before each test, so the track counts start from zero.
 */
#include "player/dialogs/listdlg.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QSettings>

using namespace WindowTesting;
using TestSupport::HttpRequest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace DroppedTracksTest {

// The service names the title first, then the artist; ids starting with
// "none" are unknown to it.
HttpRoute lookupRoute()
{
    HttpRoute route;
    route.handler = [](const HttpRequest& request) {
        // The query is decoded first because the colons may arrive encoded.
        // "uri=spotify%3Atrack%3AA1" becomes "uri=spotify:track:A1", the part after "=" is the
        // track address, and its third colon-separated part is the id "A1".
        const QString uri = QUrl::fromPercentEncoding(request.query()).section('=', 1);
        const QString id = uri.section(':', 2);
        if (id.startsWith("none"))
            return HttpRoute::text("<track></track>", "text/xml");
        // The id is repeated in both names, so a test can tell which track an entry came from and
        // whether artist and title were swapped.
        return HttpRoute::text(("<track><name>Title " + id + "</name><artists><artist><name>Artist " + id
                                + "</name></artist></artists></track>")
                                   .toUtf8(),
                               "text/xml");
    };
    return route;
}

// Sends the enter event before the drop, as a real drag would. Both are delivered synchronously,
// so the data may live on the stack.
void dropText(Saffrel& window, const QString& text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

} // namespace DroppedTracksTest

using namespace DroppedTracksTest;

// Dropped music-service track links are looked up, chosen in the track
// list and added to the Playlist pane.
class TestSaffrelDroppedTracks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        m_server.route("/lookup", lookupRoute());
        QVERIFY(m_server.start());
        // The setting ends in "uri=", so the track address can be appended to it. It is written
        // after start() because the address includes the server's port.
        StorageTest::writeIni(AppSettings::instance().settingsFilePath(), "Services/SpotifyLookup",
                              m_server.url("/lookup?uri=").toString());
    }
    void init() { WishListTesting::forgetKeptPlaylist(); }

    void aTrackLinkIsReadInBothForms_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("uri");
        // Both forms reduce to the same track address: the query "?si=x" and any words after a
        // blank are cut off. An album page yields an empty string.
        QTest::newRow("address") << "spotify:track:6rqh" << "spotify:track:6rqh";
        QTest::newRow("web page") << "https://open.spotify.com/track/6rqh?si=x" << "spotify:track:6rqh";
        QTest::newRow("album page") << "https://open.spotify.com/album/6rqh" << "";
        QTest::newRow("words after") << "https://open.spotify.com/track/6rqh and more" << "spotify:track:6rqh";
    }
    void aTrackLinkIsReadInBothForms()
    {
        QFETCH(QString, link);
        QFETCH(QString, uri);
        QCOMPARE(ListDlg::trackUri(link), uri);
    }

    void checkedTracksReachThePlaylistPane()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        ModalBoxHelper boxes;
        // Registered before the drop, so the handler is in place when the dialog opens.
        boxes.onDialog("ListDlg", [](QDialog* dialog) {
            auto* list = static_cast<ListDlg*>(dialog);
            // Waits until the look-ups have filled the list. Three links were dropped, but "none3"
            // has no track and must not appear among the checked texts.
            QTRY_COMPARE(list->checkedTexts(), QString("Artist A1 - Title A1\nArtist B2 - Title B2\n"));
            // Row 1 is the B2 track. Unchecking it leaves A1 as the single track that may reach
            // the pane.
            list->trackList()->item(1)->setCheckState(Qt::Unchecked);
            dialog->accept();
        });
        dropText(window, "https://open.spotify.com/track/A1\nhttps://open.spotify.com/track/B2\n"
                         "https://open.spotify.com/track/none3");
        TreeArtistPlaylistFrame* pane = window.playlistFrame();
        QTRY_COMPARE(pane->tracks().size(), 1);
        QCOMPARE(pane->tracks().first()->GetArtistTitle(false), QString("Artist A1 - Title A1"));
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::PlaylistPane));
        // Unknown links among found ones are passed over without a message; the box is expected
        // only when nothing at all was found.
        QVERIFY(boxes.texts().isEmpty());
    }

    void noTrackFoundIsSaid()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        ModalBoxHelper boxes;
        boxes.onDialog("ListDlg", [](QDialog* dialog) {
            auto* list = static_cast<ListDlg*>(dialog);
            // The dialog shows the words as a row of its list. Accepting it must then bring up the
            // same words in a message box and leave the pane empty.
            QTRY_COMPARE(list->trackList()->item(0)->text(), QString("Nothing found"));
            dialog->accept();
        });
        dropText(window, "spotify:track:none1");
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Nothing found"});
        QVERIFY(window.playlistFrame()->tracks().isEmpty());
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestSaffrelDroppedTracks)
#include "test_saffrel_droppedtracks.moc"
