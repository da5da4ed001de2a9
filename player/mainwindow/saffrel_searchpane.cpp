// The Search pane from the window: its set-up, the start and end of each
// search shown in the result list of its kind.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treequicksearchframe.h"
#include "player/panes/treestations.h"
#include "player/panes/treetabsframe.h"

void Saffrel::connectSearchPaneSignals()
{
    connect(&m_stationsApi, &StationsAPI::signal_Started, this, qOverload<int>(&Saffrel::slot_searchStarted));
    connect(&m_stationsApi, &StationsAPI::signal_searchText, this,
            qOverload<int, const QString&>(&Saffrel::slot_searchStarted));
    connect(&m_stationsApi, &StationsAPI::signal_Finished, this, &Saffrel::slot_searchFinished);
}

void Saffrel::showSearchResultList(int kind)
{
    showPane(TreeTabsFrame::SearchPane, true);
    if (TreeQuickSearchFrame* pane = searchPane())
        pane->setListView(kind);
}

void Saffrel::slot_searchStarted(int kind)
{
    showCancelButton(true);
    showSearchResultList(kind);
}

void Saffrel::slot_searchStarted(int kind, const QString& text)
{
    if (TreeQuickSearchFrame* pane = searchPane())
        pane->setSearchText(kind, text);
}

// The list takes the new records before the old ones of its kind go.
void Saffrel::slot_searchFinished(int kind)
{
    showCancelButton(false);
    if (kind < 0 || kind >= int(m_searchResults.size()))
        return;
    QList<Preset*>& results = m_searchResults[kind];
    results.clear();
    m_stationsApi.getPresets(results);
    TreeQuickSearchFrame* pane = searchPane();
    if (TreeStations* list = pane ? pane->resultList(kind) : nullptr)
        list->setStationList(&results);
    m_searchRecords[kind] = m_stationsApi.presets();
    if (pane)
        pane->updateSearchCount(kind, results.size(), QString());
}
