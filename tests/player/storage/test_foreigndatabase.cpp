#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/filecontents.h"
#include "tests/support/hostiledatabase.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace DatabaseTest;
using TestSupport::HostileDatabase;

namespace {

// Far below what reading an endless view, or running the file's
// expressions, takes before it is stopped; far above what a refusal takes.
const qint64 kMostGrowth = 50 * 1024 * 1024;

const QString kShipped = QStringLiteral(VELMORA_DATABASE_TEMPLATES "/stationfavorites.sqlite");

QList<QPair<const char*, HostileDatabase::Kind>> hostileKinds()
{
    return {
        {"endless Stations view", HostileDatabase::EndlessStationsView},
        {"endless Streams view", HostileDatabase::EndlessStreamsView},
        {"writing trigger", HostileDatabase::WritingTrigger},
        {"computed column", HostileDatabase::ComputedColumn},
        {"other columns", HostileDatabase::OtherColumns},
        {"expression index", HostileDatabase::ExpressionIndex},
        {"checked values", HostileDatabase::CheckedValues},
    };
}

} // namespace

// A stations file that is not the program's (an endless view where a table
// should be, a trigger that writes, a column or an expression that the file
// runs), imported, is refused with its message, once, and nothing is read
// from it or written to it. The portable copy's own favourites, damaged or
// not the program's, go aside as the installed copy's do: a fresh copy of
// the shipped file takes their place, and the next save is kept.
class TestForeignDatabase : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void aFileNotOursIsNeitherReadNorWritten_data()
    {
        QTest::addColumn<HostileDatabase::Kind>("kind");
        for (const auto& kind : hostileKinds())
            QTest::newRow(kind.first) << kind.second;
    }

    void aFileNotOursIsNeitherReadNorWritten()
    {
        QFETCH(HostileDatabase::Kind, kind);
        const QString path = QDir::home().filePath(QStringLiteral("import.sqlite"));
        QVERIFY(HostileDatabase::write(path, kind, kShipped));
        const QByteArray before = TestSupport::fileContents(path);
        const QString message = QStringLiteral("%1 is not a Velmora favorites database.").arg(QDir::toNativeSeparators(path));

        TestSupport::ModalBoxHelper boxes;
        TestSupport::PeakMemory memory;
        StationFavoritesDatabase favorites;
        favorites.setDatabaseFile(path);
        Loaded loaded;
        favorites.allStations(loaded.list);
        QVERIFY(loaded.list.isEmpty());
        QCOMPARE(favorites.errorText(), message);
        Preset added = station(QStringLiteral("Added"), {{QStringLiteral("http://127.0.0.1:9/added"), 1}});
        QVERIFY(!favorites.saveStation(&added, 1));
        favorites.updatePlayCount(QStringLiteral("S1"));
        Loaded again;
        favorites.mostPlayed(again.list, 20);
        QVERIFY(again.list.isEmpty());

        QVERIFY2(memory.growthBytes() < kMostGrowth, qPrintable(QString::number(memory.growthBytes())));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList {message});
        QCOMPARE(TestSupport::fileContents(path), before);
    }

    // A hostile kind, or else the bytes of a damaged file.
    void aPortableCopysOwnFileIsKeptAsideAndReplaced_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        for (const auto& kind : hostileKinds())
            QTest::newRow(kind.first) << int(kind.second) << QByteArray();
        QTest::newRow("0 bytes") << -1 << QByteArray();
        QTest::newRow("1 byte") << -1 << QByteArray("S");
        QTest::newRow("text") << -1 << QByteArray("not a database\n").repeated(100);
        QTest::newRow("cut to 4 KB") << -1 << TestSupport::fileContents(kShipped).left(4096);
    }

    void aPortableCopysOwnFileIsKeptAsideAndReplaced()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        const QString path = m_folder->file(QStringLiteral("stationfavorites"));
        if (kind >= 0)
            QVERIFY(HostileDatabase::write(path, HostileDatabase::Kind(kind), kShipped));
        else
            QVERIFY(TestSupport::writeFile(path, bytes));
        const QByteArray before = TestSupport::fileContents(path);
        const QString kept = m_folder->file(QStringLiteral("stationfavorites"), QStringLiteral("_damaged"));

        TestSupport::ModalBoxHelper boxes;
        TestSupport::PeakMemory memory;
        StationFavoritesDatabase favorites;
        QCOMPARE(QDir::fromNativeSeparators(favorites.filePath()), path);
        QVERIFY(keepsASaveFromEmpty(favorites));

        QVERIFY2(memory.growthBytes() < kMostGrowth, qPrintable(QString::number(memory.growthBytes())));
        QCOMPARE(TestSupport::fileContents(kept), before);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(QDir::toNativeSeparators(kept)), qPrintable(boxes.texts().first()));
        QCOMPARE(TestSupport::fileContents(m_folder->shippedFile(QStringLiteral("stationfavorites"))),
                 TestSupport::fileContents(kShipped));
    }
};

VELMORA_TEST_MAIN(TestForeignDatabase)
#include "test_foreigndatabase.moc"
