/*
 * Drives the now-playing commands of a Saffrel window and checks their effects on settings,
 * dialogs, files, opened addresses and web requests. A local HTTP server takes the place of
 * Last.fm for the whole run, and each test makes its own window, then triggers an action, slot or
 * label signal. Message boxes, dialogs, menus and browser launches are met by helper objects,
 * which have to exist and know their answers before the command runs. The application settings are
 * shared by all windows, so init() puts the Last.fm ones back before each test.
 */
#include "bassqt/lastfm.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/lyricsdlg.h"
#include "player/dialogs/lyricspanel.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/settings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace PlayingTesting;
using TestSupport::HttpRequest;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;
using TestSupport::UrlCatcher;

namespace {

const QPoint kCommandPoint(40, 40);
// The local auth.getSession reply hands out this key. Finding it in the settings proves that the
// authorisation ran, whereas "stored" is the key tests put there themselves.
const QString kSessionKey = QStringLiteral("d580d57f32848f5dcf574d1ce18d78b2");

// Reads the request body as a form, not the query of its address. A body of
// method=playlist.addTrack&track=Feeling%20Good gives two entries, the second decoded to "Feeling
// Good". A repeated field keeps its last value, because insert() replaces.
QMap<QString, QString> fieldsOf(const HttpRequest& request)
{
    QMap<QString, QString> fields;
    const QUrlQuery query(QString::fromLatin1(request.body));
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        fields.insert(item.first, item.second);
    return fields;
}

// One entry per request, in the order the server lists them. A request without a method field adds
// an empty string, so comparing the whole list also reveals unexpected requests.
QStringList methodsAsked(const LocalHttpServer& server)
{
    QStringList methods;
    for (const HttpRequest& request : server.requests())
        methods << fieldsOf(request).value(QStringLiteral("method"));
    return methods;
}

// The Last.fm web service: each method its own reply.
HttpRoute lastFMReplies()
{
    HttpRoute route;
    // All calls arrive at one path, so the reply is chosen by the method field in the body.
    route.handler = [](const HttpRequest& request) {
        static const QMap<QString, QByteArray> replies = {
            {"auth.gettoken", "<lfm status=\"ok\"><token>tok</token></lfm>"},
            {"auth.getSession", "<lfm status=\"ok\"><session><name>u</name><key>" + kSessionKey.toLatin1()
                                    + "</key></session></lfm>"},
            {"user.getPlaylists",
             "<lfm status=\"ok\"><playlists><playlist><id>7</id><title>Mine</title></playlist>"
             "<playlist><id>9</id><title>Party</title></playlist></playlists></lfm>"},
            {"playlist.addTrack", "<lfm status=\"ok\"></lfm>"},
        };
        const QString method = fieldsOf(request).value(QStringLiteral("method"));
        // An unlisted method gets status 400 instead of an empty success, so a call the tests did
        // not plan for cannot pass as answered.
        return replies.contains(method) ? HttpRoute::text(replies.value(method), "text/xml")
                                        : HttpRoute::withStatus(400);
    };
    return route;
}

// The sides differ, 40 by 30, so that a saved file can be checked for its size and orientation. It
// is a function because a QPixmap can only be made once the application object exists.
QPixmap redPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return QPixmap::fromImage(image);
}

} // namespace

