#include "player/dialogs/addstationdlg.h"
#include "player/dialogs/comboboxcountries.h"
#include "player/dialogs/comboboxgenres.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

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
        preset.addStreamCopy(stream, preset.streamCount() == 0);
    }
    return preset;
}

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

} // namespace

// The station editor's form: its stream list, its checks and its local save.
class TestAddStationDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(DirectoryTest::startDirectory(m_server)); }

    void theOnlineButtonsAreForMaintainersOnly()
    {
        AddStationDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New Station"));
        QVERIFY(dialog.btUpdateOnline->isHidden());
        QVERIFY(dialog.btDeleteOnline->isHidden());
        QVERIFY(dialog.btUploadLogo->isHidden());
        QVERIFY(!dialog.btAddFav->isHidden());
        QCOMPARE(dialog.cbStreamTypes->count(), 6);
        QCOMPARE(dialog.cbGenres->itemText(0), QString());
    }

    void theLastStreamCannotBeDeleted()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/a", "http://127.0.0.1:9/b", "http://127.0.0.1:9/c"});
        dialog.setStation(&preset, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Update Station"));
        ModalBoxHelper boxes;
        dialog.btDeleteStream->click();
        dialog.btDeleteStream->click();
        QCOMPARE(dialog.cbURL->count(), 1);
        QVERIFY(boxes.texts().isEmpty());
        dialog.btDeleteStream->click();
        QCOMPARE(boxes.texts(), QStringList{"You cannot delete the last stream"});
        QCOMPARE(dialog.cbURL->count(), 1);
    }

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
        typeStream(dialog, "http://127.0.0.1:9/live", bitrate, type);
        dialog.btAddStream->click();
        QCOMPARE(dialog.lblMessage->text(), message);
        QCOMPARE(dialog.cbURL->count(), message == "New stream added" ? 2 : 1);
    }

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
        QCOMPARE(dialog.cbStreamTypes->currentData().toInt(), 10);
    }

    void aNewStationIsCheckedForStreamCountryAndGenreInThatOrder()
    {
        AddStationDlg dialog;
        dialog.newStation();
        dialog.teName->setText("Fresh Radio");
        dialog.cbCountry->setCurrentIndex(-1);
        dialog.btAddFav->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("You must add at least one stream."));
        typeStream(dialog, "http://127.0.0.1:9/fresh", "128", 1);
        dialog.btAddStream->click();
        dialog.btAddFav->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Country is empty."));
        dialog.cbCountry->setCurrentIndex(0);
        QVERIFY(!dialog.cbCountry->currentText().isEmpty());
        dialog.cbGenres->setCurrentIndex(0);
        dialog.btAddFav->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Genre is empty."));
        dialog.teName->clear();
        dialog.btAddFav->click();
        QCOMPARE(dialog.lblMessage->text(), QStringLiteral("Missing data!"));
    }

    void anUnchangedStationFindsNoChangesAndClosesWithoutQuestion()
    {
        AddStationDlg dialog;
        const Preset preset = stationWithStreams({"http://127.0.0.1:9/same"});
        dialog.setStation(&preset, false);
        dialog.show();
        QSignalSpy accepted(&dialog, &AddStationDlg::signal_Accepted);
        ModalBoxHelper boxes;
        dialog.btAddFav->click();
        QVERIFY(!dialog.isModified());
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(!dialog.isVisible());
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
        boxes.answer(QMessageBox::No);
        dialog.btClose->click();
        QCOMPARE(boxes.texts(), QStringList{"You have made changes that will be lost. Continue closing?"});
        QVERIFY(dialog.isVisible());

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
        dialog.cbURL->setCurrentIndex(1);
        dialog.btDeleteStream->click();
        dialog.btAddFav->click();
        QVERIFY(dialog.isModified());
        QCOMPARE(dialog.preset()->streamCount(), 1);
        QCOMPARE(dialog.preset()->currentUrl(), QStringLiteral("http://127.0.0.1:9/keep"));
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestAddStationDlg)
#include "test_addstationdlg.moc"
