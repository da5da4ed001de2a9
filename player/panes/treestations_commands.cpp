// TreeStations: the command table, the station menu with its Streams
// submenu, the dispatch of a chosen command, the hover play/stop icon and
// the default commands, most of them requests to the window.
#include "player/panes/treestations.h"

#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/music/stationcommands.h"
#include "player/music/stationfavorites.h"
#include "player/music/stationsearch.h"
#include "player/panes/stationsmodel.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "qtextlib/iconmenuitem.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace {

// The trailing slash is needed because a bare file name is appended: play_large.png becomes
// :/Saffrel/Resources/play_large.png.
const QString kStationMenuResources = QStringLiteral(":/Saffrel/Resources/");

} // namespace

// ---- command table -----------------------------------------------------------------

void TreeStations::addAction(int id, const QString& iconFile, const QString& text, const QString& statusTip)
{
    // The tree is the parent and frees the action, so short-lived menus can show it repeatedly.
    // The id kept as data links an action to its command: actionById searches by it and
    // slot_contextMenuTriggered switches on it.
    auto* action = new QAction(QIcon(kStationMenuResources + iconFile), text, this);
    action->setStatusTip(statusTip);
    action->setData(id);
    m_actions << action;
}

// Must run before the first station menu, which relies on the play, stop, website and properties
// actions being there. Run it once per tree: a second run would append another action for each id,
// while actionById would keep returning the first.
void TreeStations::createActions()
{
    m_streamsMenu = new QMenu(tr("Streams"), this);
    m_streamsMenu->setIcon(QIcon(kStationMenuResources + QStringLiteral("RadioStation.ico")));
    const QString ellipsis = QStringLiteral("...");
    addAction(CommandPlay, QStringLiteral("play_large.png"), tr("Play"), tr("Play"));
    addAction(CommandStop, QStringLiteral("stop_large.png"), tr("Stop"), tr("Stop"));
    addAction(CommandAddFavorite, QStringLiteral("Add_Favorite.png"), tr("Add to Favorites"),
              tr("This will add the selected station to your favorites"));
    addAction(CommandRemoveFavorite, QStringLiteral("Remove_Favorite.png"), tr("Remove from favorites"),
              tr("This will remove the selected station from your favorites"));
    addAction(CommandAddToPresets, QStringLiteral("add_preset.ico"), tr("Add to presets"),
              tr("This will add the selected station to your presets"));
    addAction(CommandOpenWebsite, QStringLiteral("ie_small.png"), tr("Open website"), tr("Open website"));
    addAction(CommandSearchTuneIn, QStringLiteral("tunein.ico"), tr("Search Tunein"),
              tr("Search the RadioTime for this station"));
    addAction(CommandLike, QStringLiteral("like.png"), tr("Like the station"), tr("Like the station"));
    addAction(CommandClearPlayCount, QStringLiteral("clear_playcount.png"), tr("Clear play count"),
              tr("Clear play count"));
    addAction(CommandReportProblem, QStringLiteral("problem.png"), tr("Report a problem"), tr("Report a problem"));
    addAction(CommandSuggest, QStringLiteral("RadioStation.ico"), tr("Suggest new station"),
              tr("Suggest new station"));
    addAction(CommandSchedule, QStringLiteral("recent.ico"), tr("Schedule recording") + ellipsis,
              tr("This will schedule the selected station for recording"));
    addAction(CommandAddToToolbar, QStringLiteral("add_to_toolbar.ico"), tr("Add to toolbar"),
              tr("This will add the selected station to your main toolbar"));
    addAction(CommandSearchGenre, QStringLiteral("search.png"), tr("Search for stations"),
              tr("Search for stations"));
    addAction(CommandUpdateStation, QStringLiteral("Network.png"), tr("Check for updated station"),
              tr("Check for any updates to this station"));
    addAction(CommandProperties, QStringLiteral("RadioStation.ico"), propertiesText(), propertiesText());
    m_actionsCreated = true;
}

// Worked out from m_editMode at each call, so a caller gets the text that fits the mode at that
// moment. The dots stand outside the translated texts, so a translation must not bring its own.
QString TreeStations::propertiesText() const
{
    return (m_editMode ? tr("Edit station") : tr("Station Properties")) + QStringLiteral("...");
}

