// The HTML station list's data: its lists and id map, construction with its
// settings, texts and pictures, sorting and filtering.

#include "player/panes/treestationview.h"

#include "player/dialogs/filterbytextdlg.h"
#include "player/music/appwindow.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"

#include <QAction>
#include <QCollator>
#include <QMenu>
#include <QStringMatcher>
#include <QTimer>
#include <QWebPage>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// The pause between a filter being applied and its first page being shown.
const int kFilterDelayMs = 100;
// Both bounds belong to the lower class: 48 is still Low, 49 to 128 is Medium and 129 is High.
const int kLowClassTop = 48;
const int kMediumClassTop = 128;
const char* const kBitrateLevels[] = {"Low", "Medium", "High"};


// The class of a bitrate record's value the bitrate falls in.
bool inBitrateClass(const QString& level, int bitrate)
{
    if (level == QLatin1String("Low"))
        return bitrate <= kLowClassTop;
    if (level == QLatin1String("Medium"))
        return bitrate > kLowClassTop && bitrate <= kMediumClassTop;
    // A level that is none of the three names matches no bitrate.
    return level == QLatin1String("High") && bitrate > kMediumClassTop;
}

using PresetPtr = Preset::PresetPtr;

// Sorts positions by their keys and puts the list in that order, so that
// neither the keys nor the stations are copied about.
template <typename Keys, typename Less>
void sortByKeys(QList<PresetPtr>& list, const Keys& keys, Less less)
{
    // After the sort, order[i] is the old position of the station that belongs at i. Keys C, A, B
    // give the order 1, 2, 0. The sort is not stable, so stations with equal keys may end up in
    // any order among themselves.
    std::vector<int> order(size_t(list.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys, &less](int a, int b) { return less(keys[size_t(a)], keys[size_t(b)]); });
    // Moved out and back: copies would touch every station's reference count.
    std::vector<PresetPtr> source;
    source.reserve(order.size());
    for (PresetPtr& station : list)
        source.push_back(std::move(station));
    // The order names each old position exactly once, so no station is moved out of the source
    // twice.
    for (int i = 0; i < list.size(); ++i)
        list[i] = std::move(source[size_t(order[size_t(i)])]);
}

// The C locale collates by code units: plain comparisons of fresh copies,
// which lie close together in memory, sort much faster than collation.
template <Qt::CaseSensitivity Sensitivity>
void sortByCodeUnits(QList<PresetPtr>& list, const std::function<QString(const Preset&)>& text, bool ascending)
{
    std::vector<QString> keys;
    keys.reserve(size_t(list.size()));
    for (const PresetPtr& station : qAsConst(list)) {
        const QString key = text(*station);
        // Building the string from characters and length makes a new buffer; storing the key
        // itself would only share the station's own, scattered one.
        keys.emplace_back(key.constData(), key.size());
    }
    sortByKeys(list, keys, [ascending](const QString& a, const QString& b) {
        // Descending swaps the operands instead of negating the result. A negated comparison would
        // call two equal keys less than each other, which std::sort does not allow.
        return ascending ? a.compare(b, Sensitivity) < 0 : b.compare(a, Sensitivity) < 0;
    });
}

// Elsewhere each key is collated once rather than pair by pair.
void sortByText(QList<PresetPtr>& list, const std::function<QString(const Preset&)>& text, bool ascending,
                Qt::CaseSensitivity sensitivity)
{
    if (QLocale().language() == QLocale::C) {
        if (sensitivity == Qt::CaseSensitive)
            sortByCodeUnits<Qt::CaseSensitive>(list, text, ascending);
        else
            sortByCodeUnits<Qt::CaseInsensitive>(list, text, ascending);
        return;
    }
    QCollator collator{QLocale()};
    // Has to come before the first sortKey call, because a key is built with the settings the
    // collator has at that time and is not changed by later ones.
    collator.setCaseSensitivity(sensitivity);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(list.size()));
    for (const PresetPtr& station : qAsConst(list))
        keys.push_back(collator.sortKey(text(*station)));
    sortByKeys(list, keys, [ascending](const QCollatorSortKey& a, const QCollatorSortKey& b) {
        return ascending ? a.compare(b) < 0 : b.compare(a) < 0;
    });
}

// Reads the key anew in each comparison, which suits plain numbers, flags and dates; texts go
// through sortByText. Equal values may come out in any order.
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
    // The name sort has to come first: the stable sort after it leaves equal counts in the order
    // it finds them. Beta with 5 plays, Gamma with 9 and Alpha with 5 become Gamma, Alpha, Beta.
    sortByText(list, [](const Preset& station) { return station.stationName(); }, true, Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
                     [](const PresetPtr& a, const PresetPtr& b) { return a->playCount() > b->playCount(); });
}

} // namespace

