// The row actions, the row menu, the play/stop strip and the commands.

#include "player/panes/treebasestations.h"

#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/music/stationcommands.h"
#include "player/music/stationfavorites.h"
#include "player/music/stationsearch.h"
#include "player/storage/presets.h"
#include "player/storage/presetstream.h"
#include "player/storage/treestationitem.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>

namespace {

const int kCommandsMp4Type = 8;
const int kCategoryKind11 = 11;
const int kCategoryKind12 = 12;

// Code 8 is shown as "Website" in place of the stream's own type text, so its menu entry reads
// "Website" followed by the bitrate.
QString streamDisplayType(const PresetStream& stream)
{
    return stream.streamTypeCode() == kCommandsMp4Type ? QStringLiteral("Website") : stream.streamType();
}

} // namespace

QAction* TreeBaseStations::makeAction(const char* icon, const QString& text, const QString& statusTip)
{
    // The list is the parent of each action and deletes it; the context menu on the stack just
    // borrows it.
    auto* action = new QAction(QIcon(QString::fromLatin1(icon)), text, this);
    action->setStatusTip(statusTip);
    return action;
}

void TreeBaseStations::createActions()
{
    // The constructor already runs this; a second pass would replace the pointers with new actions
    // and register the strip entries again.
    if (m_actionsCreated)
        return;
    const QString live365 = QStringLiteral(" (Live365)");
    const QString addTip = tr("This will add the selected station to your favorites");
    const QString removeTip = tr("This will remove the selected station from your favorites");
    m_actions[ActionPlay] =
        makeAction(":/Saffrel/Resources/playing.ico", tr("Play"), tr("Play the selected station"));
    m_actions[ActionStop] =
        makeAction(":/Saffrel/Resources/stop_small.png", tr("Stop"), tr("Stop playing the selected station"));
    m_actions[ActionAddFavorite] = makeAction(":/Saffrel/Resources/favorites.ico", tr("Add to Favorites"), addTip);
    m_actions[ActionRemoveFavorite] =
        makeAction(":/Saffrel/Resources/cancel.ico", tr("Remove from favorites"), removeTip);
    m_actions[ActionAddPreset] = makeAction(":/Saffrel/Resources/add_preset.ico", tr("Add to presets"),
                                            tr("This will add the selected station to your presets"));
    m_actions[ActionAddLive365Favorite] =
        makeAction(":/Saffrel/Resources/live365.ico", tr("Add to Favorites") + live365, addTip + live365);
    m_actions[ActionRemoveLive365Favorite] =
        makeAction(":/Saffrel/Resources/live365.ico", tr("Remove from favorites") + live365, removeTip + live365);
    m_actions[ActionOpenWebsite] = makeAction(":/Saffrel/Resources/explorer.ico", tr("Open website"), QString());
    m_actions[ActionCopyName] =
        makeAction(":/Saffrel/Resources/copy.ico", tr("Copy station name"), tr("Copy the station name"));
    m_actions[ActionOtherStreams] =
        makeAction(":/Saffrel/Resources/mp3_stream.png", tr("Search for other stream types"),
                   tr("Search for other streams belonging to this station"));
    m_actions[ActionSimilarStations] = makeAction(":/Saffrel/Resources/Track.png", tr("Search for similar stations"),
                                                  tr("Search for stations with a similar genre"));
    m_actions[ActionSchedule] =
        makeAction(":/Saffrel/Resources/recent.ico", tr("Schedule recording") + QStringLiteral("..."),
                   tr("This will schedule the selected station for recording"));
    m_actions[ActionGoogle] = makeAction(":/Saffrel/Resources/google.ico", tr("Google"),
                                         tr("Show Google search results for current song"));
    m_actions[ActionAddToToolbar] = makeAction(":/Saffrel/Resources/add_to_toolbar.ico", tr("Add to toolbar"),
                                               tr("This will add the selected station to your main toolbar"));
    m_actions[ActionEditStation] =
        makeAction(":/Saffrel/Resources/RadioStation.ico", tr("Edit station") + QStringLiteral("..."),
                   tr("Properties"));

    // The slots connected here act on contextItem(), not on currentItem(), so the context row has
    // to be set before an action fires.
    connect(m_actions[ActionPlay], &QAction::triggered, this, &TreeBaseStations::slot_playStation);
    connect(m_actions[ActionStop], &QAction::triggered, this, &TreeBaseStations::slot_stopStation);
    connect(m_actions[ActionAddFavorite], &QAction::triggered, this, &TreeBaseStations::slot_addFavorite);
    connect(m_actions[ActionRemoveFavorite], &QAction::triggered, this, &TreeBaseStations::slot_removeFavorite);
    connect(m_actions[ActionAddPreset], &QAction::triggered, this, &TreeBaseStations::slot_addPreset);
    connect(m_actions[ActionRemoveLive365Favorite], &QAction::triggered, this,
            &TreeBaseStations::slot_removeLive365Favorite);
    connect(m_actions[ActionOpenWebsite], &QAction::triggered, this, &TreeBaseStations::slot_openWebSite);
    connect(m_actions[ActionCopyName], &QAction::triggered, this, &TreeBaseStations::slot_copyStationName);
    connect(m_actions[ActionSimilarStations], &QAction::triggered, this,
            &TreeBaseStations::slot_searchSimilarStations);
    connect(m_actions[ActionSchedule], &QAction::triggered, this, &TreeBaseStations::slot_Schedule);
    connect(m_actions[ActionAddToToolbar], &QAction::triggered, this, &TreeBaseStations::slot_AddToToolbar);
    connect(m_actions[ActionGoogle], &QAction::triggered, this, &TreeBaseStations::slot_Google);

    // The strip entry is 16 wide and 16 + 2 = 18 high. It is registered for four row types and
    // carries both of its sides, play and stop; prepareIconMenu() sets its state from the record's
    // listening flag.
    const QSize stripSize(m_iconSize.width(), m_iconSize.height() + 2);
    for (int kind : {int(TreeStationItem::StationRow), 9, kCategoryKind11, kCategoryKind12})
        addIconMenuItem(m_actions[ActionPlay], stripSize, kind, QStringLiteral(":/Saffrel/Resources/playing.ico"),
                        tr("Play the selected station"), QStringLiteral(":/Saffrel/Resources/stop_small.png"),
                        m_actions[ActionStop]);
    m_actionsCreated = true;
}

