/*
 * Compares the schema of an SQLite database with the registered tables and returns the first
 * difference as text, or an empty string when everything fits. mismatch looks for a trigger first,
 * then hands each table to tableMismatch, which ends with the table's indexes in indexMismatch.
 * fileMismatch wraps the same check in a temporary connection.
 */
#include "player/storage/databaseschema.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// A pragma takes no bound value; a name from the file is quoted instead.
QString quoted(QString name)
{
    // A quote inside the name is doubled, so that it does not end the literal: it's becomes
    // 'it''s'.
    return QLatin1Char('\'') + name.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Order counts, case does not: "Id,Name" equals "id,name" but not "name,id". The sizes are
// compared first because std::equal would otherwise read past the end of a shorter b.
bool sameColumns(const QStringList& a, const QStringList& b)
{
    return a.size() == b.size()
           && std::equal(a.cbegin(), a.cend(), b.cbegin(),
                         [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) == 0; });
}

} // namespace

void DatabaseSchema::addTable(const QString& name, const QList<Layout>& layouts)
{
    m_tables.append({name, layouts});
}

QString DatabaseSchema::mismatch(const QSqlDatabase& database) const
{
    QSqlQuery triggers(database);
    if (!triggers.exec(QStringLiteral("select name from sqlite_master where type='trigger' limit 1")))
        return QStringLiteral("unreadable schema: ") + triggers.lastError().text();
    if (triggers.next())
        return QStringLiteral("trigger ") + triggers.value(0).toString();
    for (const auto& table : m_tables) {
        const QString why = tableMismatch(database, table.first, table.second);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

QString DatabaseSchema::fileMismatch(const QString& path) const
{
    // Adding a connection under a name in use would replace that connection. The atomic counter
    // gives calls on different threads different names.
    static QAtomicInt connections;
    const QString name = QStringLiteral("velmora-schema-%1").arg(connections.fetchAndAddRelaxed(1));
    QString why;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Opened read-only, a missing file is an error instead of being created.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        database.setDatabaseName(path);
        why = database.open() ? mismatch(database) : database.lastError().text();
        database.close();
    }
    // Comes after the inner block because every handle and query on the connection must be gone
    // before it is removed.
    QSqlDatabase::removeDatabase(name);
    return why;
}

bool DatabaseSchema::holdsNothing(const QSqlDatabase& database)
{
    // A failed query gives false, so an unreadable file does not pass for an empty one.
    QSqlQuery objects(database);
    return objects.exec(QStringLiteral("select 1 from sqlite_master limit 1")) && !objects.next();
}

QString DatabaseSchema::tableMismatch(const QSqlDatabase& database, const QString& table,
                                      const QList<Layout>& layouts) const
{
    QSqlQuery entry(database);
    entry.prepare(QStringLiteral("select type, sql from sqlite_master where lower(name)=lower(?)"));
    entry.addBindValue(table);
    if (!entry.exec() || !entry.next())
        return table + QStringLiteral(" missing");
    const QString type = entry.value(0).toString();
    const QString sql = entry.value(1).toString();
    // SQLite lists a virtual table with the type "table" too; only its statement, "create virtual
    // table", tells it apart.
    static const QRegularExpression plainTable(QStringLiteral("^\\s*create\\s+table\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Matches the whole word anywhere in the statement: a column named "check" is refused as well,
    // one named "checked" is not.
    static const QRegularExpression check(QStringLiteral("\\bcheck\\b"), QRegularExpression::CaseInsensitiveOption);
    if (type != QLatin1String("table") || !plainTable.match(sql).hasMatch())
        return table + QStringLiteral(" is no plain table: ") + type;
    if (check.match(sql).hasMatch())
        return table + QStringLiteral(" checks its values");
    QSqlQuery columns(database);
    // Unlike table_info, table_xinfo also lists hidden and generated columns. Field 1 is the name,
    // field 6 the hidden kind.
    if (!columns.exec(QStringLiteral("pragma table_xinfo(%1)").arg(quoted(table))))
        return table + QStringLiteral(" columns unreadable");
    Layout names;
    while (columns.next()) {
        // hidden: 1 a virtual table's, 2 and 3 computed ones
        if (columns.value(6).toInt() != 0)
            return table + QStringLiteral(" has a computed column");
        names << columns.value(1).toString();
    }
    const bool known = std::any_of(layouts.cbegin(), layouts.cend(),
                                   [&names](const Layout& layout) { return sameColumns(layout, names); });
    if (!known)
        return table + QStringLiteral(" columns ") + names.join(QLatin1Char(','));
    return indexMismatch(database, table);
}

// An index over an expression or over some rows runs that expression at
// every write.
QString DatabaseSchema::indexMismatch(const QSqlDatabase& database, const QString& table)
{
    QSqlQuery indexes(database);
    if (!indexes.exec(QStringLiteral("pragma index_list(%1)").arg(quoted(table))))
        return table + QStringLiteral(" indexes unreadable");
    while (indexes.next()) {
        const QString index = indexes.value(1).toString();
        // Field 4 of index_list is the partial flag, set for an index with a where clause.
        if (indexes.value(4).toInt() != 0)
            return QStringLiteral("partial index ") + index;
        QSqlQuery keys(database);
        if (!keys.exec(QStringLiteral("pragma index_xinfo(%1)").arg(quoted(index))))
            return QStringLiteral("index unreadable ") + index;
        while (keys.next()) {
            // Field 1 is the column's number in the table: -2 stands for an expression, -1 for the
            // rowid, which is allowed.
            if (keys.value(1).toInt() == -2)
                return QStringLiteral("expression index ") + index;
        }
    }
    return QString();
}
