/*
 * Collects the play history and shows it in one station list. updateLists keeps shared pointers in
 * m_recent and hands the list their raw pointers through m_shown; the favourites go to
 * m_mostPlayed and are not shown in the list.
 */
#include "player/panes/treerecentframe.h"

#include "player/panes/stationsmodel.h"
#include "player/panes/treestations.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"

TreeRecentFrame::TreeRecentFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
    , m_list(new TreeStations(this, true))
{
    setObjectName(QStringLiteral("TreeRecentFrame"));
    setHeaderText(tr("Recently Played"));
    m_list->setObjectName(QStringLiteral("TreeRecent"));
    m_list->setGroupColumn(StationsModel::ColumnLastPlayed);
    setCenterWidget(m_list);
    m_list->initTree();
}

// The list lets go of the records before they go.
TreeRecentFrame::~TreeRecentFrame()
{
    // The list is a child widget, deleted by the QWidget destructor after this class's members are
    // gone, so it must not keep the address of m_shown.
    m_list->setStationList(nullptr);
    m_shown.clear();
    m_recent.clear();
    m_mostPlayed.clear();
}

void TreeRecentFrame::updateLists(FavoriteStations* favorites, RecentStationList* recent, bool force)
{
    if (!force && m_filled)
        return;
    // Set even when both sources are null; a later call without force then returns early.
    m_filled = true;
    m_shown.clear();
    m_recent.clear();
    m_mostPlayed.clear();
    if (recent)
        m_recent = recent->presetMap().values();
    if (favorites) {
        PresetList byPlayCount;
        favorites->sortedByPlayCount(byPlayCount, false);
        // mid() copes with fewer than kMostPlayedCount entries and returns what there is.
        m_mostPlayed = byPlayCount.mid(0, kMostPlayedCount);
    }
    for (const Preset::PresetPtr& station : qAsConst(m_recent))
        m_shown.append(station.data());
    m_list->setStationList(&m_shown);
}