// ---- menu and strip ----------------------------------------------------------

void TreeBaseStations::showContextMenu(const QPoint& globalPosition)
{
    const TreeStationItem* record = contextRecord();
    if (!record)
        return;
    OpenStreams* window = OpenStreams::instance();
    QMenu menu(this);
    // Stop takes the place of Play when the station is open, judged by its id and not by the
    // record's listen state.
    const bool open = window && window->isStationOpen(record->stationId());
    menu.addAction(m_actions[open ? ActionStop : ActionPlay]);
    menu.addSeparator();
    QMenu* presetSlots = nullptr;
    // Station commands are for station rows; for other row types presetSlots stays null and
    // nothing is connected below.
    if (record->type() == TreeStationItem::StationRow)
        presetSlots = addStationEntries(&menu, record);
    menu.addAction(m_actions[ActionCopyName]);
    menu.addSeparator();
    if (record->type() == kCategoryKind11 || record->type() == kCategoryKind12) {
        menu.addAction(m_actions[ActionGoogle]);
        menu.addSeparator();
    }
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    // The window's own menu: while this one runs, a slot takes this row's
    // station (the window ignores its entries meanwhile).
    QMetaObject::Connection slotChoice;
    if (presetSlots)
        slotChoice =
            connect(presetSlots, &QMenu::triggered, this, &TreeBaseStations::slot_presetActionTriggered);
    setMenuActive(true);
    // exec() runs its own event loop, in which the list may be refilled and the record deleted, so
    // record is not read after this call.
    menu.exec(globalPosition);
    setMenuActive(false);
    // The slots menu outlives this one: a connection left in place would be joined by another at
    // the next opening, and one choice would then run the slot twice. Without a slots menu the
    // handle is empty and the call does nothing.
    disconnect(slotChoice);
}

