/*
 * Drives the playlist pane through its public calls (text, file, paste, add, save, remove) and
 * compares the resulting entries, header, label words and files on disk. Playlist files and pasted
 * plain text are read in the background, so a signal spy is set up before the call and waited on
 * after it. Two things outlive a single pane, the files in the playlists folder and the kept
 * playlist; init clears both so that tests do not see each other's lists. Boxes, dialogs and menus
 * run inside the call that opens them, so the helper that answers them has to exist before that
 * call.
 */
#include "bassqt/trackinfo.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracks.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace WishListTesting;

namespace {

// "artist - title", and for a video entry "|" and its video id.
QStringList entryTexts(const TreeArtistPlaylistFrame& pane)
{
    // A video without an id ends in a bare bar, "A - B|", while a song ends without one. The two
    // kinds therefore stay apart in the comparisons even when the id is empty.
    QStringList texts;
    for (const TreeArtistPlaylistFrame::TrackPtr& track : pane.tracks())
        texts << track->GetArtistTitle(false) + (track->IsVideo() ? QStringLiteral("|") + track->GetVideoID() : QString());
    return texts;
}

// A file that cannot be opened gives a null string, which compares equal to an empty one. Callers
// cannot tell a missing file from an empty one by this alone.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Opening with WriteOnly drops the old content, so the bytes become the whole file. They are on
// disk once the QFile is destroyed at the end of this function, before a pane is told to read
// them. A failed QVERIFY here leaves only this helper: the calling test is marked failed but runs
// on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString playlistsFolder()
{
    return AppSettings::instance().playlistsFolder();
}

// Removes plain files and leaves subfolders alone. entryList returns a finished list of names, so
// deleting inside the loop does not disturb the iteration.
void emptyPlaylistsFolder()
{
    QDir folder(playlistsFolder());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

// The file read on the pane's worker and appended; false when its end did
// not come.
bool loadAndWait(TreeArtistPlaylistFrame& pane, const QString& path)
{
    // The spy must be connected before the load starts, or an early signal would be lost. wait
    // runs the event loop for up to 10 seconds, which is what lets the worker's result reach the
    // pane on this thread.
    QSignalSpy read(&pane, &TreeArtistPlaylistFrame::signal_fileRead);
    pane.loadPlaylistFile(path);
    return read.wait(10000);
}

// Pastes what the clipboard holds at the moment of the call, so the clipboard has to be set first.
// It suits plain text, which is added later; for HTML or an empty clipboard the tests call paste
// directly and check the result at once.
bool pasteAndWait(TreeArtistPlaylistFrame& pane)
{
    QSignalSpy pasted(&pane, &TreeArtistPlaylistFrame::signal_pasted);
    pane.paste();
    return pasted.wait(10000);
}

// The file or address each entry plays, "" for one that is searched.
QStringList entryFiles(const TreeArtistPlaylistFrame& pane)
{
    QStringList files;
    for (const TreeArtistPlaylistFrame::TrackPtr& track : pane.tracks())
        files << track->GetFile();
    return files;
}

} // namespace

class TestTreeArtistPlaylistFrame : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. Without it a
    // new pane would bring back the list kept by the previous row and show that row's saved files
    // as words.
    void init()
    {
        emptyPlaylistsFolder();
        forgetKeptPlaylist();
    }

