/*
 * Drives the StationProperties dialog through its widgets: a test fills the form or loads a preset
 * built by station(), clicks a button, then reads the dialog's result, its message boxes and the
 * preset it hands back. ModalBoxHelper collects the texts of the boxes, so it is created before
 * the click that may raise one. Network answers come from servers on this machine, and the logo
 * tests write into the folder prepared in initTestCase. The clipboard and the lookup service
 * addresses are shared by the whole process, so the tests that use them set them up themselves.
 */
#include "player/dialogs/comboboxcountries.h"
#include "player/panes/stationproperties.h"
#include "player/storage/appsettings.h"
#include "bassqt/baseradioapi.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using TestSupport::ModalBoxHelper;

namespace {

// Builds a preset from pairs of address and stream type code, each stream at bitrate 128. The flag
// given to addStreamCopy is true for the first entry alone, since the stream count is still 0 at
// that moment: two entries get true, then false.
Preset station(const QList<QPair<QString, int>>& streams)
{
    Preset preset;
    preset.setStationName(QStringLiteral("Property Radio"));
    for (const auto& entry : streams) {
        PresetStream stream;
        stream.setUrl(entry.first);
        stream.setBitrate(QStringLiteral("128"));
        stream.setStreamTypeCode(entry.second);
        preset.addStreamCopy(stream, preset.streamCount() == 0);
    }
    preset.ensureStationId();
    return preset;
}

// Picks the entry by its stored code, not by its position. A code that is not in the list makes
// findData return -1, which clears the selection instead of choosing a type.
void chooseType(StationProperties& dialog, int code)
{
    dialog.cbStreamTypes->setCurrentIndex(dialog.cbStreamTypes->findData(code));
}

void clickOk(StationProperties& dialog)
{
    dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// The station properties editor works on its own copy of a station.
class TestStationProperties : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        // A loopback address keeps directory requests on this machine, and no test here starts a
        // server on that port.
        AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
        // An empty file name yields the logo folder itself. It has to exist before a pasted logo
        // can be written into it.
        QDir().mkpath(AppSettings::instance().logoFilePath(QString()));
    }

