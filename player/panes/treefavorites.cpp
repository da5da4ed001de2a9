/*
 * Fills the favourites list from the store and the user's own stations, and filters it by hiding
 * rows instead of rebuilding them. m_allFavorites and m_allShown are filled side by side, and the
 * model is given the address of m_allShown. A filter text is matched against folded texts made on
 * demand, the matching stations go into m_kept, and filterRowsUnder carries that set over to the
 * rows. m_rowFilterOn says whether m_kept counts; it must be right before the model resets,
 * because a reset applies the filter again.
 */
#include "player/panes/treefavorites.h"

#include "player/music/stationfavorites.h"
#include "player/music/windowstatus.h"
#include "player/panes/stationsmodel.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/presetstream.h"

#include <QItemSelectionModel>
#include <QSet>

TreeFavorites::TreeFavorites(QWidget* parent)
    : TreeStations(parent)
{
    setObjectName(QStringLiteral("TreeFavorites"));
}

void TreeFavorites::showStatus(const QString& text)
{
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusMessage(text, 0);
}

bool TreeFavorites::loadFavorites()
{
    BusyCursor busy;
    StationFavorites* window = StationFavorites::instance();
    FavoriteStations* store = window ? window->favoriteStationsStore() : nullptr;
    // The store is loaded if still empty before it is read below and handed to ownStationsBeside.
    if (store && store->stations().isEmpty())
        store->load();
    showStatus(tr("Saving") + QStringLiteral("..."));
    m_allFavorites.clear();
    m_allShown.clear();
    // The folded texts point at stations of the old list, so they go with it. The filter is off
    // before setStationList, as a reset would otherwise hide new stations that the old m_kept
    // lacks.
    m_filterTexts.clear();
    m_rowFilterOn = false;
    if (store) {
        for (const Preset::PresetPtr& station : qAsConst(store->stations()))
            addFavorite(station);
    }
    const FavoriteStations::PresetList own = FavoriteStations::ownStationsBeside(store);
    for (int i = 0; i < own.size(); ++i) {
        addFavorite(own.at(i));
        showStatus(tr("Saving") + QStringLiteral(" %1 ").arg(i) + tr("stations"));
    }
    setStationList(&m_allShown);
    return !own.isEmpty();
}

void TreeFavorites::addFavorite(const Preset::PresetPtr& station)
{
    station->setFavorite(true);
    PresetCache::insert(station);
    m_allFavorites.append(station);
    m_allShown.append(station.data());
}

void TreeFavorites::makeFilterTexts()
{
    m_filterTexts.clear();
    m_filterTexts.reserve(m_allShown.size());
    const CLangManager& languages = CLangManager::instance();
    // Ends each field so that a match cannot run into the next one: the name Jazz and the tag FM
    // are kept on separate lines, and "zzfm" does not find them.
    const QChar separator(QLatin1Char('\n'));
    for (Preset* station : qAsConst(m_allShown)) {
        const Preset::StreamPtr stream = station->currentStream();
        const QString fields[] = {station->stationName(), station->tags(), station->folder(), station->comment(),
                                  station->country(), languages.countryToLocal(station->country()),
                                  stream ? stream->urlText() : QString(), station->genre(), station->city()};
        QString text;
        for (const QString& field : fields)
            text.append(field).append(separator);
        m_filterTexts.append({station, std::move(text).toCaseFolded()});
    }
}

void TreeFavorites::filter(const QString& text)
{
    if (m_filterTexts.isEmpty())
        makeFilterTexts();
    // Both sides are folded, which makes the match ignore letter case. An empty text is contained
    // in each entry and so keeps the whole list.
    const QString folded = text.toCaseFolded();
    m_kept.clear();
    for (const FilterText& entry : qAsConst(m_filterTexts)) {
        if (entry.text.contains(folded))
            m_kept.insert(entry.station);
    }
    m_rowFilterOn = true;
    // Compared by address: the rows are rebuilt only when the model shows some other list or does
    // not exist yet. filterRowsUnder needs the model.
    if (!stationsModel() || stationsModel()->stations() != &m_allShown)
        setStationList(&m_allShown);
    // Selection and current row are dropped first, so neither stays on a row that is about to be
    // hidden.
    clearSelection();
    setCurrentIndex(QModelIndex());
    filterRowsUnder(QModelIndex());
    applyExpandSetting();
    scrollToTop();
}

