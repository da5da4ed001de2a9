#pragma once

#include <QList>
#include <QPoint>
#include <QSharedPointer>
#include <QString>

class FavoriteStations;
class Preset;
class QMenu;

// The user's favourite stations as the floors below ask the window for
// them: the store, adding, removing and importing. GUI thread only.
class StationFavorites
{
public:
    // The window that runs (AppWindow), null while none does.
    static StationFavorites* instance();

    // The program's favourites in memory; null without a window's store.
    virtual FavoriteStations* favoriteStationsStore() { return nullptr; }
    // The checkable "Group by" entries of the favourites list.
    virtual QMenu* favoritesGroupByMenu() const { return nullptr; }
    virtual bool isFavoriteStation(const QString& stationId) const = 0;
    // A favourite the database refused to save, kept until it takes it.
    virtual bool isUnsavedFavorite(const QString& stationId) const
    {
        Q_UNUSED(stationId)
        return false;
    }
    // The name of the station as the lists and menus show it: marked
    // "(not saved)" while it is such a favourite.
    static QString shownName(const QString& name, const QString& stationId);
    // The user's own record of the station; null for any other.
    virtual QSharedPointer<Preset> favoritePreset(const QString& stationId) const = 0;
    // True when the station became a favourite.
    virtual bool addFavorite(Preset* preset) = 0;
    // True when the station became a favourite; with ask the user agrees first.
    virtual bool addToFavorites(Preset* preset, bool ask) = 0;
    // True when the station stopped being a favourite.
    virtual bool removeFavorite(Preset* preset) = 0;
    // Asks first; true when the station stopped being a favourite.
    virtual bool removeFromFavorites(Preset* preset) = 0;
    // Copies the directory's record into the favourite; true when it is one.
    virtual bool updateFavorite(Preset* preset, bool interactive) = 0;
    // Stores the stations not yet among the favourites; how many it stored.
    virtual int importStationList(const QList<QSharedPointer<Preset>>& stations, bool report) = 0;
    virtual void slot_importFavorites() {}
    virtual void slot_exportFavorites() {}
    // The favourites' station menu for the station at a global position;
    // nothing when the station is no favourite.
    virtual void showFavoriteStationMenu(const QString& stationId, const QPoint& globalPosition)
    {
        Q_UNUSED(stationId)
        Q_UNUSED(globalPosition)
    }

protected:
    StationFavorites() = default;
    ~StationFavorites() = default;
    StationFavorites(const StationFavorites&) = delete;
    StationFavorites& operator=(const StationFavorites&) = delete;
};