// Adds the entries that depend on the station's own state. The returned menu is the one
// showContextMenu() listens to; it is null when there is no command window, when the station is a
// quick preset already, or when the window supplies no such menu.
QMenu* TreeBaseStations::addStationEntries(QMenu* menu, const TreeStationItem* record)
{
    StationCommands* window = StationCommands::instance();
    addStreamEntries(menu, record);
    menu->addAction(m_actions[record->isFavorite() ? ActionRemoveFavorite : ActionAddFavorite]);
    const QString stationId = record->stationId();
    QMenu* presetSlots = nullptr;
    if (!window || !window->isInQuickPresetsById(stationId)) {
        menu->addAction(m_actions[ActionAddPreset]);
        presetSlots = window ? window->setPresetsMenu() : nullptr;
        // An entry of its own: the window's other menus enable theirs by
        // what plays.
        if (presetSlots)
            menu->addAction(presetSlots->icon(), presetSlots->title())->setMenu(presetSlots);
    }
    if (!record->isExternal() && (!window || !window->isStationOnToolbar(stationId)))
        menu->addAction(m_actions[ActionAddToToolbar]);
    if (record->hasWebsite()) {
        // The action is shared by the rows of the list, so its tip is set to this row's website
        // each time the menu is built.
        m_actions[ActionOpenWebsite]->setStatusTip(record->website());
        menu->addSeparator();
        menu->addAction(m_actions[ActionOpenWebsite]);
    }
    menu->addSeparator();
    menu->addAction(m_actions[ActionSchedule]);
    menu->addSeparator();
    return presetSlots;
}

// One entry per stream type: a later stream of a type moves the entry to
// its place and gives it its text.
void TreeBaseStations::addStreamEntries(QMenu* menu, const TreeStationItem* record)
{
    const Preset::PresetPtr& station = record->station();
    if (!station || station->streams().size() <= 1)
        return;
    for (const Preset::StreamPtr& stream : station->streams()) {
        const int code = stream->streamTypeCode();
        // The reference points into the map, so creating the action below also stores it. Actions
        // are kept by type code and reused by later menus, which keeps the triggered signal
        // connected once per action.
        QAction*& entry = m_streamTypeActions[code];
        if (!entry) {
            entry = new QAction(Preset::streamTypeIcon(code), QString(), this);
            connect(entry, &QAction::triggered, this, &TreeBaseStations::slot_actionStreamType);
        }
        entry->setText(streamDisplayType(*stream) + QLatin1Char(' ') + stream->bitrate());
        // Streams of types 1, 3 and 1 again leave two entries, 3 first and then 1 with the text of
        // the last stream. For an action not yet in the menu the removal does nothing.
        menu->removeAction(entry);
        menu->addAction(entry);
    }
    menu->addSeparator();
}

void TreeBaseStations::prepareIconMenu(QTreeWidgetItem* row, QT_EXT::IconMenu* menu)
{
    const TreeStationItem* record = stationItem(row);
    if (!record || !menu)
        return;
    menu->setItemState(m_actions[ActionPlay], record->isListening());
    menu->setItemState(m_actions[ActionAddFavorite], record->isFavorite());
}

// ---- commands ------------------------------------------------------------------

TreeStationItem* TreeBaseStations::contextRecord() const
{
    return stationItem(contextItem());
}

// The record is dereferenced unchecked, so it must not be null. The result is a Preset of the
// caller's own, which the commands pass by pointer for the length of one call.
Preset TreeBaseStations::presetOf(const TreeStationItem* record) const
{
    Preset preset;
    preset.fromStationItem(*record);
    return preset;
}

void TreeBaseStations::playItem(QTreeWidgetItem* row)
{
    OpenStreams* window = OpenStreams::instance();
    if (window && stationItem(row))
        window->playStationItem(row);
}

void TreeBaseStations::stopItem(QTreeWidgetItem* row)
{
    const TreeStationItem* record = stationItem(row);
    if (OpenStreams* window = OpenStreams::instance(); window && record)
        window->stopStreamByKey(record->stationId(), true);
}

