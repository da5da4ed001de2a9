#include "platform/win/windowmessages.h"
#include "qtextlib/ipcsocket.h"
#include "qtextlib/tagtargetlist.h"
#include "tests/support/companionserver.h"
#include "tests/support/testmain.h"
#include "tests/tagwriter/tagjobfixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace TagJobFixtures;
using Tags::FileTags;
using TestSupport::CompanionServer;
using TestSupport::MediaFixtures;

namespace {

const int kStartTimeoutMs = 15000;
const int kWriteTimeoutMs = 15000;
const QString kHidden = QStringLiteral("/visible=hide");

bool send(const QString& message)
{
    return QT_EXT::IPCSocket::writeToServer(message, QStringLiteral("Lumaset"), 2000);
}

// The journal of the started programs, which share this test's home.
QString journalPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumaset/tagjobs.json");
}

// The end may already have been taken in while the test waited for something else.
bool ends(QProcess* program)
{
    return program->state() == QProcess::NotRunning || program->waitForFinished(kStartTimeoutMs);
}

// Jobs taken less jobs done, read without touching the program's file.
int journalSize()
{
    const QByteArray lines = contents(journalPath());
    return lines.count("[\"+\",") - lines.count("[\"-\",");
}

} // namespace

// The real program, started as Velmora starts it.
class TestLumaset : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QFile::remove(journalPath());
        // The test's folder stands for the recording folder Velmora lists.
        QT_EXT::TagTargetList(QT_EXT::TagTargetList::defaultFolder()).startRun({m_folder->path()});
    }

    void cleanup()
    {
        for (QProcess* program : qAsConst(m_programs)) {
            program->kill();
            program->waitForFinished();
        }
        qDeleteAll(m_programs);
        m_programs.clear();
    }

    void theHandshakeIsAnsweredAndAHiddenLumasetWritesJobs()
    {
        CompanionServer velmora(QStringLiteral("LumasetServer"));
        QProcess* lumaset = start({kHidden});
        QVERIFY(lumaset);
        QVERIFY(send(QStringLiteral("2|LumasetServer")));
        QVERIFY(velmora.waitForMessages(1));
        QCOMPARE(velmora.messages(), QStringList{"2|Lumaset"});

        const QString file = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        QVERIFY(send(QStringLiteral("4|") + jobText({{"Artist", "A"}, {"SongTitle", "T"}, {"File", file}})));
        QTRY_COMPARE_WITH_TIMEOUT(readBack(file, FileTags::Mpeg).artist, QStringLiteral("A"), kWriteTimeoutMs);
        QTRY_COMPARE(journalSize(), 0);
    }

    void commandOneEndsTheProgramWithExitCode0()
    {
        QProcess* lumaset = start({kHidden});
        QVERIFY(lumaset);
        QVERIFY(send(QStringLiteral("1|")));
        QVERIFY(ends(lumaset));
        QCOMPARE(lumaset->exitStatus(), QProcess::NormalExit);
        QCOMPARE(lumaset->exitCode(), 0);
    }

    void commandOneFinishesTheFileInProgressFirst()
    {
        const QByteArray original = largeMp3();
        const QString file = writeFile(m_folder->filePath(QStringLiteral("large.mp3")), original);
        QProcess* lumaset = start({kHidden});
        QVERIFY(lumaset);
        QVERIFY(send(QStringLiteral("4|") + jobText({{"Artist", "Large"}, {"SongTitle", "T"}, {"File", file}})));
        QTRY_VERIFY_WITH_TIMEOUT(!copies(QStringLiteral("large.mp3")).isEmpty() || contents(file) != original,
                                 kWriteTimeoutMs);
        QVERIFY(send(QStringLiteral("1|")));
        QVERIFY(ends(lumaset));
        QCOMPARE(lumaset->exitCode(), 0);
        QCOMPARE(readBack(file, FileTags::Mpeg).title, QStringLiteral("T"));
        QCOMPARE(copies(QStringLiteral("*")), QStringList());
    }

    void closingTheWindowSaysSoAndEndsWithExitCode0_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("shown") << QStringList();
        QTest::newRow("hidden") << QStringList{kHidden};
    }

    void closingTheWindowSaysSoAndEndsWithExitCode0()
    {
        QFETCH(QStringList, arguments);
        CompanionServer velmora(QStringLiteral("LumasetServer"));
        QProcess* lumaset = start(arguments);
        QVERIFY(lumaset);
        QVERIFY(send(QStringLiteral("2|LumasetServer")));
        QVERIFY(velmora.waitForMessages(1));
        const Win::WindowHandle window = Win::findWindowEx(0, QString(), QStringLiteral("Lumaset"));
        QVERIFY(window);
        QVERIFY(Win::sendClose(window));
        QVERIFY(velmora.waitForMessages(2));
        QCOMPARE(velmora.messages().at(1), QStringLiteral("1|"));
        QVERIFY(ends(lumaset));
        QCOMPARE(lumaset->exitCode(), 0);
    }

    // Velmora ended before it told Lumaset to go: a hidden Lumaset once
    // ran on for minutes with nobody to serve.
    void aHiddenLumasetEndsOnceNoProgramAnswersIt()
    {
        QProcess* lumaset = nullptr;
        {
            CompanionServer velmora(QStringLiteral("LumasetServer"));
            lumaset = start({kHidden});
            QVERIFY(lumaset);
            QVERIFY(send(QStringLiteral("2|LumasetServer")));
            QVERIFY(velmora.waitForMessages(1));
        }
        QVERIFY(lumaset->waitForFinished(30000));
        QCOMPARE(lumaset->exitStatus(), QProcess::NormalExit);
        QCOMPARE(lumaset->exitCode(), 0);
    }

    void aSecondLumasetEndsAndTheFirstGoesOn()
    {
        QProcess* first = start({kHidden});
        QVERIFY(first);
        QProcess second;
        second.start(QStringLiteral(LUMASET_PROGRAM), {kHidden});
        QVERIFY(ends(&second));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        QVERIFY(send(QStringLiteral("3|")));
    }

    // Jobs taken and not yet written are written by the next start.
    void jobsOfAKilledLumasetAreWrittenByTheNext()
    {
        QProcess* lumaset = start({kHidden});
        QVERIFY(lumaset);
        QStringList files;
        for (int i = 0; i < 10; ++i) {
            files.append(copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("%1.mp3").arg(i)));
            QVERIFY(send(QStringLiteral("4|") + jobText({{"Artist", "A"}, {"SongTitle", QString::number(i)}, {"File", files.last()}})));
        }
        // Killed once the last job is taken: in the journal or already written.
        QTRY_VERIFY_WITH_TIMEOUT(contents(journalPath()).contains(files.last().toUtf8()) ||
                                     !readBack(files.last(), FileTags::Mpeg).title.isEmpty(),
                                 kWriteTimeoutMs);
        lumaset->kill();
        QVERIFY(lumaset->waitForFinished());

        QVERIFY(start({kHidden}));
        for (int i = 0; i < files.size(); ++i)
            QTRY_COMPARE_WITH_TIMEOUT(readBack(files.at(i), FileTags::Mpeg).title, QString::number(i), kWriteTimeoutMs);
        QTRY_COMPARE(journalSize(), 0);
    }

    // A kill at any moment of a write leaves the file as it was or fully
    // tagged with its audio whole; the next start clears what the killed
    // write left and finishes every job taken.
    void aKillDuringAWriteLosesNeitherTheFileNorTheJobs()
    {
        const QByteArray original = largeMp3();
        QVERIFY(original.size() >= 30 * 1024 * 1024);
        const QList<int> delaysMs = {0, 10, 30, 60, 120, 250};
        QStringList large;
        for (int round = 0; round < delaysMs.size(); ++round) {
            large.append(writeFile(m_folder->filePath(QStringLiteral("large%1.mp3").arg(round)), original));
            QProcess* lumaset = start({kHidden});
            QVERIFY(lumaset);
            QVERIFY(send(QStringLiteral("4|") + jobText({{"Artist", "Large"}, {"SongTitle", QString::number(round)},
                                                        {"File", large.last()}})));
            // The write has begun once its copy is there.
            QTRY_VERIFY_WITH_TIMEOUT(!copies(QStringLiteral("large%1.mp3").arg(round)).isEmpty() ||
                                         contents(large.last()) != original,
                                     kWriteTimeoutMs);
            QTest::qWait(delaysMs.at(round));
            lumaset->kill();
            QVERIFY(lumaset->waitForFinished());
            QVERIFY2(isWholeOrTagged(large.last(), original, QString::number(round)), qPrintable(large.last()));
        }

        QVERIFY(start({kHidden}));
        QStringList small;
        for (int i = 0; i < 10; ++i) {
            small.append(copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("small%1.mp3").arg(i)));
            QVERIFY(send(QStringLiteral("4|") + jobText({{"Artist", "Small"}, {"SongTitle", QString::number(i)},
                                                        {"File", small.last()}})));
        }
        for (int i = 0; i < small.size(); ++i)
            QTRY_COMPARE_WITH_TIMEOUT(readBack(small.at(i), FileTags::Mpeg).title, QString::number(i), kWriteTimeoutMs);
        for (int round = 0; round < large.size(); ++round)
            QTRY_COMPARE_WITH_TIMEOUT(readBack(large.at(round), FileTags::Mpeg).title, QString::number(round), kWriteTimeoutMs);
        QTRY_COMPARE(journalSize(), 0);
        QCOMPARE(copies(QStringLiteral("*")), QStringList());
        for (int round = 0; round < large.size(); ++round)
            QVERIFY(isWholeOrTagged(large.at(round), original, QString::number(round)));
    }

