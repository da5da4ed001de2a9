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

namespace {

const QString kCountryCommand = QStringLiteral("cmd18");
const QString kGenreCommand = QStringLiteral("cmd17");
const QString kRefreshCommand = QStringLiteral("cmd16");
const QString kStreamsCommand = QStringLiteral("cmd12");
const int kCountryFilterId = 2;
const int kGenreFilterId = 4;

} // namespace

void TreeStationView::handleNavigation(const QUrl& url, bool& accept)
{
    linkClicked(url, &accept);
}

void TreeStationView::linkClicked(const QUrl& url, bool* accept)
{
    const QString link = url.toString(QUrl::FullyEncoded);
    handleCommand(link, accept);
    if (!*accept)
        return;
    *accept = false;
    page()->mainFrame()->evaluateJavaScript(QStringLiteral("if (document.activeElement) document.activeElement.blur();"));
    QString command;
    QString argument;
    parseCommandUrl(link, &command, &argument);
    if (command.isEmpty() || runListCommand(command, argument))
        return;
    if (const PresetPtr station = m_idMap.value(argument))
        runStationCommand(command, station);
}

TreeStationView::PresetPtr TreeStationView::presetForLink(const QString& url) const
{
    return isCommandUrl(url) ? stationForUrl(url) : PresetPtr();
}

bool TreeStationView::runListCommand(const QString& command, const QString& argument)
{
    if (command == kRefreshCommand)
        refreshContents();
    else if (command == kCountryCommand)
        showSearchMenu(argument.trimmed(), kCountryFilterId);
    else if (command == kGenreCommand)
        showSearchMenu(argument.trimmed(), kGenreFilterId);
    else
        return false;
    return true;
}

void TreeStationView::showSearchMenu(const QString& argument, int filterId)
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
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == filter) {
        applyFilter(argument, filterId);
    } else if (chosen == search) {
        if (filterId == kCountryFilterId)
            openCountry(argument);
        else
            openGenre(argument);
    } else if (chosen == featured) {
        if (AppWindow* window = AppWindow::instance())
            window->showFeaturedList(argument, QString());
    }
}

void TreeStationView::runStationCommand(const QString& command, const PresetPtr& station)
{
    AppWindow* window = AppWindow::instance();
    const QString id = station->stationId();
    if (command == QLatin1String("cmd30")) {
        stationContextMenu(station);
    } else if (command == QLatin1String("cmd20")) {
        QT_EXT::openUrl(station->website());
    } else if (command == kStreamsCommand) {
        QMenu menu(this);
        fillStreamsMenu(&menu, station, 0);
        menu.exec(QCursor::pos());
    } else if (!window) {
        return;
    } else if (command == QLatin1String("cmd21")) {
        window->searchRadioTime(*station);
    } else if (command == QLatin1String("cmd6")) {
        if (window->isStationOpen(id))
            window->stopStreamByKey(id, true);
        else
            window->connectStation(*station);
    } else if (command == QLatin1String("cmd7")) {
        window->addToFavorites(station.data(), true);
    } else if (command == QLatin1String("cmd8")) {
        window->removeFromFavorites(station.data());
    } else if (command == QLatin1String("cmd32")) {
        window->addToQuickPresets(station.data());
    } else if (command == QLatin1String("cmd24")) {
        window->chooseToolbarForStation(station.data());
    } else if (command == QLatin1String("cmd25")) {
        window->removeStationButton(id);
    } else if (command == QLatin1String("cmd13")) {
        window->showStationProperties(station.data(), !m_stationsEditable);
    } else if (command == QLatin1String("cmd14")) {
        if (window->updateFavorite(station.data(), true))
            updateStationFields(*station);
    } else if (command == QLatin1String("cmd22")) {
        window->addStationSchedule(station.data());
    } else if (command == QLatin1String("cmd23")) {
        window->editStationSchedules(station.data());
    }
}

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

void TreeStationView::addStationMenuAction(QMenu& menu, const QString& command)
{
    if (QAction* action = stationAction(command))
        menu.addAction(action);
}

// The station stays held while the menu runs: a list filled anew meanwhile
// cannot free it under the chosen command.
void TreeStationView::stationContextMenu(const PresetPtr& station)
{
    createStationActions();
    const AppWindow* window = AppWindow::instance();
    const QString id = station->stationId();
    const bool favorite = station->isFavorite();
    QMenu menu(this);
    addStationMenuAction(menu, QStringLiteral("cmd6"));
    menu.addSeparator();
    addStationMenuAction(menu, favorite ? QStringLiteral("cmd8") : QStringLiteral("cmd7"));
    menu.addSeparator();
    if (!window || !window->isInQuickPresetsById(id))
        addStationMenuAction(menu, QStringLiteral("cmd32"));
    const bool onToolbar = window && window->isStationOnToolbar(id);
    addStationMenuAction(menu, onToolbar ? QStringLiteral("cmd25") : QStringLiteral("cmd24"));
    if (favorite) {
        menu.addSeparator();
        addStationMenuAction(menu, QStringLiteral("cmd22"));
    }
    if (!station->website().isEmpty()) {
        if (QAction* website = stationAction(QStringLiteral("cmd20")))
            website->setStatusTip(station->website());
        menu.addSeparator();
        addStationMenuAction(menu, QStringLiteral("cmd20"));
    }
    if (AppSettings::instance().isAdminMode(false)) {
        menu.addSeparator();
        addStationMenuAction(menu, QStringLiteral("cmd21"));
    }
    menu.addSeparator();
    if (station->streamCount() > 1)
        addStreamsSubMenu(menu, station);
    if (favorite) {
        menu.addSeparator();
        addStationMenuAction(menu, QStringLiteral("cmd14"));
        menu.addSeparator();
        addStationMenuAction(menu, QStringLiteral("cmd13"));
    }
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
    const PresetPtr station = m_menuStation;
    if (station && m_stationActions.contains(action))
        runStationCommand(action->data().toString(), station);
}

// ---- streams menu --------------------------------------------------------------------

void TreeStationView::fillStreamsMenu(QMenu* menu, const PresetPtr& station, int streamType)
{
    m_streamRecords.clear();
    for (const Preset::StreamPtr& stream : station->streams()) {
        auto* action = new QAction(Preset::streamTypeIcon(stream->streamTypeCode()),
                                   stream->streamTypeText() + QStringLiteral(" - ") + stream->bitrate(), menu);
        action->setStatusTip(stream->url());
        action->setCheckable(true);
        action->setChecked(stream->isCurrent());
        m_streamRecords.push_back(std::make_unique<StreamMenuRecord>(StreamMenuRecord{action, station, stream}));
    }
    std::stable_sort(m_streamRecords.begin(), m_streamRecords.end(),
                     [](const std::unique_ptr<StreamMenuRecord>& a, const std::unique_ptr<StreamMenuRecord>& b) {
                         const int typeA = a->stream->streamTypeCode();
                         const int typeB = b->stream->streamTypeCode();
                         return typeA != typeB ? typeA > typeB : a->stream->bitrateValue() < b->stream->bitrateValue();
                     });
    for (const auto& record : m_streamRecords) {
        if (streamType == 0 || record->stream->streamTypeCode() == streamType)
            menu->addAction(record->action);
    }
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
    const PresetPtr station = m_idMap.value((*found)->station->stationId());
    if (!station)
        return;
    station->setCurrentStreamFrom(*(*found)->stream);
    emit signal_streamUpdated(*station);
}
