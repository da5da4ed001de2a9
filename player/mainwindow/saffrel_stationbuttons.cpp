// Station buttons on the tool bars: the stations of the tool bar presets
// list, the most played favourites, buttons moved or dropped, and the
// drop-down menus of the share, stop-all and random station buttons.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/apptoolbarbutton.h"
#include "player/dialogs/toolbarsdlg.h"
#include "player/mainwindow/windowconstants.h"
#include "player/panes/treebasestations.h"
#include "player/services/httplogo.h"
#include "player/services/randomstationgenres.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/clangmanager.h"
#include "player/storage/logcategories.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/treestationitem.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qttoolbarmanager.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The action's object name tells the two kinds of station button apart. Both are tested from the
// start of the name, where they differ; a search inside the name would take a top button for a
// plain one.
const QString kStationButton = QStringLiteral("StationButton");
const QString kTopStationButton = QStringLiteral("TopStationButton");
const int kMostPlayedCount = 20;

// Null when the action is not on the bar, has no tool button there, or the button already has a
// menu. The last case lets the menu builders below run again without replacing a menu.
QToolButton* menuLessButton(QToolBar* toolBar, QAction* action)
{
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    return button && !button->menu() ? button : nullptr;
}

} // namespace

// Links three objects: the button and the action's data hold the preset's address, and the
// preset's user data holds the action. None of them owns the preset, so the caller must keep it
// alive as long as the button. Without a "before" action the button goes to the end of the bar.
QAction* Saffrel::addStationButton(QToolBar* toolBar, Preset* preset, const QString& name, QAction* before)
{
    auto* button = new AppToolBarButton(toolBar);
    button->setPreset(preset);
    connect(button, &AppToolBarButton::signal_play, this, &Saffrel::playToolbarStation);
    QAction* action = before ? toolBar->insertWidget(before, button) : toolBar->addWidget(button);
    action->setVisible(true);
    action->setObjectName(name);
    action->setData(quint64(quintptr(preset)));
    // A preset knows one action only. When a button is moved, this makes the preset point to the
    // new action while the old button still exists.
    preset->setUserData(action);
    setPresetActionText(action, *preset);
    setPresetActionIcon(action, *preset);
    return action;
}

void Saffrel::createStationButtons()
{
    addToolbarPresetButtons();
    createShareMenu();
    createStopAllMenu();
    createRandomStationMenu();
}

// Adds without looking for buttons already there, so a rebuild has to call
// removeStationButtons(false) first or each station appears twice.
void Saffrel::addToolbarPresetButtons()
{
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        Presets::PresetList stations;
        toolbarPresets().listForToolbar(toolBar, stations);
        for (const Preset::PresetPtr& preset : qAsConst(stations)) {
            if (QToolBar* target = toolBarByName(preset->toolbar()))
                requestButtonLogo(addStationButton(target, preset.data(), kStationButton, nullptr), preset.data());
        }
    }
}

void Saffrel::createShareMenu()
{
    QToolButton* button = menuLessButton(mainToolBar, actionShare);
    if (!button)
        return;
    // The whole button opens the menu and has no action of its own to run. The stop-all and random
    // station buttons use MenuButtonPopup instead: a click runs the action and only the arrow
    // opens the menu.
    button->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu() does not take ownership, so the button is made the parent to have the
    // menu deleted with it.
    auto* menu = new QMenu(button);
    menu->addAction(QIcon(WindowConstants::kResources + QStringLiteral("facebook.png")), tr("Facebook"), this,
                    &Saffrel::slot_shareFacebook);
    menu->addSeparator();
    menu->addAction(QIcon(WindowConstants::kResources + QStringLiteral("twitter.png")), tr("Twitter"), this,
                    &Saffrel::slot_shareTwitter);
    menu->addSeparator();
    menu->addAction(QIcon(WindowConstants::kResources + QStringLiteral("like.png")), tr("Like"), this,
                    &Saffrel::slot_shareLike);
    button->setMenu(menu);
}

void Saffrel::createStopAllMenu()
{
    QToolButton* button = menuLessButton(mainToolBar, actionStop_All);
    if (!button)
        return;
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    // Connected to the menu and not to single entries, so that entries added or replaced later are
    // handled as well.
    connect(menu, &QMenu::triggered, this, &Saffrel::slot_stopAllMenu);
    button->setMenu(menu);
    updateActiveStationsMenu();
}