private:
    // The hidden copies a write makes beside the file.
    QStringList copies(const QString& name) const
    {
        return QDir(m_folder->path()).entryList({QStringLiteral(".") + name + QStringLiteral(".lumaset*")},
                                                QDir::Files | QDir::Hidden);
    }

    // A 30 MB MP3 of the fixture's frames over and over.
    static QByteArray largeMp3()
    {
        const QByteArray frames = MediaFixtures::contents(MediaFixtures::Mp3);
        QByteArray large;
        while (!frames.isEmpty() && large.size() < 30 * 1024 * 1024)
            large.append(frames);
        return large;
    }

    // The original bytes, or an ID3v2 tag with the job's title before them.
    static bool isWholeOrTagged(const QString& path, const QByteArray& original, const QString& title)
    {
        const QByteArray now = contents(path);
        if (now == original)
            return true;
        return now.startsWith("ID3") && now.endsWith(original) && readBack(path, FileTags::Mpeg).title == title;
    }

    // The program, once it listens; null when it does not come up.
    QProcess* start(const QStringList& arguments)
    {
        auto* program = new QProcess;
        m_programs.append(program);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(LUMASET_PROGRAM), arguments);
        QElapsedTimer clock;
        clock.start();
        // An empty message is no command: it only shows that the server listens.
        while (!send(QString())) {
            if (clock.elapsed() > kStartTimeoutMs || program->state() == QProcess::NotRunning)
                return nullptr;
            QTest::qWait(50);
        }
        return program;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    QList<QProcess*> m_programs;
};

VELMORA_TEST_MAIN(TestLumaset)
#include "test_lumaset.moc"