    void aNewEditorStartsEmptyAndALoadedStationFillsTheForm()
    {
        StationProperties dialog(nullptr, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Station"));
        QCOMPARE(dialog.size(), QSize(592, 553));
        QCOMPARE(dialog.btRecordingFormat->text(), QStringLiteral("Set Recording Format..."));
        QCOMPARE(dialog.cbStreamTypes->count(), 5);

        Preset preset = station({{"http://127.0.0.1:9/a", 1}, {"http://127.0.0.1:9/b", 4}});
        // The second stream is made current so that the address /b and type 4 expected below prove
        // that the form follows the current stream and not the first one.
        preset.setCurrentStream(preset.streams().at(1)->streamId());
        preset.setVolume(40);
        dialog.setPreset(&preset);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Station Properties"));
        QCOMPARE(dialog.teStationName->text(), QStringLiteral("Property Radio"));
        QCOMPARE(dialog.cbURL->count(), 2);
        QCOMPARE(dialog.cbURL->currentText(), QStringLiteral("http://127.0.0.1:9/b"));
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), 4);
        QCOMPARE(dialog.sbVolume->value(), 40);
    }

    void aStreamTypeOutsideTheListMustBeChosenBeforeOk()
    {
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/flac", 7}});
        dialog.setPreset(&preset);
        // Code 7 has no entry in the combo box. The 0 read here would also come from an empty
        // selection, because toInt() on an invalid value gives 0.
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), 0);
        ModalBoxHelper boxes;
        clickOk(dialog);
        QCOMPARE(boxes.texts(), QStringList{"Invalid Stream Type"});
        // Rejected is 0, the value a dialog also holds before it is closed. The check therefore
        // says that Ok did not accept, not that the dialog went away, and the same dialog is used
        // again below.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        chooseType(dialog, 3);
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.preset().currentStreamTypeCode(), 3);
    }

    // Nobody picked the type: the address's suffix tells it, else the
    // server's answer; the user is asked only when neither does.
    void aNewStationsTypeIsFoundFromItsAddress_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("boxes");
        // The type column holds the code expected in the accepted preset; 0 marks the row where Ok
        // must end in a message box instead.
        QTest::newRow("suffix") << "none" << 1 << QStringList();
        QTest::newRow("server's content type") << "radio" << 3 << QStringList();
        QTest::newRow("neither: a web page") << "page" << 0 << QStringList{"Invalid Stream Type"};
    }
    void aNewStationsTypeIsFoundFromItsAddress()
    {
        QFETCH(QString, server);
        QFETCH(int, type);
        QFETCH(QStringList, boxes);
        TestSupport::IcyTestServer radio;
        TestSupport::IcyTestServer::Options options;
        // This content type is what the "radio" row turns into code 3. Its address ends in
        // /listen, so the suffix gives no hint and the server has to be asked.
        options.contentType = "audio/aacp";
        QVERIFY(radio.start(QByteArray(4096, 'x'), options));
        TestSupport::LocalHttpServer site;
        site.route("/listen", TestSupport::HttpRoute::text("<html></html>", "text/html"));
        QVERIFY(site.start());
        // In the "suffix" row nothing is served at the address, so code 1 can come from .mp3
        // alone. The "page" row reaches a server, but text/html names no stream type.
        const QString url = server == "radio" ? radio.url("/listen").toString()
            : server == "page"                ? site.url("/listen").toString()
                                              : QStringLiteral("http://127.0.0.1:9/live.mp3");
        StationProperties dialog(nullptr, false);
        dialog.teStationName->setText("Typed Radio");
        dialog.cbURL->setEditText(url);
        // Makes sure no type is chosen beforehand; with one selected, the search for a type would
        // not be tested.
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), 0);
        ModalBoxHelper shown;
        clickOk(dialog);
        if (type == 0) {
            // The box may appear only after the server has answered, so it is waited for. It is
            // checked before the result, because Rejected already holds while the answer is still
            // on its way.
            QTRY_COMPARE(shown.texts(), boxes);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            return;
        }
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(shown.texts(), boxes);
        QCOMPARE(dialog.preset().currentStreamTypeCode(), type);
        QCOMPARE(dialog.preset().currentUrl(), url);
    }

    void okNeedsANameAndAnAddressUnlessOptional()
    {
        StationProperties dialog(nullptr, false);
        chooseType(dialog, 1);
        ModalBoxHelper boxes;
        clickOk(dialog);
        // A missing name raises no message box, unlike the missing address further down. Since the
        // later check expects exactly one text, it also confirms that this first click added none.
        QVERIFY(boxes.texts().isEmpty());
        dialog.teStationName->setText("Suggested Radio");
        clickOk(dialog);
        QCOMPARE(boxes.texts(), QStringList{"Missing URL"});
        // Nothing else in the form changes, so the same empty address that was refused a moment
        // ago is now accepted.
        dialog.setUrlOptional();
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void typingOverTheChosenAddressChangesThatStream()
    {
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/old", 1}});
        dialog.setPreset(&preset);
        // setEditText changes the text but not the selected entry, so on Ok the new address
        // replaces the one of the selected stream and the count stays at 1.
        dialog.cbURL->setEditText("http://127.0.0.1:9/new");
        dialog.teBitrate->setText("96k");
        dialog.chkMetaData->setChecked(true);
        clickOk(dialog);
        QCOMPARE(dialog.preset().streamCount(), 1);
        const Preset::StreamPtr stream = dialog.preset().currentStream();
        QCOMPARE(stream->url(), QStringLiteral("http://127.0.0.1:9/new"));
        QCOMPARE(stream->bitrate(), QStringLiteral("96k"));
        QVERIFY(stream->hasMetadata());
        // Editing in place leaves the stream's origin mark alone; the add button, tested next,
        // sets it.
        QVERIFY(!stream->isUserDefined());
    }

    void addStreamStoresANumberAndMarksTheStreamUserDefined()
    {
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/one", 1}});
        dialog.setPreset(&preset);
        dialog.cbURL->setEditText("http://127.0.0.1:9/two");
        // The text holds no number, so the added stream gets "0". The Ok path in the test above
        // differs: it keeps "96k" as typed.
        dialog.teBitrate->setText("abc");
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblHelp->text(), QStringLiteral("New stream added"));
        const Preset::StreamPtr added = dialog.preset().findStreamByUrl("http://127.0.0.1:9/two");
        QVERIFY(added);
        QCOMPARE(added->bitrate(), QStringLiteral("0"));
        QVERIFY(added->isUserDefined());
        QVERIFY(!added->hasMetadata());
        // Adding also makes the new stream the current one, so the second attempt below starts
        // from it.
        QCOMPARE(dialog.preset().currentStream(), added);
        QCOMPARE(dialog.cbURL->count(), 2);

        dialog.cbURL->setEditText("http://127.0.0.1:9/two");
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblHelp->text(), QStringLiteral("Stream already exists"));
        // Two answers for two kinds of repeat: the exact address is reported as existing, while
        // one that differs only in letter case passes that check and is then refused when it is
        // added.
        dialog.cbURL->setEditText("http://127.0.0.1:9/TWO");
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblHelp->text(), QStringLiteral("Failed to add new stream"));
        dialog.cbURL->setEditText(QString());
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblHelp->text(), QStringLiteral("URL cannot be empty"));
    }

    void deletingAStreamTakesItOutOfTheCopy()
    {
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/x", 1}, {"http://127.0.0.1:9/y", 1}});
        dialog.setPreset(&preset);
        // The second entry is removed, which leaves /x as the single stream and as the current
        // one.
        dialog.cbURL->setCurrentIndex(1);
        dialog.btDeleteStream->click();
        QCOMPARE(dialog.cbURL->count(), 1);
        QCOMPARE(dialog.preset().streamCount(), 1);
        QCOMPARE(dialog.preset().currentUrl(), QStringLiteral("http://127.0.0.1:9/x"));
    }

    void aViewOnlyEditorCannotBeAccepted()
    {
        StationProperties dialog(nullptr, true);
        const Preset preset = station({{"http://127.0.0.1:9/view", 1}});
        dialog.setPreset(&preset);
        // click() does nothing on a disabled button, so a disabled Ok is enough to rule out
        // accepting; Cancel stays usable.
        QVERIFY(!dialog.buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
        dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void theGenericPictureIsNeverSavedAsALogo()
    {
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/nologo", 1}});
        dialog.setPreset(&preset);
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // For a station without a logo the editor may show a generic picture, but accepting must
        // neither name a logo file nor change the logo address.
        QVERIFY(dialog.logoFile().isEmpty());
        QCOMPARE(dialog.preset().logoUrl(), preset.logoUrl());
    }

    void aPastedLogoIsSavedAtOnceUnderTheStationId()
    {
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/logo", 1}});
        dialog.setPreset(&preset);
        ModalBoxHelper boxes;
        // The clipboard outlives a single test, so it is emptied first; a picture left there would
        // make the paste succeed and no box would appear.
        QApplication::clipboard()->clear();
        dialog.btPasteLogo->click();
        QCOMPARE(boxes.texts(), QStringList{"No image found in the clipboard."});

        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        QApplication::clipboard()->setPixmap(picture);
        dialog.btPasteLogo->click();
        const QString expected = AppSettings::instance().logoFilePath(preset.stationId() + ".png");
        QCOMPARE(dialog.logoFile(), expected);
        QVERIFY(QFile::exists(expected));
        dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
        // The file is written by the paste itself and not by Ok, so it is still there after
        // Cancel.
        QVERIFY(QFile::exists(expected));
    }

    void getCurrentStationTakesThePlayingStation_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("a station plays") << true;
        QTest::newRow("nothing plays") << false;
    }
    void getCurrentStationTakesThePlayingStation()
    {
        QFETCH(bool, playing);
        StationProperties dialog(nullptr, false);
        const Preset before = station({{"http://127.0.0.1:9/before", 1}});
        dialog.setPreset(&before);
        if (playing) {
            // The signal passes its preset by reference and the receiver fills it before the
            // emission returns. Without a receiver the preset stays unfilled, which the editor
            // reports as no current station.
            connect(&dialog, &StationProperties::signal_GetCurrentStream, [](Preset& current) {
                // Two streams here against one in the loaded preset let the address count, 2 or 1,
                // show which station fills the form.
                current = station({{"http://127.0.0.1:9/now", 1}, {"http://127.0.0.1:9/later", 1}});
                current.setStationName(QStringLiteral("Playing Radio"));
            });
        }
        ModalBoxHelper boxes;
        dialog.btGetCurrent->click();
        QCOMPARE(boxes.texts(), playing ? QStringList() : QStringList{"No current station found"});
        QCOMPARE(dialog.teStationName->text(), QString(playing ? "Playing Radio" : "Property Radio"));
        QCOMPARE(dialog.cbURL->count(), playing ? 2 : 1);
    }

    void lookUpCountryAsksTheLocationServices_data()
    {
        QTest::addColumn<bool>("known");
        QTest::newRow("found") << true;
        QTest::newRow("nothing found") << false;
    }
    void lookUpCountryAsksTheLocationServices()
    {
        QFETCH(bool, known);
        TestSupport::LocalHttpServer services;
        QVERIFY(services.start());
        // The service addresses are static, so the old ones are kept and put back for whatever
        // runs later.
        const BASS::BaseRadioAPI::LookupServices saved = BASS::BaseRadioAPI::lookupServices();
        const QString base = services.url().toString(QUrl::StripTrailingSlash);
        BASS::BaseRadioAPI::setLookupServices({base, base, QStringLiteral("k1"), base});
        if (known) {
            services.route("/ip.php?domain=country.example.org",
                           TestSupport::HttpRoute::text("<a target=\"_self\" title=\"198.51.100.7 x\">", "text/html"));
            services.route("/v2/ip_query.php?key=k1&ip=198.51.100.7",
                           TestSupport::HttpRoute::text("<Response><Status>OK</Status><CountryName>Canada</CountryName>"
                                                        "</Response>",
                                                        "text/xml"));
        }
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/where", 1}});
        dialog.setPreset(&preset);
        // A text set beforehand shows that a failed lookup leaves the country field as it was.
        dialog.cbCountries->setEditText(QStringLiteral("Before"));
        dialog.teWebsite->setText(QStringLiteral("http://country.example.org/home"));
        ModalBoxHelper boxes;
        dialog.btLookUp->click();
        // Restored before the checks, because a failing QCOMPARE leaves the function at once and
        // would skip this line.
        BASS::BaseRadioAPI::setLookupServices(saved);
        QCOMPARE(boxes.texts(), known ? QStringList() : QStringList{"Nothing Found"});
        QCOMPARE(dialog.cbCountries->currentText(), QString(known ? "Canada" : "Before"));
        QVERIFY(dialog.cbCountries->styleSheet().contains("red"));
    }

    // A folder in the logo file's place makes the write fail, for any user.
    void aLogoThatCannotBeWrittenIsReportedAndNotTaken()
    {
        StationProperties dialog(nullptr, false);
        const Preset preset = station({{"http://127.0.0.1:9/blocked", 1}});
        dialog.setPreset(&preset);
        const QString blocked = AppSettings::instance().logoFilePath(preset.stationId() + ".png");
        QVERIFY(QDir().mkpath(blocked));
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        QApplication::clipboard()->setPixmap(picture);
        ModalBoxHelper boxes;
        dialog.btPasteLogo->click();
        QCOMPARE(boxes.texts().size(), 1);
        // Only the start of the message is compared; the reason that follows is printed if the
        // check fails.
        QVERIFY2(boxes.texts().first().startsWith("Failed to save image - "), qPrintable(boxes.texts().first()));
        QVERIFY(dialog.logoFile().isEmpty());
        // A failed paste does not block the editor: Ok still accepts, with the old logo address
        // and with the folder left in place.
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.preset().logoUrl(), preset.logoUrl());
        QVERIFY(QFileInfo(blocked).isDir());
    }
};

VELMORA_TEST_MAIN(TestStationProperties)
#include "test_stationproperties.moc"
