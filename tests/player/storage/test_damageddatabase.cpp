#include "player/storage/appsettings.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSqlError>

using namespace DatabaseTest;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An SQLite file with a table of its own and none of the program's.
bool writeForeignDatabase(const QString& path)
{
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        made = db.open() && QSqlQuery(db).exec(QStringLiteral("create table Notes (Text text)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    return made;
}

} // namespace

// A favourites file that is empty, cut to a byte, no database or without
// the program's tables is kept aside as "_damaged", the shipped empty
// database takes its place, one box says so, and stations saved afterwards
// are kept.
class TestDamagedDatabase : public QObject
{
    Q_OBJECT
private slots:
    void damagedFavoritesAreKeptAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("foreignTables");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("0 bytes") << QByteArray() << false << true;
        QTest::newRow("1 byte") << QByteArray("S") << false << true;
        QTest::newRow("text, no database") << QByteArray("not a database\n").repeated(100) << false << true;
        QTest::newRow("a database without the tables") << QByteArray() << true << true;
        QTest::newRow("the shipped database") << QByteArray() << false << false;
    }

    void damagedFavoritesAreKeptAsideAndReplaced()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, foreignTables);
        QFETCH(bool, damaged);
        // Each row its own account, so each file is new to the run.
        const int row = ++m_row;
        AppSettings::instance().setAccount(QString::number(row), QStringLiteral("user%1").arg(row));
        StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
        const QString path = favorites.filePath();
        QVERIFY(QFile::exists(path));
        if (foreignTables)
            QVERIFY(QFile::remove(path) && writeForeignDatabase(path));
        else if (damaged)
            QVERIFY(writeBytes(path, bytes));
        const QByteArray before = fileBytes(path);
        const QString kept = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName()
            + QStringLiteral("_damaged.sqlite");

        TestSupport::ModalBoxHelper boxes;
        QVERIFY(keepsASaveFromEmpty(favorites));
        QCOMPARE(rowCount(path, QStringLiteral("Streams")), 1);

        if (!damaged) {
            QTest::qWait(100);
            QVERIFY(boxes.texts().isEmpty());
            QVERIFY(!QFile::exists(kept));
            return;
        }
        QCOMPARE(fileBytes(kept), before);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts().size(), 1, 30000);
        QVERIFY2(boxes.texts().first().contains(QDir::toNativeSeparators(kept)), qPrintable(boxes.texts().first()));
    }

    // The box says what took the damaged file's place: the program's own
    // database, copied afresh, or nothing when no copy could be written.
    void theMessageSaysWhatTookThePlace_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("said");
        QTest::newRow("a fresh copy") << false
                                      << "A fresh copy of the database shipped with the program takes its place.";
        QTest::newRow("no copy") << true
                                 << "It could not be replaced by a fresh copy of the database shipped with the program.";
    }

    void theMessageSaysWhatTookThePlace()
    {
        QFETCH(bool, diskFull);
        QFETCH(QString, said);
        const int row = ++m_row;
        AppSettings::instance().setAccount(QString::number(row), QStringLiteral("user%1").arg(row));
        StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
        const QString path = favorites.filePath();
        QVERIFY(writeBytes(path, QByteArray()));
        TestSupport::ModalBoxHelper boxes;
        {
            // A damaged file of no bytes is still kept aside.
            std::unique_ptr<TestSupport::FileSizeLimit> full;
            if (diskFull)
                full = std::make_unique<TestSupport::FileSizeLimit>(0);
            favorites.checkFile();
        }
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts().size(), 1, 30000);
        const QString text = boxes.texts().first();
        QVERIFY2(text.endsWith(said), qPrintable(text));
        QVERIFY2(!text.contains("An empty database"), qPrintable(text));
    }

    // A save that fails is not dropped silently: it answers false and
    // leaves the reason in the error text and the log. A file that lost a
    // table since it was opened is no longer one of the program's.
    void aFailedSaveIsReported()
    {
        AppSettings::instance().setAccount(QStringLiteral("900"), QStringLiteral("readonly"));
        StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
        const QString path = favorites.filePath();
        Loaded loaded;
        favorites.allStations(loaded.list);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
            db.setDatabaseName(path);
            QVERIFY(db.open() && QSqlQuery(db).exec(QStringLiteral("drop table Streams")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("drop"));
        LogCapture log;
        Preset preset = station(QStringLiteral("Lost"), {{QStringLiteral("http://lost.test"), 1}});
        QVERIFY(!favorites.saveStation(&preset, 1));
        QVERIFY(favorites.hasError());
        QCOMPARE(favorites.errorText(),
                 QStringLiteral("%1 is not a Velmora favorites database.").arg(QDir::toNativeSeparators(path)));
        QVERIFY2(log.indexOf(QStringLiteral("SqliteException: ")) >= 0, qPrintable(log.text()));
        QCOMPARE(rowCount(path, QStringLiteral("Stations")), 0);
    }

private:
    ProgramFolder m_folder;
    int m_row = 0;
};

VELMORA_TEST_MAIN(TestDamagedDatabase)
#include "test_damageddatabase.moc"