void TreeBaseStations::slot_playStation()
{
    playItem(contextItem());
}

void TreeBaseStations::slot_stopStation()
{
    stopItem(contextItem());
}

void TreeBaseStations::addFavoriteItem(QTreeWidgetItem* row)
{
    if (TreeStationItem* record = stationItem(row))
        addFavorite(record);
}

void TreeBaseStations::slot_addFavorite()
{
    addFavoriteItem(contextItem());
}

void TreeBaseStations::removeFavoriteItem(QTreeWidgetItem* row)
{
    if (TreeStationItem* record = stationItem(row))
        removeFavorite(record);
}

void TreeBaseStations::slot_removeFavorite()
{
    if (TreeStationItem* record = contextRecord())
        removeFavorite(record);
}

void TreeBaseStations::slot_removeLive365Favorite()
{
    removeFavoriteItem(contextItem());
}

bool TreeBaseStations::addFavoriteStation(TreeStationItem* record)
{
    StationFavorites* window = StationFavorites::instance();
    Preset preset = presetOf(record);
    return window && window->addFavorite(&preset);
}

bool TreeBaseStations::removeFavoriteStation(TreeStationItem* record)
{
    StationFavorites* window = StationFavorites::instance();
    Preset preset = presetOf(record);
    return window && window->removeFavorite(&preset);
}

// Stations that pass this test are added through the favourites window instead of the directory,
// whose request is made by station id and so has nothing to work with when the id is empty.
bool TreeBaseStations::isHandledLocally(const TreeStationItem* record) const
{
    return record->stationId().isEmpty() || record->isLive365() || record->isLastFm();
}

void TreeBaseStations::markFavorite(TreeStationItem* record, bool favorite)
{
    // The mark is set before the icon is refreshed, so a picture that depends on it is chosen from
    // the new value.
    record->setFavorite(favorite);
    sourceIcon(record->treeItem(), record->listenState());
}

// The record is marked before the signal goes out, so a receiver reads the new state. A receiver
// may also drop the row, and its record with it; the callers therefore leave the record alone
// afterwards.
void TreeBaseStations::finishFavorite(TreeStationItem* record, bool added)
{
    markFavorite(record, added);
    if (added)
        emit signal_favoriteAdded(record);
    else
        emit signal_favoriteRemoved(record);
}

// The directory keeps its favourites cache itself: an accepted request
// finishes the command here.
void TreeBaseStations::addFavorite(TreeStationItem* record)
{
    if (isHandledLocally(record)) {
        if (addFavoriteStation(record)) {
            finishFavorite(record, true);
            return;
        }
        QT_EXT::messageInformation(tr("Failed to add favorite") + QLatin1Char('.'));
        sourceIcon(record->treeItem(), 0);
        return;
    }
    // For a directory station this command is a toggle: adding one that is already marked removes
    // it. Locally handled stations have returned before this test.
    if (record->isFavorite()) {
        removeFavorite(record);
        return;
    }
    // The mark and the signal wait until the directory accepts the request; on refusal its error
    // text is shown and the record stays unmarked.
    if (!m_directory.addFavorite(record->stationId())) {
        QT_EXT::messageInformation(m_directory.errorText());
        sourceIcon(record->treeItem(), 0);
        return;
    }
    finishFavorite(record, true);
}

void TreeBaseStations::removeFavorite(TreeStationItem* record)
{
    const bool local = record->isExternal() || record->isLastFm() || record->isLive365();
    if (local) {
        // The order of the two stores depends on the station. Here the favourites window comes
        // first and the directory is asked if that fails; its answer is not used, so the mark goes
        // in either case. In the other branch the directory comes first, the favourites window is
        // tried when it refuses, and the message appears when both have failed.
        if (!removeFavoriteStation(record))
            m_directory.removeFavorite(record->stationId());
    } else if (!m_directory.removeFavorite(record->stationId()) && !removeFavoriteStation(record)) {
        QT_EXT::messageInformation(m_directory.errorText());
        return;
    }
    finishFavorite(record, false);
}

