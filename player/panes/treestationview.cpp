// The HTML station list's data: its lists and id map, construction with its
// settings, texts and pictures, sorting and filtering.

#include "player/panes/treestationview.h"

#include "player/dialogs/filterbytextdlg.h"
#include "player/music/appwindow.h"
#include "player/storage/appsettings.h"

#include <QAction>
#include <QCollator>
#include <QMenu>
#include <QTimer>
#include <QWebPage>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const int kFilterDelayMs = 100;
const int kLowClassTop = 48;
const int kMediumClassTop = 128;
const char* const kBitrateLevels[] = {"Low", "Medium", "High"};

enum FilterId { NameFilter = 1, CountryFilter, StateFilter, GenreFilter, StreamTypeFilter, BitrateFilter,
                TrackInfoFilter, AnyFilter };
enum SortId { NameSort = 2, CountrySort, GenreSort, BitrateSort, MetadataSort, StreamTypeSort, LastPlayedSort,
              PlayCountSort };

bool contains(const QString& text, const QString& value)
{
    return text.contains(value, Qt::CaseInsensitive);
}

// The class of a bitrate record's value the bitrate falls in.
bool inBitrateClass(const QString& level, int bitrate)
{
    if (level == QLatin1String("Low"))
        return bitrate <= kLowClassTop;
    if (level == QLatin1String("Medium"))
        return bitrate > kLowClassTop && bitrate <= kMediumClassTop;
    return level == QLatin1String("High") && bitrate > kMediumClassTop;
}

using PresetPtr = Preset::PresetPtr;

// Text keys are turned into collation keys once, so that a large list is
// not collated pair by pair.
void sortByText(QList<PresetPtr>& list, const std::function<QString(const Preset&)>& text, bool ascending,
                Qt::CaseSensitivity sensitivity)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(sensitivity);
    std::vector<std::pair<QCollatorSortKey, PresetPtr>> keyed;
    keyed.reserve(size_t(list.size()));
    for (const PresetPtr& station : qAsConst(list))
        keyed.emplace_back(collator.sortKey(text(*station)), station);
    std::sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first.compare(b.first) < 0 : b.first.compare(a.first) < 0;
    });
    for (int i = 0; i < list.size(); ++i)
        list[i] = keyed[size_t(i)].second;
}

template <typename Key>
void sortByValue(QList<PresetPtr>& list, Key key, bool ascending)
{
    std::sort(list.begin(), list.end(), [&key, ascending](const PresetPtr& a, const PresetPtr& b) {
        return ascending ? key(*a) < key(*b) : key(*b) < key(*a);
    });
}

// Higher counts first; equal counts by name, whatever the order.
void sortByPlayCount(QList<PresetPtr>& list)
{
    sortByText(list, [](const Preset& station) { return station.stationName(); }, true, Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
                     [](const PresetPtr& a, const PresetPtr& b) { return a->playCount() > b->playCount(); });
}

} // namespace