    // An equal entry is skipped while the listed one is unplayed and of the same kind. After a
    // play "A - B" may be listed twice, and a video next to the equal song is a separate entry,
    // shown here as "A - B|" because it has no id yet.
    void addingSkipsUnplayedEqualEntries_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<bool>("playFirst");
        QTest::addColumn<bool>("asVideo");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("listed, not played") << QStringList{"A - B"} << false << false << QStringList{"A - B"};
        QTest::newRow("played before") << QStringList{"A - B"} << true << false << QStringList{"A - B", "A - B"};
        QTest::newRow("song and video") << QStringList{"A - B"} << false << true << QStringList{"A - B", "A - B|"};
    }

    void addingSkipsUnplayedEqualEntries()
    {
        QFETCH(QStringList, first);
        QFETCH(bool, playFirst);
        QFETCH(bool, asVideo);
        QFETCH(QStringList, entries);
        TreeArtistPlaylistFrame pane;
        pane.addTracks(songs(first), false, false);
        // The has-video-link flag is the played mark the pane goes by. Setting it between the two
        // adds is what lets the second "A - B" in; in the other rows it is set to false and
        // changes nothing.
        pane.tracks().first()->SetHasVideoLink(playFirst);
        pane.addTracks(songs({"A - B"}), false, asVideo);
        QCOMPARE(entryTexts(pane), entries);
        // The pane keeps its entries and the list shows rows. Both counts must agree, so a skipped
        // song may not leave a row behind.
        QCOMPARE(pane.trackList()->trackCount(), entries.size());
    }

    // With the second argument true, adding also starts play: the window is asked for "play A -
    // B", the new entry becomes the current one and its row turns italic. The checks use the
    // pane's own entry instead of the object passed in, so they hold whether or not the pane makes
    // a copy. The window is declared before the pane and therefore outlives it.
    void aRecordingKeepsItsFileAndStartPlaysTheFirstAdded()
    {
        RecordingWindow window;
        TreeArtistPlaylistFrame pane;
        const TrackPtr recording = song("A - B");
        recording->SetFile("/music/A - B.mp3");
        pane.addTracks({recording}, true, false);
        QCOMPARE(pane.tracks().first()->GetFile(), QString("/music/A - B.mp3"));
        QCOMPARE(window.calls, QStringList{"play A - B"});
        QCOMPARE(pane.currentTrack(), pane.tracks().first().data());
        QVERIFY(pane.trackList()->model()->index(0, 0).data(Qt::FontRole).value<QFont>().italic());
    }

    // Top tracks and other ranked lists come in their order.
    void addedSongsKeepTheirOrder()
    {
        // Thirty ranks are enough to expose sorting by text, which would put "Band 10 - Hit 10"
        // ahead of "Band 2 - Hit 2". Both the entries and the visible rows are compared with the
        // ranked order.
        QStringList ranked;
        for (int rank = 1; rank <= 30; ++rank)
            ranked << QString("Band %1 - Hit %1").arg(rank);
        TreeArtistPlaylistFrame pane;
        pane.addTracks(songs(ranked), false, false);
        QCOMPARE(entryTexts(pane), ranked);
        QCOMPARE(rowTexts(*pane.trackList()->model()), ranked);
    }

    // The argument tells whether the pane moves: nextTrack(false) only looks ahead, so the
    // following nextTrack(true) still gives "A - 1". With "A - 2" marked played, the next move
    // gives "A - 3", and the one after that gives null and leaves no current entry.
    void nextTrackPassesOverPlayedEntries()
    {
        RecordingWindow window;
        TreeArtistPlaylistFrame pane;
        pane.loadTracksFromText("A - 1\nA - 2\nA - 3\n");
        const QList<TreeArtistPlaylistFrame::TrackPtr> tracks = pane.tracks();
        QCOMPARE(pane.nextTrack(false), tracks.at(0).data());
        tracks.at(1)->SetHasVideoLink(true);
        QCOMPARE(pane.nextTrack(true), tracks.at(0).data());
        QCOMPARE(pane.nextTrack(true), tracks.at(2).data());
        QVERIFY(!pane.nextTrack(true));
        QVERIFY(!pane.currentTrack());
        // The current entry removed: from the top again.
        pane.trackList()->slot_Activated(pane.trackList()->model()->index(2, 0));
        QCOMPARE(pane.currentTrack(), tracks.at(2).data());
        pane.removeTracks({tracks.at(2).data()});
        QCOMPARE(pane.nextTrack(false), tracks.at(0).data());
        // Once all remaining entries are marked played there is nothing to move to. The result is
        // null; the search does not wrap round to an entry already played.
        for (const TreeArtistPlaylistFrame::TrackPtr& track : pane.tracks())
            track->SetHasVideoLink(true);
        QVERIFY(!pane.nextTrack(true));
    }

    // A line is "artist - title", then optionally a bar with the video field and another bar with
    // an address. "V" or an id with unusable characters makes a video entry with an empty id,
    // while an empty field, as in "A - B||address", leaves the entry a song. "My list" has no " -
    // " and is dropped together with the blank line after it.
    void playlistTextIsRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("song") << QByteArray("A - B\n") << QStringList{"A - B"};
        QTest::newRow("video without id") << QByteArray("A - B|V\n") << QStringList{"A - B|"};
        QTest::newRow("video id, more fields") << QByteArray("A - B|xyz|q\n") << QStringList{"A - B|xyz"};
        QTest::newRow("unsafe video id") << QByteArray("A - B|../x y\n") << QStringList{"A - B|"};
        QTest::newRow("heading skipped") << QByteArray("My list\n\nA - B\n") << QStringList{"A - B"};
        QTest::newRow("CR LF") << QByteArray("A - B\r\nC - D|V\r\n") << QStringList{"A - B", "C - D|"};
        QTest::newRow("address") << QByteArray("http://127.0.0.1:8000/live - now\n")
                                 << QStringList{"http://127.0.0.1:8000/live - now"};
        QTest::newRow("song with an address") << QByteArray("A - B||https://127.0.0.1/b.mp3\n") << QStringList{"A - B"};
        QTest::newRow("video with an address") << QByteArray("A - B|xyz|http://127.0.0.1/b\n")
                                               << QStringList{"A - B|xyz"};
    }

    // The file is read on the pane's thread: the call returns before the
    // entries come.
    void playlistTextIsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath("Party Mix.txt");
        writeFile(path, text);
        TreeArtistPlaylistFrame pane;
        QSignalSpy read(&pane, &TreeArtistPlaylistFrame::signal_fileRead);
        pane.loadPlaylistFile(path);
        QVERIFY(pane.tracks().isEmpty());
        QVERIFY(read.wait(10000));
        // The second argument of the signal is the number of entries read from the file. A file
        // that cannot be read gives -1 instead, as a later test checks.
        QCOMPARE(read.first().at(1).toInt(), entries.size());
        QCOMPARE(entryTexts(pane), entries);
        // The name is the file name without its folder and its ".txt": "Party Mix.txt" gives
        // "Party Mix" as the title and puts it in brackets in the header.
        QCOMPARE(pane.headerText(), QString("Playlist (Party Mix)"));
        QCOMPARE(pane.playlistTitle(), QString("Party Mix"));
    }

    // A stream address plays as it is; a file only when it is a regular
    // file named by its whole path.
    void theFilesOfEntriesAreReadBack_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("file");
        QTest::newRow("address alone") << "HTTP://127.0.0.1:8000/live" << "HTTP://127.0.0.1:8000/live";
        QTest::newRow("song's address") << "A - B||mms://127.0.0.1/b" << "mms://127.0.0.1/b";
        // The path of the recording is not known while the rows are built, because the test makes
        // its temporary folder later. The test replaces {recording} in both the line and the
        // expected file.
        QTest::newRow("song's file") << "A - B||{recording}" << "{recording}";
        // /dev/zero is a whole path that exists, so checking for existence would let it through.
        // It is refused because it is not a regular file; reading it would never reach an end.
        QTest::newRow("a device") << "A - B||/dev/zero" << "";
        QTest::newRow("a relative path") << "A - B||b.mp3" << "";
        QTest::newRow("another scheme") << "A - B||file:///etc/passwd" << "";
    }

    void theFilesOfEntriesAreReadBack()
    {
        QFETCH(QString, line);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString recording = dir.filePath("A - B.mp3");
        writeFile(recording, "x");
        const QString path = dir.filePath("list.txt");
        writeFile(path, QString(line).replace("{recording}", recording).toUtf8());
        TreeArtistPlaylistFrame pane;
        QVERIFY(loadAndWait(pane, path));
        // The expected list holds one element in each row, an empty one where the address is
        // refused. A refused address thus costs the entry its file but not its place in the
        // playlist.
        QCOMPARE(entryFiles(pane), QStringList{QString(file).replace("{recording}", recording)});
    }

    // A saved playlist reads back as it was: songs, videos, recordings and
    // stream addresses, each playing what it played.
    void aSavedPlaylistLoadsBackWithItsAddresses()
    {
        // writePlaylistFile reports a save in a modal box. The helper has to be there first, or
        // the box would stay open and the call would not return.
        TestSupport::ModalBoxHelper boxes;
        QTemporaryDir dir;
        const QString recording = dir.filePath("A - B.mp3");
        writeFile(recording, "x");
        TreeArtistPlaylistFrame pane;
        const TrackPtr recorded = song("A - B");
        recorded->SetFile(recording);
        const TrackPtr found = song("C - D");
        found->SetFile("http://127.0.0.1:8000/d.mp3");
        pane.addTracks({recorded, found}, false, false);
        // Text is appended to what is already listed, so the pane now holds four entries: a song
        // with a recording, a song with a stream address, a video with its id and a bare address.
        pane.loadTracksFromText("E - F|xyz\nhttp://127.0.0.1:8000/live\n");
        const QStringList texts = entryTexts(pane);
        const QStringList files = entryFiles(pane);
        const QString path = dir.filePath("mix.txt");
        pane.writePlaylistFile(path, false);
        // A song's file goes into the third field and leaves the second empty, hence the two bars
        // in "A - B||". The video writes only its id, and an entry that is itself an address is
        // written without fields.
        QCOMPARE(fileText(path), "A - B||" + recording + "\nC - D||http://127.0.0.1:8000/d.mp3\nE - F|xyz\n"
                                 "http://127.0.0.1:8000/live\n");
        // Nothing is ticked, so this clears the whole list. What is compared below then comes from
        // the file alone and not from entries still in the pane.
        pane.slot_Remove();
        QVERIFY(loadAndWait(pane, path));
        QCOMPARE(entryTexts(pane), texts);
        QCOMPARE(entryFiles(pane), files);
    }

    // One path does not exist; the other exists but is a folder with a playlist's name, so opening
    // it is what fails. Both must end in the same way.
    void anUnreadablePlaylistFileChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.txt";
        QTest::newRow("a folder") << "folder.txt";
    }

    void anUnreadablePlaylistFileChangesNothing()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder.txt");
        TreeArtistPlaylistFrame pane;
        QSignalSpy read(&pane, &TreeArtistPlaylistFrame::signal_fileRead);
        pane.loadPlaylistFile(dir.filePath(name));
        QVERIFY(read.wait(10000));
        // The signal comes even when the read fails, so a caller waiting for it is not left
        // hanging. The value -1 marks the failure, and the title below stays at its default
        // because the name of a failed file is not taken over.
        QCOMPARE(read.first().at(1).toInt(), -1);
        QVERIFY(pane.tracks().isEmpty());
        QCOMPARE(pane.playlistTitle(), QString("Playlist"));
    }

    // Ticked numbers are rows counted from 0, so {1} writes "C - D" alone; with no ticks the whole
    // list is written. "E - F|V" is read as a video with an empty id and must come out as "|V"
    // again. Writing as video turns the plain song "A - B" into "A - B|V".
    void writingKeepsVideoFieldsAndTickedEntries_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("asVideo");
        QTest::addColumn<QString>("written");
        QTest::newRow("songs and videos") << QByteArray("A - B\nC - D|xyz\nE - F|V\n") << QList<int>() << false
                                          << "A - B\nC - D|xyz\nE - F|V\n";
        QTest::newRow("as video") << QByteArray("A - B\n") << QList<int>() << true << "A - B|V\n";
        QTest::newRow("ticked only") << QByteArray("A - B\nC - D\n") << QList<int>{1} << false << "C - D\n";
    }

    void writingKeepsVideoFieldsAndTickedEntries()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, asVideo);
        QFETCH(QString, written);
        TestSupport::ModalBoxHelper boxes;
        TreeArtistPlaylistFrame pane;
        pane.loadTracksFromText(QString::fromUtf8(text));
        for (int row : ticked)
            pane.tracks().at(row)->SetChecked(true);
        const QString path = QDir(playlistsFolder()).filePath("rock.txt");
        pane.writePlaylistFile(path, asVideo);
        QCOMPARE(fileText(path), written);
        QCOMPARE(boxes.texts(), QStringList{QDir::toNativeSeparators(path) + " saved"});
        QCOMPARE(pane.headerText(), QString("Playlist (rock)"));
        // The playlists folder held no files when the pane was built, so this one word comes from
        // the save and not from looking through the folder at the start.
        QCOMPARE(pane.tagsLabel()->items().size(), 1);
        QCOMPARE(pane.tagsLabel()->items().first()->text(), QString("rock"));
    }

    // The old playlist stays whole when it cannot be written.
    void anUnwritablePlaylistKeepsTheOldFile()
    {
        TestSupport::ModalBoxHelper boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath("rock.txt");
        writeFile(path, "Old - Song\n");
        TreeArtistPlaylistFrame pane;
        pane.loadTracksFromText("A - B\n");
        {
            // The guard stands in its own block so that it ends before the checks read the file
            // and before the temporary folder is removed.
            const TestSupport::UnwritableFolder unwritable(dir.path());
            pane.writePlaylistFile(path, false);
        }
        QCOMPARE(fileText(path), QString("Old - Song\n"));
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.texts().first().contains(QDir::toNativeSeparators(path)));
        QVERIFY(boxes.texts().first().contains("Reason: "));
        // A failed save must not name the pane after the file, or the header would show a playlist
        // that was not written.
        QVERIFY(pane.playlistName().isEmpty());
    }

    // Saving as video puts "_video" before the file's ".txt", so "rock.txt" becomes
    // "rock_video.txt". The folder "x.txt.d" checks that a ".txt" elsewhere in the path is left as
    // it is. A name that already ends in "_video" is used directly, so no name dialog is expected.
    void savingAsVideoProposesTheVideoName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("plain name") << "" << "rock.txt" << "rock_video.txt"
                                    << QStringList{"QInputDialog: Playlist | Name:"};
        QTest::newRow("folder with .txt") << "x.txt.d" << "rock.txt" << "rock_video.txt"
                                          << QStringList{"QInputDialog: Playlist | Name:"};
        QTest::newRow("already video") << "" << "rock_video.txt" << "rock_video.txt" << QStringList();
    }

    void savingAsVideoProposesTheVideoName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QFETCH(QStringList, asked);
        QTemporaryDir dir;
        // mkpath needs a name, so an empty folder stands for the temporary folder itself.
        QDir(dir.path()).mkpath(folder.isEmpty() ? "." : folder);
        const QString target = QDir(dir.filePath(folder)).filePath(name);
        TestSupport::ModalBoxHelper boxes;
        TestSupport::DialogAnswers answers;
        // savePlaylist runs its dialogs modally, so this has to be registered before the call. A
        // failed check ends only the lambda, and the test goes on. In the row that asks for no
        // name the lambda does not run; the comparison with answers.seen() covers that case.
        answers.acceptAfter([](QDialog* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            QCOMPARE(input->textValue(), QString("rock_video.txt"));
        });
        boxes.answerFileDialog(target);
        TreeArtistPlaylistFrame pane;
        pane.loadTracksFromText("A - B\n");
        pane.savePlaylist(true);
        QCOMPARE(answers.seen(), asked);
        // The file must lie next to the path chosen in the file dialog, under the proposed name,
        // with its song written as a video.
        QCOMPARE(fileText(QDir(dir.filePath(folder)).filePath(saved)), QString("A - B|V\n"));
    }

    // savePlaylist leaves before opening the file dialog when there are no entries, so no answer
    // is prepared for one here.
    void anEmptyListSavesNothing()
    {
        TestSupport::ModalBoxHelper boxes;
        TreeArtistPlaylistFrame pane;
        pane.savePlaylist(false);
        QVERIFY(boxes.fileDialogs().isEmpty());
        QVERIFY(QDir(playlistsFolder()).entryList(QDir::Files).isEmpty());
    }

    // Rows are split at tabs. With two to four fields the last is the artist and the one before it
    // the title; five fields are not taken as a song. In the four-field row "Song - Remix" is cut
    // at " - " and "Band;Guest" at ";", which gives "Band - Song". A "Title", "Artist" row is a
    // heading and adds nothing.
    void tableRowsGiveTitleAndArtist_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("two fields") << "Song\tBand\n" << QStringList{"Band - Song"};
        QTest::newRow("three fields") << "1\tSong\tBand\n" << QStringList{"Band - Song"};
        QTest::newRow("cuts of four fields") << "1\tx\tSong - Remix\tBand;Guest\n" << QStringList{"Band - Song"};
        QTest::newRow("heading row") << "Title\tArtist\nSong\tBand\n" << QStringList{"Band - Song"};
        QTest::newRow("five fields") << "a\tb\tc\tSong\tBand\n" << QStringList();
    }

    void tableRowsGiveTitleAndArtist()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        TreeArtistPlaylistFrame pane;
        // The return value is the number of entries added, so the row with five fields has to give
        // 0 as well as an empty list.
        QCOMPARE(pane.addTracksFromText(text), entries.size());
        QCOMPARE(entryTexts(pane), entries);
    }

    // The artist and title are taken from the cells of class artistCol and songCol, and entities
    // such as &amp; are decoded. "Air - Alpha" stands twice in the chart but gives one entry. A
    // last row cut off inside its artist cell adds nothing and must not cost the complete row
    // before it.
    void anHtmlChartGivesItsSongsOnce_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("entries");
        const QString row = "<td class=artistCol><a href=\"x\">%1</a></td><td class=songCol>%2</td>";
        QTest::newRow("chart") << row.arg("Guns &amp; Roses", "Don&#39;t Cry") + row.arg("Air", "Alpha")
                                      + row.arg("Air", "Alpha")
                               << QStringList{"Air - Alpha", "Guns & Roses - Don't Cry"};
        QTest::newRow("cut in a cell") << row.arg("Air", "Alpha") + "<td class=artistCol><a href=\"x\">Cut"
                                       << QStringList{"Air - Alpha"};
    }

    void anHtmlChartGivesItsSongsOnce()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, entries);
        TreeArtistPlaylistFrame pane;
        pane.addTracksFromHtml(html);
        // Sorted before comparing, so this test does not fix the order: the chart begins with Guns
        // & Roses, while the expected list begins with Air.
        QStringList texts = entryTexts(pane);
        texts.sort();
        QCOMPARE(texts, entries);
    }

    void pastedTextAddsItsSongs_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("html") << "<td class=artistCol><a href=\"x\">Air</a></td><td class=songCol>Alpha</td>" << ""
                              << QStringList{"Air - Alpha"} << QStringList();
        // An empty clipboard is the case that brings up a message. Text without any song, as in
        // the last row, adds nothing and stays silent.
        QTest::newRow("empty") << "" << "" << QStringList() << QStringList{"No valid tracks found"};
        // This chart arrives as one line with no breaks, and its artist comes before the title.
        // "Buy2" is the end of the first song's row run together with the number of the second, so
        // it has to be split there to find both "Air - Alpha" and "Band - Song".
        QTest::newRow("shop chart") << "" << "1\tAir\tAlpha\tBuy2\tBand\tSong\tBuy"
                                    << QStringList{"Air - Alpha", "Band - Song"} << QStringList();
        QTest::newRow("lines") << "" << "A - B\n\nC - D\n" << QStringList{"A - B", "C - D"} << QStringList();
        QTest::newRow("other text") << "" << "just words" << QStringList() << QStringList();
    }

    void pastedTextAddsItsSongs()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, messages);
        auto* data = new QMimeData;
        // The HTML format is set only when the row has some, so the text rows put plain text alone
        // on the clipboard. setMimeData below hands the object to the clipboard, which deletes it.
        if (!html.isEmpty())
            data->setHtml(html);
        data->setText(text);
        QApplication::clipboard()->setMimeData(data);
        TestSupport::ModalBoxHelper boxes;
        TreeArtistPlaylistFrame pane;
        // Plain text is finished in the background and announced by signal_pasted. HTML and an
        // empty clipboard are dealt with before paste returns, so the checks may follow directly.
        if (html.isEmpty() && !text.isEmpty())
            QVERIFY(pasteAndWait(pane));
        else
            pane.paste();
        QCOMPARE(entryTexts(pane), entries);
        QCOMPARE(boxes.texts(), messages);
    }

    // In the list, as the menu's Paste does.
    void ctrlVInTheListPastes()
    {
        QApplication::clipboard()->setText("A - B\nC - D\n");
        TreeArtistPlaylistFrame pane;
        pane.resize(400, 300);
        pane.show();
        // Focus and shortcuts need a window on the screen, so the pane is shown and waited for
        // before the key is sent.
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        TreeArtistTracks* list = pane.trackList();
        list->setFocus();
        QSignalSpy pasted(&pane, &TreeArtistPlaylistFrame::signal_pasted);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(pasted.wait(10000));
        QCOMPARE(entryTexts(pane), (QStringList{"A - B", "C - D"}));
    }

    void theMenuActsOnTheEntryUnderTheMouse()
    {
        RecordingWindow window;
        TreeArtistPlaylistFrame pane;
        pane.resize(400, 300);
        pane.show();
        pane.loadTracksFromText("A - B (live)\nC - D\n");
        TreeArtistTracks* list = pane.trackList();
        const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
        TestSupport::PopupMenuHelper menu;
        QVERIFY(menu.run([&] { requestContextMenu(*list, first); }, "Show lyrics"));
        QCOMPARE(menu.texts(), (QStringList{"Play", "Remove", "Open...", "Save...", "Copy", "Paste", "Show lyrics"}));
        QVERIFY(menu.run([&] { requestContextMenu(*list, first); }, "Copy"));
        // Copy takes the whole list although the menu was opened over the first row, and it keeps
        // the "(live)" in the title.
        QCOMPARE(QApplication::clipboard()->text(), QString("A - B (live)\nC - D\n"));
        QVERIFY(menu.run([&] { requestContextMenu(*list, first); }, "Remove"));
        QCOMPARE(entryTexts(pane), QStringList{"C - D"});
        // The lyrics are asked for without the bracketed addition: "A - B (live)" goes to the
        // window as "A - B". Copy and Remove leave no trace here because they do not involve the
        // window.
        QCOMPARE(window.calls, QStringList{"lyrics A - B"});
        QVERIFY(menu.run([&] { requestContextMenu(*list, belowTheRows(*list)); }, QString()));
        // With no entry under the mouse, Play and Remove are missing; the commands that concern
        // the whole list stay.
        QCOMPARE(menu.texts(), (QStringList{"Open...", "Save...", "Copy", "Paste", "Show lyrics"}));
    }

    // The first call finds "C - D" ticked and removes only that, so the pane keeps the name
    // "rock". The second finds no ticks, clears the list and drops the name with it.
    void clearTakesTheTickedEntriesOrAll()
    {
        TreeArtistPlaylistFrame pane;
        QTemporaryDir dir;
        writeFile(dir.filePath("rock.txt"), "A - B\nC - D\n");
        QVERIFY(loadAndWait(pane, dir.filePath("rock.txt")));
        pane.tracks().at(1)->SetChecked(true);
        pane.slot_Remove();
        QCOMPARE(entryTexts(pane), QStringList{"A - B"});
        QCOMPARE(pane.playlistName(), QString("rock"));
        pane.slot_Remove();
        QVERIFY(pane.tracks().isEmpty());
        QCOMPARE(pane.headerText(), QString("Playlist"));
    }

    // The next pane, as after a restart, finds the list and the name of
    // its file again; ticks and played marks are not kept.
    void theListComesBackInTheNextRun()
    {
        QTemporaryDir dir;
        const QString recording = dir.filePath("A - B.mp3");
        writeFile(recording, "x");
        writeFile(dir.filePath("rock.txt"), "C - D|xyz\nhttp://127.0.0.1:8000/live\n");
        QStringList texts;
        QStringList files;
        {
            TreeArtistPlaylistFrame pane;
            // The kept list is brought back in the background. Waiting for it first keeps the
            // restored entries from mixing with the changes made below.
            QTRY_VERIFY(pane.isKeptPlaylistBack());
            QVERIFY(loadAndWait(pane, dir.filePath("rock.txt")));
            const TrackPtr recorded = song("A - B");
            recorded->SetFile(recording);
            pane.addTracks({recorded}, false, false);
            pane.tracks().first()->SetHasVideoLink(true);
            texts = entryTexts(pane);
            files = entryFiles(pane);
        }
        TreeArtistPlaylistFrame next;
        // The name is there as soon as the pane is built, while the entries need the wait on the
        // next line.
        QCOMPARE(next.headerText(), QString("Playlist (rock)"));
        QTRY_VERIFY(next.isKeptPlaylistBack());
        QCOMPARE(entryTexts(next), texts);
        QCOMPARE(entryFiles(next), files);
        QVERIFY(!next.tracks().first()->HasVideoLink());
    }

    // A moment after a change, not only when the pane goes.
    void aChangeIsKeptWhileThePaneLives()
    {
        TreeArtistPlaylistFrame pane;
        QTRY_VERIFY(pane.isKeptPlaylistBack());
        pane.loadTracksFromText("A - B\n");
        QTRY_COMPARE(fileText(TreeArtistPlaylistFrame::keptPlaylistPath()), QString("A - B\n"));
        pane.slot_Remove();
        // After clearing, the kept file is either empty or gone, which fileText does not tell
        // apart. The name of the playlist file in the settings has to go as well, or the next pane
        // would show a name over an empty list.
        QTRY_COMPARE(fileText(TreeArtistPlaylistFrame::keptPlaylistPath()), QString());
        QCOMPARE(AppSettings::instance().GetPlaylistFile(), QString());
    }

    // Written aside and put in place: a folder that takes no file leaves
    // the last kept list whole.
    void aListThatCannotBeKeptLeavesTheLastOneWhole()
    {
        const QString path = TreeArtistPlaylistFrame::keptPlaylistPath();
        writeFile(path, "Old - Song\n");
        {
            // Declared before the pane, so the pane is destroyed first. Its last attempt to keep
            // the list therefore still meets the unwritable folder.
            const TestSupport::UnwritableFolder unwritable(QFileInfo(path).absolutePath());
            TreeArtistPlaylistFrame pane;
            QTRY_VERIFY(pane.isKeptPlaylistBack());
            QCOMPARE(entryTexts(pane), QStringList{"Old - Song"});
            pane.loadTracksFromText("A - B\n");
        }
        QCOMPARE(fileText(path), QString("Old - Song\n"));
    }

    void savedPlaylistsShowAsWordsThatOpenThem()
    {
        writeFile(QDir(playlistsFolder()).filePath("rock.txt"), "A - B\n");
        writeFile(QDir(playlistsFolder()).filePath("jazz.txt"), "C - D\n");
        writeFile(QDir(playlistsFolder()).filePath("notes.md"), "E - F\n");
        TreeArtistPlaylistFrame pane;
        QStringList words;
        for (const auto& item : pane.tagsLabel()->items())
            words << item->text();
        // The words come in alphabetical order although rock.txt was written first. notes.md gives
        // no word because it is not a .txt file.
        QCOMPARE(words, (QStringList{"jazz", "rock"}));
        QSignalSpy read(&pane, &TreeArtistPlaylistFrame::signal_fileRead);
        pane.slot_tagsLinkClicked("rock");
        QVERIFY(read.wait(10000));
        QCOMPARE(entryTexts(pane), QStringList{"A - B"});
    }

    void aPlaylistSavedElsewhereOpensFromItsWord()
    {
        TestSupport::ModalBoxHelper boxes;
        QTemporaryDir dir;
        const QString path = dir.filePath("road.txt");
        boxes.answerFileDialog(path);
        TreeArtistPlaylistFrame pane;
        pane.loadTracksFromText("A - B\n");
        pane.slot_SaveAs();
        QCOMPARE(fileText(path), QString("A - B\n"));
        pane.slot_Remove();
        QSignalSpy read(&pane, &TreeArtistPlaylistFrame::signal_fileRead);
        // The playlists folder has no road.txt, so the word must lead to the full path chosen when
        // saving. The list was cleared just before, so the entry found below can only come from
        // that file.
        pane.slot_tagsLinkClicked("road");
        QVERIFY(read.wait(10000));
        QCOMPARE(entryTexts(pane), QStringList{"A - B"});
    }

    void deletingASavedPlaylistAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("yes") << int(QMessageBox::Yes) << false;
        QTest::newRow("no") << int(QMessageBox::No) << true;
    }

    // Unticked in the label's "Configure..." dialog; a deleted playlist is
    // not offered again by the next pane.
    void deletingASavedPlaylistAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        const QString path = QDir(playlistsFolder()).filePath("rock.txt");
        writeFile(path, "A - B\n");
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        TreeArtistPlaylistFrame pane;
        TestSupport::DialogAnswers dialogs;
        // The dialog opens inside menu.run, so its answer is prepared beforehand. Unticking "rock"
        // and accepting is what makes the pane ask whether to delete the file.
        dialogs.acceptAfter([](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lwTags"));
            for (QListWidgetItem* item : list->findItems(QStringLiteral("rock"), Qt::MatchExactly))
                item->setCheckState(Qt::Unchecked);
        });
        TestSupport::PopupMenuHelper menu;
        TagsLabel* label = pane.tagsLabel();
        QVERIFY(menu.run([label] { label->slot_customContextMenuRequested(QPoint()); }, "Configure..."));
        QCOMPARE(dialogs.seen(), QStringList{"TagsLabelDlg"});
        QCOMPARE(boxes.texts(), QStringList{"Delete playlist " + QDir::toNativeSeparators(path)});
        QCOMPARE(QFile::exists(path), kept);
        // A second pane builds its words afresh, so it shows whether the playlist is really gone.
        // After No both the file and the word have to be there still.
        TreeArtistPlaylistFrame next;
        QStringList offered;
        for (const auto& item : next.tagsLabel()->items())
            offered << item->text();
        QCOMPARE(offered.contains("rock"), kept);
        QFile::remove(path);
    }
};

// The class uses Q_OBJECT in a .cpp file, so the .moc file has to be included after it; Qt Test
// finds the test functions through the meta-object defined there.
VELMORA_TEST_MAIN(TestTreeArtistPlaylistFrame)
#include "test_treeartistplaylistframe.moc"
