/*
 * Works the station editor through its widgets and reads back the message label, the stream list,
 * the title and the resulting preset, with a local HTTP server answering for the directory and the
 * look-up services. Most tests build a station with stationWithStreams(), hand it over with
 * setStation(), or call newStation() for an empty form, and then press a button. Box helpers and
 * signal spies are set up before the action they observe. There is no per-test reset, so routes
 * and recorded requests carry over from one test to the next, and a test that counts requests has
 * to clear them itself.
 */
#include "bassqt/baseradioapi.h"
#include "bassqt/constants.h"
#include "player/dialogs/addstationdlg.h"
#include "player/dialogs/addstreamdlg.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxgenres.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// Builds a station with one stream per address, all with bitrate 128 and the given type code.
// Tests rely on the fixed name and id: "Editor Radio" shows that a name was left alone, and
// "editor-1" is expected in the online form.
Preset stationWithStreams(const QStringList& urls, int type = 1)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Editor Radio"));
    preset.setStationId(QStringLiteral("editor-1"));
    for (const QString& url : urls) {
        PresetStream stream;
        stream.setUrl(url);
        stream.setBitrate(QStringLiteral("128"));
        stream.setStreamTypeCode(type);
        // The flag is true only while the preset is still empty, so for two addresses the calls
        // pass true and then false.
        preset.addStreamCopy(stream, preset.streamCount() == 0);
    }
    return preset;
}

// Selects by the code stored with the entry, not by its position. For a code the box does not
// list, findData() returns -1, which leaves nothing selected.
void chooseType(AddStationDlg& dialog, int code)
{
    dialog.cbStreamTypes->setCurrentIndex(dialog.cbStreamTypes->findData(code));
}

// A stream typed into the form as the user would.
void typeStream(AddStationDlg& dialog, const QString& url, const QString& bitrate, int type)
{
    dialog.cbURL->lineEdit()->setText(url);
    dialog.teBitrate->setText(bitrate);
    chooseType(dialog, type);
}

// The location look-up's two services: the domain's address, then its place.
void routeLocation(LocalHttpServer& server, const QByteArray& country, const QByteArray& city)
{
    server.route("/ip.php?domain=radio.example.org",
                 HttpRoute::text("<a href=\"/x\" target=\"_self\" title=\"198.51.100.7 radio\">", "text/html"));
    server.route("/v2/ip_query.php?key=" + QByteArray(BASS::kIpLocationServiceKey) + "&ip=198.51.100.7",
                 HttpRoute::text("<Response><Ip>198.51.100.7</Ip><Status>OK</Status><CountryName>" + country
                                     + "</CountryName><City>" + city + "</City></Response>",
                                 "text/xml"));
}

} // namespace