TreeStationView::TreeStationView(QWidget* parent)
    : WebBrowserPage(parent)
    , m_currentList(&m_allStations)
{
    setLoadingTitle(tr("Loading ") + tr("stations") + QStringLiteral("..."));
    clearPage();
    const AppSettings& settings = AppSettings::instance();
    setRowsPerPage(settings.GetMaxStationsPerPage(), false);
    m_showBrowserOnlyStations = settings.GetShowBrowserOnlyStations();
    m_showStationLogos = settings.GetShowStationLogos();
    readSortInfo();
    connect(this, &QObject::objectNameChanged, this, &TreeStationView::readSortInfo);

    m_addToFavoritesText = tr("Add to Favorites").remove(QLatin1Char('&'));
    m_removeFromFavoritesText = tr("Remove from favorites").remove(QLatin1Char('&'));
    m_playText = tr("Play");
    m_clickToSortText = tr("Click here to ") + tr("sort");
    m_menuText = tr("Menu");
    m_clickToFilterText = tr("Click here to ") + tr("filter");
    m_clearFiltersText = tr("Clear Filters");
    m_websiteText = tr("Website");
    m_setDefaultStreamText = QStringLiteral("Set default stream");
    m_changeDefaultStreamTip = tr("Click to change the default stream");
    m_scheduleTip = tr("Schedule station for recording");
    m_tickImageUrl = resourceBaseUrl(QStringLiteral("tick.png"));
    m_radioStationImageUrl = resourceBaseUrl(QStringLiteral("RadioStation.png"));
    m_playImageUrl = resourceBaseUrl(QStringLiteral("play_large_over.png"));
    m_playOverImageUrl = resourceBaseUrl(QStringLiteral("play_large_over.png"));
    m_stopImageUrl = resourceBaseUrl(QStringLiteral("stop_large_over.png"));
    m_menuImageUrl = resourceBaseUrl(QStringLiteral("bullet_arrow_down.png"));
    m_favoriteImageUrl = resourceBaseUrl(QStringLiteral("star_active.png"));
    m_scheduledImageUrl = resourceBaseUrl(QStringLiteral("scheduled.png"));

    addSortAction(tr("Played"), PlayCountSort);
    addSortAction(tr("Name"), NameSort);
    addSortAction(tr("Country"), CountrySort);
    addSortAction(tr("Genre"), GenreSort);
    addSortAction(tr("Bitrate"), BitrateSort);
    addSortAction(tr("Stream Type"), StreamTypeSort);
    addSortAction(tr("Date Last Played"), LastPlayedSort);
    updateSortMenu();
    addFilterMenu(tr("Country"), CountryFilter);
    addFilterMenu(tr("State/Province"), StateFilter);
    addFilterMenu(tr("Genre"), GenreFilter);
    addFilterMenu(tr("Stream Type"), StreamTypeFilter);
    addFilterMenu(tr("Bitrate"), BitrateFilter);
    addFilterMenu(tr("Name"), NameFilter);
    addFilterMenu(tr("Track Info"), TrackInfoFilter);
    clearFilters(false);

    settings.GetThemeColors(m_colors.list);
    settings.GetStationListAltColors(m_colors.alternate);
    settings.GetStationListHeaderColors(m_colors.header);
    settings.GetStationListNameColors(m_colors.names);
    connect(pageAction(QWebPage::Reload), &QAction::triggered, this, &TreeStationView::slot_browserReload);
    if (const AppWindow* window = AppWindow::instance())
        setFont(window->applicationFont());
}

bool TreeStationView::reloadLogoSetting()
{
    m_showStationLogos = AppSettings::instance().GetShowStationLogos();
    return m_showStationLogos;
}

void TreeStationView::sortStations()
{
    if (m_noSort)
        return;
    PresetList& list = *m_currentList;
    const bool ascending = m_sortOrder == 1;
    switch (m_sortColumn) {
    case NameSort:
        sortByText(list, [](const Preset& station) { return station.stationName(); }, ascending, Qt::CaseSensitive);
        break;
    case CountrySort:
        sortByText(list, [](const Preset& station) { return station.country(); }, ascending, Qt::CaseSensitive);
        break;
    case GenreSort:
        sortByText(list, [](const Preset& station) { return station.genre(); }, ascending, Qt::CaseSensitive);
        break;
    case BitrateSort:
        sortByValue(list, [](const Preset& station) { return station.currentBitrateValue(); }, ascending);
        break;
    case MetadataSort:
        sortByValue(list, [](const Preset& station) { return !station.currentHasMetadata(); }, ascending);
        break;
    case StreamTypeSort:
        sortByText(list, [](const Preset& station) { return station.currentStreamType(); }, ascending,
                   Qt::CaseInsensitive);
        break;
    case LastPlayedSort:
        sortByValue(list, [](const Preset& station) { return station.lastPlayed(); }, ascending);
        break;
    case PlayCountSort:
        sortByPlayCount(list);
        break;
    default:
        break;
    }
}

void TreeStationView::loadStations() {}

