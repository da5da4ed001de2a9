#pragma once

#include "player/panes/treebaseframe.h"
#include "player/storage/preset.h"

#include <QList>

class FavoriteStations;
class RecentStationList;
class TreeStations;

// The Recently Played pane: the station history, newest first, one group
// per day last played. The window fills it after each history change and
// when the pane shows. GUI thread only.
class TreeRecentFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    using PresetList = QList<Preset::PresetPtr>;
    // The most played favourites collected with each fill.
    static const int kMostPlayedCount = 20;

    explicit TreeRecentFrame(QWidget* parent = nullptr);
    ~TreeRecentFrame() override;

    // Without force, a filled pane stays as it is.
    void updateLists(FavoriteStations* favorites, RecentStationList* recent, bool force);

    TreeStations* recentList() const { return m_list; }
    const PresetList& recentStations() const { return m_recent; }
    const PresetList& mostPlayedFavorites() const { return m_mostPlayed; }
    bool isFilled() const { return m_filled; }

private:
    TreeStations* m_list;
    PresetList m_recent;
    // What the list shows: the records of m_recent, which keeps them alive.
    QList<Preset*> m_shown;
    PresetList m_mostPlayed;
    bool m_filled = false;
};
