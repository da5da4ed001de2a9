/*
 * Queues tag jobs in a window that has no tag writer, closes it, and checks that a second window
 * gets the files tagged from the journal left behind. The order is the point of the test: the link
 * to the tag writer is made only after the first window is gone, so the titles can come from
 * nowhere but the journal. Progress is read from the files on disk, and the journal must have
 * disappeared by the end.
 */
#include "platform/tags/filetags.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "qtextlib/ipcsocket.h"
#include "qtextlib/json.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace {

const int kJournalSongs = 3;
// Lumaset's start and its 2000 ms tick, on a busy machine.
const int kJournalTaggedWithinMs = 30000;

QString journalTitle(int song)
{
    return QStringLiteral("Song %1").arg(song);
}

// The tag job message the recorders hand the window.
QString journalJob(const QString& file, int song)
{
    return QT_EXT::serializeJson(QVariantMap{{QStringLiteral("Artist"), QStringLiteral("Singer")},
                                             {QStringLiteral("SongTitle"), journalTitle(song)},
                                             {QStringLiteral("Album"), QStringLiteral("Album")},
                                             {QStringLiteral("CoverArt"), QString()},
                                             {QStringLiteral("Lyrics"), QString()},
                                             {QStringLiteral("Comment"), QStringLiteral("Journal Radio")},
                                             {QStringLiteral("File"), file}});
}

// A file that cannot be read and a file without a title both give an empty string, so the caller
// can keep polling while the tag writer is still at work.
QString titleOnDisk(const QString& file)
{
    Tags::FileTagValues values;
    return Tags::FileTags::read(file, Tags::FileTags::Mpeg, false, &values) ? values.title : QString();
}

} // namespace

// Tag jobs the tag writer had not taken when the program ended wait in a
// journal beside the recordings; the next start hands them to the real
// tag writer.
class TestSaffrelTagJobJournal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WindowTesting::useInstalledProgram();
        QVERIFY(m_music.isValid());
        // Set before a window exists, since the journal is expected in this folder.
        AppSettings::instance().SetMusicRecordingsFolder(m_music.path());
    }

    void cleanupTestCase()
    {
        QT_EXT::IPCSocket::writeToServer(QStringLiteral("1|"), QStringLiteral("Lumaset"), 2000);
    }

    void jobsLeftAtTheEndAreTaggedAfterTheNextStart()
    {
        QStringList files;
        // Songs count from 1 and the list from 0, so song 1 is files.at(0). Separate copies with
        // different titles show that each job reached its own file.
        for (int song = 1; song <= kJournalSongs; ++song) {
            files << m_music.filePath(QStringLiteral("song%1.mp3").arg(song));
            QVERIFY(QFile::copy(TestSupport::MediaFixtures::path(TestSupport::MediaFixtures::Mp3), files.last()));
        }
        const QString journal = m_music.filePath(QStringLiteral("tagjobs.json"));
        {
            // No tag writer beside the program: the jobs stay queued.
            Saffrel window;
            for (int song = 1; song <= kJournalSongs; ++song)
                window.sendTagJob(journalJob(files.at(song - 1), song));
            QCOMPARE(window.pendingTagJobs().size(), kJournalSongs);
        }
        QVERIFY(QFileInfo::exists(journal));
        // The copies carry no title yet, so the titles found later must come from the jobs.
        for (const QString& file : qAsConst(files))
            QCOMPARE(titleOnDisk(file), QString());

        const QString tagWriter = AppSettings::instance().appFilePath(QStringLiteral("lumaset"));
        // Creates a link under the name the program looks for, pointing to the real tag writer.
        QVERIFY(QFile::link(QStringLiteral(LUMASET_PROGRAM), tagWriter));
        std::unique_ptr<Saffrel> window(WindowTesting::startOfflineWindow(WindowTesting::kClosedDirectory));
        for (int song = 1; song <= kJournalSongs; ++song)
            QTRY_COMPARE_WITH_TIMEOUT(titleOnDisk(files.at(song - 1)), journalTitle(song), kJournalTaggedWithinMs);
        // Cleared before the window is destroyed, so the global pointer never refers to a dead
        // window.
        setMainWindow(nullptr);
        window.reset();
        // Checked after the window has closed: with no job left over, closing it must not leave a
        // journal for the next start.
        QVERIFY(!QFileInfo::exists(journal));
    }

private:
    QTemporaryDir m_music;
};

VELMORA_TEST_MAIN(TestSaffrelTagJobJournal)
#include "test_saffrel_tagjobjournal.moc"