bool TreeStationView::isFilterTypeActive(int filterId) const
{
    for (const QAction* action : m_checkedFilterActions) {
        const auto* record = reinterpret_cast<const FilterRecord*>(action->data().toULongLong());
        if (record && record->filterId == filterId)
            return true;
    }
    return m_lastFilterType == filterId;
}

void TreeStationView::clearFilterValues(bool all)
{
    QSet<int> switchedOn;
    for (const QAction* action : qAsConst(m_checkedFilterActions)) {
        if (const auto* record = reinterpret_cast<const FilterRecord*>(action->data().toULongLong()))
            switchedOn.insert(record->filterId);
    }
    for (int id = 0; id < kFilterIds; ++id) {
        if (all || !switchedOn.contains(id))
            m_filterValues[id].clear();
    }
}

int TreeStationView::stationCount() const
{
    return m_currentList->size();
}

bool TreeStationView::isFilterActive() const
{
    return m_currentList == &m_filteredStations;
}

void TreeStationView::updateSortMenu()
{
    for (QAction* action : qAsConst(sortActions())) {
        action->setCheckable(true);
        action->setChecked(action->data().toInt() == m_sortColumn);
    }
}

bool TreeStationView::matchesFilters(const FilterRecords& records, const Preset& station) const
{
    return std::any_of(records.cbegin(), records.cend(),
                       [this, &station](const FilterRecord& record) { return matchesRecord(record, station); });
}

// A free-text record (id 8) tries every field in turn.
bool TreeStationView::matchesRecord(const FilterRecord& record, const Preset& station) const
{
    const int id = record.filterId;
    const QString& value = record.value;
    const bool any = id == AnyFilter;
    if ((id == NameFilter || any) && (contains(station.stationName(), value) || contains(station.folder(), value)))
        return true;
    if (id == CountryFilter && station.country() == value)
        return true;
    if (any && contains(station.country(), value))
        return true;
    if (id == StateFilter && station.countryState() == value)
        return true;
    if (any && contains(station.countryState(), value))
        return true;
    if ((id == GenreFilter || any)
        && (contains(station.genre(), value) || contains(station.tags(), value) || contains(station.userTags(), value)))
        return true;
    if ((id == StreamTypeFilter || any) && station.currentStreamType() == value)
        return true;
    if ((id == TrackInfoFilter || any)
        && ((value == QLatin1String("Yes") && station.currentHasMetadata())
            || (value == QLatin1String("No") && !station.currentHasMetadata())))
        return true;
    if (id == BitrateFilter || any) {
        const FilterRecordPtr level = m_filterValues[BitrateFilter].value(value);
        return level && inBitrateClass(level->value, station.currentBitrateValue());
    }
    return false;
}

bool TreeStationView::filterStations(FilterRecords records)
{
    if (records.isEmpty())
        return false;
    const PresetList source = *m_currentList;
    FilterRecord& first = records.first();
    if (first.filterId == NameFilter && (first.value.isEmpty() || first.value.startsWith(tr("Name")))) {
        FilterByTextDlg dialog(this);
        dialog.setList(&source);
        first.value = dialog.exec() == QDialog::Accepted ? dialog.text() : QString();
        if (first.value.isEmpty())
            return false;
    }
    PresetList filtered;
    for (const PresetPtr& station : source) {
        if (matchesFilters(records, *station))
            filtered.append(station);
    }
    m_filteredStations = filtered;
    m_currentList = &m_filteredStations;
    return true;
}

bool TreeStationView::applyFilter(const QString& value, int filterId)
{
    FilterRecord record;
    record.value = value;
    record.filterId = filterId;
    m_lastFilterType = filterId;
    if (!filterStations({record}))
        return false;
    QTimer::singleShot(kFilterDelayMs, this, &TreeStationView::slot_loadFirstPageNoSort);
    return true;
}