// A sort fills the rows anew, all of them shown.
void TreeFavorites::createModel(QList<Preset*>* stations)
{
    TreeStations::createModel(stations);
    StationsModel* model = stationsModel();
    // The base class has to make the model before this. After either reset signal the rows are
    // back without their hidden state, and reapplyRowFilter restores it.
    connect(model, &StationsModel::signal_Reset, this, &TreeFavorites::reapplyRowFilter);
    connect(model, &StationsModel::modelReset, this, &TreeFavorites::reapplyRowFilter);
}

void TreeFavorites::reapplyRowFilter()
{
    if (m_rowFilterOn)
        filterRowsUnder(QModelIndex());
}

// Works from the leaves up: a station row is judged by m_kept, a group row by whether something
// under it stays shown. With the filter off, stations all count as shown, which is how clearFilter
// brings hidden rows back.
bool TreeFavorites::filterRowsUnder(const QModelIndex& parent)
{
    const StationsModel* model = stationsModel();
    bool anyShown = false;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const Preset* station = model->presetFromIndex(index);
        const bool shown = station ? !m_rowFilterOn || m_kept.contains(station) : filterRowsUnder(index);
        // Equal values mean the row is in the wrong state: hidden but wanted, or visible but not
        // wanted. Rows already right are left alone, which spares the view needless work.
        if (isRowHidden(row, parent) == shown)
            setRowHidden(row, parent, !shown);
        anyShown = anyShown || shown;
    }
    return anyShown;
}

void TreeFavorites::reload(bool useCached)
{
    showStatus(tr("Loading ") + tr("favorites") + QStringLiteral("..."));
    m_rowFilterOn = false;
    if (useCached)
        setStationList(&m_allShown);
    else
        loadFavorites();
    // The list can be empty, or there may be no model yet; then there is no first row to select.
    if (!model() || model()->rowCount() == 0)
        return;
    const QModelIndex first = model()->index(0, 0);
    setCurrentIndex(first);
    selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TreeFavorites::reloadSource()
{
    reload(true);
}

void TreeFavorites::clearFilter()
{
    m_rowFilterOn = false;
    // With the model already on m_allShown it is enough to unhide rows. m_kept may keep its old
    // content, since it is not consulted while m_rowFilterOn is false.
    if (!stationsModel() || stationsModel()->stations() != &m_allShown) {
        setStationList(&m_allShown);
        return;
    }
    filterRowsUnder(QModelIndex());
    applyExpandSetting();
}

void TreeFavorites::refreshStation(const QString& stationId)
{
    m_filterTexts.clear();
    TreeStations::refreshStation(stationId);
}

void TreeFavorites::removeStation(const QString& stationId)
{
    // The texts hold bare station pointers, so they are dropped before the station goes; the next
    // filter makes them anew from m_allShown.
    m_filterTexts.clear();
    TreeStations::removeStation(stationId);
}

void TreeFavorites::setGroupedIndentation()
{
    TreeStations::setGroupedIndentation();
    // Set after the base class has run, so that the favourites' own logo setting is the one that
    // stays.
    if (StationsModel* model = stationsModel())
        model->setShowLogos(AppSettings::instance().GetShowLogosFavList());
}

// Every kind of the favourites' grouping menu groups, folder and play
// count too: the search lists' limit to the first columns is not theirs.
void TreeFavorites::adjustGroupColumn(int& column)
{
    column = AppSettings::instance().GetGroupColumn();
}

void TreeFavorites::clearList()
{
}

// filter and clearFilter call this after updating the rows, so groups the user opened or closed by
// hand go back to the setting. With it off, the matches of a filter sit in closed groups.
void TreeFavorites::applyExpandSetting()
{
    if (AppSettings::instance().GetStationListFavsExpanded())
        expandAll();
    else
        collapseAll();
}
