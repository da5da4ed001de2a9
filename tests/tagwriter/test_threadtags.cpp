/*
 * Exercises the worker that writes queued tag jobs, using real MP3 copies in a temporary folder.
 * Jobs go in through add and are written after a wake, so a test queues its jobs first and then
 * polls with wakeUntil, which wakes the worker again and again until a condition holds. The
 * outcome is judged by the status messages in the spy, by the tags or raw bytes on disk, and by
 * hasSongs, which tells whether jobs are queued. The spy, the worker and the folder are made anew
 * for each test.
 */
#include "platform/win/filelock.h"
#include "qtextlib/tagtargetlist.h"
#include "tagwriter/threadtags.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"
#include "tests/tagwriter/tagjobfixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace TagJobFixtures;
using Tags::FileTags;
using TestSupport::MediaFixtures;

namespace {

const int kThreadWriteTimeoutMs = 20000;

BASS::Song song(const QString& file, const QString& artist, const QString& title)
{
    BASS::Song song;
    song.SetFile(file);
    song.SetArtist(artist);
    song.SetTitle(title);
    return song;
}

// The expected status text, which has to match the worker's wording to the letter: "A" and "T1"
// give "Saving tags: A - T1". Both values go into one arg call, so a percent sign in the artist
// would not be taken for the second marker.
QString saving(const QString& artist, const QString& title)
{
    return QStringLiteral("Saving tags: %1 - %2").arg(artist, title);
}

} // namespace

class TestThreadTags : public QObject
{
    Q_OBJECT
private slots:
    // The relative-path case changes the current folder of the whole process; cleanup needs this
    // to put it back.
    void initTestCase() { m_startFolder = QDir::currentPath(); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // The test's folder stands for the recording folder Velmora lists.
        QT_EXT::TagTargetList(m_folder->filePath(QStringLiteral("data"))).startRun({m_folder->path()});
        m_worker = std::make_unique<ThreadTags>(m_folder->filePath(QStringLiteral("data/tagjobs.json")));
        // The spy is connected before any job is queued, so index 0 is the first message of the
        // test.
        m_messages = std::make_unique<QSignalSpy>(m_worker.get(), &ThreadTags::signal_statusMess);
    }

    void cleanup()
    {
        // Leaves the temporary folder before it is deleted, as some systems refuse to remove a
        // current folder. The rest goes in reverse order of creation: the spy before the worker it
        // watches, the worker before the files it writes.
        QDir::setCurrent(m_startFolder);
        m_messages.reset();
        m_worker.reset();
        m_folder.reset();
    }

