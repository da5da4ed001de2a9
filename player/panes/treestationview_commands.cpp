// The HTML station list's command links: the dispatcher, the commands of
// one station (mostly requests to the window), the genre and country
// menus, and the station and streams menus.
#include "player/panes/treestationview.h"

#include "player/music/appwindow.h"
#include "player/storage/appsettings.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>

#include <algorithm>

void TreeStationView::handleNavigation(const QUrl& url, bool& accept)
{
    linkClicked(url, &accept);
}

// After handleCommand, *accept still true means the link is left for this view. It is set to false
// before the command runs, so it is false on every way out of this method.
void TreeStationView::linkClicked(const QUrl& url, bool* accept)
{
    const QString link = url.toString(QUrl::FullyEncoded);
    handleCommand(link, accept);
    if (!*accept)
        return;
    *accept = false;
    // Takes the focus off the clicked link before a menu or window opens.
    page()->mainFrame()->evaluateJavaScript(QStringLiteral("if (document.activeElement) document.activeElement.blur();"));
    QString text;
    QString argument;
    parseCommandUrl(link, &text, &argument);
    const LinkCommand command = linkCommandOf(text);
    // List commands are tried first because their argument is a genre or country name, while a
    // station command carries a station id. A genre passed to m_idMap would find nothing.
    if (command == LinkCommand::None || runListCommand(command, argument))
        return;
    // An id that is no longer in the list gives a null pointer, so a click on an outdated link
    // does nothing.
    if (const PresetPtr station = m_idMap.value(argument))
        runStationCommand(command, station);
}

TreeStationView::PresetPtr TreeStationView::presetForLink(const QString& url) const
{
    return isCommandUrl(url) ? stationForUrl(url) : PresetPtr();
}

// Returns true when the command was one of the list's own, which tells linkClicked to stop. False
// lets it go on and treat the argument as a station id.
bool TreeStationView::runListCommand(LinkCommand command, const QString& argument)
{
    switch (command) {
    case LinkCommand::Refresh: refreshContents(); return true;
    case LinkCommand::Country: showSearchMenu(argument.trimmed(), FilterId::Country); return true;
    case LinkCommand::Genre: showSearchMenu(argument.trimmed(), FilterId::GenreAndTags); return true;
    default: return false;
    }
}

// Shared by genre and country links; filterId decides which field Filter works on and which search
// is opened. For the genre "Jazz", Filter calls applyFilter with "Jazz" and GenreAndTags, while
// Search ends in searchOrConnect with the prefix "g:".
void TreeStationView::showSearchMenu(const QString& argument, FilterId filterId)
{
    QMenu menu(this);
    QAction* filter = menu.addAction(tr("Filter"));
    filter->setStatusTip(tr("Filter current list"));
    menu.addSeparator();
    QAction* search = menu.addAction(tr("Search"));
    search->setStatusTip(tr("Search station database"));
    menu.addSeparator();
    QAction* featured = menu.addAction(tr("Featured"));
    featured->setStatusTip(tr("Featured stations"));
    // exec waits for the choice and returns null when the menu is dismissed. Null equals none of
    // the three actions, so nothing runs then. The actions belong to the local menu, so they must
    // be compared before it goes out of scope.
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == filter) {
        applyFilter(argument, int(filterId));
    } else if (chosen == search) {
        if (filterId == FilterId::Country)
            openCountry(argument);
        else
            openGenre(argument);
    } else if (chosen == featured) {
        if (AppWindow* window = AppWindow::instance())
            window->showFeaturedList(argument, QString());
    }
}

// The window's commands do nothing without a window.
void TreeStationView::runStationCommand(LinkCommand command, const PresetPtr& station)
{
    // The commands handled in this switch need no window and return at once. The others break out
    // and go to runWindowCommand.
    switch (command) {
    case LinkCommand::StationMenu: stationContextMenu(station); return;
    case LinkCommand::Website: QT_EXT::openUrl(station->website()); return;
    case LinkCommand::Streams: {
        QMenu menu(this);
        fillStreamsMenu(&menu, station, 0);
        // The result of exec is not needed: fillStreamsMenu has connected the menu to
        // slot_StreamsMenu, which handles the choice.
        menu.exec(QCursor::pos());
        return;
    }
    default: break;
    }
    if (AppWindow* window = AppWindow::instance())
        runWindowCommand(*window, command, station);
}

