/*
 * Edits stations through the main window's properties dialog and its directory refresh, then
 * compares the copies a station has: the caller's preset, the favourites' record, the station
 * cache and the database row. The dialog is answered by a callback that is set up before the
 * window is asked to show it, and the checks follow when the call returns. A local radio supplies
 * a stream that really plays, and a local directory supplies the refresh replies. Tests that
 * change the directory address or the FTP login put them back before their first check, because a
 * failed check leaves the test at once.
 */
#include "player/dialogs/addstationdlg.h"
#include "player/panes/stationproperties.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/ftplogin.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

using namespace PlayingTesting;
using TestSupport::DialogAnswers;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The station as the favourites database holds it; empty when it has none.
Preset storedFavourite(const QString& stationId)
{
    // selectAll fills the list with heap objects. The wanted one is copied by value, so the result
    // stays valid after all rows are deleted.
    QList<Preset*> rows;
    StationFavoritesDatabase::instance().selectAll(rows);
    Preset found;
    for (Preset* row : rows) {
        if (row->stationId() == stationId)
            found = *row;
    }
    qDeleteAll(rows);
    return found;
}

// A favourite in every copy: database, favourites and station cache.
Preset storeFavourite(const QString& name, const QString& url)
{
    Preset preset = station(name, {url}, QStringLiteral("MP3"));
    preset.setFavorite(true);
    // The three stores get the same values but separate records, so a change has to reach each of
    // them. The returned preset is one more copy, which the tests use for its id and its old
    // values.
    StationFavoritesDatabase::instance().saveStation(&preset, 0);
    Saffrel::favoriteStations().addStation(preset);
    PresetCache::insert(Preset::PresetPtr::create(preset));
    return preset;
}

// The favourites' record: the window's start-up may have loaded it anew.
Preset::PresetPtr favouriteRecord(const Preset& preset)
{
    // Looked up by id at each call and not kept by the tests, since a reload would leave a kept
    // pointer on an outdated record.
    return Saffrel::favoriteStations().findStation(preset.stationId());
}

// Wraps an edit of the properties dialog as a callback for any dialog. The edit is captured by
// value, so the callback may run long after the argument is gone. qobject_cast gives null for
// another kind of dialog, and the edit would be handed that null.
std::function<void(QDialog*)> editForm(const std::function<void(StationProperties*)>& edit)
{
    return [edit](QDialog* dialog) { edit(qobject_cast<StationProperties*>(dialog)); };
}

} // namespace

