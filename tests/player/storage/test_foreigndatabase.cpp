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

Q_DECLARE_METATYPE(TestSupport::HostileDatabase::Kind)

namespace {

// Far below what reading an endless view, or running the file's
// expressions, takes before it is stopped; far above what a refusal takes.
const qint64 kMostGrowth = 50 * 1024 * 1024;

} // namespace

// A stations file that is not the program's (an endless view where a table
// should be, a trigger that writes, a column or an expression that the file
// runs): imported, or the portable copy's own favourites, which no shipped
// file can replace, it is refused with its message, once, and nothing is
// read from it or written to it.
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
        QTest::addColumn<bool>("imported");
        const QList<QPair<const char*, HostileDatabase::Kind>> kinds {
            {"endless Stations view", HostileDatabase::EndlessStationsView},
            {"endless Streams view", HostileDatabase::EndlessStreamsView},
            {"writing trigger", HostileDatabase::WritingTrigger},
            {"computed column", HostileDatabase::ComputedColumn},
            {"other columns", HostileDatabase::OtherColumns},
            {"expression index", HostileDatabase::ExpressionIndex},
            {"checked values", HostileDatabase::CheckedValues},
        };
        for (const auto& kind : kinds) {
            QTest::addRow("%s, imported", kind.first) << kind.second << true;
            QTest::addRow("%s, the portable copy's own", kind.first) << kind.second << false;
        }
    }

    void aFileNotOursIsNeitherReadNorWritten()
    {
        QFETCH(HostileDatabase::Kind, kind);
        QFETCH(bool, imported);
        const QString shipped = QStringLiteral(VELMORA_DATABASE_TEMPLATES "/stationfavorites.sqlite");
        const QString path =
            imported ? QDir::home().filePath(QStringLiteral("import.sqlite")) : m_folder->file(QStringLiteral("stationfavorites"));
        QVERIFY(HostileDatabase::write(path, kind, shipped));
        const QByteArray before = TestSupport::fileContents(path);
        const QString message = QStringLiteral("%1 is not a Velmora favorites database.").arg(QDir::toNativeSeparators(path));

        TestSupport::ModalBoxHelper boxes;
        TestSupport::PeakMemory memory;
        StationFavoritesDatabase favorites;
        if (imported)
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
};

VELMORA_TEST_MAIN(TestForeignDatabase)
#include "test_foreigndatabase.moc"