void TreeStationView::runWindowCommand(AppWindow& window, LinkCommand command, const PresetPtr& station)
{
    const QString id = station->stationId();
    switch (command) {
    case LinkCommand::SearchTuneIn: window.searchRadioTime(*station); break;
    // One command both starts and stops: a station the window already has open is stopped by its
    // id, any other is connected.
    case LinkCommand::Play:
        if (window.isStationOpen(id))
            window.stopStreamByKey(id, true);
        else
            window.connectStation(*station);
        break;
    case LinkCommand::AddFavorite: window.addToFavorites(station.data(), true); break;
    case LinkCommand::RemoveFavorite: window.removeFromFavorites(station.data()); break;
    case LinkCommand::AddToPresets: window.addToQuickPresets(station.data()); break;
    case LinkCommand::AddToToolbar: window.chooseToolbarForStation(station.data()); break;
    case LinkCommand::RemoveFromToolbar: window.removeStationButton(id); break;
    // The second argument is true for a list whose stations cannot be edited. createStationActions
    // uses the same member to choose between the "Edit station" and "Station Properties" rows, so
    // label and call agree.
    case LinkCommand::Properties: window.showStationProperties(station.data(), !m_stationsEditable); break;
    case LinkCommand::CheckForUpdate:
        // The fields on the page are rewritten in place, and only when updateFavorite returns
        // true.
        if (window.updateFavorite(station.data(), true))
            updateStationFields(*station);
        break;
    case LinkCommand::Schedule: window.addStationSchedule(station.data()); break;
    case LinkCommand::EditSchedules: window.editStationSchedules(station.data()); break;
    default: break;
    }
}

// The prefix tells searchOrConnect what kind of text it gets: "g:" here, "t:" in openTag and
// "country:" in openCountry. All three return true even when there is no window and nothing was
// opened.
bool TreeStationView::openGenre(const QString& genre)
{
    if (AppWindow* window = AppWindow::instance())
        window->searchOrConnect(genre, QStringLiteral("g:"), true);
    return true;
}

bool TreeStationView::openTag(const QString& tag)
{
    if (AppWindow* window = AppWindow::instance())
        window->searchOrConnect(tag, QStringLiteral("t:"), true);
    return true;
}

bool TreeStationView::openCountry(const QString& country)
{
    if (AppWindow* window = AppWindow::instance())
        window->searchOrConnect(country, QStringLiteral("country:"), true);
    return true;
}

// ---- station menu --------------------------------------------------------------------

void TreeStationView::addStationMenuAction(QMenu& menu, LinkCommand command)
{
    // The menu only borrows the action. It belongs to the view, so it outlives the local menu and
    // can be shown again for the next station. A command without an action is left out.
    if (QAction* action = stationAction(linkCommandText(command)))
        menu.addAction(action);
}

// The station stays held while the menu runs: a list filled anew meanwhile
// cannot free it under the chosen command.
void TreeStationView::stationContextMenu(const PresetPtr& station)
{
    // Must come before the first addStationMenuAction, which otherwise finds no actions and leaves
    // the menu without its commands. Later calls return at once.
    createStationActions();
    const AppWindow* window = AppWindow::instance();
    const QString id = station->stationId();
    const bool favorite = station->isFavorite();
    QMenu menu(this);
    addStationMenuAction(menu, LinkCommand::Play);
    menu.addSeparator();
    addStationMenuAction(menu, favorite ? LinkCommand::RemoveFavorite : LinkCommand::AddFavorite);
    menu.addSeparator();
    // Without a window the entry is still offered, and the toolbar entry below falls back to
    // "Add". Choosing either then has no effect, since runStationCommand needs the window for
    // them.
    if (!window || !window->isInQuickPresetsById(id))
        addStationMenuAction(menu, LinkCommand::AddToPresets);
    const bool onToolbar = window && window->isStationOnToolbar(id);
    addStationMenuAction(menu, onToolbar ? LinkCommand::RemoveFromToolbar : LinkCommand::AddToToolbar);
    if (favorite) {
        menu.addSeparator();
        addStationMenuAction(menu, LinkCommand::Schedule);
    }
    if (!station->website().isEmpty()) {
        // The action is shared by all stations, so its status tip is set again to this station's
        // address each time the menu is built.
        if (QAction* website = stationAction(linkCommandText(LinkCommand::Website)))
            website->setStatusTip(station->website());
        menu.addSeparator();
        addStationMenuAction(menu, LinkCommand::Website);
    }
    if (AppSettings::instance().isAdminMode(false)) {
        menu.addSeparator();
        addStationMenuAction(menu, LinkCommand::SearchTuneIn);
    }
    menu.addSeparator();
    // A station with a single stream has nothing to choose from and gets no sub-menu.
    if (station->streamCount() > 1)
        addStreamsSubMenu(menu, station);
    if (favorite) {
        menu.addSeparator();
        addStationMenuAction(menu, LinkCommand::CheckForUpdate);
        menu.addSeparator();
        addStationMenuAction(menu, LinkCommand::Properties);
    }
    // triggered is emitted while exec is running, and slot_contextMenu reads the station from this
    // member. It therefore has to be set before exec, and it is released right after so the view
    // does not keep the station alive.
    m_menuStation = station;
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    connect(&menu, &QMenu::triggered, this, &TreeStationView::slot_contextMenu);
    menu.exec(QCursor::pos());
    m_menuStation.reset();
}

