/*
 * Drives the connect log dialog through its widgets while a worker thread tests stations against
 * local servers: one that plays, one that stays silent and one that answers 404. PaneDlg supplies
 * the stations, a click on btTest starts or stops the run, and the worker's lines reach the list
 * with the newest on top. The button's text tells whether a run is on, and a run ends with a
 * message box that ModalBoxHelper records. The audio library is opened before the first test and
 * freed after the last.
 */
#include "player/playback/connectlogdlg.h"
#include "player/playback/connectthread.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using namespace StreamTesting;

using nsConnectLog::ConnectThread;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The dialog with the stations a pane would show.
class PaneDlg : public ConnectLogDlg
{
public:
    explicit PaneDlg(const Presets::PresetList& stations)
        : m_paneStations(stations)
    {
    }

protected:
    // Appends to the list it is given, so anything already in it stays.
    void paneStations(Presets::PresetList& stations) override { stations << m_paneStations; }

private:
    Presets::PresetList m_paneStations;
};

void signIn(const QString& userName)
{
    // An empty name clears the id as well, which stands for nobody signed in. Any other name gets
    // the same id, so only the name tells an administrator from a user. The tests sign in before
    // they create the dialog.
    StorageTest::writeIni(StorageTest::sharedFile(), "userid", userName.isEmpty() ? "" : "7");
    StorageTest::writeIni(StorageTest::sharedFile(), "username", userName);
}

Presets::PresetPtr station(const QString& name, const QStringList& urls)
{
    Presets::PresetPtr preset = Presets::PresetPtr::create(stationPreset(urls, name));
    preset->setCountry(QStringLiteral("Austria"));
    return preset;
}

QListWidget* logList(ConnectLogDlg& dialog)
{
    // Widgets are found by object name, so renaming one in the form breaks these tests.
    return dialog.findChild<QListWidget*>("listLog");
}

QPushButton* button(ConnectLogDlg& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(name);
}

// The log as shown, top first.
QStringList shownLines(ConnectLogDlg& dialog)
{
    // Row 0 is the newest line; last() of the result is therefore the first line that was logged.
    QStringList lines;
    for (int row = 0; row < logList(dialog)->count(); ++row)
        lines << logList(dialog)->item(row)->text();
    return lines;
}

bool shows(ConnectLogDlg& dialog, const QString& line)
{
    // Compares whole lines. A line whose second part is empty still ends in " - ", and the text
    // looked for must include that.
    return shownLines(dialog).contains(line);
}

} // namespace

class TestConnectLogDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(startRadio(m_radio));
        QVERIFY(startRadio(m_silent, IcyTestServer::Mode::Silent));
        QVERIFY(m_web.start());
        m_web.route("/missing", HttpRoute::withStatus(404));
        m_good = m_radio.url(QStringLiteral("/good")).toString();
        m_missing = m_web.url(QStringLiteral("/missing")).toString();
    }
    void cleanupTestCase() { BASS::CBass::Free(); }
    // Each test starts signed in as the administrator, since the test controls are hidden from
    // others.
    void init() { signIn(QStringLiteral("quelmar")); }
    void cleanup()
    {
        // Set back here and not in the test that switches it, because a failed check leaves the
        // test early and the next one would meet a server that answers.
        m_silent.setMode(IcyTestServer::Mode::Silent);
        // A click with Ctrl leaves the application believing Ctrl is held.
        QWidget any;
        QTest::keyRelease(&any, Qt::Key_A);
    }

    void theTestControlsShowOnlyInAdministratorMode_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("controls");
        QTest::newRow("nobody signed in") << "" << false;
        QTest::newRow("a user") << "anna" << false;
        QTest::newRow("an administrator") << "quelmar" << true;
    }

    void theTestControlsShowOnlyInAdministratorMode()
    {
        QFETCH(QString, user);
        QFETCH(bool, controls);
        signIn(user);
        ConnectLogDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Connect Log"));
        QVERIFY(!logList(dialog)->isHidden());
        QCOMPARE(button(dialog, "btClose")->text(), QStringLiteral("Close"));
        QVERIFY(!button(dialog, "btClose")->isHidden());
        // The dialog is never shown, so isVisible() would be false for each widget. isHidden()
        // tells whether a widget was hidden explicitly, also in a dialog that isn't on screen.
        QCOMPARE(button(dialog, "btTest")->isHidden(), !controls);
        QCOMPARE(dialog.findChild<QProgressBar*>("pbProgress")->isHidden(), !controls);
        QCOMPARE(dialog.findChild<QCheckBox*>("chkIgnoreOnlyStations")->isHidden(), !controls);
        QCOMPARE(button(dialog, "btTest")->text(), QStringLiteral("Test Stations"));
        QCOMPARE(dialog.findChild<QCheckBox*>("chkIgnoreOnlyStations")->text(), QStringLiteral("Ignore Country Only"));
        QCOMPARE(dialog.findChild<QProgressBar*>("pbProgress")->value(), 0);
    }

    void theFormPlacesItsControlsInOneGrid()
    {
        ConnectLogDlg dialog;
        QCOMPARE(dialog.size(), QSize(639, 480));
        auto* grid = dialog.findChild<QGridLayout*>("gridLayout");
        QVERIFY(grid);
        QCOMPARE(grid->spacing(), 6);
        QCOMPARE(grid->contentsMargins(), QMargins(11, 11, 11, 11));
        // The numbers are row, column, row span and column span: the list fills all four columns
        // of row 0 and the controls share row 1.
        const QList<QPair<const char*, QList<int>>> cells = {{"listLog", {0, 0, 1, 4}},
                                                             {"btClose", {1, 0, 1, 1}},
                                                             {"pbProgress", {1, 1, 1, 1}},
                                                             {"chkIgnoreOnlyStations", {1, 2, 1, 1}},
                                                             {"btTest", {1, 3, 1, 1}}};
        for (const auto& cell : cells) {
            // These start values match no expected cell, so a position that is never filled in
            // fails the comparison.
            int row = -1, column = -1, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(dialog.findChild<QWidget*>(cell.first)), &row, &column, &rows, &columns);
            QCOMPARE((QList<int> {row, column, rows, columns}), cell.second);
        }
        QStringList tabOrder;
        // The focus chain is a ring that also holds widgets Tab doesn't stop at. The walk starts
        // behind the list, ends when it is back there and keeps only those with tab focus, so the
        // list itself isn't in the result.
        for (QWidget* next = logList(dialog)->nextInFocusChain(); next != logList(dialog);
             next = next->nextInFocusChain()) {
            if (next->focusPolicy() & Qt::TabFocus)
                tabOrder << next->objectName();
        }
        QCOMPARE(tabOrder, (QStringList {"btClose", "chkIgnoreOnlyStations", "btTest"}));
    }

    void theLogShowsTheNewestLineFirst()
    {
        ConnectLogDlg dialog;
        // Lines are handed over oldest first and shown in reverse. A later setLogLines() replaces
        // what is there, while addLogLine() puts one line on top and joins its two parts with " -
        // ".
        dialog.setLogLines({"first", "second", "third"});
        QCOMPARE(shownLines(dialog), (QStringList {"third", "second", "first"}));
        dialog.addLogLine("fourth", "x");
        QCOMPARE(shownLines(dialog).first(), QStringLiteral("fourth - x"));
        dialog.setLogLines({"only"});
        QCOMPARE(shownLines(dialog), QStringList {"only"});
    }

    void aRunOverAnEmptyPaneChangesNothing()
    {
        MainWindowEvents main;
        ConnectLogDlg dialog(&main.window);
        dialog.setLogLines({"old"});
        button(dialog, "btTest")->click();
        // Gives a run that was started by mistake time to show itself. The old line must survive,
        // whereas a real run clears the log at its start.
        QTest::qWait(100);
        QCOMPARE(shownLines(dialog), QStringList {"old"});
        QCOMPARE(button(dialog, "btTest")->text(), QStringLiteral("Test Stations"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Connect Log"));
    }

    void aRunCountsTheStationsAndEndsWithTheFailures()
    {
        ModalBoxHelper boxes;
        PaneDlg dialog({station("A", {m_good}), station("B", {m_missing})});
        dialog.setLogLines({"old"});
        button(dialog, "btTest")->click();
        QCOMPARE(button(dialog, "btTest")->text(), QStringLiteral("Stop"));
        // The log is cleared within the click itself, before any result can arrive.
        QVERIFY(!shows(dialog, "old"));
        QVERIFY(boxes.waitForBoxes(1, 30000));
        QCOMPARE(boxes.texts(), QStringList {"1 stations failed to connect"});
        QTRY_COMPARE(button(dialog, "btTest")->text(), QStringLiteral("Test Stations"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("2 of 2"));
        QCOMPARE(dialog.findChild<QProgressBar*>("pbProgress")->value(), 2);
        const QStringList lines = shownLines(dialog);
        // Each station logs three lines: connecting, the stream's address and the result. Newest
        // first, row 5 is A connecting, row 3 A connected and row 0 the result of B, whose error
        // text is left open.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.last(), QStringLiteral("A - Austria - Connecting..."));
        QCOMPARE(lines.at(3), QStringLiteral("A - Austria - Connected"));
        QVERIFY(lines.first().startsWith(QLatin1String("B - Austria - ")));
    }

    void ctrlAsksForTheReverseOrder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("firstTested");
        QTest::newRow("yes") << int(QMessageBox::Yes) << "B";
        QTest::newRow("no") << int(QMessageBox::No) << "A";
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "";
    }

    void ctrlAsksForTheReverseOrder()
    {
        QFETCH(int, answer);
        QFETCH(QString, firstTested);
        ModalBoxHelper boxes;
        // The answer must be set before the click, because the question comes up during it and is
        // already answered when mouseClick() returns.
        boxes.answer(QMessageBox::StandardButton(answer));
        PaneDlg dialog({station("A", {m_good}), station("B", {m_good})});
        QTest::mouseClick(button(dialog, "btTest"), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(boxes.texts(), QStringList {"Check in reverse order?"});
        if (firstTested.isEmpty()) {
            QCOMPARE(button(dialog, "btTest")->text(), QStringLiteral("Test Stations"));
            QCOMPARE(logList(dialog)->count(), 0);
            return;
        }
        // The question was the first box; the second is the message at the end of the run. Only
        // then is the oldest line sure to show which station came first.
        QVERIFY(boxes.waitForBoxes(2, 30000));
        QCOMPARE(shownLines(dialog).last(), firstTested + QStringLiteral(" - Austria - Connecting..."));
    }

    void stopEndsTheRunAndTheNextStartBeginsAgain()
    {
        ModalBoxHelper boxes;
        const QString silent = m_silent.url(QStringLiteral("/silent")).toString();
        PaneDlg dialog({station("A", {silent}), station("B", {m_good})});
        button(dialog, "btTest")->click();
        // The address line shows that the worker has reached the silent stream, so the next click
        // stops a run that is stuck in connecting.
        QTRY_VERIFY(shows(dialog, QStringLiteral("Stream (1) %1 - ").arg(silent)));
        button(dialog, "btTest")->click();
        // Both lines are there as soon as the click returns. "Stopping..." was logged first and so
        // stands below.
        QCOMPARE(shownLines(dialog).mid(0, 2), (QStringList {"Checking stopped - ", "Stopping... - "}));
        QTRY_COMPARE(button(dialog, "btTest")->text(), QStringLiteral("Test Stations"));
        QVERIFY(!shows(dialog, "B - Austria - Connecting..."));
        // A stopped run ends with its box too. It has to be counted here, or the wait for two
        // boxes below would not mean the end of the second run.
        QVERIFY(boxes.waitForBoxes(1));

        m_silent.setMode(IcyTestServer::Mode::Normal);
        button(dialog, "btTest")->click();
        QVERIFY(boxes.waitForBoxes(2, 30000));
        QCOMPARE(boxes.texts().last(), QStringLiteral("0 stations failed to connect"));
        // The oldest line is A again, so the second run cleared the log and began at the first
        // station instead of going on with B.
        QCOMPARE(shownLines(dialog).last(), QStringLiteral("A - Austria - Connecting..."));
        QVERIFY(shows(dialog, "B - Austria - Connected"));
    }

    void aWorkerRunningWhenTheDialogGoesEndsOnItsOwn()
    {
        const QString silent = m_silent.url(QStringLiteral("/silent")).toString();
        // Created with new so that it can be deleted in the middle of a run.
        auto* dialog = new PaneDlg({station("A", {silent})});
        button(*dialog, "btTest")->click();
        QTRY_VERIFY(shows(*dialog, QStringLiteral("Stream (1) %1 - ").arg(silent)));
        const QPointer<ConnectThread> worker = dialog->findChild<ConnectThread*>();
        QVERIFY(worker);
        QVERIFY(worker->isRunning());
        delete dialog;
        // The worker was a child of the dialog, and a child is normally destroyed with its parent;
        // destroying a QThread that still runs aborts the program. It must therefore outlive the
        // dialog here and delete itself once its connection attempt ends, which turns the QPointer
        // null.
        QVERIFY(worker);
        QTRY_VERIFY_WITH_TIMEOUT(worker.isNull(), 20000);
    }

private:
    IcyTestServer m_radio;
    IcyTestServer m_silent;
    LocalHttpServer m_web;
    QString m_good;
    QString m_missing;
};

VELMORA_TEST_MAIN(TestConnectLogDlg)
#include "test_connectlogdlg.moc"
