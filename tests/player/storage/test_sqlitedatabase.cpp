/*
 * Exercises the SQLite layer on real files: how the connection guard opens, logs, resets the error
 * text and throws, and how backups are named. A test typically writes a small file with
 * makeDatabase, wraps its path in a FileDatabase, and then opens it with a SqliteDatabaseConn or
 * calls backup on it. Much of the guard's work shows only in the captured log, so a LogCapture has
 * to exist before the guard where the opening lines matter. The files lie in a temporary folder
 * shared by the test object, each test using its own names, while the backup tests make a folder
 * of their own.
 */
#include "player/storage/sqlitedatabase.h"
#include "player/storage/sqlitedatabaseconn.h"
#include "player/storage/sqliteexception.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QSqlQuery>

using namespace DatabaseTest;

namespace {

// Hands the storage code a path chosen by the test through the filePath() override. The file need
// not exist when the object is made.
class FileDatabase : public SqliteDatabase
{
public:
    explicit FileDatabase(const QString& path)
        : m_path(path)
    {
    }
    QString filePath() override { return m_path; }

private:
    QString m_path;
};

// A file with one table t holding the given text.
QString makeDatabase(const QString& path, const QString& text)
{
    {
        // The handle and the query live in an inner block because Qt wants both gone before
        // removeDatabase; a connection still in use there brings a warning and broken queries. The
        // name "make" is free again on return, so one test can call the helper twice.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("create table t (v text)"));
        query.prepare(QStringLiteral("insert into t values(?)"));
        query.addBindValue(text);
        query.exec();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return path;
}

QString readText(SqliteDatabase& database)
{
    // The text is copied into a QString before query and then conn are destroyed, so the caller
    // holds nothing tied to the connection. A table without rows gives an empty string.
    SqliteDatabaseConn conn(database);
    QSqlQuery query = conn.exec(QStringLiteral("select v from t"));
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

class TestSqliteDatabase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void guardLogsOpenAddedAndClose()
    {
        FileDatabase database(makeDatabase(path("log.sqlite"), "x"));
        // The capture outlives the inner block below, because the Close line comes only when conn
        // is destroyed at its end.
        LogCapture log;
        {
            SqliteDatabaseConn conn(database);
            conn.exec(QStringLiteral("select v from t"));
        }
        const int open = log.indexOf("SqliteDatabaseConn Open: ");
        // Each search is given the position of the previous hit, and the strict comparisons below
        // then prove the order as well as the presence. A line that is not found gives -1 and
        // fails them.
        const int added = log.indexOf("SqliteDatabaseConn added database: ", open);
        const int sql = log.indexOf("SqliteDatabaseConn Sql: ", added);
        const int close = log.indexOf("SqliteDatabaseConn Close: ", sql);
        QVERIFY2(open >= 0 && added > open && sql > added && close > sql, qPrintable(log.text()));
        QVERIFY(log.lines().at(open).contains(database.filePath()));
        QVERIFY(log.lines().at(sql).contains("select v from t"));
    }

    void guardEmptiesTheErrorText()
    {
        FileDatabase database(makeDatabase(path("error.sqlite"), "x"));
        database.setErrorText("old");
        // Confirms that the old text counts as an error, so the last check shows that opening the
        // guard cleared it.
        QVERIFY(database.hasError());
        SqliteDatabaseConn conn(database);
        QVERIFY(!database.hasError());
    }

    void unopenableFileThrowsWithoutCloseLine()
    {
        // SQLite can create a missing file but not missing folders, so opening this path has to
        // fail.
        FileDatabase database(path("missing/folder/db.sqlite"));
        LogCapture log;
        bool thrown = false;
        try {
            SqliteDatabaseConn conn(database);
        } catch (const SqliteException& e) {
            thrown = true;
            e.log("select 1");
        }
        QVERIFY(thrown);
        QVERIFY(log.indexOf("SqliteDatabaseConn Open: ") >= 0);
        QVERIFY(log.indexOf("SqliteDatabaseConn added database: ") >= 0);
        // A constructor that throws leaves no object to destroy, so the guard's destructor cannot
        // log a Close line, although the Open and added lines were already written.
        QCOMPARE(log.indexOf("SqliteDatabaseConn Close: "), -1);
        const int logged = log.indexOf("SqliteException: ");
        QVERIFY2(logged >= 0 && log.lines().at(logged).contains(" mess: ") && log.lines().at(logged).contains("select 1"),
                 qPrintable(log.text()));
    }

    void fileThatIsNoDatabaseThrowsAndStaysUntouched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The contents are longer than SQLite's 100-byte file header (29 * 40 = 1160 bytes),
        // shorter than it (10 bytes), and not text at all (4096 bytes).
        QTest::newRow("text") << QByteArray("stations, but not a database\n").repeated(40);
        QTest::newRow("short") << QByteArray("not sqlite");
        QTest::newRow("binary") << QByteArray(4096, '\xab');
    }

    void fileThatIsNoDatabaseThrowsAndStaysUntouched()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path("other.sqlite");
        QVERIFY(StorageTest::writeFile(file, bytes));
        FileDatabase database(file);
        QString message;
        try {
            // SQLite reads the header only when a statement first needs it, so a plain open would
            // succeed here. The test runs no statement of its own, so the exception has to come
            // out of the guard's constructor. Without one, message stays empty and the check below
            // fails.
            SqliteDatabaseConn conn(database);
        } catch (const SqliteException& e) {
            message = e.text();
        }
        QVERIFY2(message.contains("not a database"), qPrintable(message));
        QCOMPARE(StorageTest::readFile(file), bytes);
    }