void TreeStationView::clearFilters(bool reload)
{
    for (QAction* action : qAsConst(m_checkedFilterActions))
        action->setChecked(false);
    m_checkedFilterActions.clear();
    m_filteredStations.clear();
    m_currentList = &m_allStations;
    m_lastFilterType = -1;
    if (reload)
        reloadPage();
    emit signal_filterCleared(reload);
}

void TreeStationView::addNameFilter()
{
    const QString value = tr("Name") + QStringLiteral("...");
    fixedFilterValue(NameFilter, value, value, false);
}

void TreeStationView::addTrackInfoFilter(bool hasTrackInfo)
{
    const QString value = hasTrackInfo ? QStringLiteral("Yes") : QStringLiteral("No");
    fixedFilterValue(TrackInfoFilter, value, tr(hasTrackInfo ? "Yes" : "No"), true);
}

void TreeStationView::addBitrateFilter(int level)
{
    const char* name = kBitrateLevels[qBound(0, level, 2)];
    fixedFilterValue(BitrateFilter, QLatin1String(name), tr(name) + QLatin1Char(' ') + tr("Bitrate"), true);
}

TreeStationView::FilterRecord& TreeStationView::fixedFilterValue(int filterId, const QString& value,
                                                                 const QString& label, bool checkable)
{
    FilterRecordPtr& record = m_filterValues[filterId][value];
    if (record)
        return *record;
    record = FilterRecordPtr::create();
    record->value = value;
    record->label = label;
    record->filterId = filterId;
    record->action = new QAction(label, this);
    record->action->setCheckable(checkable);
    record->action->setData(quint64(quintptr(record.data())));
    return *record;
}

TreeStationView::PresetPtr TreeStationView::stationForUrl(const QString& url) const
{
    QString command;
    QString stationId;
    parseCommandUrl(url, &command, &stationId);
    return m_idMap.value(stationId);
}

void TreeStationView::appendStation(const PresetPtr& station)
{
    m_allStations.append(station);
    m_idMap.insert(station->stationId(), station);
}

void TreeStationView::updateStation(const Preset& station, bool show)
{
    if (isFilterActive())
        clearAllFilters();
    if (const PresetPtr listed = m_idMap.value(station.stationId()))
        *listed = station;
    else
        appendStation(PresetPtr::create(station));
    if (!show)
        return;
    sortStations();
    reloadPage();
}

void TreeStationView::removeStation(const QString& stationId, bool reload)
{
    if (!m_idMap.remove(stationId))
        return;
    const auto found = std::find_if(m_allStations.begin(), m_allStations.end(),
                                    [&stationId](const PresetPtr& station) { return station->stationId() == stationId; });
    if (found != m_allStations.end())
        m_allStations.erase(found);
    if (reload)
        reloadPage();
}

void TreeStationView::clearStations()
{
    m_stationsShown = false;
    m_filterValuesCollected = false;
    m_allStations.clear();
    m_idMap.clear();
    clearFilterValues(true);
    clearFilters(false);
    emit signal_RemoveAll();
}

void TreeStationView::reload()
{
    clearStations();
    clearPage();
    loadStations();
}

void TreeStationView::showStations(bool sort)
{
    if (sort)
        sortStations();
    showPage(1, true);
    m_stationsShown = true;
}

void TreeStationView::clearAllFilters()
{
    clearFilters(true);
}

void TreeStationView::slot_loadFirstPageSort()
{
    showStations(true);
}

void TreeStationView::slot_loadFirstPageNoSort()
{
    showStations(false);
}

void TreeStationView::addSortAction(const QString& text, int sortId)
{
    auto* action = new QAction(text, this);
    action->setData(sortId);
    sortActions().append(action);
}

void TreeStationView::addFilterMenu(const QString& title, int filterId)
{
    auto* menu = new QMenu(title, this);
    filterMenus().insert(filterId, menu);
}

// Stored under the name the view has now; a later name reads it again.
void TreeStationView::readSortInfo()
{
    AppSettings::instance().GetStationSortInfo(objectName(), m_sortColumn, m_sortOrder);
    updateSortMenu();
}