// The now-playing area's commands: Last.fm playlists and scrobbling, the
// artist's page, and the cover art menu.
class TestSaffrelNowPlayingCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        // The settings' first use sets the service addresses: the test's come after.
        AppSettings::instance().SetLastFMLogin(QStringLiteral("listener"), QStringLiteral("secret"));
        QVERIFY(m_lastFM.start());
        m_lastFM.route("/2.0/", lastFMReplies());
        const QString base = m_lastFM.url(QString()).toString();
        // Both addresses become the root of the local server, whose /2.0/ route was set above.
        // Without this the tests would call the real service.
        BASS::LastFM::setServiceUrls(base, base);
    }
    void cleanupTestCase() { m_world.reset(); }

    // Runs before every test function and every data row. Cleared requests let a test count from
    // zero, the empty session key means an authorisation is needed, and scrobbling starts off so
    // that a first toggle turns it on.
    void init()
    {
        m_lastFM.clearRequests();
        AppSettings::instance().SetLastFMSessionKey(QString());
        AppSettings::instance().SetScrobbleLastFM(false);
    }

    // Both ways of switching have to lead to the same result, so the rows differ only in the
    // trigger.
    void scrobblingWithAStoredSessionAsksNothing_data()
    {
        QTest::addColumn<bool>("byIndicator");
        QTest::newRow("menu entry") << false;
        QTest::newRow("indicator click") << true;
    }

    void scrobblingWithAStoredSessionAsksNothing()
    {
        QFETCH(bool, byIndicator);
        AppSettings::instance().SetLastFMSessionKey(QStringLiteral("stored"));
        ModalBoxHelper boxes;
        Saffrel window;
        // The indicator's click is emitted as its signal, so no mouse event or visible window is
        // needed.
        const auto toggle = [&] {
            if (byIndicator)
                emit window.scrobblingLabel->signal_mouseButtonLeft(window.scrobblingLabel, kCommandPoint);
            else
                window.scrobbleAction->trigger();
        };
        toggle();
        QVERIFY(AppSettings::instance().GetScrobbleLastFM());
        QVERIFY(window.scrobbleAction->isChecked());
        QCOMPARE(window.scrobblingLabel->toolTip(), QStringLiteral("Scrobbling enabled"));
        // The second toggle takes the way back, which needs no session and must ask nothing
        // either.
        toggle();
        QVERIFY(!AppSettings::instance().GetScrobbleLastFM());
        QCOMPARE(window.scrobblingLabel->toolTip(), QStringLiteral("Scrobbling disabled"));
        // No box and no request since the window was made: the stored key was accepted without a
        // check at the service.
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(m_lastFM.requests().isEmpty());
    }

    // The key column is the session key expected afterwards. It is empty on refusal, and the test
    // derives the scrobbling state and the number of browser calls from that.
    void scrobblingWithoutASessionNeedsTheAuthorisation_data()
    {
        QTest::addColumn<int>("consent");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("granted") << int(QMessageBox::Yes) << kSessionKey << "Scrobbling enabled";
        QTest::newRow("refused") << int(QMessageBox::No) << QString() << "Scrobbling disabled";
    }

    void scrobblingWithoutASessionNeedsTheAuthorisation()
    {
        QFETCH(int, consent);
        QFETCH(QString, key);
        QFETCH(QString, toolTip);
        ModalBoxHelper boxes;
        // Set before the command, because the question is modal and would otherwise hold up
        // trigger().
        boxes.answer(QMessageBox::StandardButton(consent));
        // Catches http, the scheme of the local server, so the authorisation page ends up in a
        // list and not in a browser.
        UrlCatcher browser({QStringLiteral("http")});
        Saffrel window;
        window.scrobbleAction->trigger();
        // Nothing is waited for here: by the time trigger() returns, the token, the authorisation
        // page and the session key have all been dealt with.
        QCOMPARE(AppSettings::instance().GetLastFMSessionKey(), key);
        QCOMPARE(AppSettings::instance().GetScrobbleLastFM(), !key.isEmpty());
        QCOMPARE(window.scrobblingLabel->toolTip(), toolTip);
        // Consent opens the authorisation page exactly once; a refusal must end the matter before
        // any page is opened.
        QCOMPARE(browser.opened.size(), key.isEmpty() ? 0 : 1);
    }

    // The dialog follows the authorisation; cancelled, nothing is added.
    void addToPlaylistWithoutASessionAuthorisesFirst()
    {
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        // Needed beside the check on playlist.addTrack, since a dialog that never appeared would
        // leave that method unasked as well.
        bool dialogShown = false;
        boxes.onDialog(QStringLiteral("AddToPlaylist"), [&](QDialog* dialog) {
            dialogShown = true;
            dialog->reject();
        });
        UrlCatcher browser({QStringLiteral("http")});
        Saffrel window;
        announce(window, QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        window.slot_LastFMMenu(window.addToPlaylistAction);
        QCOMPARE(AppSettings::instance().GetLastFMSessionKey(), kSessionKey);
        // An authorisation that began with the playlist command turns scrobbling on too.
        QVERIFY(window.scrobbleAction->isChecked());
        QCOMPARE(browser.opened.size(), 1);
        QVERIFY(browser.opened.first().toString().contains(QLatin1String("/api/auth/")));
        QVERIFY(dialogShown);
        QVERIFY(!methodsAsked(m_lastFM).contains(QStringLiteral("playlist.addTrack")));
    }

    void aStoredSessionAddsTheSongToTheChosenPlaylist()
    {
        AppSettings::instance().SetLastFMSessionKey(QStringLiteral("stored"));
        ModalBoxHelper boxes;
        QString offered;
        QString loadingText;
        QString loadedText;
        QStringList titles;
        // The callback is handed the dialog while the slot that opened it is still running, so the
        // whole conversation has to be set up here in advance.
        boxes.onDialog(QStringLiteral("AddToPlaylist"), [&](QDialog* dialog) {
            auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("teTrack"));
            offered = text->text();
            auto* playlists = dialog->findChild<QComboBox*>(QStringLiteral("cbPlaylists"));
            auto* help = dialog->findChild<QLabel*>(QStringLiteral("lblHelp"));
            // The user edits the text and says OK once the playlists are listed.
            connect(playlists->model(), &QAbstractItemModel::rowsInserted, dialog, [&, dialog, text, playlists, help] {
                // Only the first row counts. "Mine" brings the count to 1 and goes on; "Party"
                // brings it to 2 and returns, so the text is edited and the dialog accepted just
                // once.
                if (playlists->count() > 1)
                    return;
                loadingText = help->text();
                text->setText(QStringLiteral("Nina - Feeling Good"));
                // The signal comes from the middle of filling the list. A zero timer waits for the
                // event loop, by which time both playlists are in and the loading text is gone.
                QTimer::singleShot(0, dialog, [&, dialog, playlists, help] {
                    loadedText = help->text();
                    for (int i = 0; i < playlists->count(); ++i)
                        titles << playlists->itemText(i);
                    dialog->accept();
                });
            });
        });
        Saffrel window;
        // The dialog asks the program's window for its Last.fm client.
        setMainWindow(&window);
        announce(window, QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        window.slot_LastFMMenu(window.addToPlaylistAction);
        // Withdrawn before the first check, because a failing QCOMPARE returns at once and would
        // leave the pointer aimed at a destroyed window.
        setMainWindow(nullptr);
        QCOMPARE(offered, QStringLiteral("Nina - Sinnerman"));
        QCOMPARE(loadingText, QStringLiteral("Loading playlist..."));
        QCOMPARE(loadedText, QString());
        QCOMPARE(titles, QStringList({"Mine", "Party"}));
        // With a stored session no auth method may appear, and the playlists are fetched before
        // the song is added.
        QCOMPARE(methodsAsked(m_lastFM), (QStringList {"user.getPlaylists", "playlist.addTrack"}));
        // The last request is the addition. Id 7 belongs to "Mine", the first playlist, which
        // stays selected as the test picks none. The edited text is split at the dash into artist
        // "Nina" and track "Feeling Good", which tells it from the announced "Sinnerman".
        const QMap<QString, QString> added = fieldsOf(m_lastFM.requests().last());
        QCOMPARE(added.value("playlistID"), QStringLiteral("7"));
        QCOMPARE(added.value("artist"), QStringLiteral("Nina"));
        QCOMPARE(added.value("track"), QStringLiteral("Feeling Good"));
        QCOMPARE(added.value("sk"), QStringLiteral("stored"));
    }

    void theArtistsPageOpensOnTheLastFMSite()
    {
        UrlCatcher browser({QStringLiteral("http")});
        Saffrel window;
        announce(window, QStringLiteral("Daft Punk"), QStringLiteral("Around the World"));
        window.slot_LastFMMenu(window.artistInfoAction);
        QCOMPARE(browser.opened.size(), 1);
        // Compared in encoded form, as the default text of a QUrl would show the space in "Daft
        // Punk" and hide whether it was sent as %20.
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 BASS::LastFM::siteUrl() + QStringLiteral("/music/Daft%20Punk/+wiki"));
    }

    void theCoverArtMenuWithoutPictureAndStreamIsNotShown()
    {
        Saffrel window;
        // Emptied explicitly, so the result does not depend on what a new window shows in this
        // label.
        window.lblCoverArt->clear();
        PopupMenuHelper menu;
        QVERIFY(!menu.run([&] { window.slot_lblCoverArtMouseRightButton(window.lblCoverArt, kCommandPoint); }));
    }

    // The format is the name QImageReader reports, hence "jpeg" for the suffix jpg. An empty
    // format marks the row in which saving has to fail.
    void saveAsWritesThePictureInTheFormatOfTheSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "cover.png" << QByteArray("png");
        QTest::newRow("jpg") << "cover.jpg" << QByteArray("jpeg");
        QTest::newRow("folder missing") << "missing/cover.png" << QByteArray();
    }

    void saveAsWritesThePictureInTheFormatOfTheSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QTemporaryDir folder;
        // The file dialog is expected to start in this folder, which is checked further down.
        AppSettings::instance().SetMusicRecordingsFolder(folder.path());
        ModalBoxHelper boxes;
        const QString path = QDir(folder.path()).filePath(name);
        boxes.answerFileDialog(path);
        Saffrel window;
        window.lblCoverArt->setPixmap(redPicture());
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.slot_lblCoverArtMouseRightButton(window.lblCoverArt, kCommandPoint); },
                         QStringLiteral("Save as...")));
        // No station is playing, so the menu holds the two picture entries and nothing else.
        QCOMPARE(menu.texts(), (QStringList {"Copy to clipboard", "Save as..."}));
        // The box with the outcome may appear after the menu has closed, so it is waited for
        // before anything is read from the helper.
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.fileDialogs().size(), 1);
        QCOMPARE(QDir(boxes.fileDialogs().first().directory).absolutePath(), QDir(folder.path()).absolutePath());
        if (format.isEmpty()) {
            // A missing folder is not created: the user gets an error with details, and no file is
            // left behind.
            QCOMPARE(boxes.texts(), QStringList {"Failed to save image"});
            QVERIFY(!boxes.boxes().first().informativeText.isEmpty());
            QVERIFY(!QFile::exists(path));
        } else {
            QCOMPARE(boxes.texts(), QStringList {name});
            // The reader judges by the content, so PNG data under the name cover.jpg would fail
            // the comparison.
            QImageReader reader(path);
            QCOMPARE(reader.format(), format);
            QCOMPARE(reader.read().size(), QSize(40, 30));
        }
        // The setting outlives this test while the temporary folder is deleted with it, so the
        // setting must not go on naming that folder.
        AppSettings::instance().SetMusicRecordingsFolder(QString());
    }

    void saveAsProposesTheSongsNameInTheMusicFolder()
    {
        QTemporaryDir folder;
        AppSettings::instance().SetMusicRecordingsFolder(folder.path());
        Saffrel window;
        AppStream* stream = announce(window, QStringLiteral("AC/DC"), QStringLiteral("T.N.T."));
        // The slash in "AC/DC" becomes a dash, as it would otherwise split the name into a folder
        // and a file. The dots of "T.N.T." stay, which explains the two dots before jpg.
        QCOMPARE(Saffrel::proposedCoverArtPath(stream), QDir(folder.path()).filePath("AC-DC - T.N.T..jpg"));
        // Without a stream there is no song to name the file after, so the folder alone is
        // proposed.
        QCOMPARE(Saffrel::proposedCoverArtPath(nullptr), AppSettings::instance().GetMusicRecordingsFolder());
        // Working out a proposal must not create any file or folder.
        QVERIFY(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        AppSettings::instance().SetMusicRecordingsFolder(QString());
    }

    // Spaces are expected as plus signs. The "&" of "Sinnerman & Co" has to arrive as "and",
    // because a bare one would begin a new parameter in the address.
    void theShopSearchesForTheAlbumElseTheSong_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("searched");
        QTest::newRow("album known") << "Pastel Blues" << "Nina+Simone+-+Pastel+Blues";
        QTest::newRow("no album") << "" << "Nina+Simone+-+Sinnerman+and+Co";
    }

    void theShopSearchesForTheAlbumElseTheSong()
    {
        QFETCH(QString, album);
        QFETCH(QString, searched);
        UrlCatcher browser({QStringLiteral("http"), QStringLiteral("https")});
        Saffrel window;
        // With nothing playing there is nothing to search for, so the command must open no page.
        window.slot_PurchaseTrack();
        QVERIFY(browser.opened.isEmpty());
        AppStream* stream = announce(window, QStringLiteral("Nina Simone"), QStringLiteral("Sinnerman & Co"));
        // An empty album makes the search fall back from artist and album to artist and title.
        stream->GetSong().SetAlbum(album);
        window.slot_PurchaseTrack();
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().toString(QUrl::FullyEncoded),
                 AppSettings::instance().musicShopSearchUrl() + searched);
    }

    void aRightClickOnTheLogoLoadsTheStationsLogoAgain()
    {
        LocalHttpServer site;
        QVERIFY(site.start());
        // The picture is encoded in memory, so the server can send a real PNG without a file on
        // disk.
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(redPicture().save(&buffer, "PNG"));
        site.route("/logo.png", HttpRoute::text(png, "image/png"));
        Saffrel window;
        AppStream* stream = announce(window, QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        stream->GetStation().SetLogo(site.url(QStringLiteral("/logo.png")).toString());
        emit window.lblLogo->signal_mouseButtonRight(window.lblLogo, kCommandPoint);
        // The download runs through the event loop, so the request is waited for, not expected
        // right after the signal.
        QTRY_COMPARE(site.requests().size(), 1);
        QCOMPARE(site.requests().first().path(), QByteArray("/logo.png"));
    }

    void eachViewOptionInvertsItsSettingAndCheckMark_data()
    {
        QTest::addColumn<QString>("action");
        // An index into the options table of the test below, so the rows and that table have to
        // keep the same order. A plain int needs no metatype declaration, unlike a pointer to a
        // member function.
        QTest::addColumn<int>("option");
        QTest::newRow("stretch cover art") << "actionStretch_cover_art" << 0;
        QTest::newRow("scroll track bar") << "actionScroll_track_bar" << 1;
        QTest::newRow("save lyrics") << "actionSave_lyrics_as_text_file" << 2;
        QTest::newRow("artist info on track change") << "action_Update_artist_info_when_track_changes" << 3;
        QTest::newRow("dynamic boost") << "actionAdd_dynamic_boost_to_Live_fm_stations" << 4;
    }

    void eachViewOptionInvertsItsSettingAndCheckMark()
    {
        QFETCH(QString, action);
        QFETCH(int, option);
        using Getter = bool (AppSettings::*)() const;
        static const Getter options[] = {&AppSettings::GetScaleCoverArt, &AppSettings::GetScrollTrackInfo,
                                         &AppSettings::GetSaveLyricsTextFile,
                                         &AppSettings::GetUpdateArtistInfoTrackChanges,
                                         &AppSettings::GetAddDynamicBoostLastFM};
        const AppSettings& settings = AppSettings::instance();
        Saffrel window;
        auto* command = window.findChild<QAction*>(action);
        QVERIFY(command);
        // Read first instead of assumed, so the test holds whichever way the setting stands.
        const bool before = (settings.*options[option])();
        QCOMPARE(command->isChecked(), before);
        command->trigger();
        QCOMPARE((settings.*options[option])(), !before);
        QCOMPARE(command->isChecked(), !before);
        // Besides checking the way back, the second trigger leaves the shared setting as it was
        // found.
        command->trigger();
        QCOMPARE((settings.*options[option])(), before);
        QCOMPARE(command->isChecked(), before);
    }

    void theLyricsWindowIsMadeOnceWithTheSongsLyrics()
    {
        Saffrel window;
        AppStream* stream = announce(window, QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        stream->GetSong().SetLyrics(QStringLiteral("<b>Oh sinnerman</b>"));
        window.actionLyrics->trigger();
        LyricsDlg* dialog = window.lyricsDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Lyrics"));
        // The lyrics are set as HTML; the plain text without the tags shows that the browser
        // rendered them.
        QCOMPARE(dialog->findChild<QTextBrowser*>(QStringLiteral("tbLyrics"))->toPlainText(),
                 QStringLiteral("Oh sinnerman"));
        // Hidden, not closed for good: the second trigger has to show the same dialog again, which
        // the count of one confirms.
        dialog->hide();
        window.actionLyrics->trigger();
        QVERIFY(dialog->isVisible());
        QCOMPARE(window.findChildren<LyricsDlg*>().size(), 1);
    }

    // The open window follows the playing station's song; its link asks
    // the lyrics service for that song and keeps the words with it.
    void theLyricsWindowFollowsThePlayingSong()
    {
        LocalHttpServer lyricsService;
        QVERIFY(lyricsService.start());
        lyricsService.route("/lyricssearch.aspx",
                            HttpRoute::text("<Results><Lyrics>One more time\nwe celebrate</Lyrics></Results>"));
        StorageTest::writeIni(QT_EXT::Settings::programFolder() + QStringLiteral("/Ondrel/Velmora.ini"),
                              "Services/LyricsSearch", lyricsService.url().toString());
        // The song's cover art would be looked up off loopback.
        const bool coverArt = AppSettings::instance().GetDownloadCoverArt();
        AppSettings::instance().SetDownloadCoverArt(false);
        // Restores the setting even when a failing check leaves the function early. The guard
        // needs its name, because an unnamed one would run at the end of this statement.
        const auto restore = qScopeGuard([coverArt] { AppSettings::instance().SetDownloadCoverArt(coverArt); });
        IcyTestServer radio;
        QVERIFY(startRadio(radio));
        // Set before the window connects, so the station announces this song from the start.
        radio.setTitle("Daft Punk - One More Time");
        Saffrel window;
        window.actionLyrics->trigger();
        auto* panel = window.lyricsDialog()->findChild<LyricsPanel*>(QStringLiteral("tbLyrics"));
        QVERIFY(panel->toPlainText().isEmpty());

        AppStream* stream = window.connectStation(station(QStringLiteral("Radio"), {radio.url().toString()}));
        QVERIFY(stream && waitForPlaying(stream));
        // The title reaches the player inside the radio stream, after playing has begun, hence the
        // long time limit.
        QTRY_COMPARE_WITH_TIMEOUT(stream->GetSong().GetTitle(), QStringLiteral("One More Time"), 20000);
        QTRY_COMPARE(panel->stream(), static_cast<BASS::CBass*>(stream));
        // A song without lyrics shows only the link that fetches them.
        QTRY_COMPARE(panel->toPlainText(), QStringLiteral("Show lyrics"));

        // Emitted in place of a click on the link. The address is an internal one, meant for the
        // panel and not for a browser.
        emit panel->anchorClicked(QUrl(kInternalLinkAddress + QStringLiteral("show_lyrics")));
        QTRY_COMPARE_WITH_TIMEOUT(panel->toPlainText(),
                                  QStringLiteral("Daft Punk - One More Time\n\nOne more time\nwe celebrate"), 10000);
        // Artist and title are sent in lower case with spaces as %20. Only the beginning is
        // compared, which leaves the value after "l=" open.
        QVERIFY(lyricsService.lastRequest().query().startsWith(
            "artist=daft%20punk&song=one%20more%20time&d=brontalradio&l="));
        // The song keeps the words as HTML with a bold heading, while the panel's plain text above
        // shows the same heading without tags.
        QVERIFY(stream->GetSong().GetLyrics().startsWith(QStringLiteral("<b>Daft Punk - One More Time</b>")));
        // Ends the playback while the window and both local servers still exist.
        window.slot_stopAll();
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    LocalHttpServer m_lastFM;
};

// The moc file is included after this because a class with Q_OBJECT is defined in a source file
// and not in a header.
VELMORA_TEST_MAIN(TestSaffrelNowPlayingCommands)
#include "test_saffrel_nowplayingcommands.moc"
