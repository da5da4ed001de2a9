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
#include <QInputDialog>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>

using namespace WishListTesting;
using TrackHash = TreeArtistPlaylistFrame::TrackHash;

namespace {

// "artist - title", and for a video entry "|" and its video id.
QStringList entryTexts(const TreeArtistPlaylistFrame& pane)
{
    QStringList texts;
    for (const TreeArtistPlaylistFrame::TrackPtr& track : pane.tracks())
        texts << track->GetArtistTitle(false) + (track->IsVideo() ? QStringLiteral("|") + track->GetVideoID() : QString());
    return texts;
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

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

void emptyPlaylistsFolder()
{
    QDir folder(playlistsFolder());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

} // namespace

class TestTreeArtistPlaylistFrame : public QObject
{
    Q_OBJECT
private slots:
    void init() { emptyPlaylistsFolder(); }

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
        pane.addTracks(songsById(songs(first)), false, false);
        pane.tracks().first()->SetHasVideoLink(playFirst);
        pane.addTracks(songsById(songs({"A - B"})), false, asVideo);
        QCOMPARE(entryTexts(pane), entries);
        QCOMPARE(pane.trackList()->trackCount(), entries.size());
    }

    void aRecordingKeepsItsFileAndStartPlaysTheFirstAdded()
    {
        RecordingWindow window;
        TreeArtistPlaylistFrame pane;
        const TrackPtr recording = song("A - B");
        recording->SetFile("/music/A - B.mp3");
        pane.addTracks(songsById({recording}), true, false);
        QCOMPARE(pane.tracks().first()->GetFile(), QString("/music/A - B.mp3"));
        QCOMPARE(window.calls, QStringList{"play A - B"});
        QCOMPARE(pane.currentTrack(), pane.tracks().first().data());
        QVERIFY(pane.trackList()->model()->index(0, 0).data(Qt::FontRole).value<QFont>().italic());
    }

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
        for (const TreeArtistPlaylistFrame::TrackPtr& track : pane.tracks())
            track->SetHasVideoLink(true);
        QVERIFY(!pane.nextTrack(true));
    }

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
    }

    void playlistTextIsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath("Party Mix.txt");
        writeFile(path, text);
        TreeArtistPlaylistFrame pane;
        pane.loadPlaylistFile(path);
        QCOMPARE(entryTexts(pane), entries);
        QCOMPARE(pane.headerText(), QString("Playlist (Party Mix)"));
        QCOMPARE(pane.playlistTitle(), QString("Party Mix"));
    }

    void anUnreadablePlaylistFileChangesNothing()
    {
        QTemporaryDir dir;
        TreeArtistPlaylistFrame pane;
        pane.loadPlaylistFile(dir.filePath("missing.txt"));
        QVERIFY(pane.tracks().isEmpty());
        QCOMPARE(pane.playlistTitle(), QString("Playlist"));
    }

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
            const TestSupport::UnwritableFolder unwritable(dir.path());
            pane.writePlaylistFile(path, false);
        }
        QCOMPARE(fileText(path), QString("Old - Song\n"));
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.texts().first().contains(QDir::toNativeSeparators(path)));
        QVERIFY(boxes.texts().first().contains("Reason: "));
        QVERIFY(pane.playlistName().isEmpty());
    }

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
        QDir(dir.path()).mkpath(folder.isEmpty() ? "." : folder);
        const QString target = QDir(dir.filePath(folder)).filePath(name);
        TestSupport::ModalBoxHelper boxes;
        TestSupport::DialogAnswers answers;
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
        QCOMPARE(fileText(QDir(dir.filePath(folder)).filePath(saved)), QString("A - B|V\n"));
    }

    void anEmptyListSavesNothing()
    {
        TestSupport::ModalBoxHelper boxes;
        TreeArtistPlaylistFrame pane;
        pane.savePlaylist(false);
        QVERIFY(boxes.fileDialogs().isEmpty());
        QVERIFY(QDir(playlistsFolder()).entryList(QDir::Files).isEmpty());
    }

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
        QCOMPARE(pane.addTracksFromText(text), entries.size());
        QCOMPARE(entryTexts(pane), entries);
    }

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
        QTest::newRow("empty") << "" << "" << QStringList() << QStringList{"No valid tracks found"};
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
        if (!html.isEmpty())
            data->setHtml(html);
        data->setText(text);
        QApplication::clipboard()->setMimeData(data);
        TestSupport::ModalBoxHelper boxes;
        TreeArtistPlaylistFrame pane;
        pane.paste();
        QCOMPARE(entryTexts(pane), entries);
        QCOMPARE(boxes.texts(), messages);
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
        QCOMPARE(QApplication::clipboard()->text(), QString("A - B (live)\nC - D\n"));
        QVERIFY(menu.run([&] { requestContextMenu(*list, first); }, "Remove"));
        QCOMPARE(entryTexts(pane), QStringList{"C - D"});
        QCOMPARE(window.calls, QStringList{"lyrics A - B"});
        QVERIFY(menu.run([&] { requestContextMenu(*list, belowTheRows(*list)); }, QString()));
        QCOMPARE(menu.texts(), (QStringList{"Open...", "Save...", "Copy", "Paste", "Show lyrics"}));
    }

    void clearTakesTheTickedEntriesOrAll()
    {
        TreeArtistPlaylistFrame pane;
        QTemporaryDir dir;
        writeFile(dir.filePath("rock.txt"), "A - B\nC - D\n");
        pane.loadPlaylistFile(dir.filePath("rock.txt"));
        pane.tracks().at(1)->SetChecked(true);
        pane.slot_Remove();
        QCOMPARE(entryTexts(pane), QStringList{"A - B"});
        QCOMPARE(pane.playlistName(), QString("rock"));
        pane.slot_Remove();
        QVERIFY(pane.tracks().isEmpty());
        QCOMPARE(pane.headerText(), QString("Playlist"));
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
        QCOMPARE(words, (QStringList{"jazz", "rock"}));
        pane.slot_tagsLinkClicked("rock");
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
        pane.slot_tagsLinkClicked("road");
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
        TreeArtistPlaylistFrame next;
        QStringList offered;
        for (const auto& item : next.tagsLabel()->items())
            offered << item->text();
        QCOMPARE(offered.contains("rock"), kept);
        QFile::remove(path);
    }
};

VELMORA_TEST_MAIN(TestTreeArtistPlaylistFrame)
#include "test_treeartistplaylistframe.moc"