    void emptyStatementRunsNothingButIsLogged()
    {
        FileDatabase database(makeDatabase(path("empty.sqlite"), "x"));
        SqliteDatabaseConn conn(database);
        LogCapture log;
        // A null statement must give a query without rows rather than an exception.
        QSqlQuery query = conn.exec(QString());
        QVERIFY(!query.next());
        QVERIFY(log.indexOf("SqliteDatabaseConn Sql: ") >= 0);
    }

    void failingPreparedQueryThrows()
    {
        FileDatabase database(makeDatabase(path("prepared.sqlite"), "x"));
        SqliteDatabaseConn conn(database);
        // The table does not exist, so SQLite rejects the text while preparing it. prepare() still
        // has to return normally, since the macro below covers only exec(query).
        QSqlQuery query = conn.prepare(QStringLiteral("select * from nowhere where v=?"));
        query.addBindValue(1);
        QVERIFY_EXCEPTION_THROWN(conn.exec(query), SqliteException);
    }

    void twoDatabasesInTurnSeeTheirOwnFiles()
    {
        FileDatabase first(makeDatabase(path("first.sqlite"), "one"));
        FileDatabase second(makeDatabase(path("second.sqlite"), "two"));
        QCOMPARE(readText(first), QString("one"));
        QCOMPARE(readText(second), QString("two"));
        // Reading the first file again after the second would give "two" if a connection were kept
        // and reused for a different path.
        QCOMPARE(readText(first), QString("one"));
    }

    void numberedBackupTakesTheLowestFreeNumber_data()
    {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("numberedAfter");
        // This list holds 1 and 3 to 19, which is 18 files, so filling the gap at 2 makes 19. When
        // all nineteen numbers are taken, the old files go and counting starts over: the backup is
        // number 1 and the only one left.
        QList<int> allButTwo{1};
        for (int n = 3; n <= 19; ++n)
            allButTwo << n;
        QList<int> all;
        for (int n = 1; n <= 19; ++n)
            all << n;
        QTest::newRow("none") << QList<int>() << 1 << 1;
        QTest::newRow("gap at 2") << allButTwo << 2 << 19;
        QTest::newRow("all nineteen") << all << 1 << 1;
    }

    void numberedBackupTakesTheLowestFreeNumber()
    {
        QFETCH(QList<int>, present);
        QFETCH(int, expected);
        QFETCH(int, numberedAfter);
        // Each row needs an empty folder, because files left by another row would change both the
        // next free number and the count.
        QTemporaryDir dir;
        const QString source = makeDatabase(dir.filePath("stationhistory.sqlite"), "x");
        for (int n : present)
            StorageTest::writeFile(dir.filePath(QString("stationhistory_bak%1.sqlite").arg(n)), "old");
        FileDatabase database(source);
        const QString target = database.backup(true);
        QCOMPARE(target, dir.filePath(QString("stationhistory_bak%1.sqlite").arg(expected)));
        // The files set up above hold "old", so equality with the source proves that a new copy
        // was written under this name.
        QCOMPARE(StorageTest::readFile(target), StorageTest::readFile(source));
        const QStringList numbered = QDir(dir.path()).entryList({"stationhistory_bak*.sqlite"});
        QCOMPARE(numbered.size(), numberedAfter);
        QVERIFY(!numbered.contains("stationhistory_bak20.sqlite"));
    }

    void singleBackupKeepsAnExistingOne()
    {
        QTemporaryDir dir;
        const QString source = makeDatabase(dir.filePath("stationhistory.sqlite"), "x");
        const QString old = dir.filePath("stationhistory_bak.sqlite");
        StorageTest::writeFile(old, "old");
        FileDatabase database(source);
        // Without numbering, an existing backup is kept: its path is returned and its content
        // stays "old".
        QCOMPARE(database.backup(false), old);
        QCOMPARE(StorageTest::readFile(old), QByteArray("old"));
    }

    void backupOfAPathWithoutSuffixNeverTouchesTheSource()
    {
        QTemporaryDir dir;
        const QString source = makeDatabase(dir.filePath("plain"), "x");
        const QByteArray bytes = StorageTest::readFile(source);
        FileDatabase database(source);
        // There are nineteen numbers, so the twentieth call also meets a full set and the removal
        // of old backups runs for this name too. Neither that nor the copying may hit the source.
        for (int n = 0; n < 20; ++n)
            QVERIFY(database.backup(true) != source);
        QCOMPARE(database.backup(false), dir.filePath("plain_bak.sqlite"));
        QCOMPARE(StorageTest::readFile(source), bytes);
    }
};

VELMORA_TEST_MAIN(TestSqliteDatabase)
#include "test_sqlitedatabase.moc"
