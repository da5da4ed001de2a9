// The station changes the list follows: each reaches the row of its
// station, found through the id index.

#include "player/panes/treebasestations.h"

#include "bassqt/station.h"
#include "player/storage/presetstream.h"
#include "player/storage/stationevents.h"
#include "player/storage/treestationitem.h"

// Qt drops these connections when the list is destroyed, the lambdas' too, since each connect
// names this as its context. Every handler looks the row up by station id, so an event for a
// station without a row here passes without effect.
void TreeBaseStations::connectStationEvents()
{
    const StationEvents* events = &StationEvents::instance();
    connect(events, &StationEvents::listenStateChanged, this, &TreeBaseStations::setListenState);
    connect(events, &StationEvents::stationChanged, this, &TreeBaseStations::refreshStation);
    connect(events, &StationEvents::streamsChanged, this, &TreeBaseStations::takeStreams);
    connect(events, &StationEvents::stationRemoved, this, &TreeBaseStations::removeStationRow);
    connect(events, &StationEvents::favoriteChanged, this, [this](const QString& stationId, bool on) {
        if (TreeStationItem* record = stationItemById(stationId))
            markFavorite(record, on);
    });
    connect(events, &StationEvents::scheduledChanged, this, &TreeBaseStations::refreshStateIcon);
    connect(events, &StationEvents::recordingChanged, this, &TreeBaseStations::refreshStateIcon);
    connect(events, &StationEvents::stationPlayed, this,
            [this](const BASS::Station& station) { updateLastPlayed(&station); });
}

void TreeBaseStations::setListenState(const QString& stationId, int state)
{
    // An id that is not in the index yields a null row and the event is ignored.
    if (QTreeWidgetItem* row = m_idIndex.value(stationId))
        sourceIcon(row, state);
}

void TreeBaseStations::refreshStateIcon(const QString& stationId)
{
    // The listen state stored in the record is passed back in, so only the recording and schedule
    // parts can change the icon: a row in state 1 whose recording ends returns to the speaker.
    if (TreeStationItem* record = stationItemById(stationId))
        sourceIcon(record->treeItem(), record->listenState());
}

// The name the user gave the station; an empty id: every station's. The
// other texts are the directory's.
void TreeBaseStations::refreshStation(const QString& stationId)
{
    // An unknown id gives a list of one null pointer, not an empty list, so the loop body still
    // runs once and the row has to be tested through its record.
    const QList<QTreeWidgetItem*> rows =
        stationId.isEmpty() ? m_idIndex.values() : QList<QTreeWidgetItem*>{m_idIndex.value(stationId)};
    for (QTreeWidgetItem* row : rows) {
        if (const TreeStationItem* record = stationItem(row))
            row->setText(0, record->name());
    }
}

// Rows that share the edited record have its streams already.
void TreeBaseStations::takeStreams(const Preset& station)
{
    // The streams are replaced as a whole. The identity test must come before clearStreams,
    // because clearing the very record the event carries would empty the list that is about to be
    // copied.
    const TreeStationItem* record = stationItemById(station.stationId());
    const Preset::PresetPtr shown = record ? record->sharedStation() : Preset::PresetPtr();
    if (!shown || shown.data() == &station)
        return;
    shown->clearStreams(true);
    for (const Preset::StreamPtr& stream : station.streams()) {
        // Each stream is copied, so the shown record does not take over the event's own objects;
        // the current mark travels along as the second argument.
        PresetStream copy = *stream;
        shown->addStreamCopy(copy, copy.isCurrent());
    }
}

// The nodes above count one station less.
void TreeBaseStations::removeStationRow(const QString& stationId)
{
    // Taking the id out of the index first means no later event can find the row that is about to
    // go.
    QTreeWidgetItem* row = m_idIndex.take(stationId);
    if (!row)
        return;
    // The parent has to be read before removeRow. The walk upwards mirrors the one in
    // fillStationItem that raised the counts, so both must cover the same chain of nodes.
    QTreeWidgetItem* parent = row->parent();
    for (const QTreeWidgetItem* node = parent; node; node = node->parent())
        --m_nodeCounts[node];
    removeRow(row);
    if (parent)
        setNodeCountText(parent);
}
