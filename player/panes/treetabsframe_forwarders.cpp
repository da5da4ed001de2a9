// The host's registered views, wrappers and station lists, and the station
// changes it passes on to each of them in registration order.
#include "player/panes/treebase.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treestationview.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/schedule.h"
#include "player/storage/stationlistcolors.h"
#include "player/storage/treestationitem.h"

#include "bassqt/stream.h"

namespace {

// The registered objects that still exist, in registration order.
template <typename Registered>
QList<Registered*> stillRegistered(const QList<QPointer<Registered>>& guarded)
{
    // The result holds plain pointers tested once, here. A call that registers another object
    // during the caller's loop does not disturb that loop, but no object in the result may be
    // destroyed before the loop ends.
    QList<Registered*> present;
    for (const QPointer<Registered>& object : guarded) {
        if (object)
            present.append(object.data());
    }
    return present;
}

} // namespace

void TreeTabsFrame::addView(TreeStationView* view)
{
    // Null and an already registered view are ignored, so a change reaches each view once. The
    // guarded entry does not own the view; it turns null when the view is destroyed, and
    // stillRegistered then passes over it.
    if (view && !findView(view))
        m_views.append(view);
}

void TreeTabsFrame::addWrapper(TreeWrapper* wrapper)
{
    if (!wrapper || m_wrappers.contains(wrapper))
        return;
    // The views are set up before the wrapper joins the list, so forwarded changes reach it only
    // after that. A wrapper that is still registered returns above and is not set up a second
    // time.
    wrapper->initViews();
    m_wrappers.append(wrapper);
}

// Compares addresses only, so a signal's sender can be asked about without a cast. A null argument
// finds nothing, because entries whose view has gone are skipped before the comparison.
TreeStationView* TreeTabsFrame::findView(const QObject* view) const
{
    for (const QPointer<TreeStationView>& known : m_views) {
        if (known && known == view)
            return known;
    }
    return nullptr;
}

TreeBase* TreeTabsFrame::findStationList(const QObject* list) const
{
    // A list that was deleted with its pane leaves a null guard here, which never matches, not
    // even when null is asked for.
    for (const QPointer<TreeBase>& known : m_stationLists) {
        if (known && known == list)
            return known;
    }
    return nullptr;
}

void TreeTabsFrame::setListenState(const QString& stationId, int state)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->setListenState(stationId, state);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->setListenState(stationId, state);
}

// Rows that share the cached record have its streams already.
void TreeTabsFrame::updateStreams(Preset& station)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->updateStreams(station);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->updateStreams(station);
    // This goes through the pages themselves, not m_stationLists. A page that is no
    // TreeBaseStations, or that has no row for the station, ends with a null record and is
    // skipped.
    for (int index = 0; index < m_pages->count(); ++index) {
        const auto* list = qobject_cast<TreeBaseStations*>(m_pages->widget(index));
        const TreeStationItem* record = list ? list->stationItemById(station.stationId()) : nullptr;
        const Preset::PresetPtr shown = record ? record->sharedStation() : Preset::PresetPtr();
        // When the row shares the very object passed in, clearing its streams would empty the list
        // that the loop below copies from.
        if (!shown || shown.data() == &station)
            continue;
        // The old streams go first so that the copies replace them: a record with three streams,
        // given a station with two, ends with two.
        shown->clearStreams(true);
        for (const Preset::StreamPtr& stream : station.streams()) {
            // The record gets a copy, not the station's own stream pointer, and the mark of the
            // current stream is passed along with it.
            PresetStream copy = *stream;
            shown->addStreamCopy(copy, copy.isCurrent());
        }
    }
}

void TreeTabsFrame::updateOtherStreams(Preset& station)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->updateOtherStreams(station);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->updateOtherStreams(station);
}

// The other setScheduled methods all end here, so this is the one place that decides who hears of
// a schedule change.
void TreeTabsFrame::setScheduledId(const QString& stationId, bool scheduled)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->setScheduled(stationId, scheduled);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->setScheduled(stationId, scheduled);
}

void TreeTabsFrame::setScheduled(const Preset& station, bool scheduled)
{
    setScheduledId(station.stationId(), scheduled);
}