// A filter record made ready for many stations: its text searched without
// case through one matcher, its bitrate class looked up once.
struct TreeStationView::PreparedFilter
{
    FilterId filterId;
    QString value;
    QStringMatcher matcher;
    // Empty when the record's value is not a known bitrate class; the bitrate test is then
    // skipped.
    QString bitrateLevel;

    bool foundIn(const QString& text) const { return matcher.indexIn(text) >= 0; }
};

// A free-text record (FilterId::Any) tries every field in turn.
bool TreeStationView::matchesPrepared(const PreparedFilter& filter, const Preset& station)
{
    // A record with a specific id can only pass the test of its own field, while a free-text
    // record passes as soon as one of the tests does.
    const FilterId id = filter.filterId;
    const bool any = id == FilterId::Any;
    if ((id == FilterId::NameOrFolder || any)
        && (filter.foundIn(station.stationName()) || filter.foundIn(station.folder())))
        return true;
    // A value chosen for the country must equal the station's country, whereas free text only has
    // to occur in it: "land" as free text finds Finland, as a country value it does not. The state
    // is treated in the same way.
    if (id == FilterId::Country && station.country() == filter.value)
        return true;
    if (any && filter.foundIn(station.country()))
        return true;
    if (id == FilterId::State && station.countryState() == filter.value)
        return true;
    if (any && filter.foundIn(station.countryState()))
        return true;
    if ((id == FilterId::GenreAndTags || any)
        && (filter.foundIn(station.genre()) || filter.foundIn(station.tags()) || filter.foundIn(station.userTags())))
        return true;
    if ((id == FilterId::StreamType || any) && station.currentStreamType() == filter.value)
        return true;
    // Only the values Yes and No say anything about track info. With No, yes is false and the
    // stations without metadata match; any other text skips this test, so that free text does not
    // pass for No.
    const bool yes = filter.value == QLatin1String("Yes");
    if ((id == FilterId::TrackInfo || any) && (yes || filter.value == QLatin1String("No"))
        && station.currentHasMetadata() == yes)
        return true;
    // Free text takes part here too: a search for a class name that is a known bitrate value also
    // finds the stations of that class.
    return (id == FilterId::BitrateClass || any) && !filter.bitrateLevel.isEmpty()
           && inBitrateClass(filter.bitrateLevel, station.currentBitrateValue());
}