// Returns the first action with this id, so ids must be unique in the table. The result is null
// for an id that was not registered, which callers have to expect for optional commands.
QAction* TreeStations::actionById(int id) const
{
    for (QAction* action : m_actions) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

// ---- menus ----------------------------------------------------------------------------

void TreeStations::showContextMenu(const QPoint& globalPosition)
{
    if (Preset* preset = currentPreset()) {
        stationMenu(preset, globalPosition);
        return;
    }
    QMenu menu(this);
    QAction* expand = menu.addAction(tr("Expand all"));
    menu.addSeparator();
    QAction* collapse = menu.addAction(tr("Collapse all"));
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    // A dismissed menu returns null, which equals neither action, so nothing happens. Both actions
    // belong to the local menu and are compared while it still exists.
    QAction* chosen = menu.exec(globalPosition);
    if (chosen == expand)
        expandAll();
    else if (chosen == collapse)
        collapseAll();
}

// An id without a registered action adds nothing, so stationMenu can name commands that the table
// lacks.
void TreeStations::addMenuAction(QMenu* menu, int id)
{
    if (QAction* action = actionById(id))
        menu->addAction(action);
}

// Several streams of one type show once: the first of them.
void TreeStations::buildStreamsMenu(const Preset* preset)
{
    // The entries are children of the tree, not of the menu, so clear() only takes them out and
    // qDeleteAll has to free them. The hash must be emptied too, or the contains() test below
    // would meet types of the previous station and skip their streams.
    m_streamsMenu->clear();
    qDeleteAll(m_streamActions);
    m_streamActions.clear();
    const QList<Preset::StreamPtr>& streams = preset->streams();
    for (int i = 0; i < streams.size(); ++i) {
        const int type = streams.at(i)->streamTypeCode();
        // For example, streams of types 5, 5 and 7 give two entries, which carry the positions 0
        // and 2.
        if (m_streamActions.contains(type))
            continue;
        auto* action = new QAction(Preset::streamTypeIcon(type),
                                   QStringLiteral("%1 (%2 kbps)").arg(streams.at(i)->urlText(), streams.at(i)->bitrate()),
                                   this);
        // This is the position in the full stream list, not in the menu; slot_actionStreamType
        // looks the stream up by it.
        action->setData(i);
        connect(action, &QAction::triggered, this, &TreeStations::slot_actionStreamType);
        m_streamActions.insert(type, action);
        m_streamsMenu->addAction(action);
    }
}

// Builds the menu afresh from the shared command actions and runs it modally. A chosen command is
// dispatched by slot_contextMenuTriggered while exec() still runs. The passed preset is read only
// until the menu opens; from then on the copy in m_menuStation stands for it.
void TreeStations::stationMenu(Preset* preset, const QPoint& globalPosition)
{
    if (!preset)
        return;
    m_menuStation = QSharedPointer<Preset>::create(*preset);
    const QString stationId = preset->stationId();
    const StationFavorites* favorites = StationFavorites::instance();
    const OpenStreams* streams = OpenStreams::instance();
    const StationCommands* commands = StationCommands::instance();
    // Without the favourites or the open streams both answers are false, and the menu offers Play
    // and Add to Favorites.
    const bool favorite = favorites && favorites->isFavoriteStation(stationId);
    const bool open = streams && streams->isStationOpen(stationId);

    // The local menu does not own the command actions added to it, so they survive it. A text set
    // on one of them below stays until it is set again.
    QMenu menu(this);
    QAction* first = actionById(open ? CommandStop : CommandPlay);
    // An open station named Abc gives "Stop - Abc", another one "Play - Abc". Both values go in
    // with one arg() call, so a %1 or %2 inside the station name is shown as it is.
    first->setText(QStringLiteral("%1 - %2").arg(open ? tr("Stop") : tr("Play"), preset->stationName()));
    menu.addAction(first);
    menu.addSeparator();
    if (preset->streamCount() > 1) {
        buildStreamsMenu(preset);
        menu.addMenu(m_streamsMenu);
        menu.addSeparator();
    }
    addMenuAction(&menu, CommandSchedule);
    // Separators can be added freely because QMenu by default folds neighbouring ones into one and
    // hides those at the ends, so a skipped entry leaves no double line.
    menu.addSeparator();
    addMenuAction(&menu, favorite ? CommandRemoveFavorite : CommandAddFavorite);
    // The two entries for adding are dropped only when StationCommands confirms that the station
    // is already there. Without an instance both are offered.
    if (!commands || !commands->isInQuickPresetsById(stationId))
        addMenuAction(&menu, CommandAddToPresets);
    if (!commands || !commands->isStationOnToolbar(stationId))
        addMenuAction(&menu, CommandAddToToolbar);
    if (AppSettings::instance().isAdminMode(false)) {
        menu.addSeparator();
        addMenuAction(&menu, CommandSearchTuneIn);
    }
    menu.addSeparator();
    if (!preset->website().isEmpty()) {
        menu.addSeparator();
        QAction* website = actionById(CommandOpenWebsite);
        website->setStatusTip(preset->website());
        menu.addAction(website);
    }
    menu.addSeparator();
    addMenuAction(&menu, CommandSearchGoogle);
    menu.addSeparator();
    if (favorite && actionById(CommandClearPlayCount)) {
        addMenuAction(&menu, CommandClearPlayCount);
        menu.addSeparator();
    }
    if (actionById(CommandCopyName)) {
        addMenuAction(&menu, CommandCopyName);
        menu.addSeparator();
    }
    // Without a genre there is nothing to search for.
    QAction* search = actionById(CommandSearchGenre);
    if (search && !preset->genre().isEmpty()) {
        // The genre Jazz gives "Search for 'Jazz'". The shared action would otherwise keep the
        // genre of an earlier station.
        search->setText(QStringLiteral("%1 '%2'").arg(tr("Search for"), preset->genre()));
        menu.addAction(search);
    }
    menu.addSeparator();
    addMenuAction(&menu, CommandUpdateStation);
    addMenuAction(&menu, CommandLike);
    addMenuAction(&menu, CommandReportProblem);
    menu.addSeparator();
    // The pane may have switched its edit mode since the actions were made.
    QAction* properties = actionById(CommandProperties);
    properties->setText(propertiesText());
    properties->setStatusTip(propertiesText());
    menu.addAction(properties);

    QT_EXT::setMenuAccelerators(menu.actions(), false);
    // The active state also covers the chosen command, because the menu's triggered signal is
    // delivered before exec() returns.
    setMenuActive(true);
    connect(&menu, &QMenu::triggered, this, &TreeStations::slot_contextMenuTriggered);
    menu.exec(globalPosition);
    disconnect(&menu, &QMenu::triggered, this, &TreeStations::slot_contextMenuTriggered);
    setMenuActive(false);
}

// Entries of the Streams submenu reach here too; only commands dispatch.
void TreeStations::slot_contextMenuTriggered(QAction* action)
{
    Preset* preset = m_menuStation.data();
    // A stream entry carries a stream position as its data, which could pass for a command id:
    // position 1 equals CommandPlay. Membership in m_actions keeps such entries out of the switch;
    // slot_actionStreamType handles them.
    if (!preset || !m_actions.contains(action))
        return;
    // The commands get the menu's copy, so what one changes in the passed object does not by
    // itself reach the list's record.
    switch (action->data().toInt()) {
    case CommandPlay: playPreset(preset); break;
    case CommandStop: stopPlaying(true); break;
    case CommandAddFavorite: addFavorite(preset); break;
    case CommandRemoveFavorite: removeFavorite(preset); break;
    case CommandAddToPresets: addToPresets(preset); break;
    case CommandOpenWebsite: openWebsite(preset); break;
    case CommandSearchTuneIn: searchTuneIn(preset); break;
    case CommandSearchGoogle: searchGoogle(preset); break;
    case CommandCopyName: copyName(preset); break;
    case CommandClearPlayCount: clearPlayCount(preset); break;
    case CommandReportProblem: reportProblem(preset); break;
    case CommandLike: likeStation(preset); break;
    case CommandSuggest: suggestNewStation(preset); break;
    case CommandSchedule: scheduleRecording(preset); break;
    case CommandAddToToolbar: addToToolbar(preset); break;
    case CommandUpdateStation: updateStation(preset); break;
    case CommandSearchGenre: searchGenre(preset); break;
    case CommandProperties: editStation(preset); break;
    default: break;
    }
}

// The list's own record of the menu station when it shows one, so that
// the choice stays with it; else the menu's copy.
void TreeStations::slot_actionStreamType()
{
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_menuStation)
        return;
    Preset* preset = presetById(m_menuStation->stationId());
    if (!preset)
        preset = m_menuStation.data();
    // value() gives a null stream for a position out of range. This can happen when the list's
    // record has fewer streams than the copy the menu was built from; nothing is played then.
    const Preset::StreamPtr stream = preset->streams().value(action->data().toInt());
    if (!stream)
        return;
    // The choice has to be stored before playPreset, which is given the record alone and no
    // stream.
    preset->setCurrentStream(stream->streamId());
    playPreset(preset);
}

