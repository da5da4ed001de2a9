#pragma once

#include "player/storage/stationsdatabase.h"

// The user's favourite stations, in the database "stationfavorites"; an
// explicit database file (the import of another file) replaces it.
//
// GUI thread only.
class StationFavoritesDatabase : public StationsDatabase
{
    Q_OBJECT
public:
    static StationFavoritesDatabase& instance();

    explicit StationFavoritesDatabase(QObject* parent = nullptr);
    ~StationFavoritesDatabase() override;

    QString filePath() override;
    // Whether the account's file is there already: reading it then shows
    // no box about a copy.
    static bool hasAccountFile();
    QString emptyFilePath() const override;
    QString notOursText(const QString& path) const override;

    // Highest play count first, at most count (all for 0).
    void mostPlayed(QList<Preset*>& list, int count);
    void allStations(QList<Preset*>& list);
    void externalStations(QList<Preset*>& list);
    // The favourites table of another program: Rating where we keep
    // External, and a FolderName column.
    void importStations(QList<Preset*>& list);
};
