/*
 * Builds SQLite files that make ordinary access endless, huge or failing. write() copies a shipped
 * database and runs on the copy the statements listed for one kind, in order, since later ones
 * rely on the tables dropped or rows added by earlier ones. The costly parts are views, triggers
 * and expressions, which SQLite evaluates on use, so the file itself can stay small.
 */
#include "tests/support/hostiledatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace TestSupport {

namespace {

// CheckedValues replaces the ", " between the names to give the columns a type, so the separator
// must be the same throughout.
const QString kStationColumns = QStringLiteral(
    "StationID, Genre, Country, CountryState, Logo, Favorite, DateAdded, PlayCount, DateLastPlayed, "
    "StationName, Comment, External, Website, City, Tags");

// Rows without end: counted up by a recursive query each time it is read.
const QString kEndless = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) ");

QStringList statements(HostileDatabase::Kind kind)
{
    switch (kind) {
    case HostileDatabase::EndlessStationsView:
        // Tables and views share one set of names in SQLite, so the table has to go before the
        // view can take its name.
        return {"drop table Stations",
                "create view Stations as " + kEndless
                    + "select 'S' || i, 'Pop', '', '', '', 1, '', 0, '', 'Endless ' || i, '', 0, '', '', '' from n"};
    case HostileDatabase::EndlessStreamsView:
        return {"insert into Stations (StationID, StationName) values ('S1', 'One')",
                "drop table Streams",
                "create view Streams as " + kEndless
                    + "select 'http://127.0.0.1:9/' || i, '', 128, 0, 1, 'S1', 'X' || i, 0, 0, '' from n"};
    case HostileDatabase::WritingTrigger:
        // Fires once for each updated row: an update of three stations adds three streams. The
        // random StreamID of 32 hex digits keeps them apart.
        return {"insert into Stations (StationID, StationName) values ('S1', 'One')",
                "create trigger Grow after update on Stations begin insert into Streams (URL, StationID, StreamID) "
                "select 'http://127.0.0.1:9/', 'S1', hex(randomblob(16)); end"};
    case HostileDatabase::ComputedColumn:
        // A virtual column is computed when read and not stored. Here hex() turns 100,000,000 zero
        // bytes into 200,000,000 characters of Tags for each row read.
        return {"drop table Stations",
                "create table Stations (StationID text primary key, Genre text, Country text, CountryState text, "
                "Logo text, Favorite integer, DateAdded text, PlayCount integer, DateLastPlayed text, "
                "StationName text, Comment text, External integer, Website text, City text, "
                "Tags text generated always as (hex(zeroblob(100000000))) virtual)",
                "insert into Stations (StationID, StationName) values ('S1', 'One')"};
    case HostileDatabase::OtherColumns:
        return {"drop table Stations", "create table Stations (StationID text, StationName text)",
                "insert into Stations values ('S1', 'One')"};
    case HostileDatabase::ExpressionIndex:
        // The index keeps only a length, but working it out builds the 200,000,000-character
        // string, for each station present now and for each one inserted later.
        return {"create index Heavy on Stations (length(hex(zeroblob(100000000)) || Comment))"};
    case HostileDatabase::EndlessBookmarkedTracks:
        return {"drop table WishListTracks",
                "create view WishListTracks as " + kEndless
                    + "select 'T' || i, 'Artist - ' || i, 'Radio', '', '', 'Pop', '' from n"};
    case HostileDatabase::EndlessBookmarkedVideos:
        return {"drop table WishListVideos",
                "create view WishListVideos as " + kEndless + "select 'V' || i, 'Title ' || i, '', '', 0, '' from n"};
    case HostileDatabase::EndlessVideos:
        return {"drop table Videos",
                "create view Videos as " + kEndless + "select 'V' || i, 'Title ' || i, '', '', i, '' from n"};
    case HostileDatabase::BookmarkTrigger:
        return {"create trigger Grow after insert on WishListTracks begin insert into Videos (VideoID) "
                "select hex(randomblob(16)); end"};
    case HostileDatabase::ManyBookmarkedTracks:
        // Real rows this time. The last step starts from i = 200000, so the count ends at 200001
        // and that many tracks are inserted.
        return {"with recursive n(i) as (select 1 union all select i + 1 from n where i < 200001) "
                "insert into WishListTracks select 'T' || i, 'Artist - ' || i, '', '', '', '', '' from n"};
    case HostileDatabase::CheckedValues:
        // Turns "City, Tags" into "City text, Tags"; the " text" added after the list covers the
        // last column. The check is true, but an insert must build the long string to find that
        // out.
        return {"drop table Stations",
                "create table Stations (" + QString(kStationColumns).replace(", ", " text, ")
                    + " text, check (length(hex(zeroblob(100000000))) > 0))"};
    }
    return {};
}

} // namespace

bool HostileDatabase::write(const QString& path, Kind kind, const QString& shippedFile)
{
    // QFile::copy() does not overwrite, so an earlier file has to go first. The copy takes over
    // the source's permissions, which may be read-only, hence the explicit ones.
    QFile::remove(path);
    if (!QFile::copy(shippedFile, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const QString connection = QStringLiteral("hostiledatabase");
    bool ok = true;
    {
        // The block ends the life of db before removeDatabase(), which requires that no
        // QSqlDatabase object still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& statement : statements(kind))
            ok = ok && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace TestSupport