    void jobsOfOneTickAreWrittenInTheOrderTheyCame()
    {
        const QString first = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("a.mp3"));
        const QString second = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("b.mp3"));
        add(song(first, QStringLiteral("A"), QStringLiteral("T1")));
        add(song(second, QStringLiteral("A"), QStringLiteral("T2")));
        // The message comes as a file's write begins; the writes run side by side.
        QVERIFY(wakeUntil([&] {
            return m_messages->size() == 2 && readBack(first, FileTags::Mpeg).title == "T1" &&
                   readBack(second, FileTags::Mpeg).title == "T2";
        }));
        QCOMPARE(m_messages->at(0).at(0).toString(), saving("A", "T1"));
        QCOMPARE(m_messages->at(1).at(0).toString(), saving("A", "T2"));
        QCOMPARE(readBack(first, FileTags::Mpeg).title, QStringLiteral("T1"));
        QCOMPARE(readBack(second, FileTags::Mpeg).title, QStringLiteral("T2"));
        QVERIFY(!m_worker->hasSongs());
    }

    // Files are written side by side, the jobs of one file one after the other.
    void twoJobsForOneFileInOneTickLeaveTheLaterTags()
    {
        const QString file = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("same.mp3"));
        const QString other = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("other.mp3"));
        // All three jobs are queued before the first wake, so they can be taken as one batch.
        add(song(file, QStringLiteral("A"), QStringLiteral("First")));
        add(song(file, QStringLiteral("A"), QStringLiteral("Second")));
        add(song(other, QStringLiteral("B"), QStringLiteral("Other")));
        QVERIFY(wakeUntil([&] {
            return m_messages->size() == 3 && readBack(file, FileTags::Mpeg).title == "Second" &&
                   readBack(other, FileTags::Mpeg).title == "Other";
        }));
        // Queued as First, Second, Other but announced as First, Other, Second: the second job for
        // the same file has to wait until the first is written, while the other file need not.
        QCOMPARE(m_messages->at(0).at(0).toString(), saving("A", "First"));
        QCOMPARE(m_messages->at(1).at(0).toString(), saving("B", "Other"));
        QCOMPARE(m_messages->at(2).at(0).toString(), saving("A", "Second"));
        QCOMPARE(readBack(other, FileTags::Mpeg).title, QStringLiteral("Other"));
        QVERIFY(!m_worker->hasSongs());
    }

    void aJobNamingNoFileOfOursChangesNothingAndTheNextIsWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("relative path") << "relative";
        QTest::newRow("path with ..") << "dots";
        QTest::newRow("link to an MP3 elsewhere") << "link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
    }

    void aJobNamingNoFileOfOursChangesNothingAndTheNextIsWritten()
    {
        QFETCH(QString, kind);
        // The folder "sub" has to exist so that "elsewhere/sub/../a.mp3" leads to a real file.
        // Otherwise that row would only repeat the missing-file case.
        QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("elsewhere/sub"))));
        const QString target = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("elsewhere/a.mp3"));
        // Raw bytes are compared instead of tags, so any change to the target shows, even one that
        // leaves its tags alike.
        const QByteArray before = contents(target);
        // An empty name means the link, folder or FIFO could not be made; the test then fails here
        // instead of queuing a job without a file.
        const QString named = badName(kind, target);
        QVERIFY(!named.isEmpty());
        const QString good = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("good.mp3"));

        add(song(named, QStringLiteral("Bad"), QStringLiteral("Job")));
        // Queued after the bad job, so its write shows that the worker got past that one.
        add(song(good, QStringLiteral("Good"), QStringLiteral("Job")));
        QVERIFY(wakeUntil([&] { return !m_messages->isEmpty() && readBack(good, FileTags::Mpeg).artist == "Good"; }));
        // The first message already belongs to the good job, so the bad one was not announced
        // ahead of it.
        QCOMPARE(m_messages->first().first().toString(), saving("Good", "Job"));
        QCOMPARE(readBack(good, FileTags::Mpeg).artist, QStringLiteral("Good"));
        QCOMPARE(contents(target), before);
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(named));
        QVERIFY(!m_worker->hasSongs());
    }

    void onlyTheListedRecordingsAreWritten_data()
    {
        QTest::addColumn<bool>("throughALink");
        QTest::newRow("a file elsewhere") << false;
        QTest::newRow("through a folder link in the recordings") << true;
    }

    // A file outside the recording folders is written only when Velmora
    // listed it in this run: a job from elsewhere names no other file.
    void onlyTheListedRecordingsAreWritten()
    {
        QFETCH(bool, throughALink);
        // This folder is not passed to startRun, so its files lie outside the recordings.
        QTemporaryDir outside;
        QString stranger = copyOf(outside, MediaFixtures::Mp3, QStringLiteral("stranger.mp3"));
        const QByteArray before = contents(stranger);
        if (throughALink) {
            // The path now begins with the recording folder while the file itself lies outside, so
            // a check of the path's beginning alone would let it through. Reading through the link
            // still yields the same bytes, which keeps the comparison with the earlier contents
            // valid.
            QVERIFY(QFile::link(outside.path(), m_folder->filePath(QStringLiteral("linked"))));
            stranger = m_folder->filePath(QStringLiteral("linked/stranger.mp3"));
        }
        const QString listed = copyOf(outside, MediaFixtures::Mp3, QStringLiteral("listed.mp3"));
        // Listed only after init has built the worker, so the worker has to notice files that are
        // added during a run.
        QT_EXT::TagTargetList(m_folder->filePath(QStringLiteral("data"))).addFile(listed);
        const QString good = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("good.mp3"));

        add(song(stranger, QStringLiteral("Bad"), QStringLiteral("Job")));
        add(song(listed, QStringLiteral("Listed"), QStringLiteral("Job")));
        add(song(good, QStringLiteral("Good"), QStringLiteral("Job")));
        // The two writes run side by side: each is waited for.
        QVERIFY(wakeUntil([&] {
            // Three jobs but exactly two messages: a third would keep this condition false until
            // the time runs out.
            return m_messages->size() == 2 && readBack(good, FileTags::Mpeg).artist == "Good" &&
                   readBack(listed, FileTags::Mpeg).artist == "Listed";
        }));
        QCOMPARE(contents(stranger), before);
        QVERIFY(!m_worker->hasSongs());
    }

    // The recorder holds its lock while it writes; a file that still grows
    // is not finished either. Each waits for a later wake.
    void aBusyFileIsLeftWhileSoAndWrittenOnceFree_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("under the recorder's lock") << true;
        QTest::newRow("growing") << false;
    }

    void aBusyFileIsLeftWhileSoAndWrittenOnceFree()
    {
        QFETCH(bool, locked);
        const QString busy = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("busy.mp3"));
        const QString other = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("other.mp3"));
        // Made in both rows but locked in one only. The pointer allows the lock to be released in
        // the middle of the test.
        auto lock = std::make_unique<Win::FileLock>(busy);
        if (locked)
            QCOMPARE(lock->tryLock(), Win::FileLock::Locked);
        add(song(busy, QStringLiteral("Busy"), QStringLiteral("Song")));
        // Appended after the job was queued, so the file has grown by 4096 bytes since then, and
        // that alone has to count as busy.
        if (!locked)
            QVERIFY(appendTo(busy, QByteArray(4096, '\0')));
        // Taken after the append, so the added bytes are included and only a write by the worker
        // can make a difference.
        const QByteArray before = contents(busy);
        add(song(other, QStringLiteral("Other"), QStringLiteral("Song")));

        // The other job comes after it in the same batch: once that one is
        // written, the busy file has been looked at.
        QVERIFY(wakeUntil([this] { return !m_messages->isEmpty(); }));
        QCOMPARE(m_messages->first().first().toString(), saving("Other", "Song"));
        QCOMPARE(contents(busy), before);
        // The busy job goes back to the queue once the batch's writes are done.
        QVERIFY(TestSupport::waitFor([this] { return m_worker->hasSongs(); }, kThreadWriteTimeoutMs));

        // The wait above sends no wake, so the requeued job stays put until here. Destroying the
        // lock frees the file in the locked row; in the other row the file is free because it has
        // stopped growing.
        lock.reset();
        QVERIFY(wakeUntil([&] { return m_messages->size() == 2 && readBack(busy, FileTags::Mpeg).artist == "Busy"; }));
        QCOMPARE(m_messages->at(1).at(0).toString(), saving("Busy", "Song"));
        QCOMPARE(readBack(busy, FileTags::Mpeg).artist, QStringLiteral("Busy"));
    }

    void aFileBusyForLongerThan30SecondsIsGivenUp()
    {
        const QString busy = copyOf(*m_folder, MediaFixtures::Mp3, QStringLiteral("busy.mp3"));
        const QByteArray before = contents(busy);
        // Held until the end of the test, so the file does not become free at any point.
        Win::FileLock lock(busy);
        QCOMPARE(lock.tryLock(), Win::FileLock::Locked);
        add(song(busy, QStringLiteral("Busy"), QStringLiteral("Song")));
        QVERIFY(wakeUntil([this] { return !m_worker->hasSongs(); }, ThreadTags::kBusyLimitMs + kThreadWriteTimeoutMs));
        QVERIFY(m_messages->isEmpty());
        QCOMPARE(contents(busy), before);
    }