void TreeTabsFrame::setScheduledStations(const QList<QString>& stationIds, bool scheduled)
{
    // Each id goes to all views and wrappers before the next one: three ids with two views and one
    // wrapper make nine calls. An empty list does nothing.
    for (const QString& stationId : stationIds)
        setScheduledId(stationId, scheduled);
}

void TreeTabsFrame::setScheduledList(const QList<Dravik::Schedule*>& schedules, bool scheduled)
{
    for (const Dravik::Schedule* schedule : schedules) {
        // Null entries are skipped; the station id comes from the preset held inside the schedule.
        if (schedule)
            setScheduledId(schedule->preset.stationId(), scheduled);
    }
}

void TreeTabsFrame::setFavoriteState(const QString& stationId, bool favorite)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->setFavorite(stationId, favorite);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->setFavoriteState(stationId, favorite);
}

void TreeTabsFrame::updatePlayCount(Preset& station)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->updatePlayCount(station);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->updatePlayCount(station);
}

// Only the wrappers are told about showMenu; the views just scroll.
void TreeTabsFrame::scrollToStation(const QString& stationId, bool showMenu)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->scrollToStation(stationId);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->scrollToStation(stationId, showMenu);
}

void TreeTabsFrame::removeStation(const QString& stationId)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->removeStation(stationId, true);
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers))
        wrapper->removeStation(stationId, true);
}

void TreeTabsFrame::refreshStation(const QString& stationId)
{
    // An empty id stands for every station: whole pages are then reloaded instead of a single
    // station being refreshed.
    const bool everyPage = stationId.isEmpty();
    for (TreeStationView* view : stillRegistered(m_views)) {
        if (everyPage)
            view->reloadPage();
        else
            view->refreshStation(stationId);
    }
    for (TreeWrapper* wrapper : stillRegistered(m_wrappers)) {
        if (everyPage)
            wrapper->reloadPage();
        else
            wrapper->refreshStation(stationId);
    }
}

void TreeTabsFrame::setColors(const StationListColors& colors)
{
    QList<TreeStationView*> views = stillRegistered(m_views);
    // The view of the favorites logo page is fetched from its wrapper, which may not have one yet.
    // It is appended to the local snapshot only and does not become registered by this.
    if (TreeStationView* favorites = m_favoritesViewWrapper.view())
        views.append(favorites);
    for (TreeStationView* view : views)
        view->setColors(colors, true);
    setStationListColors(colors.list, colors.alternate, colors.header, colors.names);
}

void TreeTabsFrame::updateShowLogos()
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->reloadLogoSetting();
}

void TreeTabsFrame::cancelRequests()
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->cancelRequests();
}

void TreeTabsFrame::setViewsFont(const QFont& font)
{
    for (TreeStationView* view : stillRegistered(m_views))
        view->setFont(font);
    // Unlike the views, the pane list and the library are used without a null test, so both must
    // exist before this is called.
    m_paneList->setFont(font);
    m_library->setFont(font);
}

void TreeTabsFrame::updateStreamState(BASS::Stream* stream)
{
    for (TreeBase* list : stillRegistered(m_stationLists)) {
        // m_stationLists holds any TreeBase; those that are not TreeBaseStations are left out.
        if (auto* stations = qobject_cast<TreeBaseStations*>(list))
            stations->updateStreamState(stream);
    }
}

void TreeTabsFrame::updateLastPlayed(BASS::Stream* stream)
{
    // The station is taken from the stream by reference below, so there must be a stream.
    if (!stream)
        return;
    for (TreeBase* list : stillRegistered(m_stationLists)) {
        if (auto* stations = qobject_cast<TreeBaseStations*>(list))
            stations->updateLastPlayed(&stream->GetStation());
    }
}

void TreeTabsFrame::applyRowsPerPage()
{
    // Read once before the loop, so that all views get the same number of rows.
    const int rows = AppSettings::instance().GetMaxStationsPerPage();
    for (TreeStationView* view : stillRegistered(m_views))
        view->setRowsPerPage(rows, true);
}
