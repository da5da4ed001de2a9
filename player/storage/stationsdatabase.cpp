/*
 * Loads stations with their streams from an SQLite file and writes them back. A load reads station
 * rows into new presets, collects their stream rows and only then attaches the streams and picks
 * the current one. A save runs all its presets through writeStation in one transaction with cached
 * statements, while the single-row methods each open a connection of their own through writeOnce
 * or hasRow. Rows are read by column position and values are bound by position, so the statements,
 * the value lists and the schema have to keep the same order.
 */
#include "player/storage/stationsdatabase.h"

#include "player/storage/appsettings.h"
#include "player/storage/databasereadlimit.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetstreambatch.h"
#include "player/storage/sqlitedatabaseconn.h"
#include "player/storage/sqliteexception.h"
#include "player/storage/storagedates.h"
#include "qtextlib/json.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <iterator>

namespace {

const QString kStations = QStringLiteral("Stations");
const QString kStreams = QStringLiteral("Streams");
// Names no columns, so its fifteen values must come in the table's own order, which stationValues
// gives.
const QString kInsertStation = QStringLiteral("insert into {1} values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
// PlayCount is left out, so saving a preset with an old count cannot undo plays counted in the
// file meanwhile. The order of the placeholders is that of updateValues.
const QString kUpdateStation = QStringLiteral(
    "update {1} set Genre=?,Country=?,CountryState=?,Logo=?,Favorite=?,DateAdded=?,DateLastPlayed=?,"
    "StationName=?,Comment=?,External=?,Website=?,City=?,Tags=? where StationID=?");
const QString kDeleteByStation = QStringLiteral("delete from {1} where StationID=?");
const QString kSelectStationId = QStringLiteral("select StationID from {1} where StationID=?");
const QString kInsertStream = QStringLiteral(
    "insert into {1} (URL,ListenURL,Bitrate,MetaData,StreamType,StationID,StreamID,Current,LastURL,CustomTag) "
    "values(?,?,?,?,?,?,?,?,?,?)");
const QString kUpdateStream = QStringLiteral(
    "update {1} set URL=?,ListenURL=?,Bitrate=?,MetaData=?,StreamType=?,Current=?,LastURL=?,CustomTag=? "
    "where StationID=? and StreamID=?");
const QString kDeleteStream = QStringLiteral("delete from {1} where StationID=? and StreamID=?");
// In the order the streams were stored, not the key's order.
const QString kSelectStreams = QStringLiteral("select * from Streams where StationID=? order by rowid");
const QString kSelectAllStreams = QStringLiteral("select * from Streams order by rowid");
const QString kSelectTemplate = QStringLiteral("select {SELECT_BY} from Stations {ORDER_BY} {COUNT}");
// Also the position of the first column after the station's own: those are 0 to 14, so a folder
// column is at 15.
const int kStationColumns = 15;
const int kMp3TypeCode = 1;

// Stream columns, by position.
enum StreamColumn { StreamUrl, StreamListenUrl, StreamBitrate, StreamMetaData, StreamType, StreamStationId,
                    StreamId, StreamCurrent, StreamLastUrl, StreamCustomTag };

// The order and the columns go in as SQL text, not as bound values. RowReader reads by position,
// so columns other than "*" still have to give the station columns in table order. A count of 20
// with "order by StationName" gives "select * from Stations order by StationName limit 20".
QString selectStatement(int count, const QString& order, const QString& columns)
{
    const QString limit = count > 0 ? QStringLiteral("limit %1").arg(count) : QString();
    QString statement = kSelectTemplate;
    statement.replace(QStringLiteral("{COUNT}"), limit);
    statement.replace(QStringLiteral("{ORDER_BY}"), order);
    statement.replace(QStringLiteral("{SELECT_BY}"), columns.isEmpty() ? QStringLiteral("*") : columns);
    return statement;
}

bool hasStreamMarkedCurrent(const QList<Preset::StreamPtr>& streams)
{
    return std::any_of(streams.cbegin(), streams.cend(), [](const Preset::StreamPtr& s) { return s->isCurrent(); });
}

// The LIKE pattern "%text%" that matches the text literally.
QString containsPattern(const QString& text)
{
    QString escaped = text;
    // The backslash goes first; done later, it would double the backslashes just put before % and
    // _. The text 50%_a becomes %50\%\_a%, which works only in a statement that says ESCAPE '\'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

// Prepares each statement once per connection, so that many stations saved
// together do not prepare them again for every row.
class StationsDatabase::StatementCache
{
public:
    explicit StatementCache(SqliteDatabaseConn& conn)
        : m_conn(conn)
    {
    }

    // The rows the write changed, 0 when it failed.
    int write(const QString& statement, const QVariantList& values)
    {
        // A query whose exec failed is not active, which tells a failure apart before the row
        // count is asked for. A write that matched no row gives 0 as well.
        QSqlQuery& query = run(statement, values);
        return query.isActive() ? query.numRowsAffected() : 0;
    }

    // The error of the last statement that failed.
    QSqlError lastError() const { return m_lastError; }

    bool hasRow(const QString& statement, const QVariantList& values)
    {
        QSqlQuery& query = run(statement, values);
        const bool found = query.isActive() && query.next();
        // Ends the select so that it holds no open read while the transaction goes on writing. The
        // answer is taken before this, since a finished query is no longer active.
        query.finish();
        return found;
    }

private:
    // The answer refers to the entry in m_queries, so a caller is done with it before it runs the
    // next statement.
    QSqlQuery& run(const QString& statement, const QVariantList& values)
    {
        // The key is the statement with its table name already filled in, so the same template for
        // two tables makes two entries.
        auto query = m_queries.find(statement);
        if (query == m_queries.end())
            query = m_queries.insert(statement, m_conn.prepare(statement));
        // A cached query keeps the values of its last run, so each call has to pass the full list;
        // a position left out would write the previous station's value.
        for (int i = 0; i < values.size(); ++i)
            query->bindValue(i, values.at(i));
        // A statement that did not prepare keeps that reason; running it
        // only says that it could not run.
        const QSqlError prepared = query->lastError();
        if (!query->exec())
            m_lastError = prepared.isValid() ? prepared : query->lastError();
        return *query;
    }

    // The cache must not outlive this connection, on which its queries are prepared.
    SqliteDatabaseConn& m_conn;
    QSqlError m_lastError;
    QHash<QString, QSqlQuery> m_queries;
};

// Reads the station rows of one select. Most stations of a list hold the
// same settings block (the defaults, or one of a few folders): each
// distinct block is parsed once per select, not once per station.
class StationsDatabase::RowReader
{
public:
    // A folder column may follow the station's (another program's file).
    explicit RowReader(const QSqlQuery& query)
        : m_hasFolder(query.record().count() > kStationColumns)
    {
    }

    Preset* read(const QSqlQuery& query)
    {
        // Belongs to whoever receives the list; the reader keeps no pointer to it.
        Preset* preset = Preset::forStorage();
        preset->setStationId(query.value(0).toString());
        preset->setGenre(query.value(1).toString());
        preset->setCountry(query.value(2).toString());
        preset->setCountryState(query.value(3).toString());
        preset->setLogoUrl(query.value(4).toString());
        preset->setFavorite(query.value(5).toInt() != 0);
        preset->setDateAdded(m_dates.read(query.value(6).toString()));
        preset->setPlayCount(query.value(7).toInt());
        preset->setLastPlayed(m_dates.read(query.value(8).toString()));
        preset->setStationName(query.value(9).toString());
        // Copies from the shared parsed record, so a later change to this preset does not reach
        // other stations with the same block.
        preset->setSettingsFrom(settings(query.value(10).toString()));
        preset->setExternal(query.value(11).toInt() != 0);
        preset->setWebsite(query.value(12).toString());
        preset->setCity(query.value(13).toString());
        preset->setTags(query.value(14).toString());
        // Comes after the settings because the block carries a folder too: a folder column that is
        // not null wins, and a null one leaves the block's folder in place.
        if (m_hasFolder && !query.isNull(kStationColumns))
            preset->setFolder(query.value(kStationColumns).toString());
        return preset;
    }

private:
    // A record that holds the block's settings and otherwise the defaults.
    const Preset& settings(const QString& block)
    {
        // Looked up by the exact text of the block, so two blocks that differ only in spacing are
        // parsed separately.
        auto parsed = m_settings.constFind(block);
        if (parsed == m_settings.constEnd()) {
            Preset::PresetPtr holder(Preset::forStorage());
            holder->setSettingsJson(block);
            parsed = m_settings.insert(block, holder);
        }
        return **parsed;
    }

    // Taken once from the column count of the select, so the reader has to be made after the query
    // has run; before that the record is empty.
    bool m_hasFolder;
    const StorageDates m_dates;
    QHash<QString, Preset::PresetPtr> m_settings;
};

// The stream rows of a load, added to their stations once all are read
// (see PresetStreamBatch). The first row marked current makes its stream
// the current one, also when it repeats an earlier stream; with none
// marked, the first MP3 stream or else the first one is.
class StationsDatabase::StoredStreams
{
public:
    // Takes a copy because it changes the stream. The id must exist before it is remembered as the
    // current one, and the mark is then cleared so that the batch never holds two marked streams.
    // With rows marked 0, 1, 1 the second row's id is kept and the third is ignored.
    void add(Preset* station, PresetStream stream)
    {
        stream.ensureStreamId();
        if (stream.isCurrent() && !m_current.contains(station))
            m_current.insert(station, stream.streamId());
        stream.setCurrent(false);
        m_batch.add(station, stream);
    }

    void addToStations(const QList<Preset*>& stations)
    {
        if (const int leftOut = m_batch.addToStations()) {
            qCWarning(lcDatabase).noquote() << QStringLiteral("A station database kept %1 streams a station and "
                                                              "left out %2 more.")
                                                   .arg(Preset::kMaxStreams)
                                                   .arg(leftOut);
        }
        // The current stream can be set only now, because it is looked up by id among the streams
        // the station has received.
        for (Preset* station : stations) {
            const auto current = m_current.constFind(station);
            if (current != m_current.constEnd())
                station->setCurrentStream(*current);
            // Runs for marked stations too: it returns at once when a stream is current, and
            // otherwise chooses one.
            chooseCurrentStream(station);
        }
    }

private:
    PresetStreamBatch m_batch;
    // Keyed by the preset and not by its station id, so two rows with the same id each keep their
    // own current stream.
    QHash<const Preset*, QString> m_current;
};

// Stations and streams are counted apart, so a file with few stations and very many streams is
// still stopped. One object serves one load; the counts start anew with the next.
class StationsDatabase::ReadLimit
{
public:
    explicit ReadLimit(StationsDatabase& database)
        : m_stations(database, "station", kMostStationRows, kMostReadMs)
        , m_streams(database, "stream", kMostStreamRows, kMostReadMs)
    {
    }

    // Each throws the file's refusal once past its limit.
    void countStation() { m_stations.countRow(); }
    void countStream() { m_streams.countRow(); }

private:
    DatabaseReadLimit m_stations;
    DatabaseReadLimit m_streams;
};

StationsDatabase::StationsDatabase(QObject* parent)
    : SqliteDatabase(parent)
{
}

StationsDatabase::~StationsDatabase() = default;

DatabaseSchema StationsDatabase::schema() const
{
    static const QStringList stations {"StationID", "Genre", "Country", "CountryState", "Logo", "Favorite",
                                       "DateAdded", "PlayCount", "DateLastPlayed", "StationName", "Comment",
                                       "External", "Website", "City", "Tags"};
    // The older layout differs at two places only: Rating stands at position 11 instead of
    // External, and FolderName follows at position 15, where RowReader looks for a folder. All
    // other columns keep their positions.
    QStringList older = stations;
    older.replace(older.indexOf(QStringLiteral("External")), QStringLiteral("Rating"));
    older << QStringLiteral("FolderName");
    DatabaseSchema schema;
    schema.addTable(kStations, {stations, older});
    schema.addTable(kStreams, {{"URL", "ListenURL", "Bitrate", "MetaData", "StreamType", "StationID", "StreamID",
                                "Current", "LastURL", "CustomTag"}});
    return schema;
}

// SQL cannot bind a table name as a value, so it is put into the text, on a copy that leaves the
// shared template unchanged.
QString StationsDatabase::withTable(const QString& statement, const QString& table)
{
    return QString(statement).replace(QStringLiteral("{1}"), table);
}

// The order of the Stations columns in schema(). updateValues removes entries by position, so a
// column added here moves its indexes too.
QVariantList StationsDatabase::stationValues(const Preset& preset)
{
    return {preset.stationId(),
            preset.genre(),
            preset.country(),
            preset.countryState(),
            preset.logoUrl(),
            preset.isFavorite(),
            preset.dateAddedText(true),
            preset.playCount(),
            preset.lastPlayedText(true),
            preset.stationName(),
            preset.settingsJson(),
            preset.isExternal(),
            preset.website(),
            preset.city(),
            preset.tags()};
}

// The order of StreamColumn, which is also that of the insert statement. updateStream takes out
// the two ids by these positions.
QVariantList StationsDatabase::streamValues(const QString& stationId, const PresetStream& stream)
{
    return {stream.url(),
            stream.listenUrl(),
            stream.bitrateValue(),
            stream.hasMetadata() ? 1 : 0,
            stream.streamTypeCode(),
            stationId,
            stream.streamId(),
            stream.isCurrent(),
            stream.usesLastUrl(),
            stream.customTag()};
}

// The update statement's values: the columns but id and play count, then the id.
QVariantList StationsDatabase::updateValues(const Preset& preset)
{
    // Taking the id off the front moves PlayCount from position 7 to 6. Thirteen values remain,
    // and the id at the end makes fourteen, one for each placeholder of kUpdateStation.
    QVariantList values = stationValues(preset);
    const QVariant id = values.takeFirst();
    values.removeAt(6); // PlayCount, after DateAdded
    values.append(id);
    return values;
}

// Needs a "select *" in table order, since StreamColumn gives the positions. The station id is not
// stored in the stream; the caller uses it to find the station.
PresetStream StationsDatabase::readStream(const QSqlQuery& query)
{
    PresetStream stream;
    stream.setUrl(query.value(StreamUrl).toString());
    stream.setListenUrl(query.value(StreamListenUrl).toString());
    stream.setBitrateValue(query.value(StreamBitrate).toInt());
    stream.setMetadata(query.value(StreamMetaData).toInt() != 0);
    stream.setStreamTypeCode(query.value(StreamType).toInt());
    stream.setStreamId(query.value(StreamId).toString());
    stream.setCurrent(query.value(StreamCurrent).toBool());
    stream.setLastUrl(query.value(StreamLastUrl).toInt() != 0);
    stream.setCustomTag(query.value(StreamCustomTag).toString());
    return stream;
}

int StationsDatabase::write(SqliteDatabaseConn& conn, const QString& statement, const QVariantList& values)
{
    QSqlQuery query = conn.prepare(statement, values);
    // A write that ran but matched no row also gives 0, so callers that test for more than 0 treat
    // a missing row like a failed statement.
    return query.exec() ? query.numRowsAffected() : 0;
}

// Opens and closes a connection for every call, so several calls in a row share no transaction:
// when a later one fails, the earlier ones stay written.
int StationsDatabase::writeOnce(const QString& statement, const QVariantList& values)
{
    try {
        SqliteDatabaseConn conn(*this);
        return write(conn, statement, values);
    } catch (const SqliteException& e) {
        e.log(statement);
        return 0;
    }
}

bool StationsDatabase::hasRow(const QString& statement, const QVariantList& values)
{
    // A file that cannot be read gives the same answer as a missing row, false. A caller that
    // inserts on false then tries to insert.
    try {
        SqliteDatabaseConn conn(*this);
        QSqlQuery query = conn.prepare(statement, values);
        return query.exec() && query.next();
    } catch (const SqliteException& e) {
        e.log(statement);
        return false;
    }
}

// ---- loading -------------------------------------------------------------------

void StationsDatabase::selectStations(QList<Preset*>& list, int count, const QString& order, const QString& columns)
{
    loadStations(list, count, selectStatement(count, order, columns));
}

// Every station's streams come in one query, joined here: a query per
// station costs more than the rest of a large list's load.
void StationsDatabase::selectAll(QList<Preset*>& list)
{
    const QString statement = selectStatement(0, QString(), QString());
    bool started = false;
    try {
        // Opened before the list is touched: if this throws, started is still false and giveUpLoad
        // leaves the caller's presets alone.
        SqliteDatabaseConn conn(*this);
        // Drops the pointers without deleting them, so presets from an earlier load must be
        // deleted by their owner beforehand.
        list.clear();
        started = true;
        ReadLimit limit(*this);
        QSqlQuery query = conn.exec(statement);
        RowReader rows(query);
        // Another program's file may hold a station id twice; each row gets the streams.
        QMultiHash<QString, Preset*> stations;
        while (query.next()) {
            limit.countStation();
            Preset* preset = rows.read(query);
            list.append(preset);
            stations.insert(preset->stationId(), preset);
        }
        // One collector for the whole load, because the rows come in the order they were stored
        // and one station's streams may lie far apart.
        StoredStreams streams;
        QSqlQuery streamRows = conn.exec(kSelectAllStreams);
        while (streamRows.next()) {
            limit.countStream();
            const QString stationId = streamRows.value(StreamStationId).toString();
            // Finds the first preset with this id; others with the same id follow it directly in
            // the hash. A stream row whose station was not read matches nothing and is skipped.
            auto station = stations.constFind(stationId);
            const PresetStream stream = readStream(streamRows);
            for (; station != stations.constEnd() && station.key() == stationId; ++station)
                streams.add(station.value(), stream);
        }
        streams.addToStations(list);
    } catch (const SqliteException& e) {
        giveUpLoad(list, started, e);
    }
}

void StationsDatabase::loadStations(QList<Preset*>& list, int count, const QString& statement)
{
    Q_UNUSED(count) // the statement carries its limit
    loadStations(list, statement, QVariantList());
}

void StationsDatabase::loadStations(QList<Preset*>& list, const QString& statement, const QVariantList& values)
{
    // Turns true only once the list is empty, so that from then on every preset in it was made by
    // this load and may be deleted.
    bool started = false;
    try {
        SqliteDatabaseConn conn(*this);
        list.clear();
        started = true;
        ReadLimit limit(*this);
        QSqlQuery query;
        // Without values the statement runs as it is; with values it is prepared and bound first.
        // Either way it has run before RowReader asks for its columns.
        if (values.isEmpty()) {
            query = conn.exec(statement);
        } else {
            query = conn.prepare(statement, values);
            conn.exec(query);
        }
        // Prepared once for all stations; each binds its id.
        QSqlQuery streams = conn.prepare(kSelectStreams, {QString()});
        RowReader rows(query);
        // The streams of each station are read while the station select is still open, one query
        // per station. That suits selects that give few rows; selectAll joins the two tables
        // itself.
        while (query.next()) {
            limit.countStation();
            Preset* preset = rows.read(query);
            list.append(preset);
            loadStreams(conn, streams, preset, limit);
        }
    } catch (const SqliteException& e) {
        giveUpLoad(list, started, e);
    }
}

void StationsDatabase::loadStreams(SqliteDatabaseConn& conn, QSqlQuery& query, Preset* preset, ReadLimit& limit)
{
    // A failed stream select is logged and costs only this station its streams; the load goes on
    // with the next one.
    StoredStreams streams;
    try {
        query.bindValue(0, preset->stationId());
        conn.exec(query);
    } catch (const SqliteException& e) {
        e.log(kSelectStreams);
    }
    // Stands outside the try block on purpose: when countStream refuses the file, the exception
    // must reach loadStations and end the whole load. After a failed select the query is not
    // active and the loop does not start.
    while (query.isActive() && query.next()) {
        limit.countStream();
        streams.add(preset, readStream(query));
    }
    streams.addToStations({preset});
}

// Before the list was emptied it is the caller's as it was.
void StationsDatabase::giveUpLoad(QList<Preset*>& list, bool started, const SqliteException& e)
{
    // With started true the list holds only presets of this load, which nobody else has seen yet,
    // so they are deleted here.
    if (started) {
        qDeleteAll(list);
        list.clear();
    }
    report(e);
}

// After the last stream: with none marked current, the first MP3 stream or
// else the first one.
void StationsDatabase::chooseCurrentStream(Preset* preset)
{
    const QList<StreamPtr>& streams = preset->streams();
    // The empty test also protects streams.first() below, which needs at least one entry.
    if (streams.isEmpty() || hasStreamMarkedCurrent(streams))
        return;
    // With type codes 3, 1, 1 the second stream is chosen; with 3, 2 there is no MP3 stream and
    // the first one is.
    const auto mp3 = std::find_if(streams.cbegin(), streams.cend(),
                                  [](const StreamPtr& s) { return s->streamTypeCode() == kMp3TypeCode; });
    preset->setCurrentStream((mp3 != streams.cend() ? *mp3 : streams.first())->streamId());
}

// ---- station rows ----------------------------------------------------------------

bool StationsDatabase::insertStationRow(Preset* preset, const QString& table)
{
    return writeOnce(withTable(kInsertStation, table), stationValues(*preset)) > 0;
}

bool StationsDatabase::updateStationRow(Preset* preset, const QString& table)
{
    // False also when no row has the preset's id; the row is not inserted then.
    return writeOnce(withTable(kUpdateStation, table), updateValues(*preset)) > 0;
}

bool StationsDatabase::deleteStationRow(Preset* preset, const QString& table)
{
    // The same statement serves both tables, as both have a StationID column. The table name alone
    // decides whether the station's row or its streams go.
    return writeOnce(withTable(kDeleteByStation, table), {preset->stationId()}) > 0;
}

bool StationsDatabase::containsStation(const QString& stationId)
{
    return hasRow(withTable(kSelectStationId, kStations), {stationId});
}

// ---- streams -----------------------------------------------------------------------

bool StationsDatabase::insertStream(const QString& stationId, const StreamPtr& stream, const QString& table)
{
    return writeOnce(withTable(kInsertStream, table), streamValues(stationId, *stream)) > 0;
}

bool StationsDatabase::deleteStream(const QString& stationId, const StreamPtr& stream, const QString& table)
{
    return writeOnce(withTable(kDeleteStream, table), {stationId, stream->streamId()}) > 0;
}

bool StationsDatabase::updateStream(const QString& stationId, const StreamPtr& stream, const QString& table)
{
    QVariantList values = streamValues(stationId, *stream);
    // The station id is at position 5 and the stream id at 6. Once the first is gone the second
    // has moved to 5, hence StreamId - 1. Eight values remain, and the two ids appended for the
    // where clause make ten.
    values.removeAt(StreamStationId);
    values.removeAt(StreamId - 1);
    values << stationId << stream->streamId();
    if (writeOnce(withTable(kUpdateStream, table), values) > 0)
        return true;
    // Reached when no row matched and also when the update failed. The answer stays false even if
    // this insert succeeds, so false means "not updated" and not "not stored".
    insertStream(stationId, stream, table);
    return false;
}

bool StationsDatabase::deleteStreamsOfStation(Preset* preset, const QString& table)
{
    // False as well for a station that had no stream rows, so the answer alone does not show a
    // failure.
    return writeOnce(withTable(kDeleteByStation, table), {preset->stationId()}) > 0;
}

bool StationsDatabase::insertStreams(Preset* preset, const QString& table)
{
    bool ok = true;
    for (const StreamPtr& stream : preset->streams()) {
        deleteStream(preset->stationId(), stream, kStreams);
        // The call stands before "&& ok" so that one failure does not keep the remaining streams
        // from being tried. A preset without streams gives true.
        ok = insertStream(preset->stationId(), stream, table) && ok;
    }
    return ok;
}

bool StationsDatabase::deleteStreams(Preset* preset, const QString& table)
{
    bool ok = true;
    // Goes by the streams the preset holds: rows stored under other stream ids stay, and a stream
    // that was not stored makes the answer false.
    for (const StreamPtr& stream : preset->streams())
        ok = deleteStream(preset->stationId(), stream, table) && ok;
    return ok;
}

bool StationsDatabase::saveStreams(Preset* preset, const QString& table)
{
    bool ok = true;
    for (const StreamPtr& stream : preset->streams()) {
        // Asked first because updateStream answers false for a stream it had to insert, which
        // would make the result false for a merely new stream.
        if (containsStream(preset->stationId(), stream))
            ok = updateStream(preset->stationId(), stream, table) && ok;
        else
            insertStream(preset->stationId(), stream, table);
    }
    return ok;
}

bool StationsDatabase::containsStream(const QString& stationId, const StreamPtr& stream)
{
    return hasRow(withTable(QStringLiteral("select StreamID from {1} where StationID=? and StreamID=?"), kStreams),
                  {stationId, stream->streamId()});
}

// ---- whole stations --------------------------------------------------------------

bool StationsDatabase::isSaveable(const Preset* preset)
{
    // The null test has to come first, as the other two use the preset.
    return preset && !preset->isEmpty(true) && !preset->stationId().isEmpty();
}

bool StationsDatabase::saveStation(Preset* preset, int mode)
{
    return isSaveable(preset) && saveInTransaction({preset}, mode);
}

bool StationsDatabase::saveStations(const QList<Preset*>& presets, int mode)
{
    QList<Preset*> saveable;
    // Presets that fail the test are dropped without notice. If none is left, an empty transaction
    // is committed and the answer is true.
    std::copy_if(presets.cbegin(), presets.cend(), std::back_inserter(saveable), isSaveable);
    return saveInTransaction(saveable, mode);
}

bool StationsDatabase::saveInTransaction(const QList<Preset*>& presets, int mode)
{
    // Names the stage for the log, so an entry shows whether opening or beginning, writing, or
    // committing failed.
    QString step = QStringLiteral("begin");
    try {
        SqliteDatabaseConn conn(*this);
        conn.beginTransaction();
        step = QStringLiteral("save");
        // Declared after the connection and so destroyed before it: the cached queries are gone
        // when the connection closes.
        StatementCache statements(conn);
        for (const Preset* preset : presets) {
            // The guard rolls back; the failure is reported like any other.
            if (!writeStation(statements, *preset, mode))
                throw SqliteException(statements.lastError());
        }
        step = QStringLiteral("commit");
        conn.commit();
        return true;
    } catch (const SqliteException& e) {
        e.log(step);
        // Kept for the caller, who gets only false as the answer.
        setErrorText(e.text());
        return false;
    }
}

// A stored station gets its streams replaced and, unless mode 2, its row
// updated; a new one is inserted with its streams.
bool StationsDatabase::writeStation(StatementCache& statements, const Preset& preset, int mode)
{
    const QString id = preset.stationId();
    // A mode outside 0 to 2 skips the lookup, and the station is then inserted like a new one.
    const bool known = mode >= 0 && mode <= 2 && statements.hasRow(withTable(kSelectStationId, kStations), {id});
    bool ok = true;
    // The number of deleted rows is not checked, since a stored station may have had no streams
    // and 0 is then a normal result.
    if (known)
        statements.write(withTable(kDeleteByStation, kStreams), {id});
    else
        ok = statements.write(withTable(kInsertStation, kStations), stationValues(preset)) > 0;
    for (const StreamPtr& stream : preset.streams()) {
        if (!ok)
            break;
        // Clears a row already stored under this pair of ids, such as one left without its
        // station. If the preset holds a stream id twice, the later stream replaces the earlier.
        statements.write(withTable(kDeleteStream, kStreams), {id, stream->streamId()});
        ok = statements.write(withTable(kInsertStream, kStreams), streamValues(id, *stream)) > 0;
    }
    // A station just inserted already has its full row, and mode 2 leaves a stored row as it is.
    // Giving 0 rows here fails the save and so undoes the stream changes too.
    if (ok && known && mode != 2)
        ok = statements.write(withTable(kUpdateStation, kStations), updateValues(preset)) > 0;
    return ok;
}

bool StationsDatabase::rewriteStation(Preset* preset)
{
    if (!preset || preset->isEmpty(true))
        return false;
    // The row and each stream are written on connections of their own, so no transaction joins
    // them as in saveStation. The answer tells about the streams only.
    updateStationRow(preset, kStations);
    return saveStreams(preset, kStreams);
}

bool StationsDatabase::removeStation(Preset* preset)
{
    if (!preset || preset->stationId().isEmpty())
        return false;
    // The row goes first, and when none was deleted the stream rows are left untouched.
    if (!deleteStationRow(preset, kStations))
        return false;
    return deleteStreams(preset, kStreams);
}

// ---- play counts, settings and logo ---------------------------------------------

void StationsDatabase::updatePlayCount(const QString& stationId)
{
    // The database does the adding, so no count has to be read first and the preset's own count
    // plays no part. An unknown id changes 0 rows.
    const int rows = writeOnce(withTable(QStringLiteral("update {1} set PlayCount=PlayCount+1 where StationID=?"),
                                         kStations),
                               {stationId});
    qCDebug(lcDatabase) << "StationsDatabase::updatePlayCount rows affected: " << rows;
}

void StationsDatabase::updatePlayCount(const QString& stationId, int count)
{
    const int rows = writeOnce(withTable(QStringLiteral("update {1} set PlayCount=? where StationID=?"), kStations),
                               {count, stationId});
    qCDebug(lcDatabase) << "StationsDatabase::updatePlayCount rows affected: " << rows;
}

void StationsDatabase::increasePlayCount(Preset* preset)
{
    // Only the stored row is raised; the count in the preset object stays as it was.
    updatePlayCount(preset->stationId());
}

void StationsDatabase::updateComment(const QString& stationId, const QString& text)
{
    writeOnce(withTable(QStringLiteral("update {1} set Comment=? where StationID=?"), kStations), {text, stationId});
}

void StationsDatabase::setStationVolume(const QString& stationId, int volume)
{
    const QString statement = withTable(QStringLiteral("select Comment from {1} where StationID=?"), kStations);
    QString comment;
    bool found = false;
    // The block limits the life of the connection: it is closed before updateComment opens another
    // one for the write.
    try {
        SqliteDatabaseConn conn(*this);
        QSqlQuery query = conn.prepare(statement, {stationId});
        if (query.exec() && query.next()) {
            comment = query.value(0).toString();
            found = true;
        }
    } catch (const SqliteException& e) {
        e.log(statement);
    }
    // No such station or a failed read: without the stored block, writing would replace its
    // settings by defaults.
    if (!found)
        return;
    // A scratch preset that takes in the stored block, so that the other settings are written back
    // along with the new volume.
    Preset settings;
    settings.setSettingsJson(comment);
    settings.setVolume(volume);
    updateComment(stationId, settings.settingsJson());
}

void StationsDatabase::renameFolder(const QString& oldFolder, const QString& newFolder)
{
    // The pattern, on the folder as the settings block stores it, only
    // narrows the rows; the folder itself decides.
    const QString pattern = containsPattern(QT_EXT::escapeJsonString(oldFolder));
    QList<Preset*> stations;
    // LIKE ignores the case of ASCII letters and finds the text anywhere in the block: for "Rock"
    // it also returns stations in "Hard Rock" or "rock", which the comparison below leaves alone.
    loadStations(stations, QStringLiteral("SELECT * FROM Stations WHERE Comment LIKE ? ESCAPE '\\'"), {pattern});
    for (Preset* preset : qAsConst(stations)) {
        if (preset->folder() == oldFolder) {
            preset->setFolder(newFolder);
            updateComment(preset->stationId(), preset->settingsJson());
        }
        // The load handed these presets over, so each is deleted here, whether it was changed or
        // not.
        delete preset;
    }
}

void StationsDatabase::setDirectoryLogo(const QString& stationId)
{
    // The address is made from the station id alone; nothing here looks whether a logo exists
    // there.
    updateLogo(stationId, AppSettings::stationLogoUrl(stationId));
}

void StationsDatabase::updateLogo(const QString& stationId, const QString& logo)
{
    writeOnce(withTable(QStringLiteral("update {1} set Logo=? where StationID=?"), kStations), {logo, stationId});
}
