/*
 * Exercises the journal that keeps tag jobs on disk until they are done. Most tests write through
 * one journal object and load the same path with another, as a program does after a restart.
 * Others put damaged or half-written text in place first and check what is recovered, set aside or
 * ignored.
 */
#include "tagwriter/jobjournal.h"
#include "tagwriter/threadtags.h"
#include "tests/support/testmain.h"
#include "tests/tagwriter/tagjobfixtures.h"

#include <QTemporaryDir>

using namespace TagJobFixtures;

namespace {

BASS::Song songFor(const QString& file)
{
    BASS::Song song;
    song.SetFile(file);
    song.SetArtist(QStringLiteral("A"));
    song.SetLyrics(QStringLiteral("l1<br>l2"));
    return song;
}

// Reduces loaded entries to their file names, in order, so that a test can compare a whole list at
// once.
QStringList files(const QList<JobJournal::Entry>& entries)
{
    QStringList names;
    for (const JobJournal::Entry& entry : entries)
        names.append(JobJournal::songOf(entry.second).GetFile());
    return names;
}

} // namespace

class TestJobJournal : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // The data folder does not exist yet, so the journal has to create it on its first write.
        m_path = m_folder->filePath(QStringLiteral("data/tagjobs.json"));
    }

    void jobsNotDoneAreFoundAgainInOrder()
    {
        {
            JobJournal journal(m_path);
            journal.add(songFor(QStringLiteral("/a.mp3")));
            const quint64 second = journal.add(songFor(QStringLiteral("/b.mp3")));
            journal.add(songFor(QStringLiteral("/c.mp3")));
            // Removing the middle of three jobs shows that the others keep their order.
            journal.remove(second);
        }
        // The block above has ended and destroyed the first journal, so this one knows only what
        // is on disk.
        JobJournal next(m_path);
        const QList<JobJournal::Entry> left = next.load();
        QCOMPARE(files(left), QStringList({"/a.mp3", "/c.mp3"}));
        const BASS::Song song = JobJournal::songOf(left.first().second);
        QCOMPARE(song.GetArtist(), QStringLiteral("A"));
        QCOMPARE(song.GetLyrics(), QStringLiteral("l1<br>l2"));
    }

    void theJournalAndItsFolderAreTheOwnersOnly()
    {
        JobJournal journal(m_path);
        journal.add(songFor(QStringLiteral("/a.mp3")));
        // The mask 0x7077 keeps the owner, group and other bits and drops 0x0700, Qt's bits for
        // the current user, which would repeat the owner's here.
        QCOMPARE(QFile::permissions(m_path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        const QFileInfo folder(QFileInfo(m_path).absolutePath());
        QCOMPARE(folder.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void aDamagedJournalIsSetAsideAndTheRunGoesOn_data()
    {
        // A valid line: the plus mark, the job's number and seven texts, the file last. Each row
        // puts a bad line before it.
        const QByteArray job("[\"+\",1,\"A\",\"\",\"\",\"\",\"\",\"\",\"/a.mp3\"]\n");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not a job") << QByteArray("{\"File\":\"/a.mp3\"}\n") + job;
        QTest::newRow("a job of six texts") << QByteArray("[\"+\",2,\"A\",\"\",\"\",\"\",\"\",\"/b.mp3\"]\n") + job;
        // The cut line ends in a newline and another line follows, so it is no interrupted last
        // write and counts as damage.
        QTest::newRow("a line cut short before another") << QByteArray("[\"+\",2,\"A\",\"\n") + job;
    }

    void aDamagedJournalIsSetAsideAndTheRunGoesOn()
    {
        QFETCH(QByteArray, text);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(!writeFile(m_path, text).isEmpty());
        JobJournal journal(m_path);
        // One bad line sets the whole journal aside: even the valid job after it is not loaded,
        // but its text stays in the _damaged file.
        QVERIFY(journal.load().isEmpty());
        QCOMPARE(contents(m_path + QStringLiteral("_damaged")), text);
        // The same object must go on working after the damage, with a journal that holds only new
        // jobs.
        journal.add(songFor(QStringLiteral("/b.mp3")));
        QCOMPARE(files(JobJournal(m_path).load()), QStringList{"/b.mp3"});
    }

    // A kill in the middle of a line cuts only the last one.
    void aLastLineCutShortIsIgnored()
    {
        {
            JobJournal journal(m_path);
            journal.add(songFor(QStringLiteral("/a.mp3")));
        }
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::Append));
        // There is no closing bracket and no newline, as when the program dies while it appends a
        // job.
        file.write("[\"+\",2,\"A\",\"\",\"");
        file.close();
        QCOMPARE(files(JobJournal(m_path).load()), QStringList{"/a.mp3"});
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("_damaged")));
    }

    void aJournalWithNoJobLeftIsEmpty()
    {
        JobJournal journal(m_path);
        const quint64 first = journal.add(songFor(QStringLiteral("/a.mp3")));
        journal.remove(first);
        // With the last job removed the file shrinks to zero bytes, rather than keeping a job line
        // and its removal.
        QCOMPARE(QFileInfo(m_path).size(), 0);
    }

    // A kill between writing the next list and renaming it leaves the old one.
    void aListLeftHalfWrittenIsIgnored()
    {
        {
            JobJournal journal(m_path);
            journal.add(songFor(QStringLiteral("/a.mp3")));
        }
        QVERIFY(!writeFile(m_path + QStringLiteral(".new"), "[[\"cut").isEmpty());
        JobJournal next(m_path);
        QCOMPARE(files(next.load()), QStringList{"/a.mp3"});
        // Loading also clears the unfinished list away, so it cannot be mistaken for a current one
        // later.
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".new")));
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

VELMORA_TEST_MAIN(TestJobJournal)
#include "test_jobjournal.moc"
