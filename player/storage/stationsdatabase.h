#pragma once

#include "player/storage/preset.h"
#include "player/storage/sqlitedatabase.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQuery;
class SqliteDatabaseConn;

// Stations with their streams in the tables Stations and Streams of an
// SQLite file; base of the favourites and the history database, which
// name the file. Statements name their table with "{1}" and bind every
// value. A stream row belongs to its station (StationID and StreamID), so
// stations sharing an address keep their own streams.
//
// Loads hand out presets made with new: the caller deletes them.
//
// Used on the thread that made it (the program's objects on the GUI thread);
// holds no connection between operations.
class StationsDatabase : public SqliteDatabase
{
    Q_OBJECT
public:
    using StreamPtr = Preset::StreamPtr;

    explicit StationsDatabase(QObject* parent = nullptr);
    ~StationsDatabase() override;

    // Stations and Streams as shipped; the Stations of the maker's older
    // product (Rating and FolderName) read as well.
    DatabaseSchema schema() const override;

    // A load gives up past these, and the file counts as none of the
    // program's: a file the program wrote holds far fewer rows and reads
    // them far sooner. Nothing of a load that gave up is handed out.
    static const int kMostStationRows = 200000;
    static const int kMostStreamRows = 1000000;
    static const int kMostReadMs = 30000;

    // "select <columns or *> from Stations <order> limit <count>", no
    // limit for a count of 0 or less.
    virtual void selectStations(QList<Preset*>& list, int count, const QString& order, const QString& columns);
    virtual void selectAll(QList<Preset*>& list);
    virtual bool deleteStationRow(Preset* preset, const QString& table);
    virtual void updatePlayCount(const QString& stationId);
    // Empties the list, then appends each station of the statement's rows
    // with its streams. A file that does not open, is no database or is not
    // of this kind shows its message (see SqliteDatabase::report).
    virtual void loadStations(QList<Preset*>& list, int count, const QString& statement);
    virtual bool insertStationRow(Preset* preset, const QString& table);
    virtual bool insertStreams(Preset* preset, const QString& table);
    virtual bool insertStream(const QString& stationId, const StreamPtr& stream, const QString& table);
    virtual bool deleteStreamsOfStation(Preset* preset, const QString& table);
    virtual bool deleteStreams(Preset* preset, const QString& table);
    virtual bool deleteStream(const QString& stationId, const StreamPtr& stream, const QString& table);
    // A stream that is not there is inserted, and the answer is false.
    virtual bool updateStream(const QString& stationId, const StreamPtr& stream, const QString& table);
    // Every column but the play count.
    virtual bool updateStationRow(Preset* preset, const QString& table);
    virtual bool saveStreams(Preset* preset, const QString& table);

    // Mode 0 or 1: a stored station gets its streams replaced and its row
    // updated; mode 2: only its streams are replaced. A new station is
    // inserted with its streams. One transaction: a failure keeps what
    // was stored. Empty presets and presets without id are not saved.
    bool saveStation(Preset* preset, int mode);
    // As saveStation for each preset, all in one transaction: one failure
    // keeps the file as it was. The presets saveStation refuses are skipped.
    bool saveStations(const QList<Preset*>& presets, int mode);
    // Updates the row (never inserts one) and saves the streams.
    bool rewriteStation(Preset* preset);
    bool removeStation(Preset* preset);
    bool containsStation(const QString& stationId);
    bool containsStream(const QString& stationId, const StreamPtr& stream);
    void setDirectoryLogo(const QString& stationId);
    void updateLogo(const QString& stationId, const QString& logo);
    void updatePlayCount(const QString& stationId, int count);
    void increasePlayCount(Preset* preset);
    // The settings block of the Comment column.
    void updateComment(const QString& stationId, const QString& text);
    void setStationVolume(const QString& stationId, int volume);
    // Moves the stations of the folder named oldFolder into newFolder.
    void renameFolder(const QString& oldFolder, const QString& newFolder);
    void setDatabaseFile(const QString& path) { m_databaseFile = path; }

protected:
    QString databaseFile() const { return m_databaseFile; }

public:
    // A station without a stream is never stored.
    static bool isSaveable(const Preset* preset);

private:
    class StatementCache;
    class RowReader;
    class StoredStreams;
    class ReadLimit;

    bool saveInTransaction(const QList<Preset*>& presets, int mode);
    // The rows of one station, on the connection of a running transaction.
    static bool writeStation(StatementCache& statements, const Preset& preset, int mode);
    static QString withTable(const QString& statement, const QString& table);
    static QVariantList stationValues(const Preset& preset);
    static QVariantList updateValues(const Preset& preset);
    static QVariantList streamValues(const QString& stationId, const PresetStream& stream);
    static PresetStream readStream(const QSqlQuery& query);
    static void chooseCurrentStream(Preset* preset);
    // Runs a prepared write on an open connection; answers the rows it
    // changed, 0 when the statement failed.
    static int write(SqliteDatabaseConn& conn, const QString& statement, const QVariantList& values);
    // The same on a connection of its own; a file that does not open is
    // logged and gives 0.
    int writeOnce(const QString& statement, const QVariantList& values);
    // True when the select gives a row.
    bool hasRow(const QString& statement, const QVariantList& values);
    void loadStations(QList<Preset*>& list, const QString& statement, const QVariantList& values);
    // The query is the prepared streams select of loadStations.
    void loadStreams(SqliteDatabaseConn& conn, QSqlQuery& query, Preset* preset, ReadLimit& limit);
    // A load that gave up hands out nothing it read.
    void giveUpLoad(QList<Preset*>& list, bool started, const SqliteException& e);

    QString m_databaseFile;
};