// The station editor's form: its stream list, its checks and its local save.
class TestAddStationDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(DirectoryTest::startDirectory(m_server));
        // The settings store sets the services on its first use.
        AppSettings::instance();
        const QString base = m_server.url(QString()).toString();
        // This must follow the first use of the settings, which would otherwise overwrite these
        // addresses. The key is the same constant that routeLocation() puts into its route.
        BASS::BaseRadioAPI::setLookupServices({base, base + "/", BASS::kIpLocationServiceKey, base});
    }

    void theOnlineButtonsAreForMaintainersOnly()
    {
        AddStationDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New Station"));
        // The dialog is never shown here, so the buttons are tested with isHidden(), which reports
        // only what was hidden explicitly.
        QVERIFY(dialog.btUpdateOnline->isHidden());
        QVERIFY(dialog.btDeleteOnline->isHidden());
        QVERIFY(dialog.btUploadLogo->isHidden());
        QVERIFY(!dialog.btAddFav->isHidden());
        QCOMPARE(dialog.cbStreamTypes->count(), 6);
        // The first genre is an empty entry, so index 0 means that no genre is chosen; the
        // check-order test below depends on this.
        QCOMPARE(dialog.cbGenres->itemText(0), QString());
    }

    void theLastStreamCannotBeDeleted()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/a", "http://127.0.0.1:9/b", "http://127.0.0.1:9/c"});
        dialog.setStation(&preset, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Update Station"));
        ModalBoxHelper boxes;
        // Three streams allow two deletions, which pass without a box. The third attempt meets the
        // last stream, is refused with a message and leaves the count at 1.
        dialog.btDeleteStream->click();
        dialog.btDeleteStream->click();
        QCOMPARE(dialog.cbURL->count(), 1);
        QVERIFY(boxes.texts().isEmpty());
        dialog.btDeleteStream->click();
        QCOMPARE(boxes.texts(), QStringList{"You cannot delete the last stream"});
        QCOMPARE(dialog.cbURL->count(), 1);
    }

    // Each refused row has one wrong value, either the type or the bitrate, so the message shows
    // which check stopped it.
    void addStreamChecksTypeAndBitrate_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<QString>("message");
        QTest::newRow("website") << 10 << "128" << "Invalid Stream Type";
        QTest::newRow("undefined") << 0 << "128" << "Invalid Stream Type";
        QTest::newRow("zero") << 1 << "0" << "Invalid Bitrate";
        QTest::newRow("negative") << 1 << "-5" << "Invalid Bitrate";
        QTest::newRow("no number") << 1 << "abc" << "Invalid Bitrate";
        // The station lists /Live and the test types /live. Addresses are compared with case, so
        // this counts as a new stream and the list grows to 2.
        QTest::newRow("listed in other letter case") << 1 << "96" << "New stream added";
    }

    void addStreamChecksTypeAndBitrate()
    {
        QFETCH(int, type);
        QFETCH(QString, bitrate);
        QFETCH(QString, message);
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/Live"});
        dialog.setStation(&preset, false);
        // The form is filled after setStation(), which loads the station's own stream into the
        // same fields.
        typeStream(dialog, "http://127.0.0.1:9/live", bitrate, type);
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblMessage->text(), message);
        QCOMPARE(dialog.cbURL->count(), message == "New stream added" ? 2 : 1);
    }

    // Covers the two refusals that concern the address itself: an exact repeat of a listed one,
    // and an empty field. Neither changes the list.
    void aListedAddressIsNotAddedTwice()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/live"});
        dialog.setStation(&preset, false);
        typeStream(dialog, "http://127.0.0.1:9/live", "128", 1);
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("URL already exists"));
        dialog.cbURL->lineEdit()->clear();
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("No URL specified"));
        QCOMPARE(dialog.cbURL->count(), 1);
    }

    void anMp4StreamShowsTheWebsiteType()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/video"}, 8);
        dialog.setStation(&preset, false);
        // A stream with code 8 is displayed under the entry with code 10, the same code that
        // cannot be used for adding a stream.
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), 10);
    }

    void aNewStationIsCheckedForStreamCountryAndGenreInThatOrder()
    {
        AddStationDlg dialog;
        dialog.newStation();
        dialog.teName->setText("Fresh Radio");
        // The country is cleared explicitly, so the later check does not depend on what a new form
        // preselects.
        dialog.cbCountry->setCurrentIndex(-1);
        dialog.btAddFav->click();
        // The country is missing too, yet the stream is reported, which proves that the stream
        // check comes first.
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("You must add at least one stream."));
        typeStream(dialog, "http://127.0.0.1:9/fresh", "128", 1);
        dialog.btAddStream->click();
        dialog.btAddFav->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Country is empty."));
        // Unlike the genre list, the country list has a real entry at index 0, so this choice
        // satisfies the country check.
        dialog.cbCountry->setCurrentIndex(0);
        QVERIFY(!dialog.cbCountry->currentText().isEmpty());
        dialog.cbGenres->setCurrentIndex(0);
        dialog.btAddFav->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Genre is empty."));
        // The genre is still empty at this point. Getting "Missing data!" instead of the genre
        // message shows that the name is checked before the genre.
        dialog.teName->clear();
        dialog.btAddFav->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Missing data!"));
    }

    void anUnchangedStationFindsNoChangesAndClosesWithoutQuestion()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/same"});
        dialog.setStation(&preset, false);
        // The dialog has to be visible first, or the later !isVisible() would hold without any
        // closing.
        dialog.show();
        QSignalSpy accepted(&dialog, &AddStationDlg::signal_Accepted);
        ModalBoxHelper boxes;
        dialog.btAddFav->click();
        QVERIFY(!dialog.isModified());
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(!dialog.isVisible());
        // Closing without changes emits no signal, so a listener is not told of a save that did
        // not happen.
        QCOMPARE(accepted.count(), 0);
    }

    void unsavedEditsAskBeforeClosingAndASaveIsAccepted()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/edit"});
        dialog.setStation(&preset, false);
        dialog.show();
        QSignalSpy accepted(&dialog, &AddStationDlg::signal_Accepted);
        dialog.teCity->setText("Bergen");
        ModalBoxHelper boxes;
        // The answer is prepared before the click, because the question box blocks inside click()
        // until something answers it.
        boxes.answer(QMessageBox::No);
        dialog.btClose->click();
        QCOMPARE(boxes.texts(), QStringList{"You have made changes that will be lost. Continue closing?"});
        QVERIFY(dialog.isVisible());

        // Saving closes without a second question: the number of boxes stays at 1, while the
        // signal is emitted once and the edit is found in preset().
        dialog.btAddFav->click();
        QVERIFY(dialog.isModified());
        QCOMPARE(dialog.preset()->city(), QStringLiteral("Bergen"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(boxes.texts().size(), 1);
        QCOMPARE(accepted.count(), 1);
    }

    void aRemovedStreamLeavesTheLocalCopy()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/keep", "http://127.0.0.1:9/drop"});
        dialog.setStation(&preset, false);
        // Deletion acts on the selected entry, so the second stream is chosen first and "keep"
        // must be the one left.
        dialog.cbURL->setCurrentIndex(1);
        dialog.btDeleteStream->click();
        dialog.btAddFav->click();
        QVERIFY(dialog.isModified());
        QCOMPARE(dialog.preset()->streamCount(), 1);
        QCOMPARE(dialog.preset()->currentUrl(), QStringLiteral("http://127.0.0.1:9/keep"));
    }

    // Reuses one dialog for both modes, so newStation() has to undo the mode that setStation()
    // left behind.
    void theTitleFollowsTheMode()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/a"});
        dialog.setStation(&preset, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Update Station"));
        dialog.newStation();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New Station"));
        QVERIFY(dialog.isNew());
    }

    // Escape rejects at once, even after a save: no question, no result.
    void escapeClosesWithoutResult()
    {
        m_server.route(DirectoryTest::kListPath,
                       HttpRoute::text("<return><status>OK</status><message>Saved</message></return>", "text/xml"));
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/esc"});
        dialog.setStation(&preset, false);
        dialog.show();
        QSignalSpy accepted(&dialog, &AddStationDlg::signal_Accepted);
        dialog.teCity->setText("Bergen");
        dialog.slot_UpdateOnline();
        QVERIFY(dialog.isModified());
        // After the online save this second edit is unsaved again, which would be a reason to ask.
        // Escape still closes without a question and emits nothing, although isModified() was
        // already true.
        dialog.teCity->setText("Oslo");
        ModalBoxHelper boxes;
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(accepted.count(), 0);
    }

    void updateOnlineSendsTheEdits()
    {
        m_server.route(DirectoryTest::kListPath,
                       HttpRoute::text("<return><status>OK</status><message>Saved</message></return>", "text/xml"));
        // Requests from earlier tests are still recorded, and an older post would spoil the count
        // below.
        m_server.clearRequests();
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/online"});
        // The stream gets its id before the editor receives the station, so the form works on a
        // stream that already has one.
        preset.currentStream()->ensureStreamId();
        dialog.setStation(&preset, false);
        dialog.teCity->setText("Bergen");
        dialog.slot_UpdateOnline();
        // The genre list asks the directory too; the edits are the posts.
        QList<TestSupport::HttpRequest> posts;
        for (const TestSupport::HttpRequest& request : m_server.requests())
            if (request.method == "POST")
                posts << request;
        QCOMPARE(posts.size(), 1);
        // The posted body is form-encoded, so it can be parsed like a query and its fields
        // compared by name, whatever their order.
        const QUrlQuery form(QString::fromUtf8(posts.first().body));
        QCOMPARE(form.queryItemValue("action"), QStringLiteral("update_station"));
        QCOMPARE(form.queryItemValue("city"), QStringLiteral("Bergen"));
        QCOMPARE(form.queryItemValue("station_id"), QStringLiteral("editor-1"));
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Saved"));
        QVERIFY(dialog.isModified());
        QCOMPARE(dialog.saveMode(), 2);
    }

    // When adding, the playing station replaces the name as well as the stream. When editing, only
    // the stream fields change and "Editor Radio" stays.
    void getCurrentTakesThePlayingStation_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        QTest::newRow("adding: the whole form")
            << true << true << "Playing Radio" << "http://127.0.0.1:9/playing" << "";
        QTest::newRow("editing: the stream fields")
            << false << true << "Editor Radio" << "http://127.0.0.1:9/playing" << "";
        QTest::newRow("nothing playing") << false << false << "Editor Radio" << "http://127.0.0.1:9/mine"
                                         << "No current stream found";
    }

    void getCurrentTakesThePlayingStation()
    {
        QFETCH(bool, adding);
        QFETCH(bool, playing);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, message);
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/mine"});
        if (adding)
            dialog.newStation();
        else
            dialog.setStation(&preset, false);
        // The dialog passes its preset by reference and reads it after emitting. A direct
        // connection fills it within the emit, whereas a queued call would come too late. Leaving
        // it untouched is how nothing playing is reported.
        connect(&dialog, &AddStationDlg::signal_GetCurrent, this, [playing](Preset& current) {
            if (!playing)
                return;
            // Type 4 differs from the 1 of the edited station, so the type shown below reveals
            // which stream it came from.
            current = stationWithStreams({"http://127.0.0.1:9/playing"}, 4);
            current.setStationName("Playing Radio");
        }, Qt::DirectConnection);
        dialog.btGetCurrent->click();
        QCOMPARE(dialog.teName->text(), name);
        QCOMPARE(dialog.cbURL->currentText(), url);
        QCOMPARE(dialog.lblMessage->text(), message);
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), playing ? 4 : 1);
        // Editing puts the playing address into the fields without adding it to the list, so the
        // count is 1 in each row.
        QCOMPARE(dialog.cbURL->count(), 1);
    }

    // A country is required for a result: without one the found city is ignored and "Old Town"
    // stays. Without a city the country is still taken and the old city is kept. The byte arrays
    // are built explicitly because a row value must have its column's type.
    void theLocationLookUpFillsCountryAndCity_data()
    {
        QTest::addColumn<QByteArray>("country");
        QTest::addColumn<QByteArray>("city");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shownCity");
        QTest::newRow("country and city") << QByteArray("Norway") << QByteArray("Bergen")
                                          << "Country: Norway\nCity: Bergen" << "Bergen";
        QTest::newRow("no city") << QByteArray("Norway") << QByteArray() << "Country: Norway\nCity: " << "Old Town";
        QTest::newRow("no country") << QByteArray() << QByteArray("Bergen") << "No Country or City found"
                                    << "Old Town";
    }

    void theLocationLookUpFillsCountryAndCity()
    {
        QFETCH(QByteArray, country);
        QFETCH(QByteArray, city);
        QFETCH(QString, message);
        QFETCH(QString, shownCity);
        // Runs for each row on the same two paths, so the answer set last has to be the one
        // served.
        routeLocation(m_server, country, city);
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/where"});
        dialog.setStation(&preset, false);
        // No country and a different city are set beforehand, so filled fields can be told from
        // untouched ones.
        dialog.cbCountry->setCurrentIndex(-1);
        dialog.teCity->setText("Old Town");
        // The look-up takes its domain from the website field, not from the stream address on the
        // loopback host.
        dialog.teWebSite->setText("http://radio.example.org/");
        dialog.btLookUp->click();
        QCOMPARE(dialog.lblMessage->text(), message);
        QCOMPARE(dialog.teCity->text(), shownCity);
        QCOMPARE(dialog.cbCountry->currentCountryName(), country.isEmpty() ? QString() : QString("Norway"));
    }

    void editUrlTakesTheEditedStreamOnOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }

    void editUrlTakesTheEditedStreamOnOk()
    {
        QFETCH(bool, ok);
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/first", "http://127.0.0.1:9/second"});
        dialog.setStation(&preset, false);
        dialog.cbURL->setCurrentIndex(1);
        ModalBoxHelper boxes;
        // Registered before slot_EditURL(), since the inner dialog blocks there and the handler
        // has to run while it is open. The cast is unchecked and relies on the given name matching
        // only an AddStreamDlg.
        boxes.onDialog("AddStreamDlgClass", [ok](QDialog* shown) {
            auto* editor = static_cast<AddStreamDlg*>(shown);
            QCOMPARE(editor->teURL->text(), QStringLiteral("http://127.0.0.1:9/second"));
            editor->teBitrate->setText("320");
            editor->cbStreamTypes->setCurrentIndex(editor->cbStreamTypes->findData(3));
            editor->buttonBox->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        dialog.slot_EditURL();
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), ok ? 3 : 1);
        // Moving to the other entry and back reloads the fields from the stream list. 320 then
        // proves that OK stored the edit in the stream and not just in the field, and 128 that
        // Cancel dropped it.
        dialog.cbURL->setCurrentIndex(0);
        dialog.cbURL->setCurrentIndex(1);
        QCOMPARE(dialog.teBitrate->text(), ok ? QStringLiteral("320") : QStringLiteral("128"));
    }

private:
    // Shared by all tests in this class; an answer set on the directory's list path by the Escape
    // and update tests stays for those that run after them.
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestAddStationDlg)
#include "test_addstationdlg.moc"
