/*
 * Checks which files TagTargetList lets the tag writer touch. The player object in init() saves
 * the recording folders and single files, and each test asks through a new object on the same data
 * folder, so the answers come from the saved list and not from shared memory. init() runs before
 * every test and every data row, with a fresh temporary folder each time.
 */
#include "qtextlib/tagtargetlist.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using QT_EXT::TagTargetList;

// The player names the recording folders and this run's files; the tag
// writer, reading the same list through an object of its own, takes only
// those.
class TestTagTargetList : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        for (const char* folder : {"music", "music2", "elsewhere", "data"})
            QVERIFY(QDir().mkpath(path(folder)));
        // A link inside the recording folder that leads out of it, for the row that must be
        // refused.
        QVERIFY(QFile::link(path("elsewhere"), path("music/linked")));
        TagTargetList player(path("data"));
        // startRun() comes before addFile(), because it drops the files named so far.
        player.startRun({path("music")});
        player.addFile(path("elsewhere/recorded.mp3"));
        player.addFile(path("music/inside.mp3"));
    }

    void onlyTheListedRecordingsAreTaken_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("taken");
        QTest::newRow("in a recording folder") << "music/a.mp3" << true;
        QTest::newRow("deeper in it") << "music/Station/a.mp3" << true;
        // "music" is a prefix of "music2", so the comparison has to end at a folder boundary.
        QTest::newRow("a folder of a longer name") << "music2/a.mp3" << false;
        QTest::newRow("a file of this run") << "elsewhere/recorded.mp3" << true;
        QTest::newRow("another file beside it") << "elsewhere/other.mp3" << false;
        QTest::newRow("through a link in the folder") << "music/linked/other.mp3" << false;
        // The text of the path starts with the recording folder, but ".." leads out again.
        QTest::newRow("climbing out") << "music/../elsewhere/other.mp3" << false;
    }

    void onlyTheListedRecordingsAreTaken()
    {
        QFETCH(QString, file);
        QFETCH(bool, taken);
        TagTargetList writer(path("data"));
        // None of the files asked about is ever created, so the answer can't depend on the file
        // being there.
        QCOMPARE(writer.allows(path(file.toUtf8().constData())), taken);
    }

    // A new run names its folders again; the files of the last run go.
    void aNewRunForgetsTheFilesOfTheLast()
    {
        TagTargetList(path("data")).startRun({path("music")});
        TagTargetList writer(path("data"));
        QVERIFY(!writer.allows(path("elsewhere/recorded.mp3")));
        QVERIFY(writer.allows(path("music/a.mp3")));
    }

    void withoutAListNothingIsTaken()
    {
        // The saved list is this one file; with it gone even the recording folder is refused.
        QVERIFY(QFile::remove(path("data/recordings.json")));
        QVERIFY(!TagTargetList(path("data")).allows(path("music/a.mp3")));
    }

private:
    QString path(const char* name) const { return m_root->filePath(QString::fromUtf8(name)); }

    std::unique_ptr<QTemporaryDir> m_root;
};

VELMORA_TEST_MAIN(TestTagTargetList)
#include "test_tagtargetlist.moc"