void Saffrel::createRandomStationMenu()
{
    QToolButton* button = menuLessButton(mainToolBar, actionPlay_random_station);
    if (!button)
        return;
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    connect(menu, &QMenu::triggered, this, qOverload<QAction*>(&Saffrel::slot_randomStation));
    // This entry carries no data, whereas the genre and country entries below do; one slot
    // receives them all.
    menu->addAction(QIcon(WindowConstants::kResources + QStringLiteral("Favorites.png")), tr("Favorites"));
    menu->addSeparator();
    QStringList genres;
    randomStationGenres(genres);
    const QIcon genreIcon(WindowConstants::kResources + QStringLiteral("Track.png"));
    for (const QString& genre : qAsConst(genres))
        menu->addAction(genreIcon, genre)->setData(genre);
    // The stored country only: a look-up would hold up the window's construction.
    const QString country = AppSettings::instance().GetAppCountry();
    if (!country.isEmpty()) {
        menu->addSeparator();
        const QIcon flag = AppSettings::instance().countriesFile().flagOf(country);
        // The text is the translated name, so the data keeps the country as it is stored.
        menu->addAction(flag, CLangManager::instance().countryToLocal(country))->setData(country);
    }
    button->setMenu(menu);
}

// The most played favourites that have no button of their own.
void Saffrel::addTopStationButtons()
{
    const AppSettings& settings = AppSettings::instance();
    if (!settings.GetAddTopStationsToolbar() || !mainToolBar)
        return;
    const int count = int(settings.GetTopStationsToolbar());
    // Lets go of the stations of an earlier call. Their buttons hold plain pointers, so
    // removeStationButtons(true) has to come before this.
    m_topStations.clear();
    QList<Preset*> mostPlayed;
    StationFavoritesDatabase::instance().mostPlayed(mostPlayed, kMostPlayedCount);
    QList<Preset::PresetPtr> stations;
    // Wrapped at once, so that the records left unused below are freed on return; those that get a
    // button stay alive through m_topStations.
    for (Preset* preset : qAsConst(mostPlayed))
        stations.append(Preset::PresetPtr(preset));
    // The separators bear the top buttons' name so that removeStationButtons(true) takes them away
    // too.
    mainToolBar->addSeparator()->setObjectName(kTopStationButton);
    for (const Preset::PresetPtr& preset : qAsConst(stations)) {
        // Counts the buttons made, not the stations looked at. With a count of 5 and three of the
        // first eight favourites already on a bar, the loop goes through eight stations; a count
        // of 0 stops at once. More than kMostPlayedCount buttons can never result.
        if (m_topStations.size() >= count)
            break;
        if (toolbarPresets().contains(preset->stationId()))
            continue;
        QAction* action = addStationButton(mainToolBar, preset.data(), kTopStationButton, nullptr);
        m_topStations.append(preset);
        requestButtonLogo(action, preset.data());
    }
    mainToolBar->addSeparator()->setObjectName(kTopStationButton);
}

// The buttons go with their actions; the stations stay in their lists.
void Saffrel::removeStationButtons(bool topOnly)
{
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    QList<QPair<QToolBar*, QAction*>> found;
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        const QList<QAction*> actions = toolBar->actions();
        for (QAction* action : actions) {
            // By name too: a button whose station left the list is stale.
            const bool match = topOnly ? action->objectName().startsWith(kTopStationButton)
                                       : action->objectName() == kStationButton
                                             || toolbarPresets().containsUserData(action);
            if (match)
                found.append({toolBar, action});
        }
    }
    for (const auto& entry : qAsConst(found)) {
        entry.first->removeAction(entry.second);
        // Deleted from the event loop, since the removal may have been set off by a signal of this
        // very action.
        entry.second->deleteLater();
    }
}

void Saffrel::removeStationButton(const QString& stationId)
{
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        const QList<QAction*> actions = toolBar->actions();
        for (QAction* action : actions) {
            Preset* preset = stationOfAction(action);
            if (!preset || preset->stationId() != stationId)
                continue;
            // The button goes before its record, because it holds a plain pointer to it. After
            // clearAt() neither the preset nor the rest of the bars is looked at, hence the return
            // at the first match.
            removeActionFromToolBars(action);
            action->deleteLater();
            toolbarPresets().clearAt(toolbarPresets().indexOf(*preset), false);
            toolbarPresets().save();
            return;
        }
    }
}