// ---- hover icon --------------------------------------------------------------------------

void TreeStations::slot_showIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu)
{
    onShowIconMenu(index, menu);
}

void TreeStations::onShowIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu)
{
    const Preset* preset = presetAtIndex(index);
    QT_EXT::IconMenuItem* item = menu->itemById(m_playAction);
    if (!preset || !item) {
        menu->hideBar();
        return;
    }
    // One item serves both play and stop: its state is true while the station is active, and the
    // tip then offers stopping.
    item->state = preset->isStateActive();
    item->toolTip = item->state ? tr("Stop playing") : tr("Start playing");
    menu->repaintBar();
}

void TreeStations::slot_playStation()
{
    // The station comes from the icon menu's own row, which need not be the view's current row.
    if (Preset* preset = presetAtIndex(iconMenu()->currentIndex()))
        playPreset(preset);
}

void TreeStations::slot_stopStation()
{
    if (presetAtIndex(iconMenu()->currentIndex()))
        stopPlaying(true);
}

// ---- commands ------------------------------------------------------------------------------

void TreeStations::playPreset(Preset* preset)
{
    // Like the other requests below, this looks up its target at each call and does nothing when
    // there is no instance.
    if (OpenStreams* app = OpenStreams::instance())
        app->connectStation(*preset);
}

