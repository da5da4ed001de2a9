#pragma once

#include "player/storage/preset.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

// The user's favourite stations in memory, one shared preset per station
// id, filled from the favourites database and kept in step with it by its
// users. Nothing is written from here.
//
// GUI thread only; loadOnWorker reads on a worker of its own.
class FavoriteStations
{
public:
    using PresetPtr = Preset::PresetPtr;
    using PresetMap = QMap<QString, PresetPtr>;
    using PresetList = QList<PresetPtr>;

    FavoriteStations();
    virtual ~FavoriteStations();

    FavoriteStations(const FavoriteStations&) = delete;
    FavoriteStations& operator=(const FavoriteStations&) = delete;

    // Replaces the list with every station of the favourites database,
    // flagged favourite.
    virtual void load();
    // The same read on a worker, begun here: a damaged file is put right,
    // with its box, before. Once read, on the context's thread, the list
    // takes the stations unless it changed meanwhile or another account's
    // file is in use; a read that failed is done again by load(), which
    // says why. Nothing happens once the context is gone.
    void loadOnWorker(QObject* context);
    bool isLoading() const { return m_loading; }
    // True once after the list took the read the context began: the
    // context then needs no load() of its own.
    bool takeWorkerLoad(const QObject* context);
    // Whether the list came from the database: every station stored there,
    // the user's own among them, is here too, as the users of the store
    // keep both in step.
    bool holdsDatabase() const { return m_holdsDatabase; }
    // The user's own stations of the database that the store does not
    // list: none when it came from the database, every one without a store.
    static PresetList ownStationsBeside(const FavoriteStations* store);

    PresetMap& stations() { return m_stations; }
    // Stores a copy; nothing for a preset without id.
    void addStation(const Preset& preset);
    // Assigns to the stored preset, so every holder sees the change.
    void updateStation(const Preset& preset);
    void removeStation(const Preset& preset);
    PresetPtr findStation(const QString& stationId) const;
    // Appends all entries, then sorts the whole list by name, locale-aware.
    void sortedStations(PresetList& list, bool ascending) const;
    void sortedByPlayCount(PresetList& list, bool ascending) const;
    // A copy of the entry at index of the most played first; null out of range.
    PresetPtr stationAt(int index) const;
    // Assigns a random favourite; the preset stays as it is when there is none.
    void randomStation(Preset& preset) const;

private:
    struct ReadStations;

    static ReadStations readDatabase(const ReadStations& request);
    void take(const ReadStations& read);

    PresetMap m_stations;
    bool m_holdsDatabase = false;
    bool m_loading = false;
    // Counts the list's changes, so that a worker's read older than one is dropped.
    int m_changes = 0;
    QPointer<QObject> m_workerLoadTakenFor;
};