void TreeStationView::addStreamsSubMenu(QMenu& menu, const PresetPtr& station)
{
    if (!m_streamsMenu)
        m_streamsMenu = new QMenu(m_setDefaultStreamText, this);
    // The sub-menu is kept and refilled for each station. clear() also deletes the actions of the
    // previous filling, because fillStreamsMenu makes them children of the menu.
    m_streamsMenu->clear();
    fillStreamsMenu(m_streamsMenu, station, 0);
    const Preset::StreamPtr current = station->currentStream();
    m_streamsMenu->setIcon(current ? Preset::streamTypeIcon(current->streamTypeCode())
                                   : QIcon(QStringLiteral(":/Saffrel/Resources/mp3_stream.png")));
    menu.addSeparator();
    menu.addMenu(m_streamsMenu);
}

// Entries of the streams sub-menu reach here too: only commands run.
void TreeStationView::slot_contextMenu(QAction* action)
{
    // The local copy keeps the station alive for the whole command, even if m_menuStation changes
    // while a dialog or menu is open.
    const PresetPtr station = m_menuStation;
    if (station && m_stationActions.contains(action))
        runStationCommand(linkCommandOf(action->data().toString()), station);
}

// ---- streams menu --------------------------------------------------------------------

void TreeStationView::fillStreamsMenu(QMenu* menu, const PresetPtr& station, int streamType)
{
    // The records describe one streams menu at a time; filling another one replaces them.
    m_streamRecords.clear();
    for (const Preset::StreamPtr& stream : station->streams()) {
        // The action becomes a child of the menu but is not shown yet. It is added only after
        // sorting, since the menu keeps the order in which actions are added.
        auto* action = new QAction(Preset::streamTypeIcon(stream->streamTypeCode()),
                                   stream->streamTypeText() + QStringLiteral(" - ") + stream->bitrate(), menu);
        action->setStatusTip(stream->url());
        action->setCheckable(true);
        action->setChecked(stream->isCurrent());
        m_streamRecords.push_back(std::make_unique<StreamMenuRecord>(StreamMenuRecord{action, station, stream}));
    }
    // Higher type codes come first, and within one type the lower bitrate comes first. Type and
    // bitrate pairs 1/64, 2/128, 2/64 become 2/64, 2/128, 1/64. Equal entries keep the station's
    // own order.
    std::stable_sort(m_streamRecords.begin(), m_streamRecords.end(),
                     [](const std::unique_ptr<StreamMenuRecord>& a, const std::unique_ptr<StreamMenuRecord>& b) {
                         const int typeA = a->stream->streamTypeCode();
                         const int typeB = b->stream->streamTypeCode();
                         return typeA != typeB ? typeA > typeB : a->stream->bitrateValue() < b->stream->bitrateValue();
                     });
    // A streamType of 0 shows all streams; another value shows only streams with that type code.
    for (const auto& record : m_streamRecords) {
        if (streamType == 0 || record->stream->streamTypeCode() == streamType)
            menu->addAction(record->action);
    }
    // The sub-menu is reused, so without this disconnect each filling would add a connection and
    // one choice would run the slot several times. On a new menu it does nothing.
    disconnect(menu, &QMenu::triggered, this, &TreeStationView::slot_StreamsMenu);
    connect(menu, &QMenu::triggered, this, &TreeStationView::slot_StreamsMenu);
}

void TreeStationView::slot_StreamsMenu(QAction* action)
{
    const auto found = std::find_if(m_streamRecords.cbegin(), m_streamRecords.cend(),
                                    [action](const std::unique_ptr<StreamMenuRecord>& record) {
                                        return record->action == action;
                                    });
    if (found == m_streamRecords.cend())
        return;
    // The station is looked up again by id because the list may have been filled anew since the
    // menu was built. The change must reach the object now in the list, and a station that has
    // left it is ignored.
    const PresetPtr station = m_idMap.value((*found)->station->stationId());
    if (!station)
        return;
    station->setCurrentStreamFrom(*(*found)->stream);
    emit signal_streamUpdated(*station);
}
