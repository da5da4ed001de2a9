/*
 * Drives the main window's online station editor and checks what the window does with the editor's
 * result. A test usually stores a station in the database, the favourites and the cache, opens the
 * editor from a window, changes a field, runs an online action and closes the dialog; only then
 * are the stored copies compared. Local HTTP and FTP servers answer in place of the directory and
 * the upload host. They are started once and shared, while each test builds a window of its own
 * and uses a station name no other test uses.
 */
#include "player/dialogs/addstationdlg.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxgenres.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/panes/stationpanel.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/ftplogin.h"
#include "player/storage/presetcache.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/stationpanestesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/ftptestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QWebElement>
#include <QWebFrame>

#include <memory>

using namespace PlayingTesting;
using namespace StationPanesTesting;
using TestSupport::FtpTestServer;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The user's own stations, counting how often the window reloads them.
class OwnStationsList : public TreeBaseStations
{
public:
    // The base class's reload is not called, so the count moves only when something asks this list
    // to reload and no stations are fetched for it.
    void reload() override { ++reloads; }
    int reloads = 0;
};

// A favourite in every copy: database, favourites and station cache.
Preset storeEditedFavourite(const QString& name, bool external)
{
    Preset preset = station(name, {QStringLiteral("http://127.0.0.1:9/") + name}, QStringLiteral("MP3"));
    preset.setFavorite(true);
    preset.setExternal(external);
    // The save comes first and takes the preset by address, so anything it may set there is also
    // in the later copies and in the returned one.
    StationFavoritesDatabase::instance().saveStation(&preset, 0);
    Saffrel::favoriteStations().addStation(preset);
    // The cache gets a heap copy of its own. A test can then change its local preset without
    // touching the cached record, and a new value in the cache must have come through the window.
    PresetCache::insert(Preset::PresetPtr::create(preset));
    return preset;
}

// Reads the logo address back from the database, not from memory. The result is an empty string
// when no row has the id, so comparing it with a real address also fails for a missing row.
QString storedFavouriteLogo(const QString& stationId)
{
    QList<Preset*> rows;
    StationFavoritesDatabase::instance().selectAll(rows);
    QString logo;
    for (Preset* row : rows)
        if (row->stationId() == stationId)
            logo = row->logoUrl();
    // The rows are heap objects this function has to delete; the address was copied out before
    // that.
    qDeleteAll(rows);
    return logo;
}

// The window's way to the editor: Ctrl with a stored FTP account.
AddStationDlg* openStationEditor(Saffrel& window, Preset* preset)
{
    // Ctrl must be down while showStationProperties runs, and init must have stored the FTP
    // account. The key is released straight after the call so that it does not count as held for
    // later steps. The dialog is still open on return, and the tests fill it in directly.
    QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
    window.showStationProperties(preset, false);
    QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
    return window.addStationDialog();
}

} // namespace