// Station edits from the main window keep every copy of a station in step.
class TestSaffrelStationEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        // The radio must be running before the volume test, which stores its address as a station
        // and connects to it.
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_directory.start());
    }
    void cleanupTestCase() { m_world.reset(); }

    // Two stations are moved to the same folder one after the other. The first has to add "Jazz"
    // to the folder list and the second has to find it there, so the count is 1 both times.
    void aChangedFolderReachesEveryCopyAndTheFolderListOnce()
    {
        const Preset favourite = storeFavourite(QStringLiteral("Folder Radio"), "http://127.0.0.1:9/f");
        Saffrel window;
        DialogAnswers answers;
        // The folder is typed and not selected, so it need not be in the box yet.
        const auto toJazz = editForm([](StationProperties* dialog) { dialog->cbFolders->setEditText("Jazz"); });
        // The answer is set up before the dialog is shown, because the checks right after
        // showStationProperties expect the edit to be finished.
        answers.acceptAfter(toJazz);
        Preset shown = favourite;
        window.showStationProperties(&shown, false);

        // Exactly one dialog, and the right one, was answered; otherwise the comparisons below
        // could pass or fail for another reason.
        QCOMPARE(answers.seen(), QStringList{"StationProperties"});
        QCOMPARE(shown.folder(), QStringLiteral("Jazz"));
        QCOMPARE(favouriteRecord(favourite)->folder(), QStringLiteral("Jazz"));
        QCOMPARE(PresetCache::find(favourite.stationId())->folder(), QStringLiteral("Jazz"));
        QCOMPARE(storedFavourite(favourite.stationId()).folder(), QStringLiteral("Jazz"));
        QCOMPARE(PresetCache::folders().count("Jazz"), 1);

        const Preset second = storeFavourite(QStringLiteral("Second Folder Radio"), "http://127.0.0.1:9/s");
        answers.acceptAfter(toJazz);
        Preset other = second;
        window.showStationProperties(&other, false);
        QCOMPARE(storedFavourite(second.stationId()).folder(), QStringLiteral("Jazz"));
        QCOMPARE(PresetCache::folders().count("Jazz"), 1);
    }

    // Two ways of leaving the station alone: a rejected editor, then one opened with true as the
    // second argument, which makes it view-only.
    void aCancelledOrViewOnlyEditorChangesNothing()
    {
        const Preset favourite = storeFavourite(QStringLiteral("Kept Radio"), "http://127.0.0.1:9/k");
        Saffrel window;
        DialogAnswers answers;
        Preset shown = favourite;
        answers.reject();
        window.showStationProperties(&shown, false);
        // Starts as true so that the check below fails if the callback never ran.
        bool okEnabled = true;
        // Its OK button is off; even an accepted view-only editor is not applied.
        answers.acceptAfter(editForm([&okEnabled](StationProperties* dialog) {
            okEnabled = dialog->buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
            dialog->teStationName->setText("Renamed");
            // accept is called on the dialog itself because the OK button cannot be clicked while
            // it is off. The window thus sees an accepted result and still has to ignore the new
            // name.
            dialog->accept();
        }));
        window.showStationProperties(&shown, true);
        QCOMPARE(answers.seen().size(), 2);
        QVERIFY(!okEnabled);
        QCOMPARE(shown.stationName(), QStringLiteral("Kept Radio"));
        QCOMPARE(storedFavourite(favourite.stationId()).stationName(), QStringLiteral("Kept Radio"));
    }

    // The volume is a saved property of each station, while the output volume is global. An edit
    // has to be stored in both cases, but may move the global volume and the slider only if the
    // edited station is the one playing.
    void aChangedVolumeTakesEffectOnlyForTheStationThatPlays()
    {
        const Preset playing = storeFavourite(QStringLiteral("Loud Radio"), m_radio.url().toString());
        const Preset other = storeFavourite(QStringLiteral("Quiet Radio"), "http://127.0.0.1:9/q");
        Saffrel window;
        AppStream* stream = window.connectStation(playing);
        QVERIFY(stream && waitForPlaying(stream));
        // The deferred start-up sets the saved volume again.
        window.slot_selectFavs();
        // The timer is waited for as the sign that the deferred start-up is over. Setting 50
        // earlier could be undone by that start-up, and the comparison with 50 would then fail.
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer(), 10000);
        window.setVolumeChanged(50, true);
        DialogAnswers answers;
        // Makes a callback for a given value, so the two edits differ only in their number.
        const auto volume = [](int value) {
            return editForm([value](StationProperties* dialog) { dialog->sbVolume->setValue(value); });
        };

        answers.acceptAfter(volume(20));
        Preset quiet = other;
        window.showStationProperties(&quiet, false);
        // The quiet station's 20 reaches its database row while the output stays at 50.
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 50);
        QCOMPARE(storedFavourite(other.stationId()).volume(), 20);

        answers.acceptAfter(volume(30));
        Preset loud = playing;
        window.showStationProperties(&loud, false);
        // The loud station plays, so its 30 replaces the 50 in the output and on the slider.
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 30);
        QCOMPARE(window.sldVolume->value(), 30);
        // The stream is stopped while the window still exists.
        window.stopStreams(false, false);
    }

    // A null preset asks for a new station. The test fills in only name, address and stream type;
    // the id and the date added have to come from the program.
    void aNewStationBecomesAFavouriteWithAnIdAndTodaysDate()
    {
        Saffrel window;
        DialogAnswers answers;
        answers.acceptAfter(editForm([](StationProperties* dialog) {
            dialog->teStationName->setText("Brand New Radio");
            dialog->cbURL->setEditText("http://127.0.0.1:9/brand-new");
            dialog->cbStreamTypes->setCurrentIndex(dialog->cbStreamTypes->findData(1));
        }));
        window.showStationProperties(nullptr, false);

        QList<Preset*> rows;
        StationFavoritesDatabase::instance().selectAll(rows);
        // The id is not known in advance, so the row is found by its name. With no such row the
        // preset stays empty and the check of its id fails.
        Preset added;
        for (Preset* row : rows) {
            if (row->stationName() == QLatin1String("Brand New Radio"))
                added = *row;
        }
        qDeleteAll(rows);
        QVERIFY(!added.stationId().isEmpty());
        QCOMPARE(added.dateAdded().date(), QDate::currentDate());
        QCOMPARE(added.currentUrl(), QStringLiteral("http://127.0.0.1:9/brand-new"));
        QCOMPARE(added.currentStreamTypeCode(), 1);
    }

    // The directory answers with the favourite's own id but another address. The refresh has to
    // report true and carry the new address to the favourites, the cache and the database.
    void aRefreshFromTheDirectoryReachesEveryCopy()
    {
        const Preset favourite = storeFavourite(QStringLiteral("Moved Radio"), "http://127.0.0.1:9/before");
        // The id is put into the reply when the test runs, because the record has to belong to the
        // favourite stored just above.
        m_directory.route("/radiostations3xml.aspx",
                          HttpRoute::text(QStringLiteral("<stations><RadioStations><StationID>%1</StationID>"
                                                         "<StationName>Moved Radio</StationName>"
                                                         "<RadioStreams><URL>http://127.0.0.1:9/after</URL>"
                                                         "<Bitrate>128</Bitrate><StreamType>1</StreamType>"
                                                         "</RadioStreams></RadioStations></stations>")
                                              .arg(favourite.stationId())
                                              .toUtf8(),
                                          "text/xml"));
        Saffrel window;
        Preset listed = favourite;
        AppSettings::setDirectoryUrl(m_directory.url().toString());
        const bool found = window.updateFavorite(&listed, false);
        // Put back before any check, so that a failure here does not leave later tests talking to
        // the local directory.
        AppSettings::setDirectoryUrl(WindowTesting::kClosedDirectory);

        QVERIFY(found);
        const QString after = QStringLiteral("http://127.0.0.1:9/after");
        QCOMPARE(favouriteRecord(favourite)->currentUrl(), after);
        QCOMPARE(PresetCache::find(favourite.stationId())->currentUrl(), after);
        QCOMPARE(storedFavourite(favourite.stationId()).currentUrl(), after);
    }

    // The second row offers a different address along with its deletion comment. The old address
    // must survive, which shows that the record was turned down and not merely found unchanged.
    void aRefreshThatFindsNothingNewAnswersFalseAndChangesNothing_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("nothing found") << QString();
        QTest::newRow("marked for deletion") << "<Comment>To be deleted</Comment>"
                                                "<RadioStreams><URL>http://127.0.0.1:9/elsewhere</URL>"
                                                "<Bitrate>128</Bitrate><StreamType>1</StreamType></RadioStreams>";
    }
    void aRefreshThatFindsNothingNewAnswersFalseAndChangesNothing()
    {
        QFETCH(QString, record);
        const Preset favourite = storeFavourite(QStringLiteral("Lost Radio"), "http://127.0.0.1:9/lost");
        // Both values go into one arg call, which replaces %1 and %2 in a single pass, so a
        // percent sign inside the record could not be taken for a placeholder. An empty record
        // gives the reply <stations></stations>.
        const QString reply = record.isEmpty() ? QString()
                                               : QStringLiteral("<RadioStations><StationID>%1</StationID>%2"
                                                                "</RadioStations>")
                                                     .arg(favourite.stationId(), record);
        // The path is routed again for each row, so the reply always carries the id of the
        // favourite stored in this run.
        m_directory.route("/radiostations3xml.aspx",
                          HttpRoute::text(("<stations>" + reply + "</stations>").toUtf8(), "text/xml"));
        Saffrel window;
        Preset listed = favourite;
        AppSettings::setDirectoryUrl(m_directory.url().toString());
        const bool found = window.updateFavorite(&listed, false);
        AppSettings::setDirectoryUrl(WindowTesting::kClosedDirectory);

        QVERIFY(!found);
        QCOMPARE(storedFavourite(favourite.stationId()).currentUrl(), QStringLiteral("http://127.0.0.1:9/lost"));
    }

    // Ctrl together with a stored FTP login leads to the online editor in place of the properties
    // dialog. The call returns while the editor is still open, so the test can look at it with no
    // answer prepared for it.
    void ctrlWithAnFtpAccountOpensTheOnlineEditorWithoutBlocking()
    {
        FtpLogin login {QStringLiteral("127.0.0.1"), QStringLiteral("editor"), QStringLiteral("secret")};
        AppSettings::instance().SetFtpLogin(login);
        const Preset favourite = storeFavourite(QStringLiteral("Online Radio"), "http://127.0.0.1:9/o");
        Saffrel window;
        ModalBoxHelper boxes;
        Preset shown = favourite;
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        window.showStationProperties(&shown, false);
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        // The login is cleared before the first check. Left in the settings, it would still be
        // there for whatever runs next.
        AppSettings::instance().SetFtpLogin(FtpLogin());

        QCOMPARE(boxes.texts(), QStringList{"Not available"});
        AddStationDlg* editor = window.addStationDialog();
        // Checked before use, since the lines below read the editor's fields through this pointer.
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->isModal());
        QCOMPARE(editor->teName->text(), QStringLiteral("Online Radio"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Update Station"));
        editor->hide();
    }

private:
    // Made in initTestCase and released in cleanupTestCase, while the radio and the directory live
    // as long as the test object.
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
    LocalHttpServer m_directory;
};

VELMORA_TEST_MAIN(TestSaffrelStationEdits)
#include "test_saffrel_stationedits.moc"
