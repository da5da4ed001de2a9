/*
 * Checks how the JSON text of a tag job becomes a queued record. A test hands the text to
 * parseTagJob and then looks at three effects: whether a song is queued, which status messages
 * were sent, and what a second JobJournal on the same path loads. The parsed fields are seen only
 * through the journal, so the order of the strings in a record is part of what is checked.
 */
#include "tagwriter/jobjournal.h"
#include "tagwriter/tagmanager.h"
#include "tests/support/testmain.h"
#include "tests/tagwriter/tagjobfixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace TagJobFixtures;

// Jobs are read but not written here (no wake): what a job became is what
// the journal keeps.
class TestTagManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_journalPath = m_folder->filePath(QStringLiteral("tagjobs.json"));
    }

    void aJobBecomesTheSevenFieldsItNames_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QStringList>("record");
        // The record's order is artist, title, album, cover, comment, lyrics, file. A key the job
        // lacks leaves an empty string in its place, so later fields never move up.
        QTest::newRow("every key") << jobText({{"Artist", "A"}, {"SongTitle", "T"}, {"Album", "B"}, {"CoverArt", "/c.jpg"},
                                               {"Comment", "S"}, {"Lyrics", "L"}, {"File", "/f.mp3"}})
                                   << QStringList({"A", "T", "B", "/c.jpg", "S", "L", "/f.mp3"});
        QTest::newRow("only artist and file, others empty")
            << jobText({{"Artist", "A"}, {"File", "/f.mp3"}}) << QStringList({"A", "", "", "", "", "", "/f.mp3"});
        // The lower-case "artist" neither fills the artist nor spoils the job: File alone makes it
        // valid.
        QTest::newRow("keys compared case-sensitively, unknown ignored")
            << jobText({{"artist", "x"}, {"Genre", "g"}, {"File", "/f.mp3"}}) << QStringList({"", "", "", "", "", "", "/f.mp3"});
        QTest::newRow("the six entities become plain")
            << jobText({{"Artist", "a&amp;b &quot;c&quot; &lt;d&gt; &#39;e&apos;"}, {"File", "/f.mp3"}})
            << QStringList({"a&b \"c\" <d> 'e'", "", "", "", "", "", "/f.mp3"});
        QTest::newRow("shell text kept as text")
            << jobText({{"Artist", "$(touch x)"}, {"SongTitle", "; rm -rf y"}, {"File", "/f.mp3"}})
            << QStringList({"$(touch x)", "; rm -rf y", "", "", "", "", "/f.mp3"});
    }

    void aJobBecomesTheSevenFieldsItNames()
    {
        QFETCH(QString, job);
        QFETCH(QStringList, record);
        {
            // The inner scope destroys the manager before the journal is read, so the record has
            // to outlive it on disk.
            TagManager manager(m_journalPath);
            manager.parseTagJob(job);
            QVERIFY(manager.hasQueuedSongs());
        }
        QCOMPARE(journal(), QList<QStringList>{record});
    }

    void aJobWithoutAFileIsDroppedSilently_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("not JSON") << "{\"File\":";
        // Valid JSON with a File inside, but the top level is an array and not an object.
        QTest::newRow("an array") << "[{\"File\":\"/f.mp3\"}]";
        QTest::newRow("no File") << jobText({{"Artist", "A"}});
        QTest::newRow("empty File") << jobText({{"Artist", "A"}, {"File", ""}});
    }

    void aJobWithoutAFileIsDroppedSilently()
    {
        QFETCH(QString, job);
        TagManager manager(m_journalPath);
        QSignalSpy messages(&manager, &TagManager::signal_statusMess);
        manager.parseTagJob(job);
        QVERIFY(!manager.hasQueuedSongs());
        QVERIFY(messages.isEmpty());
        QVERIFY(journal().isEmpty());
    }

    void aJobSaysItsFileThenItsCover()
    {
        TagManager manager(m_journalPath);
        QSignalSpy messages(&manager, &TagManager::signal_statusMess);
        manager.parseTagJob(jobText({{"File", "/f.mp3"}, {"CoverArt", "/c.jpg"}}));
        manager.parseTagJob(jobText({{"File", "/g.mp3"}}));
        // Two jobs give three messages: the second has no cover, and an empty cover is not
        // announced.
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("/f.mp3"));
        QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("/c.jpg"));
        QCOMPARE(messages.at(2).at(0).toString(), QStringLiteral("/g.mp3"));
    }

private:
    // Opens its own journal on each call, so it sees what was stored and not what a manager holds
    // in memory. Only the second part of an entry, the fields, is compared.
    QList<QStringList> journal() const
    {
        QList<QStringList> records;
        for (const JobJournal::Entry& entry : JobJournal(m_journalPath).load())
            records.append(entry.second);
        return records;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_journalPath;
};

VELMORA_TEST_MAIN(TestTagManager)
#include "test_tagmanager.moc"