TreeStationView::TreeStationView(QWidget* parent)
    : WebBrowserPage(parent)
    , m_currentList(&m_allStations)
    , m_directoryClient(new BrontalRadioAPI(this))
{
    setLoadingTitle(tr("Loading ") + tr("stations") + QStringLiteral("..."));
    clearPage();
    const AppSettings& settings = AppSettings::instance();
    setRowsPerPage(settings.GetMaxStationsPerPage(), false);
    m_showBrowserOnlyStations = settings.GetShowBrowserOnlyStations();
    m_showStationLogos = settings.GetShowStationLogos();
    readSortInfo();
    // The stored sort is looked up by object name, so a name given after construction has to bring
    // the lookup with it.
    connect(this, &QObject::objectNameChanged, this, &TreeStationView::readSortInfo);

    // In a menu caption the ampersand marks the shortcut letter; in page text it would be an
    // ordinary character.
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
    m_recordingImageUrl = resourceBaseUrl(QStringLiteral("Recording_Mini.png"));

    addSortAction(tr("Played"), SortId::PlayCount);
    addSortAction(tr("Name"), SortId::Name);
    addSortAction(tr("Country"), SortId::Country);
    addSortAction(tr("Genre"), SortId::Genre);
    addSortAction(tr("Bitrate"), SortId::Bitrate);
    addSortAction(tr("Stream Type"), SortId::StreamType);
    addSortAction(tr("Date Last Played"), SortId::LastPlayed);
    // The sort was read before these actions were added, so the check mark has to be set again now
    // that they exist.
    updateSortMenu();
    addFilterMenu(tr("Country"), FilterId::Country);
    addFilterMenu(tr("State/Province"), FilterId::State);
    addFilterMenu(tr("Genre"), FilterId::GenreAndTags);
    addFilterMenu(tr("Stream Type"), FilterId::StreamType);
    addFilterMenu(tr("Bitrate"), FilterId::BitrateClass);
    addFilterMenu(tr("Name"), FilterId::NameOrFolder);
    addFilterMenu(tr("Track Info"), FilterId::TrackInfo);
    clearFilters(false);

    settings.GetThemeColors(m_colors.list);
    settings.GetStationListAltColors(m_colors.alternate);
    settings.GetStationListHeaderColors(m_colors.header);
    settings.GetStationListNameColors(m_colors.names);
    connect(pageAction(QWebPage::Reload), &QAction::triggered, this, &TreeStationView::slot_browserReload);
    connectDirectoryClient();
    connectStationEvents();
    // Hovered name links bring up the station's tool tip.
    enableStatusMessages();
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
    // Sorts the shown list in place. While a filter is active that is the filtered list, and the
    // full list keeps its order.
    if (m_noSort)
        return;
    PresetList& list = *m_currentList;
    // Order 1 is ascending; any other value sorts descending.
    const bool ascending = m_sortOrder == 1;
    switch (SortId(m_sortColumn)) {
    case SortId::Name:
        sortByText(list, [](const Preset& station) { return station.stationName(); }, ascending, Qt::CaseSensitive);
        break;
    case SortId::Country:
        sortByText(list, [](const Preset& station) { return station.country(); }, ascending, Qt::CaseSensitive);
        break;
    case SortId::Genre:
        sortByText(list, [](const Preset& station) { return station.genre(); }, ascending, Qt::CaseSensitive);
        break;
    case SortId::Bitrate:
        sortByValue(list, [](const Preset& station) { return station.currentBitrateValue(); }, ascending);
        break;
    case SortId::Metadata:
        // The flag is negated because false sorts before true: ascending thus puts the stations
        // with metadata first.
        sortByValue(list, [](const Preset& station) { return !station.currentHasMetadata(); }, ascending);
        break;
    case SortId::StreamType:
        sortByText(list, [](const Preset& station) { return station.currentStreamType(); }, ascending,
                   Qt::CaseInsensitive);
        break;
    case SortId::LastPlayed:
        sortByValue(list, [](const Preset& station) { return station.lastPlayed(); }, ascending);
        break;
    case SortId::PlayCount:
        // Does not take the direction: the most played stations come first in either order.
        sortByPlayCount(list);
        break;
    default:
        break;
    }
}

void TreeStationView::loadStations() {}

// A type counts as active through a checked menu action or through the last filter applied, which
// need not have come from an action. An action without a record counts as type 0.
bool TreeStationView::isFilterTypeActive(int filterId) const
{
    const bool switchedOn = std::any_of(m_checkedFilterActions.cbegin(), m_checkedFilterActions.cend(),
                                        [filterId](const QAction* action) { return filterTypeOf(action) == filterId; });
    return switchedOn || m_lastFilterType == filterId;
}

void TreeStationView::clearFilterValues(bool all)
{
    // The maps own the records, and the actions refer to them only weakly. Emptying the map of a
    // type that is switched on would leave its checked actions without value and type, so such
    // maps are kept unless all are to go.
    QSet<int> switchedOn;
    for (const QAction* action : qAsConst(m_checkedFilterActions))
        switchedOn.insert(filterTypeOf(action));
    for (int id = 0; id < kFilterIds; ++id) {
        if (all || !switchedOn.contains(id))
            m_filterValues[id].clear();
    }
}

void TreeStationView::fillFilterMenu(int filterId, QMenu* menu)
{
    // Starts from the active filter, because a filter can be applied by value without any checked
    // action; the entry that clears it must be offered then as well.
    bool anyChecked = isFilterActive();
    // The map is ordered by key, so the entries appear in the order of their values, not of their
    // labels.
    for (const FilterRecordPtr& record : qAsConst(m_filterValues[filterId])) {
        // Later lookups by action, such as filterTypeOf, depend on the id in the record, so it is
        // set to that of the map it lies in.
        record->filterId = filterId;
        if (record->action) {
            const bool checked = m_checkedFilterActions.contains(record->action);
            anyChecked = anyChecked || checked;
            record->action->setChecked(checked);
            // A label Jazz with a count of 12 reads "Jazz (12)"; with a count of 0 the label
            // stands alone.
            record->action->setText(record->count >= 1 ? record->label + QStringLiteral(" (%1)").arg(record->count)
                                                       : record->label);
            menu->addAction(record->action);
        } else if (record->subMenu) {
            menu->addMenu(record->subMenu);
        }
    }
    if (!anyChecked)
        return;
    menu->addSeparator();
    menu->addAction(clearAllFiltersAction());
}

