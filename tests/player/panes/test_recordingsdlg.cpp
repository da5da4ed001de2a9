/*
 * Drives the recordings dialog against real files in a folder under the home directory. A test
 * writes files with chosen sizes and dates, starts a search from one of the two menus, waits for
 * the tree's finished signal and then works on the rows found: playing, checking or deleting them.
 * Widgets are found by object name and menu entries by position, so renaming or reordering them in
 * the dialog breaks these tests. The folder is emptied before each test, while the audio library
 * is opened once for all.
 */
#include "player/panes/recordingsdlg.h"
#include "player/panes/treerecordingfiles.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/searchgate.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace StreamTesting;

using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

const QString kPlayIcon = QStringLiteral(":/Saffrel/Resources/play.png");
const QString kStopIcon = QStringLiteral(":/Saffrel/Resources/stop.png");

QString musicFolder()
{
    return QDir::homePath() + QStringLiteral("/Music recordings");
}

// Gives the full path, or an empty string if the file could not be written. The modification time
// is set because the date search goes by it.
QString makeFile(const QString& relative, const QByteArray& bytes, const QDateTime& modified)
{
    const QString path = musicFolder() + QLatin1Char('/') + relative;
    return TestSupport::writeFile(path, bytes, modified) ? path : QString();
}

QDateTime daysAgo(int days)
{
    // Noon keeps the time away from both ends of the day, so the result depends on the calendar
    // day alone.
    return QDateTime(QDate::currentDate().addDays(-days), QTime(12, 0));
}

TreeRecordingFiles* files(RecordingsDlg& dialog)
{
    return dialog.findChild<TreeRecordingFiles*>(QStringLiteral("twFiles"));
}

QPushButton* button(RecordingsDlg& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

QList<QAction*> menuActions(RecordingsDlg& dialog, const char* name)
{
    // The actions come in menu order; the tests use the position in this list as the entry number.
    return dialog.findChild<QToolButton*>(QLatin1String(name))->menu()->actions();
}

// Runs the dialog's search entry and waits for the rows.
bool searched(RecordingsDlg& dialog, const char* menu, int entry)
{
    // The spy must exist before the entry is triggered, or a quick search could finish unnoticed.
    // The result is false if no signal comes within 30 seconds.
    QSignalSpy finished(files(dialog), &TreeRecordingFiles::signal_searchFinished);
    menuActions(dialog, menu).at(entry)->trigger();
    return finished.wait(30000);
}

QStringList texts(const QList<QAction*>& actions)
{
    QStringList list;
    for (const QAction* action : actions)
        list << action->text();
    return list;
}

QStringList rowNames(RecordingsDlg& dialog)
{
    QStringList names;
    for (int row = 0; row < files(dialog)->topLevelItemCount(); ++row)
        names << files(dialog)->topLevelItem(row)->text(0);
    return names;
}

bool showsIcon(const QPushButton* button, const QString& resource)
{
    // Icons have no comparison of their own, so both are drawn at the same size and the images
    // compared.
    return button->icon().pixmap(16).toImage() == QIcon(resource).pixmap(16).toImage();
}

} // namespace

