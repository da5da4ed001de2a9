#pragma once

#include "player/panes/treestationview.h"

#include <QHash>

class FavoriteStations;

// The logo page of the Favorites pane: the user's stations with their
// local logos only, a play-count badge on each, no favourite star, sorted
// by play count until the user picks another order (kept in SortFavsView
// and SortFavsViewDir). Fills itself from the local favourites stores;
// stations the directory client finds are not added. GUI thread only.
class TreeFavoritesView : public TreeStationView
{
    Q_OBJECT
public:
    explicit TreeFavoritesView(QWidget* parent = nullptr);

    // The stations given, each flagged favourite, sorted by the view.
    void setStations(const PresetList& stations);
    // Empties the page and fills it from the local stores; there is no
    // online source, so online only arms the restart question of refreshPage.
    void refreshList(bool online);
    void refreshPage();
    virtual void loadFavorites();
    bool isLoadingFavorites() const { return m_loadingFavorites; }

    void sortStations() override;
    void logoUrl(Preset& station, QString* url) override;
    void extraColumnsHtml(const Preset& station, QString* columns, int* colSpan) override;
    void extraHeaderCells(QString& html) override;
    void updatePlayCount(const Preset& station) override;
    // The badges whose count changed since they were drawn, as the page
    // shows again: plays while it was hidden reach no badge.
    void refreshPlayCounts();
    void onRequestFinished(int requestId, bool failed) override;
    void addDirectoryStation(const BASS::Station* station) override;
    void addFoundPreset(const PresetPtr& station) override;
    void reloadSource(bool force) override;

    bool reloadLogoSetting() override;

public slots:
    void slot_restartApp();

private:
    static QString playedTimesText(const Preset& station);
    void addFavorite(const PresetPtr& station);

    bool m_restartRequest = false;
    bool m_loadingFavorites = false;
    // The count each station's badge shows, by station id.
    QHash<QString, int> m_shownCounts;
};
