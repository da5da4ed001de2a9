/*
 * Shows the favourites as a page of logos with a play-count badge on each station. The page is
 * filled either by setStations, with a list from the caller, or by loadFavorites, which reads the
 * local stores and lets events run between stations. Drawing a badge records its count in
 * m_shownCounts, and refreshPlayCounts compares those with the cache to find badges that are out
 * of date. The sort order is read from the settings in the constructor and written back after each
 * sort.
 */
#include "player/panes/treefavoritesview.h"

#include "player/music/programtasks.h"
#include "player/music/stationfavorites.h"
#include "player/music/windowstatus.h"
#include "player/services/brontalradioapi.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcFavoritesView, "velmora.panes.favoritesview", QtWarningMsg)

namespace {

// The station-update request of the directory client and its reply kind.
const int kStationUpdateRequestId = 100;
const int kStationUpdateReplyType = BASS::BaseRadioAPI::RequestFavorites;
const int kRestartDelayMs = 1000;
const QString kPlayCountId = QStringLiteral("idPlayCount");

} // namespace

TreeFavoritesView::TreeFavoritesView(QWidget* parent)
    : TreeStationView(parent)
{
    setObjectName(QStringLiteral("TreeFavoritesView"));
    setShowFavoriteMark(false);
    setStationsEditable(true);
    setShowStationLogos(true);
    const AppSettings& settings = AppSettings::instance();
    const int sortId = settings.GetSortFavsView();
    // A stored 0 selects the play count; another value is taken as the sort id itself. The
    // direction comes from its own setting.
    setSortInfo(sortId == 0 ? SortId::PlayCount : SortId(sortId), settings.GetSortFavsViewDir());
    setLoadingTitle(tr("Loading ") + tr("favorites") + QStringLiteral("..."));
}

QString TreeFavoritesView::playedTimesText(const Preset& station)
{
    return tr("Played %1 times").arg(station.playCount());
}

// Logos stay on here whatever the settings say, since they are what this page is for.
bool TreeFavoritesView::reloadLogoSetting()
{
    setShowStationLogos(true);
    return true;
}

// Unlike loadFavorites, this runs no events in between and does not put the stations into
// PresetCache. A badge falls back to the station's own count when the cache has no record.
void TreeFavoritesView::setStations(const PresetList& stations)
{
    clearStations();
    for (const PresetPtr& station : stations) {
        station->setFavorite(true);
        appendStation(station);
    }
    showStations(true);
}

void TreeFavoritesView::refreshList(bool online)
{
    if (online)
        qCDebug(lcFavoritesView) << "no online favourites: the local stores fill the page";
    loadFavorites();
}

void TreeFavoritesView::refreshPage()
{
    // Set before the load, which reads it at its end. If a load is already running, the call below
    // returns at once and the running load picks the flag up.
    m_restartRequest = true;
    refreshList(true);
}

void TreeFavoritesView::reloadSource(bool)
{
    refreshList(false);
}

// Events run per station, so a second start must not double the page.
void TreeFavoritesView::loadFavorites()
{
    StationFavorites* window = StationFavorites::instance();
    FavoriteStations* store = window ? window->favoriteStationsStore() : nullptr;
    // The flag must be set before the first processEvents, because an event handled there can lead
    // back into this method. Without a store the page is left as it is.
    if (m_loadingFavorites || !store)
        return;
    m_loadingFavorites = true;
    BusyCursor busy;
    clearStations();
    showLoading();
    if (store->stations().isEmpty())
        store->load();
    updateLoadingText(tr("Saving"), true);
    // The events between the stations may change the store.
    const PresetList stations = store->stations().values();
    for (const PresetPtr& station : stations) {
        addFavorite(station);
        QCoreApplication::processEvents();
    }
    // Worked out after the loop, so it goes by the store as it stands once those events have run.
    const FavoriteStations::PresetList own = FavoriteStations::ownStationsBeside(store);
    for (int i = 0; i < own.size(); ++i) {
        addFavorite(own.at(i));
        updateLoadingText(tr("Saving") + QStringLiteral(" %1 ").arg(i) + tr("stations"), false);
        QCoreApplication::processEvents();
    }
    showStations(true);
    // Cleared after the page is shown, so that no second load can start while this one is still
    // adding stations.
    m_loadingFavorites = false;
    if (!m_restartRequest)
        return;
    // Reset before the timer starts, so one refreshPage leads to one question. With this view as
    // its context, the timer does nothing if the view is gone by then.
    m_restartRequest = false;
    QTimer::singleShot(kRestartDelayMs, this, &TreeFavoritesView::slot_restartApp);
}

void TreeFavoritesView::addFavorite(const PresetPtr& station)
{
    station->setFavorite(true);
    PresetCache::insert(station);
    appendStation(station, false);
}