// The station editor's accepted result in the window.
class TestSaffrelStationEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Held by pointer so that cleanupTestCase can end it at a chosen moment, while the two
        // servers, which are members, still exist.
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(m_directory.start());
        QVERIFY(m_ftp.start());
        // One fixed reply serves every request to this path, whatever the editor sends, so an
        // online action here is answered with OK.
        m_directory.route("/radiostations3xml.aspx",
                          HttpRoute::text("<return><status>OK</status><message>Done</message></return>", "text/xml"));
    }

    // Runs before each test, so a test starts with the same account, directory and FTP login
    // whatever the one before it left in the settings.
    void init()
    {
        // Signed in, the start-up a window runs a second after it is made
        // asks for no account: a sign-in dialog nobody answers would hold
        // a slow run.
        AppSettings::instance().setAccount(QStringLiteral("7"), QStringLiteral("editor"));
        // The servers' addresses are known only once they listen, which is why they are started in
        // initTestCase and read here.
        AppSettings::setDirectoryUrl(m_directory.url().toString());
        AppSettings::instance().SetFtpLogin(
            {QStringLiteral("127.0.0.1:%1").arg(m_ftp.port()), QStringLiteral("editor"), QStringLiteral("secret")});
    }

    void cleanupTestCase() { m_world.reset(); }

    // A null preset opens the editor for a new station. The form is filled the way a user would
    // fill it, and the accepted result has to make the window reload the list of own stations
    // exactly once.
    void aStationAddedLocallyReloadsTheOwnStations()
    {
        Saffrel window;
        auto* ownStations = new OwnStationsList;
        window.tabsFrame->addStationList(ownStations, TreeTabsFrame::OwnStationsPane, "Mine");
        // The list is marked as loaded before the editor opens, so the single reload counted at
        // the end is one of a list that already had its stations.
        ownStations->setListLoaded(true);
        ModalBoxHelper boxes;
        AddStationDlg* editor = openStationEditor(window, nullptr);
        QVERIFY(editor && editor->isNew());
        // The spy has to exist before the click, because the signal is expected by the time the
        // click returns.
        QSignalSpy accepted(editor, &AddStationDlg::signal_Accepted);
        editor->teName->setText("Home Radio");
        editor->cbURL->lineEdit()->setText("http://127.0.0.1:9/home");
        editor->teBitrate->setText("128");
        // The type is picked by the code stored with the entry, not by its text. findData gives -1
        // for an unknown code, which would leave the box without a selection.
        editor->cbStreamTypes->setCurrentIndex(editor->cbStreamTypes->findData(1));
        // Address, bitrate and type are entered before this click, which takes them over as a
        // stream of the station.
        editor->btAddStream->click();
        editor->cbCountry->setCurrentIndex(editor->cbCountry->findText("Norway"));
        // The genre is added first so that findText has an entry to find whatever the box was
        // filled with.
        editor->cbGenres->addItem("Jazz");
        editor->cbGenres->setCurrentIndex(editor->cbGenres->findText("Jazz"));
        editor->btAddFav->click();
        // On failure the editor's own message and the texts of the boxes are printed, which shows
        // why the form was refused.
        QVERIFY2(accepted.count() == 1, qPrintable(editor->lblMessage->text() + " | " + boxes.texts().join(" | ")));
        QVERIFY(editor->isAddedLocally());
        QCOMPARE(ownStations->reloads, 1);
    }

    // The window must not create a record for a station it does not hold. The editor still reports
    // a result, as the one accepted signal proves, yet neither the cache nor the favourites may
    // know the id afterwards.
    void aStationOutsideTheCacheChangesNothing()
    {
        Preset preset = station("Uncached Radio", {"http://127.0.0.1:9/uncached"}, "MP3");
        // The id is fixed by hand because the two look-ups at the end need it.
        preset.setStationId("uncached-1");
        Saffrel window;
        ModalBoxHelper boxes;
        AddStationDlg* editor = openStationEditor(window, &preset);
        editor->teCity->setText("Bergen");
        editor->slot_UpdateOnline();
        QVERIFY(editor->isModified());
        QSignalSpy accepted(editor, &AddStationDlg::signal_Accepted);
        editor->btClose->click();
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!PresetCache::find("uncached-1"));
        QVERIFY(!Saffrel::favoriteStations().findStation("uncached-1"));
    }

    void anEditedStationReachesTheCacheAndTheDatabase()
    {
        const Preset favourite = storeEditedFavourite("Edited Radio", false);
        // The editor works on a copy, so favourite keeps the old values and its id stays usable
        // for the look-ups below.
        Preset shown = favourite;
        Saffrel window;
        ModalBoxHelper boxes;
        AddStationDlg* editor = openStationEditor(window, &shown);
        editor->teCity->setText("Tromso");
        editor->slot_UpdateOnline();
        editor->btClose->click();
        // The cache record is there because storeEditedFavourite inserted it; the result of find
        // is used without a null check.
        QCOMPARE(PresetCache::find(favourite.stationId())->city(), QStringLiteral("Tromso"));
        QList<Preset*> rows;
        StationFavoritesDatabase::instance().selectAll(rows);
        QString city;
        for (Preset* row : rows)
            if (row->stationId() == favourite.stationId())
                city = row->city();
        qDeleteAll(rows);
        QCOMPARE(city, QStringLiteral("Tromso"));
    }

    // Each view keeps a record of its own: the favourites', the recent
    // stations' and the shown page's.
    void aRenamedStationShowsItsNewNameInEveryView()
    {
        const Preset favourite = storeEditedFavourite("Old Name Radio", false);
        auto recent = Preset::PresetPtr::create(favourite);
        recent->setLastPlayed(QDateTime::currentDateTime());
        // The recent list belongs to the program and not to the window, so entries from earlier
        // tests are removed first.
        Saffrel::recentStations().clear();
        Saffrel::recentStations().insert(recent);
        Saffrel window;
        setMainWindow(&window);
        // A failed check returns from the test at once, and the guard resets the pointer on that
        // path too. It is declared after the window, so it runs before the window is destroyed.
        const auto unpublish = qScopeGuard([] { setMainWindow(nullptr); });
        WindowTesting::openPanes(window);
        // Both panes are selected once so that their lists are filled before the old name is
        // looked for.
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::RecentPane, true);
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::FavoritesPane, true);
        const QList<TreeStations*> lists = {stationsOf(window, TreeTabsFrame::FavoritesPane),
                                            stationsOf(window, TreeTabsFrame::RecentPane)};
        for (TreeStations* list : lists)
            QVERIFY(shownNames(list).contains("Old Name Radio"));
        StationPanel page;
        Preset shown = favourite;
        // The panel's first page has to be finished before the spy is made, or its loadFinished
        // could be taken for the station's page.
        QTRY_VERIFY(page.view()->isPageLoaded());
        QSignalSpy loaded(page.view(), &QWebView::loadFinished);
        page.setStation(&shown);
        QTRY_VERIFY(!loaded.isEmpty());
        // Emptied so that the next entry can only come from a page load after this point, which is
        // the one the rename causes.
        loaded.clear();

        ModalBoxHelper boxes;
        AddStationDlg* editor = openStationEditor(window, &shown);
        editor->teName->setText("New Name Radio");
        editor->slot_UpdateOnline();
        editor->btClose->click();
        // The lists are checked at once, without waiting, while the page below loads in its own
        // time and needs QTRY_VERIFY.
        for (TreeStations* list : lists) {
            QVERIFY(shownNames(list).contains("New Name Radio"));
            QVERIFY(!shownNames(list).contains("Old Name Radio"));
        }
        QTRY_VERIFY(!loaded.isEmpty());
        QCOMPARE(page.view()->page()->mainFrame()->findFirstElement("b").toPlainText(), QString("New Name Radio"));
    }

    void aStationDeletedOnlineIsNoLongerAFavourite()
    {
        const Preset favourite = storeEditedFavourite("Deleted Radio", false);
        Preset shown = favourite;
        Saffrel window;
        ModalBoxHelper boxes;
        AddStationDlg* editor = openStationEditor(window, &shown);
        // The answer is set before the call, since the question comes up while slot_DeleteOnline
        // runs.
        boxes.answer(QMessageBox::Yes);
        editor->slot_DeleteOnline();
        QVERIFY(editor->isDeletedOnline());
        // The deletion alone leaves the favourite in place. It goes only when the editor is closed
        // and the window handles the result.
        QVERIFY(Saffrel::favoriteStations().findStation(favourite.stationId()));
        editor->btClose->click();
        QVERIFY(!Saffrel::favoriteStations().findStation(favourite.stationId()));
    }

    // After an upload the locally cached picture is out of date. Closing the editor has to store
    // the logo's address in the database and the cache and remove the cached file, so that the new
    // picture is fetched.
    void anUploadedLogoOfAnOwnStationIsFetchedAgain()
    {
        const Preset favourite = storeEditedFavourite("Own Radio", true);
        const QString logoUrl = AppSettings::stationLogoUrl(favourite.stationId());
        const QString cachedLogo = AppSettings::instance().localLogoPath(logoUrl);
        QPixmap picture(40, 40);
        picture.fill(Qt::red);
        // A file is put where the cached logo would be; without it the final check for its absence
        // would prove nothing.
        QVERIFY(picture.save(cachedLogo));
        Preset shown = favourite;
        Saffrel window;
        ModalBoxHelper boxes;
        AddStationDlg* editor = openStationEditor(window, &shown);
        editor->picLogo->setPixmap(picture);
        // The upload runs asynchronously, so the spy is made before it starts and the test then
        // waits up to 20 seconds for its end.
        QSignalSpy done(editor->ftp(), &QT_EXT::QFtp::done);
        editor->slot_UploadLogo();
        QVERIFY(done.wait(20000));
        QVERIFY(editor->isLogoUploaded());
        // The file is still there after the upload, which ties its removal to the close that
        // follows.
        QVERIFY(QFile::exists(cachedLogo));
        editor->btClose->click();
        QCOMPARE(storedFavouriteLogo(favourite.stationId()), logoUrl);
        QVERIFY(!QFile::exists(cachedLogo));
        QCOMPARE(PresetCache::find(favourite.stationId())->logoUrl(), logoUrl);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    LocalHttpServer m_directory;
    FtpTestServer m_ftp;
};

// The Q_OBJECT class is declared in a .cpp file, so moc's output has to be included after it for
// the class to link.
VELMORA_TEST_MAIN(TestSaffrelStationEditor)
#include "test_saffrel_stationeditor.moc"