// The action holds its record weakly: the record's map owns it, and the
// record names the action.
void TreeStationView::setFilterRecord(QAction* action, const FilterRecordPtr& record)
{
    action->setData(QVariant::fromValue(FilterRecordRef(record)));
}

TreeStationView::FilterRecord* TreeStationView::filterRecordOf(const QAction* action)
{
    // The strong reference ends with this line, so the plain pointer is good only as long as the
    // map still holds the record. Do not keep it across clearFilterValues.
    return action ? action->data().value<FilterRecordRef>().toStrongRef().data() : nullptr;
}

int TreeStationView::filterTypeOf(const QAction* action)
{
    const FilterRecord* record = filterRecordOf(action);
    return record ? record->filterId : 0;
}

int TreeStationView::stationCount() const
{
    return m_currentList->size();
}

bool TreeStationView::isFilterActive() const
{
    // Compares which list is shown, not its size: a filter that no station passes is still active.
    return m_currentList == &m_filteredStations;
}

void TreeStationView::updateSortMenu()
{
    for (QAction* action : qAsConst(sortActions())) {
        action->setCheckable(true);
        // The action's data is the sort id that addSortAction put there.
        action->setChecked(action->data().toInt() == m_sortColumn);
    }
}

bool TreeStationView::matchesFilters(const FilterRecords& records, const Preset& station) const
{
    // The records are alternatives: one match is enough, and an empty list of records matches no
    // station.
    const std::vector<PreparedFilter> prepared = prepareFilters(records);
    return std::any_of(prepared.cbegin(), prepared.cend(),
                       [&station](const PreparedFilter& filter) { return matchesPrepared(filter, station); });
}

std::vector<TreeStationView::PreparedFilter> TreeStationView::prepareFilters(const FilterRecords& records) const
{
    std::vector<PreparedFilter> prepared;
    prepared.reserve(size_t(records.size()));
    for (const FilterRecord& record : records) {
        // The lookup goes by value for records of every id, so that free text can name a class
        // too. A bitrate record therefore matches only while its value is in this map, where
        // addBitrateFilter puts it.
        const FilterRecordPtr level = m_filterValues[int(FilterId::BitrateClass)].value(record.value);
        prepared.push_back({FilterId(record.filterId), record.value, QStringMatcher(record.value, Qt::CaseInsensitive),
                            level ? level->value : QString()});
    }
    return prepared;
}

bool TreeStationView::filterStations(FilterRecords records)
{
    if (records.isEmpty())
        return false;
    // Starting from the shown list makes successive filters narrow each other: a country filter
    // followed by a genre filter leaves the stations that meet both, while both records in one
    // call leave those that meet either. The copy also stays unchanged while the dialog below runs
    // its event loop.
    const PresetList source = *m_currentList;
    FilterRecord& first = records.first();
    // The entry made by addNameFilter carries the translated "Name..." as its value, which stands
    // for a text still to be asked for. Only the first record is looked at for this.
    const bool askForName = first.value.isEmpty() || first.value.startsWith(tr("Name"));
    if (first.filterId == int(FilterId::NameOrFolder) && askForName) {
        FilterByTextDlg dialog(this);
        dialog.setList(&source);
        first.value = dialog.exec() == QDialog::Accepted ? dialog.text() : QString();
        // A cancelled dialog and an empty text end alike: the shown list stays as it was.
        if (first.value.isEmpty())
            return false;
    }
    // Has to follow the dialog, since the matcher is built from the text entered there.
    const std::vector<PreparedFilter> prepared = prepareFilters(records);
    PresetList filtered;
    for (const PresetPtr& station : source) {
        const bool matches = std::any_of(prepared.cbegin(), prepared.cend(),
                                         [&station](const PreparedFilter& filter) { return matchesPrepared(filter, *station); });
        if (matches)
            filtered.append(station);
    }
    m_filteredStations = filtered;
    // Done even when no station matched, so the view then shows an empty filtered list and the
    // call still reports success.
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
    // Filtering keeps the stations in the order of the list they came from, so the page is shown
    // without sorting again. With the view as context, the call is dropped if the view is
    // destroyed first.
    QTimer::singleShot(kFilterDelayMs, this, &TreeStationView::slot_loadFirstPageNoSort);
    return true;
}

void TreeStationView::clearFilters(bool reload)
{
    for (QAction* action : qAsConst(m_checkedFilterActions))
        action->setChecked(false);
    m_checkedFilterActions.clear();
    m_filteredStations.clear();
    // The shown list is switched back before the reload and the signal, so that both find the view
    // unfiltered.
    m_currentList = &m_allStations;
    m_lastFilterType = -1;
    if (reload)
        reloadPage();
    emit signal_filterCleared(reload);
}

