/*
 * Feeds track links to a ListDlg and follows them through lookup, copy and save. A local HTTP
 * server plays the lookup service, and the id in each link decides whether the answer is good,
 * slow, without artist or a 404. The dialog finds the server through the settings file, which is
 * written once before the first test. Lookups run in the event loop, so tests that need results
 * wait with lookedUp() before they copy or save. ModalBoxHelper answers the file dialog and the
 * message boxes.
 */
#include "player/dialogs/listdlg.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using TestSupport::HttpRequest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace ListDlgTest {

// These two texts must match the dialog's own wording. lookedUp() tells by the first one that a
// row is still busy.
const QString kWorking = QStringLiteral("Working...");
const QString kFailed = QStringLiteral("Failed to download station information.");

// The service names the title, the artist and the album, then the length.
// Ids starting with "none" name no artist; "gone" ids are unknown (404);
// "slow" ids answer late.
HttpRoute lookupRoute()
{
    HttpRoute route;
    route.handler = [](const HttpRequest& request) {
        // Takes everything after the second colon: "uri=spotify:track:A1" gives "A1".
        const QString id = QString::fromUtf8(request.query()).section(':', 2);
        if (id.startsWith("gone"))
            return HttpRoute::withStatus(404);
        if (id.startsWith("none"))
            return HttpRoute::text("<track><name>Title</name></track>", "text/xml");
        // The id is built into title and artist, so "B5" becomes "AB5 - TB5" and shows which
        // answer ended up in which row.
        HttpRoute answer = HttpRoute::text(("<track><name>T" + id + "</name><artists><artist><name>A" + id
                                            + "</name></artist></artists><album><name>Album</name></album>"
                                              "<length>239.9</length></track>")
                                               .toUtf8(),
                                           "text/xml");
        if (id.startsWith("slow")) {
            // For "slow1" the answer is 144 bytes long, so it leaves in 9 pieces of 16 bytes, 20
            // ms apart. That leaves time for a second lookup to overlap if the dialog started one.
            answer.pieceSize = 16;
            answer.pieceDelayMs = 20;
        }
        return answer;
    };
    return route;
}

QStringList rowTexts(const ListDlg& dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.trackList()->count(); ++i)
        texts << dialog.trackList()->item(i)->text();
    return texts;
}

QList<int> checkStates(const ListDlg& dialog)
{
    QList<int> states;
    for (int i = 0; i < dialog.trackList()->count(); ++i) {
        const QListWidgetItem* row = dialog.trackList()->item(i);
        // -1 marks a row without a check box. It cannot clash with the Qt::CheckState values,
        // which are 0 to 2.
        states << ((row->flags() & Qt::ItemIsUserCheckable) ? int(row->checkState()) : -1);
    }
    return states;
}

// No checked row waits any more.
bool lookedUp(const ListDlg& dialog)
{
    for (int i = 0; i < dialog.trackList()->count(); ++i) {
        const QListWidgetItem* row = dialog.trackList()->item(i);
        // A checked row that still has its "Spotify track" placeholder is waiting for its turn. An
        // unchecked one keeps that text for good, so it must not count as waiting. An empty list
        // counts as done.
        if (row->text() == kWorking || (row->checkState() == Qt::Checked && row->text().startsWith("Spotify track")))
            return false;
    }
    return true;
}