private:
    // The pointer is good only during the call: the tests pass temporaries that die at the end of
    // the statement.
    void add(const BASS::Song& job) { m_worker->addSong(&job); }

    // Wakes as the window's timer does: a wake that finds the worker busy is lost.
    bool wakeUntil(const std::function<bool()>& done, int timeoutMs = kThreadWriteTimeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so one that already holds needs no wake, and
        // one that comes true during the last pause still counts.
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            m_worker->wake();
            // Keeps this thread's event loop turning between wakes; a plain sleep would hold back
            // whatever is posted to it.
            QTest::qWait(50);
        }
        return true;
    }

    // A short write counts as failure too. The file is closed on return, so the bytes are visible
    // to the next reader.
    static bool appendTo(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
    }

    // Builds the path for one row. The relative, dotted and linked names all lead to the target
    // itself, which would change if they were followed; the others name nothing or something that
    // is not a regular file. A kind not matched here ends up as the device.
    QString badName(const QString& kind, const QString& target) const
    {
        const QString folder = m_folder->path();
        if (kind == QLatin1String("missing"))
            return folder + QStringLiteral("/missing.mp3");
        if (kind == QLatin1String("relative")) {
            // Makes the relative name lead to the real target, so the job cannot be turned down
            // merely because nothing is found there.
            QDir::setCurrent(folder);
            return QStringLiteral("elsewhere/a.mp3");
        }
        if (kind == QLatin1String("dots"))
            return folder + QStringLiteral("/elsewhere/sub/../a.mp3");
        if (kind == QLatin1String("link")) {
            const QString link = folder + QStringLiteral("/link.mp3");
            return QFile::link(target, link) ? link : QString();
        }
        if (kind == QLatin1String("folder")) {
            // The name ends in .mp3 although it is a folder, so the ending cannot give it away;
            // the FIFO below is named likewise.
            const QString path = folder + QStringLiteral("/folder.mp3");
            return QDir().mkpath(path) ? path : QString();
        }
        if (kind == QLatin1String("fifo")) {
            const QString path = folder + QStringLiteral("/fifo.mp3");
            // Opening a FIFO only to read or only to write blocks until the other end is opened,
            // which nobody does here. A worker that tried would hang, and the good job would run
            // into the time limit.
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
        }
        return QStringLiteral("/dev/null");
    }

    QString m_startFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ThreadTags> m_worker;
    std::unique_ptr<QSignalSpy> m_messages;
};

VELMORA_TEST_MAIN(TestThreadTags)
#include "test_threadtags.moc"