// The "Recordings" dialog: its searches, its player and its list commands.
class TestRecordingsDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        // Set before a dialog is made, so that its searches run in the test folder.
        AppSettings::instance().SetMusicRecordingsFolder(musicFolder());
        TestSupport::ToneSignal shortTone;
        shortTone.seconds = 1;
        // One second of tone is enough to hear a file end without a long wait; it is made once and
        // written out by the tests that play.
        m_shortMp3 = MediaFixtures::contents(MediaFixtures::Mp3, shortTone);
        QVERIFY(!m_shortMp3.isEmpty());
    }

    // Releases the library opened in initTestCase, after the last test.
    void cleanupTestCase() { BASS::CBass::Free(); }

    // Files left by one test would turn up in the searches of the next.
    void init() { QDir(musicFolder()).removeRecursively(); }

    void theFormHasItsTitleMenusAndIcons()
    {
        RecordingsDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Recordings"));
        // The blank at the end of each date entry is part of the text and has to match.
        QCOMPARE(texts(menuActions(dialog, "btSearchByDate")),
                 QStringList({"Older than 1 week ", "Older than 2 weeks ", "Older than 3 weeks ", "Older than 4 weeks "}));
        QCOMPARE(texts(menuActions(dialog, "btFindSmallFiles")),
                 QStringList({"Less than 1Mb", "Less than 500k", "Less than 250k"}));
        QCOMPARE(button(dialog, "btPlay")->text(), QStringLiteral("Play"));
        QVERIFY(showsIcon(button(dialog, "btPlay"), kPlayIcon));
        QVERIFY(!button(dialog, "btDelete")->icon().isNull());
        QCOMPARE(files(dialog)->topLevelItemCount(), 0);
    }

    void theDateEntryFindsFilesOfItsCutOffDayAndBefore_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("found");
        // The cut-off day itself counts: a file of 7 days ago is found, one of 6 days is not. The
        // rows run from newest to oldest, which is not the order in which the files are written.
        QTest::newRow("1 week") << 0 << QStringList({"7 days.mp3", "27 days.mp3", "28 days.mp3"});
        // Four weeks are 28 days, so the file of 27 days ago stays out.
        QTest::newRow("4 weeks") << 3 << QStringList({"28 days.mp3"});
    }

    void theDateEntryFindsFilesOfItsCutOffDayAndBefore()
    {
        QFETCH(int, entry);
        makeFile(QStringLiteral("7 days.mp3"), "x", daysAgo(7));
        makeFile(QStringLiteral("Station/6 days.mp3"), "x", daysAgo(6));
        makeFile(QStringLiteral("Station/28 days.mp3"), "x", daysAgo(28));
        makeFile(QStringLiteral("Station/27 days.mp3"), "x", daysAgo(27));
        RecordingsDlg dialog;
        QVERIFY(searched(dialog, "btSearchByDate", entry));
        QTEST(rowNames(dialog), "found");
    }

    void theSizeEntryFindsFilesBelowItsLimit()
    {
        // Entry 1 is "Less than 500k", and 500 times 1024 is 512000. A file of exactly that size
        // is left out; one byte less is found.
        makeFile(QStringLiteral("a/small.mp3"), QByteArray(511999, 'x'), daysAgo(1));
        makeFile(QStringLiteral("a/limit.mp3"), QByteArray(512000, 'x'), daysAgo(1));
        RecordingsDlg dialog;
        QVERIFY(searched(dialog, "btFindSmallFiles", 1));
        QCOMPARE(rowNames(dialog), QStringList({"small.mp3"}));
    }

    // Held at its third folder, the search has found one file when the
    // second click stops it.
    void aSecondMenuClickDuringASearchStopsItAndStartsNone()
    {
        for (int folder = 0; folder < 6; ++folder)
            makeFile(QStringLiteral("f%1/old.mp3").arg(folder), "x", daysAgo(40 + folder));
        RecordingsDlg dialog;
        QSignalSpy finished(files(dialog), &TreeRecordingFiles::signal_searchFinished);
        {
            SearchGate gate(3);
            menuActions(dialog, "btSearchByDate").at(0)->trigger();
            // The second click has to fall into a running search, so the test goes on only once
            // the gate holds it.
            QVERIFY(TestSupport::waitFor([&] { return gate.isHolding(); }, 30000));
            menuActions(dialog, "btFindSmallFiles").at(0)->trigger();
            // The click asks for a stop but does not wait for it: the held search still counts as
            // running until the gate goes at the end of this block.
            QVERIFY(files(dialog)->isSearching());
        }
        QVERIFY(finished.wait(30000));
        QVERIFY(!files(dialog)->isSearching());
        QCOMPARE(files(dialog)->topLevelItemCount(), 1);
        // A search started by the second click would have sent a finished signal of its own.
        QCOMPARE(finished.count(), 1);
        // The stop must not carry over: the next search runs to its end and finds all six files.
        QVERIFY(searched(dialog, "btSearchByDate", 0));
        QCOMPARE(files(dialog)->topLevelItemCount(), 6);
    }

    void playShowsStopWhilePlayingAndPlayAgainWhenTheFileEnds()
    {
        makeFile(QStringLiteral("a/short.mp3"), m_shortMp3, daysAgo(1));
        RecordingsDlg dialog;
        QVERIFY(searched(dialog, "btFindSmallFiles", 0));
        // Play works on the current row, and the search alone is not relied on to set one.
        files(dialog)->setCurrentItem(files(dialog)->topLevelItem(0));
        QPushButton* play = button(dialog, "btPlay");
        play->click();
        QCOMPARE(play->text(), QStringLiteral("Stop"));
        QVERIFY(showsIcon(play, kStopIcon));
        // Nothing is clicked here; the button has to change back by itself when the second of
        // sound is over.
        QTRY_COMPARE_WITH_TIMEOUT(play->text(), QStringLiteral("Play"), 10000);
        QVERIFY(showsIcon(play, kPlayIcon));
        // The ended file still has its channel: this click stops it, the next plays.
        play->click();
        QCOMPARE(play->text(), QStringLiteral("Play"));
        play->click();
        QCOMPARE(play->text(), QStringLiteral("Stop"));
        play->click();
        QCOMPARE(play->text(), QStringLiteral("Play"));
    }

    void activatingARowPlaysItAndPlayWithoutARowDoesNothing()
    {
        makeFile(QStringLiteral("a/short.mp3"), m_shortMp3, daysAgo(1));
        RecordingsDlg dialog;
        // Clicked before a search, when the tree has no rows, so there is nothing to play.
        button(dialog, "btPlay")->click();
        QCOMPARE(button(dialog, "btPlay")->text(), QStringLiteral("Play"));
        QVERIFY(searched(dialog, "btFindSmallFiles", 0));
        // The signal is sent directly because the gesture that activates a row, one click or two,
        // depends on the platform.
        emit files(dialog)->itemActivated(files(dialog)->topLevelItem(0), 0);
        QCOMPARE(button(dialog, "btPlay")->text(), QStringLiteral("Stop"));
    }

    void checkAllInvertsEachRow()
    {
        makeFile(QStringLiteral("a/one.mp3"), "x", daysAgo(1));
        makeFile(QStringLiteral("a/two.mp3"), "x", daysAgo(2));
        makeFile(QStringLiteral("a/three.mp3"), "x", daysAgo(3));
        RecordingsDlg dialog;
        QVERIFY(searched(dialog, "btFindSmallFiles", 0));
        // Rows arrive checked. With row 2 unchecked by hand, inverting gives unchecked, unchecked,
        // checked, which neither checking all nor unchecking all would give.
        files(dialog)->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        button(dialog, "btCheckAll")->click();
        QCOMPARE(files(dialog)->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(files(dialog)->topLevelItem(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(files(dialog)->topLevelItem(2)->checkState(0), Qt::Checked);
    }

    void deleteAsksThenRemovesTheCheckedFiles()
    {
        const QString one = makeFile(QStringLiteral("a/one.mp3"), "x", daysAgo(1));
        const QString two = makeFile(QStringLiteral("a/two.mp3"), "x", daysAgo(2));
        RecordingsDlg dialog;
        QVERIFY(searched(dialog, "btFindSmallFiles", 0));
        ModalBoxHelper boxes;
        // The answer is arranged before the click, since a message box would otherwise hold the
        // test inside click().
        boxes.answer(QMessageBox::Yes);
        button(dialog, "btDelete")->click();
        // Two boxes in this order: the question, then the report once the files are gone.
        QCOMPARE(boxes.texts(), QStringList({"Delete selected files?", "Files deleted"}));
        QVERIFY(!QFile::exists(one));
        QVERIFY(!QFile::exists(two));
        // The rows of deleted files have to leave the tree as well, without a new search.
        QCOMPARE(files(dialog)->topLevelItemCount(), 0);
    }

private:
    // Filled once in initTestCase and only read afterwards.
    QByteArray m_shortMp3;
};

VELMORA_TEST_MAIN(TestRecordingsDlg)
#include "test_recordingsdlg.moc"