void TreeBaseStations::toggleCurrentFavorite(bool ask)
{
    const TreeStationItem* record = stationItem(currentItem());
    if (!record)
        return;
    if (ask) {
        // The question carries HTML tags, so a name with an ampersand or angle brackets, such as
        // R&B, has to be escaped to show as written.
        const QString name = record->name().toHtmlEscaped();
        const QString question = record->isFavorite()
                                     ? tr("This will remove <b>%1</b> from your favorites. Continue?").arg(name)
                                     : tr("This will add <b>%1</b> to your favorites. Continue?").arg(name);
        if (QT_EXT::askYesNoCancel(question) != QMessageBox::Yes)
            return;
    }
    // The current row is asked for again, as events can run while the dialog is open and the row
    // examined before may be gone. For a directory station that is already a favourite, the toggle
    // in addFavorite() turns this call into a removal.
    addFavoriteItem(currentItem());
}

void TreeBaseStations::slot_Schedule()
{
    const TreeStationItem* record = contextRecord();
    StationCommands* window = StationCommands::instance();
    if (!record || !window)
        return;
    Preset preset = presetOf(record);
    window->addStationSchedule(&preset);
}

void TreeBaseStations::slot_addPreset()
{
    const TreeStationItem* record = contextRecord();
    if (StationCommands* window = StationCommands::instance(); window && record)
        window->addToQuickPresetsById(record->stationId());
}

// A station the quick presets hold already keeps its slot.
bool TreeBaseStations::putInPresetSlot(int position)
{
    const TreeStationItem* record = contextRecord();
    StationCommands* window = StationCommands::instance();
    Presets* presets = window ? window->quickPresets() : nullptr;
    if (!record || !presets)
        return false;
    const Preset preset = presetOf(record);
    if (window->isInQuickPresets(preset))
        return false;
    // A negative result means the preset was not placed. The test is >= 0 and not > 0, so a result
    // of 0 counts as success.
    return presets->setAt(position, preset) >= 0;
}

void TreeBaseStations::slot_presetActionTriggered(QAction* action)
{
    // The action's data holds the slot position. A true result also proves that
    // StationCommands::instance() is not null, which is why the next line uses it unchecked.
    if (putInPresetSlot(action->data().toInt()))
        StationCommands::instance()->notifyPresetChanged(action);
}

void TreeBaseStations::slot_AddToToolbar()
{
    const TreeStationItem* record = contextRecord();
    if (StationCommands* window = StationCommands::instance(); window && record)
        window->addToolbarStationById(record->stationId());
}

void TreeBaseStations::slot_openWebSite()
{
    if (const TreeStationItem* record = contextRecord())
        QT_EXT::openUrl(record->website());
}

// The text comes from the row itself and not from a record, so the names of group rows can be
// copied too. Column 0 is the Name column.
void TreeBaseStations::slot_copyStationName()
{
    if (contextItem())
        QApplication::clipboard()->setText(contextItem()->text(0), QClipboard::Clipboard);
}

void TreeBaseStations::slot_Google()
{
    MusicWindow* window = MusicWindow::instance();
    if (window && contextItem())
        window->searchGoogle(contextItem()->text(0), true);
}

void TreeBaseStations::slot_searchSimilarStations()
{
    const TreeStationItem* record = contextRecord();
    StationSearch* window = StationSearch::instance();
    // The key is asked for without the unknown group. An empty key, which is also what a missing
    // record gives, means there is no genre to search by, and the search is skipped.
    const QString key = record ? genreGroupKey(record, false) : QString();
    if (!key.isEmpty() && window)
        window->searchOrConnect(key, QStringLiteral("g:"), true);
}

// One slot serves the entries of all stream types; sender() tells which was chosen, and is valid
// just while a signal is being delivered. Called without a signal, it finds no sender and does
// nothing.
void TreeBaseStations::slot_actionStreamType()
{
    // The entry's text without the menu's "&" marker.
    if (const auto* entry = qobject_cast<QAction*>(sender()))
        QT_EXT::showInformation(QString(entry->text()).remove(QLatin1Char('&')));
}