void TreeFavoritesView::sortStations()
{
    // The base class sorts first; the column and direction saved after it are those the
    // constructor reads at the next start.
    TreeStationView::sortStations();
    AppSettings& settings = AppSettings::instance();
    settings.SetSortFavsView(sortColumn());
    settings.SetSortFavsViewDir(sortOrder());
}

// Only local files: the page never loads logos from the web.
void TreeFavoritesView::logoUrl(Preset& station, QString* url)
{
    const QString path = station.logoPath(true);
    *url = !path.isEmpty() && QFileInfo::exists(path) ? QStringLiteral("file:///") + path : QString();
}

// A play raises the count of the cache's record, which may be another than
// the page's: that one is up to date.
void TreeFavoritesView::extraColumnsHtml(const Preset& station, QString* columns, int* colSpan)
{
    const PresetPtr cached = PresetCache::find(station.stationId());
    const Preset& counted = cached ? *cached : station;
    QString html = QStringLiteral("<div id=\"{ID_PLAY_COUNT}\" class=\"clsMacLabel\" style=\"background-color: "
                                  "{PLAY_COLOR};\" title=\"{PLAY_COUNT_NUM}\">{PLAY_COUNT}</div>");
    // A tile holds the badge itself; a row gives it a cell.
    if (isTableLayout()) {
        // The extra cell needs a matching rise of the column span and the header cell added by
        // extraHeaderCells; change the three together.
        html = QStringLiteral("<td valign=\"top\">%1</td>").arg(html);
        ++*colSpan;
    }
    // The id is built from kPlayCountId and the station id, the same pair updatePlayCount uses to
    // find the badge again.
    elementId(html, "{ID_PLAY_COUNT}", kPlayCountId, station.stationId());
    fillTemplate(html, "{PLAY_COUNT_NUM}", htmlText(playedTimesText(counted)));
    fillTemplate(html, "{PLAY_COUNT}", htmlText(counted.playCountText()));
    fillTemplate(html, "{PLAY_COLOR}", QStringLiteral("DarkGray"));
    // Keeps the number actually drawn. If 12 is drawn and the cache later says 14,
    // refreshPlayCounts sees the difference.
    m_shownCounts.insert(station.stationId(), counted.playCount());
    *columns += html;
}

void TreeFavoritesView::extraHeaderCells(QString& html)
{
    TreeStationView::extraHeaderCells(html);
    headerCellHtml(html, tr("PL"), SortId::PlayCount, FilterId::None);
}

// The station passed in serves for its id alone; the count comes from the cache's record. A
// station that is not on the page or not in the cache is skipped.
void TreeFavoritesView::updatePlayCount(const Preset& station)
{
    const QString id = station.stationId();
    if (!containsStation(id))
        return;
    const PresetPtr cached = PresetCache::find(id);
    if (!cached)
        return;
    const QString elementName = elementIdOf(kPlayCountId, id);
    // Text and tooltip both carry the count, so they change together, and the new number is noted
    // as shown.
    runScript("changeInnerText", {elementName, cached->playCountText()});
    runScript("changeElemTitle", {elementName, playedTimesText(*cached)});
    m_shownCounts.insert(id, cached->playCount());
}

void TreeFavoritesView::refreshPlayCounts()
{
    // The changed records are collected first, because updatePlayCount writes to m_shownCounts and
    // that must not happen while it is being iterated.
    PresetList changed;
    for (auto shown = m_shownCounts.cbegin(); shown != m_shownCounts.cend(); ++shown) {
        const PresetPtr cached = PresetCache::find(shown.key());
        if (cached && cached->playCount() != shown.value())
            changed << cached;
    }
    for (const PresetPtr& station : qAsConst(changed))
        updatePlayCount(*station);
}

// Other requests of the directory client end here too, so both the id and the reply type must
// match. Whether the request failed plays no part, since the stations come from the local stores.
void TreeFavoritesView::onRequestFinished(int requestId, bool)
{
    if (requestId != kStationUpdateRequestId || directoryClient()->getParseRequestType() != kStationUpdateReplyType)
        return;
    loadFavorites();
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusText();
}

void TreeFavoritesView::addDirectoryStation(const BASS::Station*)
{
}

// Found stations are just logged, which keeps the page to what the favourites stores hold.
void TreeFavoritesView::addFoundPreset(const PresetPtr&)
{
    qCDebug(lcFavoritesView) << "onPresetFound cache";
}

// Runs one second after a load that refreshPage asked for, when the filled page is already on
// screen. Without a ProgramTasks instance nothing is asked.
void TreeFavoritesView::slot_restartApp()
{
    if (ProgramTasks* window = ProgramTasks::instance())
        window->askRestart(false, true);
}