void TreeStationView::addNameFilter()
{
    const QString value = tr("Name") + QStringLiteral("...");
    // Not checkable, because the entry opens a dialog instead of standing for one fixed value.
    // Value and label are the same placeholder that filterStations recognises.
    fixedFilterValue(FilterId::NameOrFolder, value, value, false);
}

void TreeStationView::addTrackInfoFilter(bool hasTrackInfo)
{
    // The value stays in English because matchesPrepared compares it with these very words; only
    // the label is translated.
    const QString value = hasTrackInfo ? QStringLiteral("Yes") : QStringLiteral("No");
    fixedFilterValue(FilterId::TrackInfo, value, tr(hasTrackInfo ? "Yes" : "No"), true);
}

void TreeStationView::addBitrateFilter(int level)
{
    // Levels outside 0 to 2 are taken to the nearest end: -1 gives Low and 5 gives High. The
    // untranslated name is the value that inBitrateClass compares.
    const char* name = kBitrateLevels[qBound(0, level, 2)];
    fixedFilterValue(FilterId::BitrateClass, QLatin1String(name), tr(name) + QLatin1Char(' ') + tr("Bitrate"), true);
}

TreeStationView::FilterRecord& TreeStationView::fixedFilterValue(FilterId filterId, const QString& value,
                                                                 const QString& label, bool checkable)
{
    // The subscript enters a null pointer for a new value, and the reference lets the lines below
    // fill that entry in place. A value already known is returned as it is, with its first label
    // and action, so the calls can be repeated without doubling entries.
    FilterRecordPtr& record = m_filterValues[int(filterId)][value];
    if (record)
        return *record;
    record = FilterRecordPtr::create();
    record->value = value;
    record->label = label;
    record->filterId = int(filterId);
    record->action = new QAction(label, this);
    record->action->setCheckable(checkable);
    setFilterRecord(record->action, record);
    return *record;
}

TreeStationView::PresetPtr TreeStationView::stationForUrl(const QString& url) const
{
    QString command;
    QString stationId;
    parseCommandUrl(url, &command, &stationId);
    // An id that is not in the map gives a null pointer. The command part of the link is not
    // checked here.
    return m_idMap.value(stationId);
}

void TreeStationView::appendStation(const PresetPtr& station)
{
    // List and map share one record, so a change made through either shows in both. A repeated id
    // would give a second list entry while the map keeps only the newest; updateStation therefore
    // looks the id up first.
    m_allStations.append(station);
    m_idMap.insert(station->stationId(), station);
}

void TreeStationView::updateStation(const Preset& station, bool show)
{
    // A new station goes into the full list only and would be missing from a filtered one, so the
    // filter is dropped first, whatever show says.
    if (isFilterActive())
        clearAllFilters();
    // A known station is overwritten inside its shared record instead of being replaced, so
    // everyone who holds the pointer sees the new data and its place in the list stays.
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
    // An unknown id ends the call here, without a reload.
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
    // The filter values were those of the stations now removed, so they no longer count as
    // collected.
    m_filterValuesCollected = false;
    m_allStations.clear();
    m_idMap.clear();
    clearFilterValues(true);
    // Does not redraw the page; reload() clears it itself afterwards.
    clearFilters(false);
    // Sent last, so that receivers find the view already empty.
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
    // The order has to be settled before the page is made, since a page shows one stretch of the
    // list. The sort is virtual, so a derived view brings its own order here.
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

void TreeStationView::addSortAction(const QString& text, SortId sortId)
{
    auto* action = new QAction(text, this);
    // updateSortMenu compares this number with the current sort column to find the action to
    // check.
    action->setData(int(sortId));
    sortActions().append(action);
}

void TreeStationView::addFilterMenu(const QString& title, FilterId filterId)
{
    // The menu starts empty and belongs to the view; filterMenu() finds it again by the filter id.
    auto* menu = new QMenu(title, this);
    filterMenus().insert(int(filterId), menu);
}

// Stored under the name the view has now; a later name reads it again.
void TreeStationView::setSortInfo(SortId sortId, int order)
{
    if (sortId != SortId::None)
        m_sortColumn = int(sortId);
    if (order != 0)
        m_sortOrder = order;
    updateSortMenu();
}

// Runs once during construction and again at each change of the object name, as the settings keep
// the sort under that name.
void TreeStationView::readSortInfo()
{
    AppSettings::instance().GetStationSortInfo(objectName(), m_sortColumn, m_sortOrder);
    updateSortMenu();
}