// Asks the actions on the bars, not the stored list, so a station shown by a top button can count
// as present too. addTopStationButtons() asks the list instead.
bool Saffrel::isStationOnToolbar(const QString& stationId) const
{
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    for (const QToolBar* toolBar : qAsConst(toolBars)) {
        const QList<QAction*> actions = toolBar->actions();
        for (const QAction* action : actions) {
            const Preset* preset = stationOfAction(action);
            if (preset && preset->stationId() == stationId)
                return true;
        }
    }
    return false;
}

// A Last.fm station has no logo of its own to fetch.
void Saffrel::requestButtonLogo(QAction* action, Preset* preset)
{
    if (!httpLogo || !preset)
        return;
    if (QFileInfo::exists(AppSettings::instance().localLogoPath(preset->logoPath(false))) ||
        preset->stationName().contains(QLatin1String("lastfm"), Qt::CaseInsensitive))
        return;
    httpLogo->requestLogo(action, preset);
}

// The logo of a button or preset entry whose station is still listed.
void Saffrel::showButtonLogo(HttpLogo* loader, const QPixmap& logo)
{
    // The logo arrives some time after the request, so the station is looked up again from the
    // action and not remembered. A null image leaves the present icon.
    Preset* preset = stationOfAction(loader->action());
    if (!preset || logo.isNull())
        return;
    preset->setLogo(logo);
    setPresetActionIcon(loader->action(), *preset);
}

QToolBar* Saffrel::stationDropToolBar(QDropEvent* event)
{
    return stationDropTarget(event->source(), event->pos());
}

// Returns the bar on which the caller should add a new button. Null means nothing is left to do:
// no bar lies under the position, the place cannot be used, or a move within one bar was completed
// here. The position is in window coordinates.
QToolBar* Saffrel::stationDropTarget(QObject* source, const QPoint& position)
{
    QWidget* under = childAt(position);
    // childAt() gives the innermost widget, so a drop on a button finds the button and its parent
    // is the bar.
    if (qobject_cast<QToolButton*>(under))
        under = under->parentWidget();
    auto* toolBar = qobject_cast<QToolBar*>(under);
    if (!toolBar)
        return nullptr;
    Preset* moved = nullptr;
    if (auto* button = qobject_cast<AppToolBarButton*>(source)) {
        moved = button->preset();
        // From here on the source is the bar the button came from, to be compared with the target.
        // Any other source, such as a station list, differs from the bar and counts as a new
        // station.
        source = button->parentWidget();
    }
    if (source != toolBar)
        return toolBar;
    // actionAt() expects the bar's own coordinates. For a bar whose corner is at (0, 30) in the
    // window, position (100, 40) becomes (100, 10).
    QAction* destination = toolBar->actionAt(toolBar->mapFrom(this, position));
    // A place without a station gives no position to take.
    const Preset* station = stationOfAction(destination);
    if (!station || !moved)
        return nullptr;
    qCDebug(lcWindow).noquote() << "action_dest " << station->stationName();
    moveStationButton(moved, toolBar, destination);
    return nullptr;
}

// The bar's stations keep their set of positions in the new order, so that
// the next build shows them as the user left them; the other bars' stay.
void Saffrel::placeStationBefore(QToolBar* toolBar, Preset* moved, const Preset* station)
{
    // With A, B and C at positions 2, 5 and 7, moving C before A gives the order C, A, B, which
    // then takes 2, 5 and 7. Positions 3 or 4 on another bar are not touched. The moved station
    // must already bear this bar's name, or it is not in the list.
    Presets::PresetList stations;
    toolbarPresets().listForToolbar(toolBar, stations);
    QList<int> positions;
    Preset::PresetPtr movedEntry;
    for (const Preset::PresetPtr& entry : qAsConst(stations)) {
        positions << entry->index();
        if (entry.data() == moved)
            movedEntry = entry;
    }
    // A top button's station has no record in this list, so there is no order to store.
    if (!movedEntry)
        return;
    stations.removeOne(movedEntry);
    int before = 0;
    // Compares records by address, not by station id. If the target is not among them, the loop
    // runs to the end and the moved station becomes the last.
    while (before < stations.size() && stations.at(before).data() != station)
        ++before;
    stations.insert(before, movedEntry);
    std::sort(positions.begin(), positions.end());
    for (int i = 0; i < stations.size(); ++i)
        stations.at(i)->setIndex(positions.at(i));
}