void writePlaylist(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray playlistContent(const QString& path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from one that is merely empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace ListDlgTest

using namespace ListDlgTest;

// Dropped track links, looked up one after the other, copied or saved.
class TestListDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_server.route("/lookup/1/", lookupRoute());
        QVERIFY(m_server.start());
        // The address ends in "?uri=", so the track link can be appended to it directly.
        StorageTest::writeIni(AppSettings::instance().settingsFilePath(), "Services/SpotifyLookup",
                              m_server.url("/lookup/1/?uri=").toString());
    }
    // Empties the request log, so a test sees only its own lookups.
    void init() { m_server.clearRequests(); }

    void theFormHasItsControls()
    {
        ListDlg dialog;
        QCOMPARE(dialog.objectName(), QString("ListDlg"));
        QCOMPARE(dialog.windowTitle(), QString("Items"));
        QCOMPARE(dialog.size(), QSize(666, 361));
        QCOMPARE(dialog.findChild<QPushButton*>("btCopy")->text(), QString("Copy"));
        QCOMPARE(dialog.findChild<QPushButton*>("btSave")->text(), QString("Save as playlist"));
        QVERIFY(dialog.findChild<QListWidget*>("lwItems"));
    }

    void eachPartOfTheTextIsARow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("states");
        const int checked = Qt::Checked;
        QTest::newRow("two words") << "spotify:track:A1 spotify:track:B2"
                                   << QStringList({"Spotify track 1", "Spotify track 2"})
                                   << QList<int>({checked, checked});
        QTest::newRow("lines, the last ended") << "spotify:track:A1\nspotify:track:B2\n"
                                               << QStringList({"Spotify track 1", "Spotify track 2", ""})
                                               << QList<int>({checked, checked, -1});
        // The number in the placeholder is the row's position, not a count of links: the empty
        // line takes place 2, so the next link is track 3.
        QTest::newRow("an empty line between") << "spotify:track:A1\n\nspotify:track:B2"
                                               << QStringList({"Spotify track 1", "", "Spotify track 3"})
                                               << QList<int>({checked, -1, checked});
    }
    void eachPartOfTheTextIsARow()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, states);
        ListDlg dialog;
        dialog.lookUpSpotifyTracks(text);
        // Compared right after the call, before the event loop runs, so the rows still show their
        // placeholders.
        QCOMPARE(rowTexts(dialog), rows);
        QCOMPARE(checkStates(dialog), states);
    }

    // Each row ends with its track or a reason; only found tracks stay
    // checked, and an unchecked row is not looked up at all.
    void rowsAreLookedUpOneAfterTheOther()
    {
        ListDlg dialog;
        int mostWorking = 0;
        // Runs whenever a row changes and keeps the highest number of rows that were working at
        // once.
        connect(dialog.trackList()->model(), &QAbstractItemModel::dataChanged, &dialog,
                [&] { mostWorking = qMax(mostWorking, int(rowTexts(dialog).count(kWorking))); });
        // Six rows, each with its own outcome: a web link with a slow answer, an unknown id, a
        // track without artist, an album link, a good track, and one that is unchecked below.
        dialog.lookUpSpotifyTracks("http://open.spotify.com/track/slow1\nspotify:track:gone2\n"
                                   "spotify:track:none3\nspotify:album:X4\nspotify:track:B5\nspotify:track:C6");
        // Unchecked before the event loop gets a chance to reach this row.
        dialog.trackList()->item(5)->setCheckState(Qt::Unchecked);
        QTRY_VERIFY2(lookedUp(dialog), qPrintable(rowTexts(dialog).join('|')));
        QCOMPARE(rowTexts(dialog), QStringList({"Aslow1 - Tslow1", kFailed, "Nothing found", "Nothing found",
                                                "AB5 - TB5", "Spotify track 6"}));
        const int on = Qt::Checked;
        const int off = Qt::Unchecked;
        QCOMPARE(checkStates(dialog), QList<int>({on, off, off, off, on, off}));
        // A value of 1 shows that lookups did take place and that no two overlapped.
        QCOMPARE(mostWorking, 1);
        QStringList targets;
        for (const HttpRequest& request : m_server.requests())
            targets << QString::fromUtf8(request.target);
        // Four requests for six rows: the album link and the unchecked row are not sent. The web
        // link is turned into the spotify:track form first.
        QCOMPARE(targets, QStringList({"/lookup/1/?uri=spotify:track:slow1", "/lookup/1/?uri=spotify:track:gone2",
                                       "/lookup/1/?uri=spotify:track:none3", "/lookup/1/?uri=spotify:track:B5"}));
        // The length of 239.9 seconds is cut, not rounded: 239 is 3 * 60 + 59, so 03:59 and not
        // 04:00.
        QCOMPARE(dialog.checkedData(), QString("Aslow1 - Tslow1\t03:59\tAlbum\nAB5 - TB5\t03:59\tAlbum\n"));
        QCOMPARE(dialog.checkedTexts(), QString("Aslow1 - Tslow1\nAB5 - TB5\n"));
        dialog.slot_Copy();
        QCOMPARE(QApplication::clipboard()->text(), dialog.checkedData());
    }

    void savingIntoAnExistingPlaylist_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("boxes");
        QTest::newRow("Yes: added") << int(QMessageBox::Yes) << true << QByteArray("Old - One\nAA1 - TA1\n") << 1;
        QTest::newRow("No: replaced") << int(QMessageBox::No) << true << QByteArray("AA1 - TA1\n") << 1;
        QTest::newRow("Cancel: kept") << int(QMessageBox::Cancel) << true << QByteArray("Old - One\n") << 1;
        // Two boxes here: the question, then one more because the playlist could not be written.
        // The old content has to survive.
        QTest::newRow("unwritable: kept") << int(QMessageBox::No) << false << QByteArray("Old - One\n") << 2;
    }
    void savingIntoAnExistingPlaylist()
    {
        QFETCH(int, answer);
        QFETCH(bool, writable);
        QFETCH(QByteArray, after);
        QFETCH(int, boxes);
        QTemporaryDir folder;
        const QString path = folder.filePath("list.txt");
        writePlaylist(path, "Old - One\n");
        ListDlg dialog;
        // The second track finds nothing and loses its check mark, so only "AA1 - TA1" is left to
        // save.
        dialog.lookUpSpotifyTracks("spotify:track:A1 spotify:track:none2");
        QTRY_VERIFY(lookedUp(dialog));
        ModalBoxHelper helper;
        // The answers are set up before slot_Save, whose dialogs are modal and would otherwise
        // hold up the test.
        helper.answerFileDialog(path);
        helper.answer(QMessageBox::StandardButton(answer));
        {
            // The lock belongs to this inner block, so it is destroyed before the file is read
            // back and before the temporary folder is removed.
            std::unique_ptr<TestSupport::UnwritableFolder> locked;
            if (!writable)
                locked = std::make_unique<TestSupport::UnwritableFolder>(folder.path());
            dialog.slot_Save();
            QVERIFY2(helper.waitForBoxes(boxes), qPrintable(helper.texts().join('|')));
        }
        QCOMPARE(helper.texts().first(), QString("Do you wish to add to the playlist?"));
        QCOMPARE(playlistContent(path), after);
        // No helper file may be left beside the playlist, whichever answer was given.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"list.txt"});
    }

    void aNewPlaylistAsksNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("new.txt");
        ListDlg dialog;
        dialog.lookUpSpotifyTracks("spotify:track:A1");
        QTRY_VERIFY(lookedUp(dialog));
        ModalBoxHelper helper;
        helper.answerFileDialog(path);
        dialog.slot_Save();
        QCOMPARE(playlistContent(path), QByteArray("AA1 - TA1\n"));
        // The file did not exist, so there is nothing to add to or replace, and no box may appear.
        QVERIFY(helper.texts().isEmpty());
    }

private:
    // One server for the whole run. Its address is in the settings file, so it has to outlive
    // every test.
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestListDlg)
#include "test_listdlg.moc"
