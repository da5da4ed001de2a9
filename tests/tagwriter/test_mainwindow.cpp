/*
 * Drives the window the way its outside caller does: numbered commands go straight into
 * slot_commandReceived, and the tests look at what comes out, namely the tags read back from disk,
 * the rows of the log list and the messages that reach a companion server. The init slot gives
 * each test a fresh folder and enters it in the target list, so a window has to be built after it
 * has run. Tags are written after the command has returned, which is why the results are polled
 * with a time limit.
 */
#include "qtextlib/tagtargetlist.h"
#include "tagwriter/mainwindow.h"
#include "tests/support/companionserver.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/testmain.h"
#include "tests/tagwriter/tagjobfixtures.h"

#include <QListWidget>
#include <QTemporaryDir>

using namespace TagJobFixtures;
using Tags::FileTags;
using TestSupport::MediaFixtures;

namespace {

// The limit of one polled wait, not a fixed delay: polling stops as soon as the tags match, so a
// generous value costs time only when a test fails.
const int kWindowWriteTimeoutMs = 15000;

QStringList rows(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The new folder replaces the one of the test before, whose files go with it. QtTest calls
        // init for each data row too, so no row sees another's journal or files.
        m_folder = std::make_unique<QTemporaryDir>();
        // The test's folder stands for the recording folder Velmora lists.
        QT_EXT::TagTargetList(m_folder->filePath(QStringLiteral("data"))).startRun({m_folder->path()});
    }

    void theFormIsLaidOutAndTitledLumaset()
    {
        MainWindow window(journalPath());
        QCOMPARE(window.windowTitle(), QStringLiteral("Lumaset"));
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        QVERIFY(window.findChild<QListWidget*>(QStringLiteral("lwLog")));
        auto* test = window.findChild<QPushButton*>(QStringLiteral("btTest"));
        QVERIFY(test);
        QCOMPARE(test->text(), QStringLiteral("Test"));
        QVERIFY(window.isListening());
    }

    void onlyTheExactSwitchStartsHidden_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hidden");
        // Index 0 is the program's own name. The switch counts only at index 1 and in exactly this
        // spelling, so "x" in front of it is enough to keep the window visible.
        QTest::newRow("switch") << QStringList({"lumaset", "/visible=hide"}) << true;
        QTest::newRow("switch in other case") << QStringList({"lumaset", "/Visible=hide"}) << false;
        QTest::newRow("no argument") << QStringList({"lumaset"}) << false;
        QTest::newRow("switch second") << QStringList({"lumaset", "x", "/visible=hide"}) << false;
    }

    void onlyTheExactSwitchStartsHidden()
    {
        QFETCH(QStringList, arguments);
        QTEST(MainWindow::startsHidden(arguments), "hidden");
    }

    // Hidden, the log stays empty and the jobs are still written; shown,
    // each job logs its file, its cover and then the saving.
    void jobsAreWrittenAndLoggedOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown") << true;
    }

    void jobsAreWrittenAndLoggedOnlyWhileShown()
    {
        QFETCH(bool, shown);
        const QString file = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        const QString cover = m_folder->filePath(QStringLiteral("cover.png"));
        QVERIFY(!writeFile(cover, MediaFixtures::png(QSize(8, 8))).isEmpty());
        MainWindow window(journalPath());
        if (shown)
            window.show();
        // Command 4 carries a job. With these values the log is expected to hold the file path,
        // the cover path and "Saving tags: A - T", built from Artist and SongTitle.
        window.slot_commandReceived(4, jobText({{"Artist", "A"}, {"SongTitle", "T"}, {"File", file}, {"CoverArt", cover}}));
        // Waiting for the title on disk comes first: only then does an empty log in the hidden
        // case mean silence and not a job that is still pending.
        QTRY_COMPARE_WITH_TIMEOUT(readBack(file, FileTags::Mpeg).title, QStringLiteral("T"), kWindowWriteTimeoutMs);
        const auto* log = window.findChild<QListWidget*>(QStringLiteral("lwLog"));
        if (shown)
            QTRY_COMPARE(rows(log), QStringList({file, cover, "Saving tags: A - T"}));
        else
            QCOMPARE(log->count(), 0);
    }

    void theHandshakeIsAnsweredWithTheProgramsName()
    {
        TestSupport::CompanionServer velmora(QStringLiteral("LumasetServer"));
        MainWindow window(journalPath());
        // The text of command 2 names the server to answer, so that server has to exist by now.
        // Replies arrive as number, bar and text: "2|Lumaset".
        window.slot_commandReceived(2, QStringLiteral("LumasetServer"));
        QVERIFY(velmora.waitForMessages(1));
        QCOMPARE(velmora.messages(), QStringList{"2|Lumaset"});
    }

    void closingTellsTheReplyServer()
    {
        TestSupport::CompanionServer velmora(QStringLiteral("LumasetServer"));
        MainWindow window(journalPath());
        window.show();
        window.slot_commandReceived(2, QStringLiteral("LumasetServer"));
        window.close();
        // Two messages in all: the answer to the handshake, then number 1 with an empty text, sent
        // on closing.
        QVERIFY(velmora.waitForMessages(2));
        QCOMPARE(velmora.messages(), QStringList({"2|Lumaset", "1|"}));
    }

    void aBatchOf20NeverStallsTheWindow()
    {
        QStringList files;
        for (int i = 0; i < 20; ++i)
            files.append(copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("%1.mp3").arg(i)));
        MainWindow window(journalPath());
        window.show();
        // The probe runs while the jobs are handed over and while their writes are awaited, so a
        // stall in either phase counts.
        TestSupport::GuiStallProbe probe;
        probe.start();
        for (int i = 0; i < files.size(); ++i)
            window.slot_commandReceived(4, jobText({{"Artist", "A"}, {"SongTitle", QString::number(i)}, {"File", files.at(i)}}));
        for (int i = 0; i < files.size(); ++i)
            QTRY_COMPARE_WITH_TIMEOUT(readBack(files.at(i), FileTags::Mpeg).title, QString::number(i), kWindowWriteTimeoutMs);
        probe.stop();
        QVERIFY2(probe.longestStallMs() < 50, qPrintable(QString::number(probe.longestStallMs())));
    }

private:
    // Lies in the data folder that init gives to TagTargetList. The window is told only this path,
    // so keep the two in step.
    QString journalPath() const { return m_folder->filePath(QStringLiteral("data/tagjobs.json")); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

VELMORA_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