bool Saffrel::addStationToToolBar(QToolBar* toolBar, Preset* preset, bool checkDuplicate)
{
    if (!toolBar || !preset || preset->isEmpty(true))
        return false;
    if (checkDuplicate && isStationOnToolbar(preset->stationId())) {
        // The name stands inside bold markup; unescaped, a name such as "R&B <live>" would be read
        // as tags.
        QT_EXT::showInformation(QStringLiteral(" <b>%1</b> ").arg(preset->stationName().toHtmlEscaped()) +
                                    tr("has already been added as a toolbar button"),
                                nullptr, this);
        return false;
    }
    // Works on a copy, so the caller's preset keeps its bar, position and action. The user data is
    // cleared because it may still point to an action elsewhere.
    Preset copy(*preset);
    copy.setToolbar(toolBar->objectName());
    copy.setIndex(toolbarPresets().count());
    copy.setUserData(nullptr);
    qCDebug(lcWindow).noquote() << "Dropped on toolbar " << copy.toolbar();
    toolbarPresets().add(copy);
    // The button holds the list's own record, which lives as long as the list.
    const Preset::PresetPtr stored = toolbarPresets().findPreset(copy);
    if (!stored)
        return false;
    QAction* action = addStationButton(toolBar, stored.data(), kStationButton, nullptr);
    action->setChecked(false);
    requestButtonLogo(action, stored.data());
    if (!AppSettings::instance().GetQuickPresetsAsMostPopular())
        offerAsFavorite(*stored);
    // The membership test comes first, so a station already among the quick presets is not added
    // again. A negative result of setAt() means it was not taken, and the menus stay as they are.
    if (!isInQuickPresets(*stored) && presets().setAt(-1, *stored) >= 0)
        refreshPresetMenus();
    focusCurrentPane();
    return true;
}

void Saffrel::slot_toolBarTriggered(QAction* action)
{
    const QString name = action->objectName();
    // Lets the ordinary commands of the bar pass by. The separators around the top buttons bear a
    // matching name, but have no station to play.
    if (!name.startsWith(kStationButton) && !name.startsWith(kTopStationButton))
        return;
    if (Preset* preset = stationOfAction(action))
        playToolbarStation(preset);
}

void Saffrel::playToolbarStation(Preset* preset)
{
    if (isControlHeld()) {
        scrollStationListsTo(preset->stationId());
        return;
    }
    // The button's record is a copy made when the station was added, so the favourite's own record
    // is preferred where there is one.
    const Preset::PresetPtr favorite = favoritePreset(preset->stationId());
    connectStation(favorite ? *favorite : *preset);
}

void Saffrel::scrollStationListsTo(const QString& stationId)
{
    for (const auto& row : stationRowsOf(stationId)) {
        row.first->setCurrentItem(row.second->treeItem());
        row.first->scrollToItem(row.second->treeItem());
    }
}

// The dragged button takes itself off its old bar once the drop is taken.
void Saffrel::moveStationButton(Preset* moved, QToolBar* toolBar, QAction* before)
{
    const Preset* station = stationOfAction(before);
    addStationButton(toolBar, moved, kStationButton, before)->setChecked(false);
    // Has to precede placeStationBefore(), which lists the stations by bar name. The save comes
    // last, so that it holds both the new bar and the new positions.
    moved->setToolbar(toolBar->objectName());
    if (station)
        placeStationBefore(toolBar, moved, station);
    toolbarPresets().save();
}

// The preset comes by value, so it remains valid here whatever the sender does with its own.
void Saffrel::slot_toolbarStationDropped(QToolBar* toolBar, Preset preset)
{
    addStationToToolBar(toolBar, &preset, true);
}

void Saffrel::chooseToolbarForStation(Preset* preset)
{
    if (!preset)
        return;
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    ToolbarsDlg dialog(this);
    dialog.setToolBars(toolBars);
    // Accepting the dialog without a chosen bar does nothing.
    if (dialog.exec() == QDialog::Accepted && dialog.selectedToolBar())
        emit signal_toolbarStationDropped(dialog.selectedToolBar(), *preset);
}