void TreeStations::stopPlaying(bool ask)
{
    if (OpenStreams* app = OpenStreams::instance())
        app->stopCurrent(ask);
}

void TreeStations::addToPresets(Preset* preset)
{
    if (StationCommands* app = StationCommands::instance())
        app->addToQuickPresets(preset);
}

void TreeStations::addFavorite(Preset* preset)
{
    if (StationFavorites* app = StationFavorites::instance())
        app->addToFavorites(preset, false);
    // The refresh goes to the view's current row, not to one looked up from the preset, and
    // happens even when there were no favourites to ask.
    if (m_model)
        m_model->refreshIndex(currentIndex());
}

void TreeStations::removeFavorite(Preset* preset)
{
    if (StationFavorites* app = StationFavorites::instance())
        app->removeFromFavorites(preset);
    if (m_model)
        m_model->refreshIndex(currentIndex());
}

void TreeStations::searchGenre(Preset* preset)
{
    // The genre is read from a local copy, so the call does not depend on the caller's record
    // staying in place while the search runs.
    const Preset copy(*preset);
    if (StationSearch* app = StationSearch::instance())
        app->searchGenre(copy.genre(), true);
}

void TreeStations::searchGoogle(Preset* preset)
{
    if (MusicWindow* window = MusicWindow::instance())
        window->searchGoogle(preset->stationName(), true);
}

void TreeStations::openWebsite(Preset* preset)
{
    QT_EXT::openUrl(preset->website());
}

void TreeStations::searchTuneIn(Preset* preset)
{
    if (StationSearch* app = StationSearch::instance())
        app->searchRadioTime(*preset);
}

void TreeStations::clearPlayCount(Preset* preset)
{
    if (StationCommands* app = StationCommands::instance())
        app->resetPlayCount(preset);
}

void TreeStations::copyName(Preset* preset)
{
    QApplication::clipboard()->setText(preset->stationName());
}

void TreeStations::likeStation(Preset* preset)
{
    if (StationCommands* app = StationCommands::instance())
        app->likeStationPreset(preset);
}

void TreeStations::addToToolbar(Preset* preset)
{
    if (StationCommands* app = StationCommands::instance())
        app->chooseToolbarForStation(preset);
}

void TreeStations::updateStation(Preset* preset)
{
    if (StationFavorites* app = StationFavorites::instance())
        app->updateFavorite(preset, true);
    // Goes by station id, so the refresh does not depend on which row is current after the update.
    if (m_model)
        m_model->refreshStation(preset->stationId());
}

void TreeStations::scheduleRecording(Preset* preset)
{
    if (StationCommands* app = StationCommands::instance())
        app->addStationSchedule(preset);
}

void TreeStations::editStation(Preset* preset)
{
    // The properties get a copy, so edits to the passed object do not touch the caller's record.
    // The second argument is true for a station that is not a favourite, and also when there are
    // no favourites to ask.
    Preset copy(*preset);
    const StationFavorites* favorites = StationFavorites::instance();
    if (StationCommands* app = StationCommands::instance())
        app->showStationProperties(&copy, !favorites || !favorites->isFavoriteStation(copy.stationId()));
}

void TreeStations::reportProblem(Preset* preset)
{
    if (StationCommands* app = StationCommands::instance())
        app->reportFailedStation(preset);
}

void TreeStations::suggestNewStation(Preset*)
{
    if (StationCommands* app = StationCommands::instance())
        app->slot_suggestNewStation();
}
